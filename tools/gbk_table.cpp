// Writes data/charbase/gbk_unicode.bin, the conversion tables the core reads
// before it would ask ICU, from the ICU converter itself:
//   - for each lead byte 0x81..0xFE and each second byte 0x00..0xFF, the one
//     BMP character the pair reads as (0 when it reads as anything else);
//   - for each BMP code point, the two-byte pair it is written as
//     (lead << 8 | trail), 1 when it is written as nothing, else 0.
// Every entry is a 16-bit little-endian number.
//
// Build: cmake --build build --target corvanta-gbk-table
// Run:   build/bin/corvanta-gbk-table > data/charbase/gbk_unicode.bin
#include "charbase/gbk_reference.h"

#include <cstdio>
#include <string>

namespace {

void put(unsigned value)
{
    std::putchar(static_cast<int>(value & 0xFF));
    std::putchar(static_cast<int>(value >> 8));
}

std::string utf8Of(unsigned cp)
{
    std::string s;
    corvanta::detail::appendUtf8(s, cp);
    return s;
}

// The code point of a UTF-8 text holding exactly one BMP character, else 0.
unsigned onlyCodePoint(const std::string& s)
{
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (s.size() == 2 && (b(0) & 0xE0) == 0xC0) return ((b(0) & 0x1Fu) << 6) | (b(1) & 0x3Fu);
    if (s.size() == 3 && (b(0) & 0xF0) == 0xE0)
        return ((b(0) & 0x0Fu) << 12) | ((b(1) & 0x3Fu) << 6) | (b(2) & 0x3Fu);
    return 0;
}

} // namespace

int main()
{
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead)
        for (unsigned trail = 0; trail < 256; ++trail) {
            const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            const unsigned cp = onlyCodePoint(corvanta::detail::toUtf8ByIcu(std::string_view(pair, 2)));
            put(cp == 0xFFFD ? 0 : cp);
        }
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        unsigned code = 0;
        if (cp >= 0x80 && (cp < 0xD800 || cp > 0xDFFF)) {
            const auto gbk = corvanta::detail::toGbkByIcu(utf8Of(cp));
            if (gbk && gbk->empty()) code = 1;
            if (gbk && gbk->size() == 2)
                code = static_cast<unsigned char>((*gbk)[0]) << 8 | static_cast<unsigned char>((*gbk)[1]);
        }
        put(code);
    }
    return 0;
}
