#include "charbase/lookup.h"

#include "charbase/gbk.h"
#include "charbase/tables.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>

namespace corvanta {

using namespace literals;

namespace {

// A decimal number with leading white space skipped; no digit reads as 0.
int readNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' || text[i] == '\n')) ++i;
    int value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') value = value * 10 + (text[i++] - '0');
    return value;
}

std::atomic<std::shared_ptr<const std::string>>& overrideSlot()
{
    static std::atomic<std::shared_ptr<const std::string>> slot{std::make_shared<const std::string>()};
    return slot;
}

const std::string& elementChars(int i)
{
    static const std::string chars[5] = {"金"_gbk, "木"_gbk, "水"_gbk, "火"_gbk, "土"_gbk};
    return chars[i];
}

} // namespace

int simplifiedStrokes(std::string_view ch)
{
    const int ordinal = gb2312Ordinal(ch);
    const std::string_view table = embeddedTables().simplifiedStrokes;
    if (ordinal < 0 || table.size() < static_cast<std::size_t>(ordinal + 1) * 4) return -1;
    std::uint32_t raw = 0;
    for (int b = 3; b >= 0; --b) raw = (raw << 8) | static_cast<unsigned char>(table[static_cast<std::size_t>(ordinal) * 4 + static_cast<std::size_t>(b)]);
    return static_cast<std::int32_t>(raw);
}

int kangxiStrokes(std::string_view ch)
{
    if (ch.empty()) return 0;
    const CharTables& t = embeddedTables();
    static const std::string tick = "√"_gbk;

    const auto over = overrideSlot().load();
    if (!over->empty()) {
        const std::string key = std::string(ch) + "-";
        if (const std::size_t at = findAligned(*over, key); at != kNotFound) {
            const std::size_t from = at + key.size();
            const std::size_t end = findAligned(*over, "/", from);
            return readNumber(std::string_view(*over).substr(from, end == kNotFound ? std::string_view::npos : end - from));
        }
    }

    const std::string key = tick + std::string(ch) + "|";
    if (const std::size_t at = findAligned(t.kangxiList, key); at != kNotFound) {
        const std::size_t from = at + key.size();
        const std::size_t end = findAligned(t.kangxiList, "|", from);
        return readNumber(t.kangxiList.substr(from, end == kNotFound ? std::string_view::npos : end - from));
    }
    if (const std::size_t at = findAligned(t.kangxiTraditional, key); at != kNotFound) {
        std::size_t from = findAligned(t.kangxiTraditional, "|", at + key.size());
        if (from == kNotFound) return 0;
        ++from;
        const std::size_t end = findAligned(t.kangxiTraditional, "|", from);
        return readNumber(
            t.kangxiTraditional.substr(from, end == kNotFound ? std::string_view::npos : end - from));
    }
    if (const std::size_t at = findAligned(t.kangxiGrid, ch); at != kNotFound) {
        return readNumber(t.kangxiGrid.substr(at + ch.size(), 2));
    }
    if (const std::size_t at = findAligned(t.strokeSections, ch); at != kNotFound) {
        const std::string_view before = t.strokeSections.substr(0, at);
        const std::size_t open = findLastAligned(before, "{");
        const std::size_t close = findLastAligned(before, "}");
        if (open == kNotFound || close == kNotFound || close < open) return 0;
        return readNumber(before.substr(open + 1, close - open - 1));
    }
    return 0;
}

std::string fiveElementOf(std::string_view ch)
{
    for (int i = 0; i < 5; ++i) {
        if (ch == elementChars(i)) return elementChars(i);
    }
    static const std::string unknown = "未"_gbk;
    const std::string_view sections = embeddedTables().elementSections;
    const std::size_t at = findAligned(sections, ch);
    if (at == kNotFound) return unknown;
    const std::string_view before = sections.substr(0, at);
    std::size_t best = kNotFound;
    int bestIndex = -1;
    for (int i = 0; i < 5; ++i) {
        const std::size_t pos = findLastAligned(before, elementChars(i));
        if (pos != kNotFound && (best == kNotFound || pos > best)) {
            best = pos;
            bestIndex = i;
        }
    }
    return bestIndex < 0 ? unknown : elementChars(bestIndex);
}

std::string pinyinOf(std::string_view ch)
{
    const int ordinal = gb2312Ordinal(ch);
    if (ordinal < 0) return {};
    const std::string_view table = embeddedTables().pinyin;
    std::size_t start = 0;
    for (int line = 0; line < ordinal; ++line) {
        start = table.find('\n', start);
        if (start == std::string_view::npos) return {};
        ++start;
    }
    const std::size_t end = table.find('\n', start);
    return std::string(table.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
}

std::string traditionalForm(std::string_view text)
{
    static const std::string zhong = "钟"_gbk;
    static const std::string zhongTraditional = "鍾"_gbk;
    if (text == zhong) return zhongTraditional;
    const std::string_view map = embeddedTables().traditionalMap;
    std::string out(text);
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
        i += 2;
    }
    return out;
}

bool lookupCharAttributes(std::string_view ch, unsigned wantedFields, CharAttributes& out)
{
    if (wantedFields & kFieldSimplified) out.simplifiedStrokes = simplifiedStrokes(ch);
    if (wantedFields & kFieldKangxi) out.kangxiStrokes = kangxiStrokes(ch);
    if (wantedFields & kFieldPinyin) out.pinyin = pinyinOf(ch);
    if (wantedFields & kFieldElement) out.element = fiveElementOf(ch);
    if (wantedFields & kFieldTraditional) out.traditional = traditionalForm(ch);
    return true;
}

void setKangxiOverride(std::string text)
{
    overrideSlot().store(std::make_shared<const std::string>(std::move(text)));
}

std::string kangxiOverride() { return *overrideSlot().load(); }

} // namespace corvanta
