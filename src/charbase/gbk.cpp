/*
 * Converts between UTF-8 and GBK (code page 936), and provides byte-level search, split and
 * replace helpers that never start a match on a trail byte. Conversions try the embedded 16-bit
 * tables first. Any text the tables cannot answer in full falls to ICU, which is opened with
 * dlopen on first need and looked up by versioned symbol names. Each thread keeps its own ICU
 * converters. `Utf8PairTable` caches per-pair UTF-8 produced through `toUtf8`, and
 * `appendUtf8Fast` uses that cache for bulk output.
 */
#include "charbase/gbk.h"

#include "charbase/gbk_reference.h"
#include "embedded/charbase.h"

// Only ICU's types and (versioned) names: the library itself is loaded on
// the first conversion the tables below cannot answer.
#include <unicode/ucnv.h>
#include <unicode/uvernum.h>

#include <dlfcn.h>

#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace corvanta {

namespace {

// Two levels so that the argument is macro-expanded before being stringized: uvernum.h renames
// `ucnv_open` to its versioned name, and dlsym must be given that expanded name.
#define CORVANTA_ICU_NAME2(x) #x
#define CORVANTA_ICU_NAME(x) CORVANTA_ICU_NAME2(x)

// The converter functions of ICU, looked up once. A command that converts
// only well-formed text never needs them, so a short run does not pay for
// loading ICU and its data at start.
struct IcuApi {
    decltype(&ucnv_open) open = nullptr;
    decltype(&ucnv_close) close = nullptr;
    decltype(&ucnv_reset) reset = nullptr;
    decltype(&ucnv_setToUCallBack) setToUCallBack = nullptr;
    decltype(&ucnv_setFromUCallBack) setFromUCallBack = nullptr;
    decltype(&ucnv_toUChars) toUChars = nullptr;
    decltype(&ucnv_fromUChars) fromUChars = nullptr;
    // The standard callbacks are exported ICU functions too, so they are resolved by name like the
    // rest.
    UConverterToUCallback toUStop = nullptr;
    UConverterToUCallback toUSubstitute = nullptr;
    UConverterFromUCallback fromUStop = nullptr;
};

// Loads the library and resolves every symbol on first call. If loading or a lookup throws, the
// static is not initialized, so the next call tries the whole load again.
const IcuApi& icu()
{
    static const IcuApi api = [] {
        // The soname carries the major version the headers were built with, so the symbol suffixes
        // resolved below match the loaded library.
        void* lib = ::dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL);
        if (!lib) throw std::runtime_error("ICU cannot be loaded");
        const auto symbol = [lib](const char* name) {
            void* p = ::dlsym(lib, name);
            if (!p) throw std::runtime_error(std::string("ICU lacks ") + name);
            return p;
        };
        IcuApi a;
        a.open = reinterpret_cast<decltype(a.open)>(symbol(CORVANTA_ICU_NAME(ucnv_open)));
        a.close = reinterpret_cast<decltype(a.close)>(symbol(CORVANTA_ICU_NAME(ucnv_close)));
        a.reset = reinterpret_cast<decltype(a.reset)>(symbol(CORVANTA_ICU_NAME(ucnv_reset)));
        a.setToUCallBack =
            reinterpret_cast<decltype(a.setToUCallBack)>(symbol(CORVANTA_ICU_NAME(ucnv_setToUCallBack)));
        a.setFromUCallBack =
            reinterpret_cast<decltype(a.setFromUCallBack)>(symbol(CORVANTA_ICU_NAME(ucnv_setFromUCallBack)));
        a.toUChars = reinterpret_cast<decltype(a.toUChars)>(symbol(CORVANTA_ICU_NAME(ucnv_toUChars)));
        a.fromUChars = reinterpret_cast<decltype(a.fromUChars)>(symbol(CORVANTA_ICU_NAME(ucnv_fromUChars)));
        a.toUStop =
            reinterpret_cast<UConverterToUCallback>(symbol(CORVANTA_ICU_NAME(UCNV_TO_U_CALLBACK_STOP)));
        a.toUSubstitute =
            reinterpret_cast<UConverterToUCallback>(symbol(CORVANTA_ICU_NAME(UCNV_TO_U_CALLBACK_SUBSTITUTE)));
        a.fromUStop =
            reinterpret_cast<UConverterFromUCallback>(symbol(CORVANTA_ICU_NAME(UCNV_FROM_U_CALLBACK_STOP)));
        return a;
    }();
    return api;
}

struct ConverterCloser {
    void operator()(UConverter* c) const { icu().close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// "GBK" is ICU's windows-936 table; "gb2312" would be EUC-CN and lose characters.
UConverter* gbkConverter()
{
    // Converters hold conversion state and must not be shared between threads, so each thread
    // opens its own and closes it at thread exit.
    thread_local ConverterPtr conv = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(icu().open("GBK", &status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU has no GBK converter");
        return c;
    }();
    return conv.get();
}

UConverter* utf8Converter()
{
    thread_local ConverterPtr conv = [] {
        UErrorCode status = U_ZERO_ERROR;
        ConverterPtr c(icu().open("UTF-8", &status));
        if (U_FAILURE(status)) throw std::runtime_error("ICU has no UTF-8 converter");
        return c;
    }();
    return conv.get();
}

// With `strict`, any malformed or unmappable input fails the whole call (nullopt). Otherwise each
// bad sequence becomes a substitution character. The reset clears state left over from the
// converter's previous use.
std::optional<std::u16string> decode(UConverter* conv, std::string_view bytes, bool strict)
{
    const IcuApi& api = icu();
    // Each input byte yields at most one UTF-16 unit (a GBK pair gives one unit, four UTF-8 bytes
    // give two). The extra unit leaves room for the terminating zero ICU writes when it fits.
    std::u16string out(bytes.size() + 1, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    api.reset(conv);
    api.setToUCallBack(conv, strict ? api.toUStop : api.toUSubstitute, nullptr, nullptr, nullptr, &status);
    const int32_t n = api.toUChars(conv, out.data(), static_cast<int32_t>(out.size()), bytes.data(),
                                   static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> encode(UConverter* conv, std::u16string_view text)
{
    const IcuApi& api = icu();
    // Four bytes per UTF-16 unit bounds both UTF-8 (at most three) and GBK (at most two), plus
    // room for a terminator.
    std::string out(text.size() * 4 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    api.reset(conv);
    api.setFromUCallBack(conv, api.fromUStop, nullptr, nullptr, nullptr, &status);
    const int32_t n = api.fromUChars(conv, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                     static_cast<int32_t>(text.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    out.resize(static_cast<std::size_t>(n));
    return out;
}

// The stored conversion tables (tools/gbk_table.cpp writes them from the
// ICU converter; a test compares them with it for every code): first, for
// each lead byte 0x81..0xFE and each second byte, the one BMP character the
// pair reads as, or 0; then, for each BMP code point, the pair it is written
// as (lead << 8 | trail), 1 when it is written as nothing, or 0. Both as
// 16-bit little-endian numbers. Text the tables cannot answer whole goes to
// ICU, so both ways give the same bytes.
constexpr std::size_t kDecodeEntries = 126 * 256;

// Returns entry `index` of the embedded table as a little-endian 16-bit number, read from byte
// offset 2*index. For example, entry 64 comes from bytes 128 and 129.
inline unsigned tableEntry(std::size_t index)
{
    static const std::string_view table = embedded::gbkUnicodeTables();
    const auto* p = reinterpret_cast<const unsigned char*>(table.data()) + 2 * index;
    return p[0] | (p[1] << 8u);
}

inline unsigned decodedPair(unsigned char lead, unsigned char trail)
{
    if (lead < 0x81 || lead > 0xFE) return 0;
    // Decode rows start at lead 0x81, so pair 0x81 0x40 is entry 0*256+0x40 = 64.
    return tableEntry(static_cast<std::size_t>(lead - 0x81) * 256 + trail);
}

inline unsigned encodedCodePoint(unsigned cp)
{
    // Encode entries follow the 126*256 decode entries, so code point cp sits at entry 32256+cp.
    // Anything above the BMP reads as 0, meaning "ask ICU".
    return cp < 0x10000 ? tableEntry(kDecodeEntries + cp) : 0;
}

// toUtf8 by the table: ASCII and mapped pairs only; nullopt for anything
// else (ICU decides those).
std::optional<std::string> toUtf8ByTable(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size() + gbk.size() / 2);
    for (std::size_t i = 0; i < gbk.size();) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // A lead byte with no byte after it cannot be decoded here. The whole text is then handed
        // to ICU, which substitutes for it.
        if (i + 1 >= gbk.size()) return std::nullopt;
        const unsigned cp = decodedPair(b, static_cast<unsigned char>(gbk[i + 1]));
        if (cp == 0) return std::nullopt;
        detail::appendUtf8(out, cp);
        i += 2;
    }
    return out;
}

// toGbk by the table: well-formed UTF-8 of characters the table writes;
// nullopt for anything else (ICU decides those, refusals included).
std::optional<std::string> toGbkByTable(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b0 = static_cast<unsigned char>(utf8[i]);
        if (b0 < 0x80) {
            out.push_back(static_cast<char>(b0));
            ++i;
            continue;
        }
        unsigned cp = 0;
        // Leads below 0xC2 would be overlong or stray continuation bytes, and leads 0xF0 and up
        // start four-byte sequences. All of these drop to the else branch, and ICU decides them.
        if (b0 >= 0xC2 && b0 <= 0xDF && i + 1 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            if ((b1 & 0xC0) != 0x80) return std::nullopt;
            cp = ((b0 & 0x1Fu) << 6) | (b1 & 0x3Fu);
            i += 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF && i + 2 < utf8.size()) {
            const auto b1 = static_cast<unsigned char>(utf8[i + 1]);
            const auto b2 = static_cast<unsigned char>(utf8[i + 2]);
            if ((b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return std::nullopt;
            // For example, E4 B8 AD gives (4<<12)|(0x38<<6)|0x2D = 0x4E2D.
            cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
            // Rejects overlong three-byte forms and encoded surrogates, so only well-formed UTF-8
            // gets past the table.
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
            i += 3;
        } else {
            return std::nullopt;
        }
        const unsigned code = encodedCodePoint(cp);
        if (code == 0) return std::nullopt;
        if (code == 1) continue; // written as nothing (the byte-order mark)
        out.push_back(static_cast<char>(code >> 8));
        out.push_back(static_cast<char>(code & 0xFF));
    }
    return out;
}

// Steps one character. A lead byte at the very end still gives 2, and the callers' loop bounds or
// clamps absorb the overshoot.
inline std::size_t step(std::string_view text, std::size_t i)
{
    return isLeadByte(static_cast<unsigned char>(text[i])) ? 2 : 1;
}

inline char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

int gb2312Ordinal(std::string_view unit)
{
    if (!isGb2312Hanzi(unit)) return -1;
    // B0 A1 is ordinal 0 and F7 FE is (0x47*94)+0x5D = 6767, the last of the 6768.
    return (static_cast<unsigned char>(unit[0]) - 0xB0) * 94 + (static_cast<unsigned char>(unit[1]) - 0xA1);
}

std::string gb2312Char(int ordinal)
{
    std::string s(2, '\0');
    // Inverse of gb2312Ordinal, for ordinals 0..6767. For example, 95 gives lead 0xB0+1 and trail
    // 0xA1+1, i.e. B1 A2.
    s[0] = static_cast<char>(0xB0 + ordinal / 94);
    s[1] = static_cast<char>(0xA1 + ordinal % 94);
    return s;
}

std::vector<std::string> cutUnits(std::string_view text, std::size_t width)
{
    std::vector<std::string> units;
    if (width == 0) return units;
    units.reserve(text.size() / width);
    // For example, 5 bytes at width 2 give two units, and the fifth byte is dropped.
    for (std::size_t i = 0; i + width <= text.size(); i += width)
        units.emplace_back(text.substr(i, width));
    return units;
}

std::size_t findAligned(std::string_view text, std::string_view needle, std::size_t from)
{
    if (needle.empty()) return from <= text.size() ? from : kNotFound;
    // Because the scan hops over whole pairs, needle "\xA1" is not found inside the pair B0 A1.
    for (std::size_t i = from; i < text.size(); i += step(text, i)) {
        // compare() clamps the length at the end of text, so a shorter tail never compares equal
        // to the needle.
        if (text.compare(i, needle.size(), needle) == 0 && i + needle.size() <= text.size()) return i;
    }
    return kNotFound;
}

std::size_t findLastAligned(std::string_view text, std::string_view needle)
{
    std::size_t last = kNotFound;
    // An empty needle matches at every boundary, and the last of those is the end of the text.
    if (needle.empty()) return text.size();
    // Scans the whole text forward and keeps the latest aligned match, because aligned positions
    // cannot be found by scanning backward.
    for (std::size_t i = 0; i < text.size(); i += step(text, i)) {
        if (text.compare(i, needle.size(), needle) == 0 && i + needle.size() <= text.size()) last = i;
    }
    return last;
}

std::vector<std::string> splitAligned(std::string_view text, std::string_view sep)
{
    std::vector<std::string> pieces;
    if (sep.empty()) {
        if (!text.empty()) pieces.emplace_back(text);
        return pieces;
    }
    std::size_t start = 0;
    for (;;) {
        // For example, "a,,b" split at "," gives "a", "" and "b", while "a," gives just "a". Empty
        // text gives no pieces at all.
        const std::size_t at = findAligned(text, sep, start);
        if (at == kNotFound) break;
        pieces.emplace_back(text.substr(start, at - start));
        start = at + sep.size();
    }
    if (start < text.size()) pieces.emplace_back(text.substr(start));
    return pieces;
}

std::string replaceAllAligned(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (;;) {
        // Searching resumes after the inserted replacement, so `to` is never rescanned and matches
        // do not overlap.
        const std::size_t at = findAligned(text, from, start);
        if (at == kNotFound) break;
        out.append(text.substr(start, at - start));
        out.append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

bool containsAsciiCaseless(std::string_view text, char c)
{
    const char want = foldAscii(c);
    for (std::size_t i = 0; i < text.size(); i += step(text, i)) {
        // Only the first byte of each character is compared, so an ASCII-valued trail byte inside
        // a pair never counts as a match.
        if (foldAscii(text[i]) == want) return true;
    }
    return false;
}

std::string removeAsciiCaseless(std::string_view text, char c)
{
    const char want = foldAscii(c);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Clamped so that a lead byte at the end is copied as a one-byte unit and `i` lands
        // exactly on the size.
        const std::size_t n = std::min(step(text, i), text.size() - i);
        if (!(n == 1 && foldAscii(text[i]) == want)) out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::optional<std::string> toGbk(std::string_view utf8)
{
    // The table path reproduces ICU's bytes for everything it accepts. ICU is loaded only when
    // some character or malformed sequence needs it.
    if (auto fast = toGbkByTable(utf8)) return fast;
    return detail::toGbkByIcu(utf8);
}

std::string toUtf8(std::string_view gbk)
{
    if (auto fast = toUtf8ByTable(gbk)) return *std::move(fast);
    return detail::toUtf8ByIcu(gbk);
}

namespace detail {

void appendUtf8(std::string& out, unsigned cp)
{
    // Only up to three bytes are written, which suffices because the 16-bit tables hold BMP code
    // points only. For example, 0x4E2D gives E4 B8 AD.
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::optional<std::string> toGbkByIcu(std::string_view utf8)
{
    // Malformed UTF-8 fails here, and an unmappable character fails in encode, because both steps
    // use the stop callback.
    auto wide = decode(utf8Converter(), utf8, true);
    if (!wide) return std::nullopt;
    auto gbk = encode(gbkConverter(), *wide);
    if (!gbk) return std::nullopt;
    // The converter skips default-ignorable characters (U+061C, U+200B, ...)
    // instead of failing on them, which would lose them without a word; only
    // a byte-order mark carries nothing and may go.
    std::u16string kept = *wide;
    std::erase(kept, u'\uFEFF');
    // Decoding the GBK back must give the input again, minus byte-order marks. This catches
    // characters the converter dropped without reporting an error.
    if (const auto back = decode(gbkConverter(), *gbk, true); !back || *back != kept) return std::nullopt;
    // Code page 936 gives "€" the single byte 0x80, which the text model would
    // read as the lead of a pair and so swallow the next byte.
    for (std::size_t i = 0; i < gbk->size();) {
        if (static_cast<unsigned char>((*gbk)[i]) < 0x80) {
            ++i;
        } else if (startsGbkPair(*gbk, i)) {
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return gbk;
}

std::string toUtf8ByIcu(std::string_view gbk)
{
    // Non-strict, so malformed GBK becomes U+FFFD instead of failing. An ICU failure still yields
    // empty text.
    auto wide = decode(gbkConverter(), gbk, false);
    if (!wide) return {};
    auto out = encode(utf8Converter(), *wide);
    return out ? *out : std::string();
}

} // namespace detail

Utf8PairTable::Entry Utf8PairTable::convert(unsigned code)
{
    const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    const std::string utf8 = toUtf8(std::string_view(pair, 2));
    Entry e;
    e.len = kNotOne;
    // One character, and not the replacement mark of an unmapped pair.
    const auto lead = utf8.empty() ? 0u : static_cast<unsigned char>(utf8[0]);
    // The UTF-8 length implied by the first output byte. Output that runs past it holds more than
    // one character, for example a substitution followed by a trail byte read as ASCII.
    const std::size_t want = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (utf8.empty() || utf8.size() != want || utf8 == "\xEF\xBF\xBD") return e;
    // A stored length of kNotOne marks the pair as converted but unusable, and entry() does not
    // convert it again. A length of 0 means not yet converted.
    e.len = static_cast<unsigned char>(utf8.size());
    std::memcpy(e.bytes, utf8.data(), utf8.size());
    return e;
}

bool appendUtf8Fast(std::string& out, std::string_view gbk)
{
    // One lazily filled table per thread, so entry() needs no locking.
    thread_local Utf8PairTable table;
    const std::size_t mark = out.size();
    std::size_t i = 0;
    while (i < gbk.size()) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            // Control bytes other than tab leave the fast path to toUtf8. This keeps the output
            // exactly what toUtf8 would give.
            if (b < 0x20 && b != '\t') break;
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        // 0x80 and 0xFF are never valid leads, and a lead byte at the end has no trail.
        if (b == 0x80 || b == 0xFF || i + 1 >= gbk.size()) break;
        const std::string_view utf8 = table.of(b, static_cast<unsigned char>(gbk[i + 1]));
        if (utf8.empty()) break;
        out.append(utf8);
        i += 2;
    }
    if (i == gbk.size()) return true;
    // On any stop the partial output is removed, so the caller's string is unchanged when false is
    // returned. Empty input returns true and appends nothing.
    out.resize(mark);
    return false;
}

std::string fullWidthToHalfWidth(std::string_view gbk)
{
    // Work character by character so that bytes GBK cannot decode stay as they are.
    std::string out;
    out.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size();) {
        const std::size_t n = std::min(step(gbk, i), gbk.size() - i);
        const std::string_view unit = gbk.substr(i, n);
        i += n;
        if (n == 2) {
            const unsigned mapped =
                decodedPair(static_cast<unsigned char>(unit[0]), static_cast<unsigned char>(unit[1]));
            std::optional<std::u16string> wide;
            // The table answers most pairs. Only unmapped pairs cost an ICU load and a strict
            // decode, and a failed decode leaves the bytes unchanged.
            if (mapped != 0)
                wide = std::u16string(1, static_cast<char16_t>(mapped));
            else
                wide = decode(gbkConverter(), unit, true);
            if (wide && wide->size() == 1) {
                const char16_t ch = (*wide)[0];
                if (ch >= 0xFF01 && ch <= 0xFF5E) {
                    // Full-width U+FF01..U+FF5E map one-to-one onto ASCII 0x21..0x7E. For example,
                    // U+FF01 becomes '!' and U+FF5E becomes '~'.
                    out.push_back(static_cast<char>(ch - 0xFF01 + 0x21));
                    continue;
                }
                if (ch == 0x3000) {
                    out.push_back(' ');
                    continue;
                }
            }
        }
        out.append(unit);
    }
    return out;
}

namespace literals {
std::string operator""_gbk(const char* utf8, std::size_t size)
{
    auto out = toGbk(std::string_view(utf8, size));
    // Thrown at run time on first use, because the conversion cannot happen at compile time.
    if (!out) throw std::logic_error("fixed text is not representable in GBK");
    return *out;
}
} // namespace literals

} // namespace corvanta
