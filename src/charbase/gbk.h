// The text model: every text of the core is GBK (code page 936) bytes in a
// std::string. A Chinese character is two bytes with a lead byte of 0x81 or
// above; ASCII is one byte. Offsets here are 0-based byte offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta {

inline constexpr std::size_t kNotFound = std::string_view::npos;

inline bool isLeadByte(unsigned char b)
{
    return b >= 0x80;
}

// GB2312 levels 1 and 2: lead 0xB0..0xF7, trail 0xA1..0xFE.
inline bool isGb2312Hanzi(std::string_view unit)
{
    if (unit.size() < 2) return false;
    const auto b1 = static_cast<unsigned char>(unit[0]);
    const auto b2 = static_cast<unsigned char>(unit[1]);
    return b1 >= 0xB0 && b1 <= 0xF7 && b2 >= 0xA1 && b2 <= 0xFE;
}
inline constexpr int kGb2312Size = 6768;
// Ordinal 0..6767 of a code in the GB2312 Chinese block, -1 outside it.
int gb2312Ordinal(std::string_view unit);
// The two bytes of GB2312 ordinal 0..6767.
std::string gb2312Char(int ordinal);

// Whether the bytes at `i` form one valid GBK pair (lead 0x81..0xFE, trail
// 0x40..0xFE but not 0x7F). Where escaping or file names must not let a
// stray byte hide the next one (0x80 "€", 0xFF, a lead before a control or
// punctuation byte), anything else is taken as a byte of its own.
inline bool startsGbkPair(std::string_view text, std::size_t i)
{
    if (i + 1 >= text.size()) return false;
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto trail = static_cast<unsigned char>(text[i + 1]);
    return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
}

// Cuts text into units of `width` bytes from its first byte, without checking
// that a unit is a whole character; a trailing partial unit is dropped.
std::vector<std::string> cutUnits(std::string_view text, std::size_t width);

// Character-aligned search: the scan steps over two bytes whenever the byte
// under it is 0x80 or above, so a match never begins on a trail byte.
// `from` must itself be a character boundary.
std::size_t findAligned(std::string_view text, std::string_view needle, std::size_t from = 0);
std::size_t findLastAligned(std::string_view text, std::string_view needle);
inline bool containsAligned(std::string_view text, std::string_view needle)
{
    return findAligned(text, needle) != kNotFound;
}
// Splits at every aligned occurrence of `sep`; empty pieces between adjacent
// separators are kept, a trailing empty piece is not produced.
std::vector<std::string> splitAligned(std::string_view text, std::string_view sep);
// Replaces every aligned occurrence of `from` by `to`.
std::string replaceAllAligned(std::string_view text, std::string_view from, std::string_view to);

// Single ASCII characters compared ignoring the case of ASCII letters only.
bool containsAsciiCaseless(std::string_view text, char c);
std::string removeAsciiCaseless(std::string_view text, char c);

// Conversions at the edges of the core. toGbk fails (nullopt) on text GBK
// cannot represent or on malformed UTF-8; toUtf8 substitutes U+FFFD for
// malformed GBK.
std::optional<std::string> toGbk(std::string_view utf8);
std::string toUtf8(std::string_view gbk);
// The fast way for bulk output: the UTF-8 of two-byte codes, each converted
// once, on first use. of() is empty for a pair that is not one mapped
// character on its own; text holding one must go through toUtf8.
class Utf8PairTable {
public:
    std::string_view of(unsigned char lead, unsigned char trail)
    {
        const Entry& e = entry(lead, trail);
        return std::string_view(e.bytes, e.len == kNotOne ? 0 : e.len);
    }
    // The same written to out, which has room for four bytes whatever the
    // length: a fixed four-byte copy. Returns the length, 0 as of() would
    // be empty.
    std::size_t write(char* out, unsigned char lead, unsigned char trail)
    {
        const Entry& e = entry(lead, trail);
        std::memcpy(out, e.bytes, 4);
        return e.len == kNotOne ? 0 : e.len;
    }

private:
    struct Entry;
    const Entry& entry(unsigned char lead, unsigned char trail)
    {
        // A row of 256 entries per lead byte, made when first met: a run
        // touches few leads, and a table of every code would cost a short
        // run its page faults.
        std::unique_ptr<Entry[]>& row = rows_[lead];
        if (!row) row = std::make_unique<Entry[]>(256);
        Entry& e = row[trail];
        if (e.len == 0) e = convert(lead * 256u + trail);
        return e;
    }
    static constexpr unsigned char kNotOne = 0xFF;
    struct Entry {
        unsigned char len = 0; // 0: not converted yet
        char bytes[4] = {};
    };
    static Entry convert(unsigned code);
    std::array<std::unique_ptr<Entry[]>, 256> rows_;
};
// Appends toUtf8(gbk) through such a table, for text made only of printable
// ASCII, tabs and two-byte characters that map to one character. Anything
// else (control bytes, unmapped or broken pairs) appends nothing and returns
// false: convert such text with toUtf8.
bool appendUtf8Fast(std::string& out, std::string_view gbk);

// Code page 936 full-width to half-width: full-width ASCII forms and the
// ideographic space become their ASCII counterparts; everything else stays.
std::string fullWidthToHalfWidth(std::string_view gbk);

namespace literals {
// A fixed UTF-8 text of the program turned into GBK. Every such literal must
// be representable; a test converts each one the core uses.
std::string operator""_gbk(const char* utf8, std::size_t size);
} // namespace literals

} // namespace corvanta
