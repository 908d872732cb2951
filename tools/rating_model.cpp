// Prepares the rating model at build time: reads the tables
// tools/gen_rating.py wrote (data/rating/*.tsv) and writes them as one image
// laid out for the lookups (src/rating/model_format.h), plus a source file
// that links the image into the program read-only. The weights stay text:
// the rating code maps them to its figures by name.
//
//   corvanta-rating-model <data/rating> <image.bin> <image.cpp>
#include "rating/model_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace corvanta::rating::format;

namespace {

// Names whose FNV-1a hash mod 10 is this were held out of training.
constexpr std::uint32_t kHeldOut = 7;
// About eleven bits a filtered key.
constexpr std::uint64_t kFilterWords = std::uint64_t{1} << 15;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string_view> fields(std::string_view line)
{
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto tab = line.find('\t', start);
        out.push_back(
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return out;
        start = tab + 1;
    }
}

template <class F> void eachLine(const std::string& text, F&& f)
{
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) f(fields(line));
        start = end + 1;
    }
}

int toInt(std::string_view s)
{
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

double toDouble(std::string_view s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

std::uint64_t capacityFor(std::size_t entries)
{
    std::uint64_t cap = 16;
    // At most three quarters full: probes stay short while the tables,
    // linked into every program, stay small.
    while (cap * 3 < entries * 4)
        cap *= 2;
    return cap;
}

// Linear probing, as the rating code searches: the slot that holds key, or
// the free one where it goes.
template <class Slot, class Key> Slot& place(std::vector<Slot>& table, std::uint64_t key, Key keyOf)
{
    for (std::size_t i = slotOf(key, table.size());; i = (i + 1) & (table.size() - 1))
        if (keyOf(table[i]) == key || keyOf(table[i]) == 0) return table[i];
}

std::uint16_t count16(std::string_view field)
{
    const int v = toInt(field);
    if (v < 0 || v > 0xFFFF) throw std::runtime_error("a pair count out of range: " + std::string(field));
    return static_cast<std::uint16_t>(v);
}

using Pairs = std::map<std::uint32_t, PairRecord>;

// Words and names of two characters live in their pair's record; the
// tables hold the rest.
std::size_t linesNotOfTwoCharacters(const std::string& text)
{
    std::size_t n = 0;
    eachLine(text, [&](const std::vector<std::string_view>& f) { n += f[0].size() != 4; });
    return n;
}

// Longer words and names: into the filter, and their third character into
// the mask of their first pair.
void addLonger(std::vector<std::uint64_t>& filter, Pairs& pairs, std::string_view text)
{
    const std::uint64_t key = nameKey(text);
    filter[filterWord(key, filter.size())] |= filterBits(key);
    const auto third = static_cast<std::uint16_t>(static_cast<unsigned char>(text[4]) << 8 |
                                                  static_cast<unsigned char>(text[5]));
    pairs[pairCode(text)].thirdChars |= thirdBit(third);
}

// The kind a name line gives: a dictionary name never hides a registered one.
void setNameKind(std::uint64_t& kind, const std::vector<std::string_view>& f)
{
    if (f.size() > 1) {
        if (kind == 0) kind = DictionaryName;
    } else
        kind = fnv32(f[0]) % 10 == kHeldOut ? HeldOutName : CountedName;
}

class Image {
public:
    template <class T> std::uint64_t add(const std::vector<T>& items)
    {
        bytes_.resize((bytes_.size() + 63) / 64 * 64);
        const std::uint64_t at = bytes_.size();
        bytes_.resize(at + items.size() * sizeof(T));
        if (!items.empty()) std::memcpy(bytes_.data() + at, items.data(), items.size() * sizeof(T));
        return at;
    }
    std::vector<char>& bytes() { return bytes_; }

private:
    std::vector<char> bytes_ = std::vector<char>(sizeof(Header));
};

std::string hex64(std::uint64_t v)
{
    char b[17];
    std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(v));
    return b;
}

int run(const std::string& dir, const std::string& imagePath, const std::string& sourcePath)
{
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);

    // Characters: record 0 is the character the tables do not know.
    std::vector<CharStat> records(1);
    std::vector<std::uint16_t> index(kCharSlots, 0);
    eachLine(readAll(dir + "/chars.tsv"), [&](const std::vector<std::string_view>& f) {
        if (f.size() < 8 || f[0].size() != 2) return;
        const int i = charIndex(static_cast<unsigned char>(f[0][0]), static_cast<unsigned char>(f[0][1]));
        if (i < 0) return;
        const int cls = f.size() > 9 ? toInt(f[9]) : -1;
        CharStat c;
        c.head = toInt(f[1]);
        c.tail = toInt(f[2]);
        c.mid = toInt(f[3]);
        c.any = toInt(f[4]);
        c.person = toInt(f[5]) / 1000.0;
        c.shortHead = toInt(f[6]);
        c.shortTail = toInt(f[7]);
        c.tone = f.size() > 8 ? toInt(f[8]) : 5;
        c.cls = cls >= 0 && cls < kClasses ? cls : -1;
        index[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(records.size());
        records.push_back(c);
    });
    if (records.size() > 0xFFFF) throw std::runtime_error("too many characters");
    for (auto& c : records) {
        c.headRate = headRate(c, 0, c.any);
        c.tailRate = tailRate(c, 0, c.any);
        c.shortHeadRate = shortHeadRate(c, 0, c.any);
        c.shortTailRate = shortTailRate(c, 0, c.any);
        c.lgHead = lg(c.head);
        c.lgTail = lg(c.tail);
        c.lgMid = lg(c.mid);
        c.lgAny = lg(c.any);
        c.lgShortHead = lg(c.shortHead);
        c.lgShortTail = lg(c.shortTail);
    }

    std::vector<double> pmi(kClasses * kClasses), pmiShort(kClasses * kClasses), pmiEdge(kClasses * kClasses);
    eachLine(readAll(dir + "/classes.tsv"), [&](const std::vector<std::string_view>& f) {
        if (f.size() < 5) return;
        const int a = toInt(f[0]), c = toInt(f[1]);
        if (a < 0 || a >= kClasses || c < 0 || c >= kClasses) return;
        pmi[static_cast<std::size_t>(a * kClasses + c)] = toDouble(f[2]);
        pmiShort[static_cast<std::size_t>(a * kClasses + c)] = toDouble(f[3]);
        pmiEdge[static_cast<std::size_t>(a * kClasses + c)] = toDouble(f[4]);
    });

    std::vector<std::uint64_t> filter(kFilterWords);

    const std::string pairText = readAll(dir + "/pairs.tsv");
    const std::string wordText = readAll(dir + "/words.tsv");
    const std::string nameText = readAll(dir + "/names.tsv");
    // Every pair the tables say anything of: counted in names, a word or a
    // name of two characters, or the start of longer ones.
    Pairs pairs;
    eachLine(pairText, [&](const std::vector<std::string_view>& f) {
        if (f.size() < 4 || f[0].size() != 4) return;
        PairRecord& r = pairs[pairCode(f[0])];
        r.pair = count16(f[1]);
        r.start = count16(f[2]);
        r.end = count16(f[3]);
    });

    std::vector<WordSlot> words(capacityFor(linesNotOfTwoCharacters(wordText)));
    eachLine(wordText, [&](const std::vector<std::string_view>& f) {
        if (f.size() < 3) return;
        const std::uint64_t key = packKey(f[0]);
        if (!key) return;
        if (f[0].size() == 4) {
            PairRecord& r = pairs[pairCode(f[0])];
            r.wordFreq = toInt(f[1]);
            r.wordTag = static_cast<std::int8_t>(toInt(f[2]));
            return;
        }
        WordSlot& s = place(words, key, [](const WordSlot& w) { return w.key; });
        s = {key, toInt(f[1]), toInt(f[2])};
        if (f[0].size() >= 6) addLonger(filter, pairs, f[0]);
    });

    std::vector<std::uint64_t> names(capacityFor(linesNotOfTwoCharacters(nameText)));
    eachLine(nameText, [&](const std::vector<std::string_view>& f) {
        if (f[0].size() == 4) {
            PairRecord& r = pairs[pairCode(f[0])];
            std::uint64_t kind = r.nameKind;
            setNameKind(kind, f);
            r.nameKind = static_cast<std::uint8_t>(kind);
            return;
        }
        const std::uint64_t key = nameKey(f[0]);
        std::uint64_t& s = place(names, key, [](std::uint64_t n) { return n & ~kNameKindMask; });
        std::uint64_t kind = s & kNameKindMask;
        setNameKind(kind, f);
        s = key | kind;
        if (f[0].size() >= 6) addLonger(filter, pairs, f[0]);
    });

    // In code order, so each first character's pairs form one run.
    std::vector<std::uint32_t> pairIndex(0x10000 + 1);
    std::vector<PairRecord> pairRecords;
    pairRecords.reserve(pairs.size());
    for (auto& [code, r] : pairs) {
        r.second = static_cast<std::uint16_t>(code);
        pairRecords.push_back(r);
        pairIndex[(code >> 16) + 1] = static_cast<std::uint32_t>(pairRecords.size());
    }
    for (std::size_t i = 1; i < pairIndex.size(); ++i)
        pairIndex[i] = std::max(pairIndex[i], pairIndex[i - 1]);

    Image image;
    h.charIndex = image.add(index);
    h.charRecords = image.add(records);
    h.charCount = records.size();
    h.pairIndex = image.add(pairIndex);
    h.pairRecords = image.add(pairRecords);
    h.pairCount = pairRecords.size();
    h.words = image.add(words);
    h.wordCapacity = words.size();
    h.names = image.add(names);
    h.nameCapacity = names.size();
    h.filter = image.add(filter);
    h.filterWords = filter.size();
    h.classPmi = image.add(pmi);
    h.classPmiShort = image.add(pmiShort);
    h.classPmiEdge = image.add(pmiEdge);
    auto& bytes = image.bytes();
    h.size = bytes.size();
    std::memcpy(bytes.data(), &h, sizeof h);

    std::ofstream out(imagePath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + imagePath);

    // The digest puts the image into the source text, so a compiler cache
    // never reuses an object built from another image.
    std::uint64_t digest = 0xCBF29CE484222325ull;
    for (const char c : bytes)
        digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    std::string quotedPath;
    for (const char c : imagePath) {
        if (c == '"' || c == '\\') quotedPath += '\\';
        quotedPath += c;
    }
    std::ofstream src(sourcePath, std::ios::trunc);
    src << "// Generated by corvanta-rating-model; do not edit. Image " << hex64(digest) << ", "
        << bytes.size()
        << " bytes.\n"
           "#include <cstddef>\n"
           "#include <string_view>\n"
           "asm(\".section .rodata.corvanta_rating_model,\\\"a\\\"\\n\"\n"
           "    \".balign 64\\n\"\n"
           "    \".hidden corvanta_rating_model_begin\\n\"\n"
           "    \".globl corvanta_rating_model_begin\\n\"\n"
           "    \"corvanta_rating_model_begin:\\n\"\n"
           "    \".incbin \\\""
        << quotedPath
        << "\\\"\\n\"\n"
           "    \".hidden corvanta_rating_model_end\\n\"\n"
           "    \".globl corvanta_rating_model_end\\n\"\n"
           "    \"corvanta_rating_model_end:\\n\"\n"
           "    \".previous\\n\");\n"
           "extern \"C\" const char corvanta_rating_model_begin[];\n"
           "extern \"C\" const char corvanta_rating_model_end[];\n"
           "namespace corvanta::embedded {\n"
           "std::string_view ratingModel()\n"
           "{\n"
           "    return {corvanta_rating_model_begin,\n"
           "            static_cast<std::size_t>(corvanta_rating_model_end - corvanta_rating_model_begin)};\n"
           "}\n"
           "} // namespace corvanta::embedded\n";
    if (!src.flush()) throw std::runtime_error("cannot write " + sourcePath);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: corvanta-rating-model <data/rating> <image.bin> <image.cpp>\n";
        return 2;
    }
    try {
        return run(argv[1], argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "corvanta-rating-model: " << e.what() << '\n';
        return 1;
    }
}
