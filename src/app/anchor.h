// Keeping controls at fixed distances from chosen edges of their parent's
// client area. Pure geometry and bookkeeping; the widget side lives in the ui.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace corvanta::app {

struct AnchorRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const AnchorRect&) const = default;
};

struct AnchorFlags {
    bool left = false, top = false, right = false, bottom = false;
    bool operator==(const AnchorFlags&) const = default;
};

// Presets 1..7; any other number attaches nothing.
std::optional<AnchorFlags> anchorPresetFlags(int preset);

struct AnchorRecord {
    std::uintptr_t parent = 0;
    std::uintptr_t control = 0;
    int left = 0, top = 0, rightMargin = 0, bottomMargin = 0, width = 0, height = 0;
    AnchorFlags flags;
};

// Measures a control given in its parent's client coordinates.
AnchorRecord measureAnchor(const AnchorRect& control, int clientWidth, int clientHeight, AnchorFlags flags);

// Where the control goes for a client area of the given size. Always computed
// from the attach-time measures, so growing and shrinking never drift.
AnchorRect anchoredRect(const AnchorRecord& record, int clientWidth, int clientHeight);

// The records of all anchored controls, in attach order.
class AnchorRegistry {
public:
    // Returns true when the parent had no record yet (the caller then starts
    // watching its size).
    bool attach(std::uintptr_t parent, std::uintptr_t control, const AnchorRect& controlRect, int clientWidth,
                int clientHeight, AnchorFlags flags);
    // (control, new rectangle) for every control of the parent, in attach order.
    std::vector<std::pair<std::uintptr_t, AnchorRect>> layout(std::uintptr_t parent, int clientWidth,
                                                              int clientHeight) const;
    void releaseParent(std::uintptr_t parent);
    void releaseControl(std::uintptr_t control);

    const std::vector<AnchorRecord>& records() const { return records_; }
    bool hasParent(std::uintptr_t parent) const;

private:
    std::vector<AnchorRecord> records_;
    std::vector<std::uintptr_t> parents_;
};

} // namespace corvanta::app
