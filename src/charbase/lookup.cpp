/*
 * Answers per-character lookups (stroke counts, five-element class, pinyin, traditional form) in
 * two ways: the scan namespace reads the stored tables directly, rule by rule, and the public
 * functions forward to CharIndex::embedded(). Kangxi lookups also take an override text, held in
 * one process-wide store. setKangxiOverride publishes a new text with a release store, and readers
 * load it with acquire, so each reader gets either the old or the new text whole. The GBK class
 * characters are built once, on first use, and returned by reference.
 */
#include "charbase/lookup.h"

#include "charbase/char_index.h"
#include "charbase/gbk.h"
#include "charbase/lookup_detail.h"
#include "charbase/tables.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace corvanta {

using namespace literals;

namespace detail {

// Callers must pass 0..4; elementText is the entry point that checks the range before calling
// here.
const std::string& elementChar(int index)
{
    static const std::string chars[5] = {"金"_gbk, "木"_gbk, "水"_gbk, "火"_gbk, "土"_gbk};
    return chars[index];
}

const std::string& unknownElement()
{
    static const std::string unknown = "未"_gbk;
    return unknown;
}

// Compares the whole text, so a longer text that merely starts with a class character gives -1.
int elementIndexOf(std::string_view text)
{
    for (int i = 0; i < 5; ++i) {
        if (text == elementChar(i)) return i;
    }
    return -1;
}

} // namespace detail

namespace {

// Lookups on worker threads read the override without a lock, so a replaced
// text must outlive them: every text ever set is kept until exit. It is set
// once per run, so this costs nothing worth freeing.
struct OverrideStore {
    std::mutex mutex;
    std::vector<std::unique_ptr<const std::string>> texts;
    std::atomic<const std::string*> current{nullptr};

    // The store starts with an empty text, so current is never null and currentOverride can
    // dereference it at once. An empty override makes overrideValue return nullopt, so lookups
    // fall through to the tables.
    OverrideStore()
    {
        texts.push_back(std::make_unique<const std::string>());
        current.store(texts.back().get(), std::memory_order_release);
    }
};

OverrideStore& overrideStore()
{
    static OverrideStore store;
    return store;
}

const std::string& currentOverride()
{
    // Acquire pairs with the release stores in the constructor and in setKangxiOverride, so the
    // contents of the string pointed to are visible to this thread.
    return *overrideStore().current.load(std::memory_order_acquire);
}

} // namespace

std::string_view firstUnitOf(std::string_view text)
{
    // substr clamps to the size, so a one-byte text yields itself and an empty text yields empty.
    return text.substr(0, 2);
}

namespace scan {

// Reads four bytes at ordinal*4 as a little-endian int32: the loop goes from byte 3 down to byte
// 0, shifting left each time, so byte 3 ends up highest. For example, bytes 0C 00 00 00 give 12.
// Returns -1 for a text with no GB2312 ordinal, or when the table is too short for that ordinal.
int simplifiedStrokes(const CharTables& tables, std::string_view ch)
{
    const int ordinal = gb2312Ordinal(ch);
    const std::string_view table = tables.simplifiedStrokes;
    // Ordinal 0 needs at least 4 bytes, and ordinal n needs 4(n+1).
    if (ordinal < 0 || table.size() < static_cast<std::size_t>(ordinal + 1) * 4) return -1;
    std::uint32_t raw = 0;
    for (int b = 3; b >= 0; --b) {
        raw = (raw << 8) | static_cast<unsigned char>(
                               table[static_cast<std::size_t>(ordinal) * 4 + static_cast<std::size_t>(b)]);
    }
    return static_cast<std::int32_t>(raw);
}

// Sources are tried in a fixed order: the override, the list, the traditional list, the grid, then
// the sections. The first hit wins, and 0 means none matched.
int kangxiStrokes(const CharTables& t, std::string_view kangxiOverride, std::string_view ch)
{
    const std::string_view c = firstUnitOf(ch);
    if (c.empty()) return 0;
    if (const auto v = detail::overrideValue(kangxiOverride, c)) return *v;

    static const std::string tick = "√"_gbk;
    // The leading tick and the trailing bar make the key match only at the head of an entry. In
    // the traditional list, that means only in the simplified column.
    const std::string key = tick + std::string(c) + "|";
    if (const std::size_t at = findAligned(t.kangxiList, key); at != kNotFound) {
        return detail::listValueAt(t.kangxiList, at, key.size());
    }
    if (const std::size_t at = findAligned(t.kangxiTraditional, key); at != kNotFound) {
        return detail::traditionalValueAt(t.kangxiTraditional, at, key.size());
    }
    if (const std::size_t at = findAligned(t.kangxiGrid, c); at != kNotFound) {
        return detail::gridValueAt(t.kangxiGrid, at, c.size());
    }
    // The count is the "{N}" header that stands last before the character's first place. For
    // example, "...{12}：..X" gives 12 for X.
    if (const std::size_t at = findAligned(t.strokeSections, c); at != kNotFound) {
        // The header of the section that holds the character's first place.
        const std::string_view before = t.strokeSections.substr(0, at);
        return detail::sectionNumber(before, findLastAligned(before, "{"), findLastAligned(before, "}"));
    }
    return 0;
}

std::string fiveElementOf(const CharTables& tables, std::string_view ch)
{
    // An exact class character is answered before any search, because searching for "金" would find
    // it inside its own group label.
    if (const int exact = detail::elementIndexOf(ch); exact >= 0) return detail::elementChar(exact);
    const std::string_view c = firstUnitOf(ch);
    if (c.empty()) return detail::unknownElement();
    const std::string_view sections = tables.elementSections;
    const std::size_t at = findAligned(sections, c);
    if (at == kNotFound) return detail::unknownElement();
    // Every group label holds its class character, so the nearest one before
    // the character's first place names its group.
    const std::string_view before = sections.substr(0, at);
    std::size_t best = kNotFound;
    int bestIndex = -1;
    for (int i = 0; i < 5; ++i) {
        const std::size_t pos = findLastAligned(before, detail::elementChar(i));
        if (pos != kNotFound && (best == kNotFound || pos > best)) {
            best = pos;
            bestIndex = i;
        }
    }
    return bestIndex < 0 ? detail::unknownElement() : detail::elementChar(bestIndex);
}

std::string pinyinOf(const CharTables& tables, std::string_view ch)
{
    const int ordinal = gb2312Ordinal(ch);
    if (ordinal < 0) return {};
    const std::string_view table = tables.pinyin;
    std::size_t start = 0;
    // Skips ordinal LFs to reach the line numbered from 0. For example, ordinal 2 skips two LFs
    // and reads the third line. A table with fewer lines gives empty pinyin.
    for (int line = 0; line < ordinal; ++line) {
        start = table.find('\n', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    const std::size_t end = table.find('\n', start);
    return std::string(detail::pinyinLine(
        table.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
}

std::string traditionalForm(const CharTables& tables, std::string_view text)
{
    static const std::string zhong = "钟"_gbk;
    static const std::string zhongTraditional = "鍾"_gbk;
    // This one character is answered before the map is scanned.
    if (text == zhong) return zhongTraditional;
    const std::string_view map = tables.traditionalMap;
    std::string out(text);
    // The map is scanned linearly for each double-byte unit, and the first matching pair wins.
    // Unmapped units and single bytes are left as they are. The i + 1 bound leaves a trailing lead
    // byte untouched.
    for (std::size_t i = 0; i + 1 < out.size();) {
        if (!isLeadByte(static_cast<unsigned char>(out[i]))) {
            ++i;
            continue;
        }
        for (std::size_t p = 0; p + 4 <= map.size(); p += 4) {
            if (map[p] == out[i] && map[p + 1] == out[i + 1]) {
                out[i] = map[p + 2];
                out[i + 1] = map[p + 3];
                break;
            }
        }
        // Steps past both bytes whether or not a pair matched, keeping the scan aligned on
        // character boundaries.
        i += 2;
    }
    return out;
}

} // namespace scan

int simplifiedStrokes(std::string_view ch)
{
    return CharIndex::embedded().simplifiedStrokes(ch);
}

int kangxiStrokes(std::string_view ch)
{
    return CharIndex::embedded().kangxiStrokes(currentOverride(), ch);
}

std::string fiveElementOf(std::string_view ch)
{
    return CharIndex::embedded().fiveElementOf(ch);
}

// traditionalForm replaces two bytes with two, so for a two-byte unit its result has exactly the
// two bytes copied below.
UnitAttributes lookupUnit(std::string_view unit)
{
    const CharIndex& index = CharIndex::embedded();
    UnitAttributes a;
    a.simplifiedStrokes = index.simplifiedStrokes(unit);
    a.kangxiStrokes = index.kangxiStrokes(currentOverride(), unit);
    a.element = index.elementIndex(unit);
    const std::string traditional = index.traditionalForm(unit);
    a.traditional[0] = traditional[0];
    a.traditional[1] = traditional[1];
    return a;
}

const std::string& elementText(int element)
{
    return element >= 0 && element < 5 ? detail::elementChar(element) : detail::unknownElement();
}

std::string pinyinOf(std::string_view ch)
{
    return CharIndex::embedded().pinyinOf(ch);
}

std::string traditionalForm(std::string_view text)
{
    return CharIndex::embedded().traditionalForm(text);
}

// Each wanted bit triggers its own lookup. Fields not asked for keep whatever out already held.
bool lookupCharAttributes(std::string_view ch, unsigned wantedFields, CharAttributes& out)
{
    if (wantedFields & kFieldSimplified) out.simplifiedStrokes = simplifiedStrokes(ch);
    if (wantedFields & kFieldKangxi) out.kangxiStrokes = kangxiStrokes(ch);
    if (wantedFields & kFieldPinyin) out.pinyin = pinyinOf(ch);
    if (wantedFields & kFieldElement) out.element = fiveElementOf(ch);
    if (wantedFields & kFieldTraditional) out.traditional = traditionalForm(ch);
    return true;
}

// Texts are appended and never removed, so a pointer a reader loaded earlier stays valid. The
// mutex orders writers only; readers never take it.
void setKangxiOverride(std::string text)
{
    OverrideStore& store = overrideStore();
    const std::lock_guard lock(store.mutex);
    store.texts.push_back(std::make_unique<const std::string>(std::move(text)));
    store.current.store(store.texts.back().get(), std::memory_order_release);
}

std::string kangxiOverride()
{
    // Returns a copy, so the caller holds a value that does not change under it.
    return currentOverride();
}

} // namespace corvanta
