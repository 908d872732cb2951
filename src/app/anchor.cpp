#include "app/anchor.h"

#include <algorithm>

namespace corvanta::app {

std::optional<AnchorFlags> anchorPresetFlags(int preset)
{
    switch (preset) {
    case 1:
        return AnchorFlags{true, true, true, true};
    case 2:
        return AnchorFlags{true, false, false, true};
    case 3:
        return AnchorFlags{false, false, true, true};
    case 4:
        return AnchorFlags{true, true, false, true};
    case 5:
        return AnchorFlags{true, false, true, true};
    case 6:
        return AnchorFlags{false, true, true, true};
    case 7:
        return AnchorFlags{false, true, true, false};
    default:
        return std::nullopt;
    }
}

AnchorRecord measureAnchor(const AnchorRect& control, int clientWidth, int clientHeight, AnchorFlags flags)
{
    AnchorRecord r;
    r.left = control.left;
    r.top = control.top;
    r.width = control.width;
    r.height = control.height;
    r.rightMargin = clientWidth - (control.left + control.width);
    r.bottomMargin = clientHeight - (control.top + control.height);
    r.flags = flags;
    return r;
}

AnchorRect anchoredRect(const AnchorRecord& r, int clientWidth, int clientHeight)
{
    AnchorRect out{r.left, r.top, r.width, r.height};
    if (r.flags.right) {
        if (r.flags.left)
            out.width = clientWidth - r.left - r.rightMargin;
        else
            out.left = clientWidth - r.width - r.rightMargin;
    }
    if (r.flags.top) {
        if (r.flags.bottom) out.height = clientHeight - r.top - r.bottomMargin;
    } else {
        // Without the top edge the control follows the bottom edge, whatever
        // the bottom flag says.
        out.top = clientHeight - r.height - r.bottomMargin;
    }
    return out;
}

bool AnchorRegistry::attach(std::uintptr_t parent, std::uintptr_t control, const AnchorRect& controlRect,
                            int clientWidth, int clientHeight, AnchorFlags flags)
{
    AnchorRecord fresh = measureAnchor(controlRect, clientWidth, clientHeight, flags);
    fresh.parent = parent;
    fresh.control = control;
    auto it = std::find_if(records_.begin(), records_.end(),
                           [control](const AnchorRecord& r) { return r.control == control; });
    if (it != records_.end())
        *it = fresh;
    else
        records_.push_back(fresh);
    if (hasParent(parent)) return false;
    parents_.push_back(parent);
    return true;
}

std::vector<std::pair<std::uintptr_t, AnchorRect>>
AnchorRegistry::layout(std::uintptr_t parent, int clientWidth, int clientHeight) const
{
    std::vector<std::pair<std::uintptr_t, AnchorRect>> out;
    for (const AnchorRecord& r : records_)
        if (r.parent == parent) out.emplace_back(r.control, anchoredRect(r, clientWidth, clientHeight));
    return out;
}

void AnchorRegistry::releaseParent(std::uintptr_t parent)
{
    std::erase_if(records_, [parent](const AnchorRecord& r) { return r.parent == parent; });
    std::erase(parents_, parent);
}

void AnchorRegistry::releaseControl(std::uintptr_t control)
{
    std::erase_if(records_, [control](const AnchorRecord& r) { return r.control == control; });
}

bool AnchorRegistry::hasParent(std::uintptr_t parent) const
{
    return std::find(parents_.begin(), parents_.end(), parent) != parents_.end();
}

} // namespace corvanta::app
