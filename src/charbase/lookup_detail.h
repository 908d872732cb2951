// Pieces shared by the table scans and the index, so both read a found
// entry the same way. Internal to the charbase folder.
#pragma once

#include "charbase/gbk.h"

#include <climits>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace corvanta::detail {

inline bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// A decimal number with leading white space skipped; no digit reads as 0.
// Saturates instead of overflowing: the override text comes from a server.
inline int readNumber(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    long long value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10 + (text[i++] - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(value);
}

// The text from `from` up to the next aligned `stop` (or the end).
inline std::string_view upTo(std::string_view text, std::size_t from, std::string_view stop)
{
    if (from > text.size()) return {};
    const std::size_t end = findAligned(text, stop, from);
    return text.substr(from, end == kNotFound ? std::string_view::npos : end - from);
}

// A real stroke count has two digits. The override text comes from a server,
// so a count is held far below the point where the sums of a name's counts
// could overflow.
inline constexpr int kMaxOverrideCount = 9999;

// Override entries are "字-数/"; the key is the character followed by "-".
inline std::optional<int> overrideValue(std::string_view over, std::string_view key)
{
    if (over.empty() || key.empty()) return std::nullopt;
    std::string needle(key);
    needle += '-';
    const std::size_t at = findAligned(over, needle);
    if (at == kNotFound) return std::nullopt;
    const int value = readNumber(upTo(over, at + needle.size(), "/"));
    return value > kMaxOverrideCount ? kMaxOverrideCount : value;
}

// "√字|数|": the number after the key.
inline int listValueAt(std::string_view list, std::size_t at, std::size_t keySize)
{
    return readNumber(upTo(list, at + keySize, "|"));
}

// "√简|繁|数|": skip the traditional form, then the number.
inline int traditionalValueAt(std::string_view list, std::size_t at, std::size_t keySize)
{
    const std::size_t bar = findAligned(list, "|", at + keySize);
    if (bar == kNotFound) return 0;
    return readNumber(upTo(list, bar + 1, "|"));
}

// Five-byte records: the count is in the two bytes after the character.
inline int gridValueAt(std::string_view grid, std::size_t at, std::size_t keySize)
{
    const std::size_t from = at + keySize;
    if (from > grid.size()) return 0;
    return readNumber(grid.substr(from, 2));
}

// The "{N}" header of a section, given the last "{" and "}" before a place.
inline int sectionNumber(std::string_view text, std::size_t open, std::size_t close)
{
    if (open == kNotFound || close == kNotFound || close < open) return 0;
    return readNumber(text.substr(open + 1, close - open - 1));
}

// A line of the pinyin table without a CR before its LF.
inline std::string_view pinyinLine(std::string_view line)
{
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// GBK "金" "木" "水" "火" "土" by element order 0..4, and "未".
const std::string& elementChar(int index);
const std::string& unknownElement();
// The element order 0..4 when the whole text is one of the five, else -1.
int elementIndexOf(std::string_view text);

} // namespace corvanta::detail
