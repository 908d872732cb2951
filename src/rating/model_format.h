// The rating model as the build prepares it (tools/rating_model.cpp turns
// data/rating/*.tsv into one image that is linked into the program and only
// ever read): every table is laid out as the lookups want it, so a process
// that rates one name pays for the pages it touches, not for parsing four
// megabytes of text. Shared by the preparing tool and the rating code, so
// both place and find every key the same way.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace corvanta::rating::format {

// Bumped whenever a record below changes: a stale image is refused.
constexpr char kMagic[8] = {'C', 'V', 'R', 'A', 'T', 'E', '0', '6'};

// Character classes in the class table (characters grouped by the
// neighbours they have in real names).
constexpr int kClasses = 64;
// GBK two-byte codes, lead 0x81..0xFE and trail 0x40..0xFE.
constexpr int kCharSlots = 126 * 191;

inline int charIndex(unsigned char lead, unsigned char trail)
{
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return -1;
    return (lead - 0x81) * 191 + (trail - 0x40);
}

struct CharStat {
    std::int32_t head = 0, tail = 0, mid = 0, any = 0;
    double person = 0;                         // share of the character's dictionary use inside person names
    std::int32_t shortHead = 0, shortTail = 0; // first or last of a two-character name
    std::int32_t tone = 5;                     // 1..4, 5 neutral or unknown
    std::int32_t cls = -1;                     // class, -1 when too rare to have one
    // The figures of a body that is no counted name, worked out once: the
    // logarithms would be most of a rating's time.
    double headRate = 0, tailRate = 0, shortHeadRate = 0, shortTailRate = 0;
    double lgHead = 0, lgTail = 0, lgMid = 0, lgAny = 0, lgShortHead = 0, lgShortTail = 0;
};

// log(1 + count), 0 for no count: how every count enters the figures.
inline double lg(int count)
{
    return count <= 0 ? 0.0 : std::log1p(static_cast<double>(count));
}

// Smoothed shares of a character's uses at the edges of names (and of
// two-character names), own: the body is one of the counted names.
inline double headRate(const CharStat& c, int own, double any)
{
    return std::log((c.head - own + 1) / (any + 5));
}
inline double tailRate(const CharStat& c, int own, double any)
{
    return std::log((c.tail - own + 1) / (any + 5));
}
inline double shortHeadRate(const CharStat& c, int own, double any)
{
    return std::log((c.shortHead - own + 1) / (any + 20));
}
inline double shortTailRate(const CharStat& c, int own, double any)
{
    return std::log((c.shortTail - own + 1) / (any + 20));
}

// Two characters as one key: lead bytes are 0x81 or above, so no pair is 0.
inline std::uint32_t pairCode(std::string_view fourBytes)
{
    std::uint32_t k = 0;
    for (const char c : fourBytes.substr(0, 4))
        k = (k << 8) | static_cast<unsigned char>(c);
    return k;
}

// What the tables know of two characters: their counts in names, the two
// as a dictionary word and as a name, and which characters follow them in
// longer words and names. Kept sorted by the second character within the
// first character's run (pairIndex), so the pairs of one character lie
// together and a process that meets them touches a few pages, not one each.
struct PairRecord {
    // A bit per third character (thirdBit) of the words of three or four
    // characters and the names of three or more that start with the pair.
    std::uint64_t thirdChars = 0;
    std::int32_t wordFreq = 0;                  // as a dictionary word
    std::uint16_t second = 0;                   // the second character's two bytes
    std::uint16_t pair = 0, start = 0, end = 0; // counts in names (the tool refuses larger)
    std::int8_t wordTag = -1;                   // -1: no word
    std::uint8_t nameKind = 0;                  // NameKind, 0: no name
};

inline std::uint64_t thirdBit(std::uint16_t code)
{
    return std::uint64_t{1} << ((code * 0x9E37u) >> 10 & 63);
}

// Up to eight bytes packed into a key; 0 (no key) for longer or empty text.
// Lead bytes are 0x81 or above, so texts of different lengths never collide.
inline std::uint64_t packKey(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > 8) return 0;
    std::uint64_t k = 0;
    for (const char c : bytes)
        k = (k << 8) | static_cast<unsigned char>(c);
    return k;
}

enum Tag : std::int32_t { Noun = 1, Person = 2, Place = 3, Verb = 7, Idiom = 8 };

struct WordSlot {
    std::uint64_t key = 0; // packKey, 0 for a free slot
    std::int32_t freq = 0, tag = 0;
};

inline std::uint32_t fnv32(std::string_view bytes)
{
    std::uint32_t h = 0x811C9DC5u;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
    return h;
}

// Names are kept as 64-bit hashes whose two low bits carry the kind.
enum NameKind : std::uint64_t { CountedName = 1, HeldOutName = 2, DictionaryName = 3 };
constexpr std::uint64_t kNameKindMask = 3;
inline std::uint64_t nameKey(std::string_view bytes)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    h &= ~kNameKindMask;
    return h ? h : kNameKindMask + 1; // never the empty slot
}

// Open addressing with linear probing; capacities are powers of two.
inline std::size_t slotOf(std::uint64_t key, std::uint64_t capacity)
{
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - std::countr_zero(capacity)));
}

// A filter of every word of three or four characters and every name of
// three or more, by their name keys: text that passes its pair's
// thirdChars and then fails here is neither, and costs no lookup in those
// tables, which lie megabytes apart. Three bits in one 64-bit word per key:
// one cache line read, about one in fifty false passes at the shipped size.
inline std::size_t filterWord(std::uint64_t key, std::uint64_t words)
{
    return slotOf(key, words);
}
inline std::uint64_t filterBits(std::uint64_t key)
{
    const std::uint64_t h = key * 0xC2B2AE3D27D4EB4Full;
    return (std::uint64_t{1} << (h >> 58)) | (std::uint64_t{1} << ((h >> 52) & 63)) |
           (std::uint64_t{1} << ((h >> 46) & 63));
}

// Where each table lies, as byte offsets from the start of the image; every
// table starts on a 64-byte boundary.
struct Header {
    char magic[8];
    std::uint64_t charIndex;   // std::uint16_t[kCharSlots]: 0 none, else record + 1
    std::uint64_t charRecords; // CharStat[charCount]
    std::uint64_t charCount;
    std::uint64_t pairIndex;   // std::uint32_t[65537]: the first two bytes' run of pairRecords
    std::uint64_t pairRecords; // PairRecord[pairCount]
    std::uint64_t pairCount;
    std::uint64_t words; // WordSlot[wordCapacity]: words of other than two characters
    std::uint64_t wordCapacity;
    std::uint64_t names; // std::uint64_t[nameCapacity]: names of other than two characters
    std::uint64_t nameCapacity;
    std::uint64_t filter; // std::uint64_t[filterWords]
    std::uint64_t filterWords;
    std::uint64_t classPmi;      // double[kClasses][kClasses]
    std::uint64_t classPmiShort; // double[kClasses][kClasses]
    std::uint64_t classPmiEdge;  // double[kClasses][kClasses]: first and last of three-character names
    std::uint64_t size;          // of the whole image
};

} // namespace corvanta::rating::format

namespace corvanta::embedded {
// The prepared image, linked in by the build (embedded/rating_model.cpp).
std::string_view ratingModel();
} // namespace corvanta::embedded
