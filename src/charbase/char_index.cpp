#include "charbase/char_index.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/lookup_detail.h"
#include "charbase/tables.h"

#include <array>

namespace corvanta {

using namespace literals;

namespace {

inline unsigned char byteAt(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

inline std::size_t stepAt(std::string_view text, std::size_t i)
{
    return isLeadByte(byteAt(text, i)) ? 2 : 1;
}

// Calls visit(position, unit) for the one-byte and the two-byte unit at every
// character-aligned place: exactly the places where an aligned search for
// that unit can match.
template <typename Visit> void forEachAlignedKey(std::string_view text, std::size_t at, Visit&& visit)
{
    if (at >= text.size()) return;
    visit(text.substr(at, 1));
    if (at + 1 < text.size()) visit(text.substr(at, 2));
}

} // namespace

std::size_t CharIndex::slotOf(std::string_view c)
{
    if (c.size() == 2) return static_cast<std::size_t>(byteAt(c, 0)) * 256 + byteAt(c, 1);
    return 65536 + byteAt(c, 0);
}

CharIndex::CharIndex(const CharTables& t)
{
    decodeSimplifiedStrokes(t);
    splitPinyinLines(t);
    indexKangxiSources(t);
    indexElementSections(t);
    indexTraditionalMap(t);
}

// Simplified strokes and pinyin are already per ordinal; decode them once.
void CharIndex::decodeSimplifiedStrokes(const CharTables& t)
{
    simplified_.reserve(kGb2312Size);
    for (int ordinal = 0; ordinal < kGb2312Size; ++ordinal)
        simplified_.push_back(scan::simplifiedStrokes(t, gb2312Char(ordinal)));
}

void CharIndex::splitPinyinLines(const CharTables& t)
{
    pinyin_.assign(kGb2312Size, std::string_view());
    std::size_t start = 0;
    for (int ordinal = 0; ordinal < kGb2312Size && start <= t.pinyin.size(); ++ordinal) {
        const std::size_t end = t.pinyin.find('\n', start);
        pinyin_[static_cast<std::size_t>(ordinal)] = detail::pinyinLine(
            t.pinyin.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

// Kangxi strokes: the sources in their fixed order; the first place of a key
// in the first source that holds it answers.
void CharIndex::indexKangxiSources(const CharTables& t)
{
    std::vector<bool> known(kSlots, false);
    auto answer = [&](std::string_view key, auto&& value) {
        const std::size_t slot = slotOf(key);
        if (known[slot]) return;
        known[slot] = true;
        kangxi_[slot] = value();
    };
    static const std::string tick = "√"_gbk;
    auto keyedList = [&](std::string_view list, auto valueAt) {
        for (std::size_t i = 0; i < list.size(); i += stepAt(list, i)) {
            if (list.compare(i, tick.size(), tick) != 0 || i + tick.size() > list.size()) continue;
            // Key "√" + character + "|" at i.
            forEachAlignedKey(list, i + tick.size(), [&](std::string_view c) {
                const std::size_t bar = i + tick.size() + c.size();
                if (bar < list.size() && list[bar] == '|')
                    answer(c, [&] { return valueAt(list, i, tick.size() + c.size() + 1); });
            });
        }
    };
    keyedList(t.kangxiList, detail::listValueAt);
    keyedList(t.kangxiTraditional, detail::traditionalValueAt);
    for (std::size_t i = 0; i < t.kangxiGrid.size(); i += stepAt(t.kangxiGrid, i)) {
        forEachAlignedKey(t.kangxiGrid, i, [&](std::string_view c) {
            answer(c, [&] { return detail::gridValueAt(t.kangxiGrid, i, c.size()); });
        });
    }
    const std::string_view text = t.strokeSections;
    std::size_t open = kNotFound;
    std::size_t close = kNotFound;
    for (std::size_t i = 0; i < text.size(); i += stepAt(text, i)) {
        forEachAlignedKey(text, i,
                          [&](std::string_view c) { answer(c, [&] { return detail::sectionNumber(text, open, close); }); });
        if (text[i] == '{') open = i;
        if (text[i] == '}') close = i;
    }
}

// Classes: the nearest element character before the first place.
void CharIndex::indexElementSections(const CharTables& t)
{
    for (int e = 0; e < 5; ++e)
        elementCodes_[e] = static_cast<std::uint16_t>(slotOf(detail::elementChar(e)));
    const std::string_view text = t.elementSections;
    std::vector<bool> seen(kSlots, false);
    std::array<std::size_t, 5> last;
    last.fill(kNotFound);
    for (std::size_t i = 0; i < text.size(); i += stepAt(text, i)) {
        forEachAlignedKey(text, i, [&](std::string_view c) {
            const std::size_t slot = slotOf(c);
            if (seen[slot]) return;
            seen[slot] = true;
            int best = -1;
            for (int e = 0; e < 5; ++e) {
                const std::size_t pos = last[static_cast<std::size_t>(e)];
                if (pos != kNotFound && (best < 0 || pos > last[static_cast<std::size_t>(best)])) best = e;
            }
            element_[slot] = static_cast<std::int8_t>(best);
        });
        for (int e = 0; e < 5; ++e) {
            if (text.compare(i, 2, detail::elementChar(e)) == 0) last[static_cast<std::size_t>(e)] = i;
        }
    }
}

// Traditional forms: the first pair of the map for each code.
void CharIndex::indexTraditionalMap(const CharTables& t)
{
    for (std::size_t code = 0; code < traditional_.size(); ++code)
        traditional_[code] = static_cast<std::uint16_t>(code);
    const std::string_view map = t.traditionalMap;
    std::vector<bool> mapped(65536, false);
    for (std::size_t p = 0; p + 4 <= map.size(); p += 4) {
        const std::size_t from = slotOf(map.substr(p, 2));
        if (mapped[from]) continue;
        mapped[from] = true;
        traditional_[from] = static_cast<std::uint16_t>(byteAt(map, p + 2) * 256 + byteAt(map, p + 3));
    }
}

const CharIndex& CharIndex::embedded()
{
    static const CharIndex index(embeddedTables());
    return index;
}

int CharIndex::simplifiedStrokes(std::string_view ch) const
{
    const int ordinal = gb2312Ordinal(ch);
    return ordinal < 0 ? -1 : simplified_[static_cast<std::size_t>(ordinal)];
}

int CharIndex::kangxiStrokes(std::string_view kangxiOverride, std::string_view ch) const
{
    const std::string_view c = firstUnitOf(ch);
    if (c.empty()) return 0;
    if (!kangxiOverride.empty()) {
        if (const auto v = detail::overrideValue(kangxiOverride, c)) return *v;
    }
    return kangxi_[slotOf(c)];
}

int CharIndex::tableKangxiStrokes(std::string_view ch) const
{
    const std::string_view c = firstUnitOf(ch);
    return c.empty() ? 0 : kangxi_[slotOf(c)];
}

int CharIndex::elementIndex(std::string_view ch) const
{
    const std::string_view c = firstUnitOf(ch);
    if (c.empty()) return -1;
    const std::size_t slot = slotOf(c);
    // A text that is exactly one of the class characters is its own class.
    if (ch.size() == 2)
        for (int e = 0; e < 5; ++e)
            if (elementCodes_[e] == slot) return e;
    return element_[slot];
}

std::string CharIndex::fiveElementOf(std::string_view ch) const
{
    const int e = elementIndex(ch);
    return e < 0 ? detail::unknownElement() : detail::elementChar(e);
}

std::string CharIndex::pinyinOf(std::string_view ch) const
{
    const int ordinal = gb2312Ordinal(ch);
    return ordinal < 0 ? std::string() : std::string(pinyin_[static_cast<std::size_t>(ordinal)]);
}

std::string CharIndex::traditionalForm(std::string_view text) const
{
    static const std::string zhong = "钟"_gbk;
    static const std::string zhongTraditional = "鍾"_gbk;
    if (text == zhong) return zhongTraditional;
    std::string out(text);
    for (std::size_t i = 0; i + 1 < out.size();) {
        if (!isLeadByte(static_cast<unsigned char>(out[i]))) {
            ++i;
            continue;
        }
        const std::uint16_t to = traditional_[slotOf(std::string_view(out).substr(i, 2))];
        out[i] = static_cast<char>(to >> 8);
        out[i + 1] = static_cast<char>(to & 0xFF);
        i += 2;
    }
    return out;
}

} // namespace corvanta
