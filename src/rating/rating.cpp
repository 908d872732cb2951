// The figures here mirror Model.features in tools/gen_rating.py one for one;
// tests/fixtures/rating/parity.tsv holds the trainer's scores of sample
// bodies and the unit test checks that this code gives the same.
//
// Why these figures and one small logistic model per length (2, 3, 4+
// characters): a weight per character or pair learned straight from real
// against generated names would learn which characters the pools hold, not
// what makes a name. So the model only sees dense figures computed from the
// registered names (how often a character heads, ends or sits inside one,
// how often a pair occurs, opens or closes one) and from the dictionary
// (whether the body or its halves are words, and what kind), and learns how
// much each counts. A body that is one of the counted names is left out of
// its own counts, as in training.
#include "rating/rating.h"

#include "charbase/gbk.h"
#include "embedded/rating.h"
#include "rating/model_format.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace corvanta::rating {

using namespace corvanta::literals;

namespace {

enum Feature {
    Bias,
    Head,
    Tail,
    Mid,
    CharMin,
    CharMean,
    PairMin,
    PairMean,
    PairMax,
    PmiMin,
    PmiMean,
    StartPair,
    EndPair,
    UnseenPairs,
    Word,
    WordNoun,
    WordPerson,
    WordPlace,
    WordVerb,
    WordIdiom,
    WordOther,
    HalfWordMin,
    HalfWordMax,
    InnerWord,
    PersonMax,
    PersonMean,
    HeadShare,
    TailShare,
    ShortHead,
    ShortTail,
    HeadRate,
    TailRate,
    ShortHeadRate,
    ShortTailRate,
    ClassPmi,
    ClassPmiShort,
    LevelOblique,
    SameTone,
    ObliqueLevel,
    PhraseHead,
    PhraseTail,
    ClassEdge,
    OpenPlain,
    ClosePlain,
    kFeatureCount
};
constexpr std::array<std::string_view, kFeatureCount> kFeatureNames = {
    "bias",         "head",        "tail",          "mid",           "charMin",     "charMean",
    "pairMin",      "pairMean",    "pairMax",       "pmiMin",        "pmiMean",     "startPair",
    "endPair",      "unseenPairs", "word",          "wordNoun",      "wordPerson",  "wordPlace",
    "wordVerb",     "wordIdiom",   "wordOther",     "halfWordMin",   "halfWordMax", "innerWord",
    "personMax",    "personMean",  "headShare",     "tailShare",     "shortHead",   "shortTail",
    "headRate",     "tailRate",    "shortHeadRate", "shortTailRate", "classPmi",    "classPmiShort",
    "levelOblique", "sameTone",    "obliqueLevel",  "phraseHead",    "phraseTail",  "classEdge",
    "openPlain",    "closePlain"};

// A pair seen in fewer other names counts as unseen (as in the trainer).
constexpr int kMinPair = 2;
// Pseudo-count of the pairs' mutual information: a pair never seen in a
// name reads as unknown when its characters are too rare for that to mean
// anything, and as poor only when they are common enough to have been seen.
constexpr double kPmiPrior = 10.0;
// Longest body the figures are computed for; longer text is no name.
constexpr std::size_t kMaxUnits = 16;

using format::CharStat;
using format::kClasses;
using format::packKey;
using format::PairRecord;
using format::WordSlot;
using enum format::Tag;

// Up to ten tab-separated fields of one line, without allocating.
struct Fields {
    std::array<std::string_view, 10> f;
    std::size_t count = 0;
    std::size_t size() const { return count; }
    std::string_view operator[](std::size_t i) const { return f[i]; }
};
Fields fields(std::string_view line)
{
    Fields out;
    std::size_t start = 0;
    while (out.count < out.f.size()) {
        const auto tab = line.find('\t', start);
        out.f[out.count++] =
            line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return out;
}

double toDouble(std::string_view s)
{
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// The tables are the build's prepared image, read in place; only the
// weights (a few dozen lines) are text, matched to the figures by name.
struct Model {
    const std::uint16_t* charIndex = nullptr;
    const CharStat* charRecords = nullptr;
    const std::uint32_t* pairIndex = nullptr;
    const PairRecord* pairRecords = nullptr;
    const WordSlot* words = nullptr;
    std::uint64_t wordCapacity = 0;
    const std::uint64_t* names = nullptr;
    std::uint64_t nameCapacity = 0;
    const std::uint64_t* filter = nullptr;
    std::uint64_t filterWords = 0;
    // Pointwise mutual information of adjacent classes in names, of the two
    // classes of two-character names and of the first and last of
    // three-character ones.
    const double* classPmi = nullptr;
    const double* classPmiShort = nullptr;
    const double* classPmiEdge = nullptr;
    double weights[3][kFeatureCount] = {};
    double namesCounted = 1;

    Model()
    {
        const std::string_view image = embedded::ratingModel();
        format::Header h{};
        if (image.size() >= sizeof h) std::memcpy(&h, image.data(), sizeof h);
        if (std::memcmp(h.magic, format::kMagic, sizeof h.magic) != 0 || h.size != image.size()) {
            // A build fault, never a user's: the image and this code disagree.
            std::fputs("corvanta: the linked rating model does not match this program\n", stderr);
            std::abort();
        }
        const char* base = image.data();
        charIndex = reinterpret_cast<const std::uint16_t*>(base + h.charIndex);
        charRecords = reinterpret_cast<const CharStat*>(base + h.charRecords);
        pairIndex = reinterpret_cast<const std::uint32_t*>(base + h.pairIndex);
        pairRecords = reinterpret_cast<const PairRecord*>(base + h.pairRecords);
        words = reinterpret_cast<const WordSlot*>(base + h.words);
        wordCapacity = h.wordCapacity;
        names = reinterpret_cast<const std::uint64_t*>(base + h.names);
        nameCapacity = h.nameCapacity;
        filter = reinterpret_cast<const std::uint64_t*>(base + h.filter);
        filterWords = h.filterWords;
        classPmi = reinterpret_cast<const double*>(base + h.classPmi);
        classPmiShort = reinterpret_cast<const double*>(base + h.classPmiShort);
        classPmiEdge = reinterpret_cast<const double*>(base + h.classPmiEdge);

        const std::string_view text = embedded::ratingWeights();
        for (std::size_t start = 0; start < text.size();) {
            auto end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            const auto f = fields(line);
            if (f.size() < 4) continue;
            if (f[0] == "namesCounted") namesCounted = std::max(1.0, toDouble(f[1]));
            const auto it = std::find(kFeatureNames.begin(), kFeatureNames.end(), f[0]);
            if (it == kFeatureNames.end()) continue;
            for (int l = 0; l < 3; ++l)
                weights[l][it - kFeatureNames.begin()] = toDouble(f[1 + l]);
        }
    }

    // The character of a GBK code; nullptr for bytes that are no GBK code.
    const CharStat* charAt(unsigned char lead, unsigned char trail) const
    {
        const int i = format::charIndex(lead, trail);
        return i < 0 ? nullptr : &charRecords[charIndex[static_cast<std::size_t>(i)]];
    }
    const PairRecord* pair(std::uint32_t code) const
    {
        const PairRecord* begin = pairRecords + pairIndex[code >> 16];
        const PairRecord* end = pairRecords + pairIndex[(code >> 16) + 1];
        const auto second = static_cast<std::uint16_t>(code);
        const PairRecord* it = std::lower_bound(
            begin, end, second, [](const PairRecord& r, std::uint16_t c) { return r.second < c; });
        return it != end && it->second == second ? it : nullptr;
    }
    const WordSlot* word(std::uint64_t key) const
    {
        if (key == 0) return nullptr;
        for (std::size_t i = format::slotOf(key, wordCapacity);; i = (i + 1) & (wordCapacity - 1)) {
            if (words[i].key == key) return &words[i];
            if (words[i].key == 0) return nullptr;
        }
    }
    // The kind of name text is (format::NameKind), 0 for none.
    std::uint64_t nameKind(std::string_view text) const
    {
        if (text.size() == 4) {
            const PairRecord* p = pair(format::pairCode(text));
            return p ? p->nameKind : 0;
        }
        return nameKind(format::nameKey(text));
    }
    std::uint64_t nameKind(std::uint64_t key) const
    {
        for (std::size_t i = format::slotOf(key, nameCapacity);; i = (i + 1) & (nameCapacity - 1)) {
            if ((names[i] & ~format::kNameKindMask) == key) return names[i] & format::kNameKindMask;
            if (names[i] == 0) return 0;
        }
    }
    // Whether text of three or more characters may be a word or a name;
    // false means surely neither. key: its format::nameKey.
    bool mayBeLonger(std::uint64_t key) const
    {
        const std::uint64_t bits = format::filterBits(key);
        return (filter[format::filterWord(key, filterWords)] & bits) == bits;
    }
    double pmiOf(int a, int c) const { return classPmi[a * kClasses + c]; }
    double pmiShortOf(int a, int c) const { return classPmiShort[a * kClasses + c]; }
    double pmiEdgeOf(int a, int c) const { return classPmiEdge[a * kClasses + c]; }
};

std::atomic<bool> loaded{false};

const Model& model()
{
    static const Model m = [] {
        Model built;
        loaded.store(true, std::memory_order_release);
        return built;
    }();
    return m;
}

// log(1 + count) of the small counts nearly every figure takes, from a table:
// the logarithms were most of a rating's time.
constexpr int kLogTableSize = 4096;
const std::array<double, kLogTableSize>& logTable()
{
    static const auto table = [] {
        std::array<double, kLogTableSize> t{};
        for (int i = 0; i < kLogTableSize; ++i)
            t[static_cast<std::size_t>(i)] = std::log1p(static_cast<double>(i));
        return t;
    }();
    return table;
}

double lg(int x)
{
    if (x <= 0) return 0;
    if (x < kLogTableSize) return logTable()[static_cast<std::size_t>(x)];
    return format::lg(x);
}

int pairOther(int count, int own)
{
    const int c = count - own;
    return c >= kMinPair ? c : 0;
}

// The pair's mutual information in names, pulled toward none by the prior.
double pairPmi(const Model& m, int count, double any1, double any2)
{
    return std::log((count + kPmiPrior) * m.namesCounted /
                    ((any1 + 1.0) * (any2 + 1.0) + kPmiPrior * m.namesCounted));
}

// What the figures take from two adjacent characters, as for a body that is
// no counted name. Generated bodies share their pairs, so each thread keeps
// the pairs it met last: the tables lie megabytes apart, and a rating would
// otherwise wait on memory for most of its time.
struct PairFacts {
    double pmi;                     // against the characters' counts in names
    double lgPair, lgStart, lgEnd;  // of the counts past kMinPair
    double lgWord;                  // of the frequency as a dictionary word
    std::uint64_t thirdChars;       // see format::PairRecord
    std::uint16_t pair, start, end; // counts in names
    std::int8_t wordTag;            // -1 when no word
    std::uint8_t nameKind;          // the two characters as a name
};
static_assert(sizeof(PairFacts) <= 64, "one to a cache line");

// Open addressing, emptied when three quarters full: a run's pairs (a few
// thousand) stay cached however their hashes fall, where a set-associative
// cache had some of them evict each other row after row. The tags sit apart
// from the facts, so a probe stays in a few cache lines. Entries stay put
// until the memo is emptied, which happens only between bodies, so a body
// holds pointers to its pairs' facts.
class PairMemo {
public:
    // Room for a body's pairs without emptying the memo midway.
    void makeRoom(std::size_t pairs)
    {
        if (used_ + pairs <= kSlots / 4 * 3) return;
        tags_.fill(0);
        used_ = 0;
    }
    const PairFacts& get(const Model& m, std::uint32_t code, const CharStat& a, const CharStat& c)
    {
        std::size_t i = (code * 0x9E3779B1u) >> 20;
        for (; tags_[i] != 0; i = (i + 1) & (kSlots - 1))
            if (tags_[i] == code) return facts_[i];
        // No pair has code 0 but bytes that are no text; those are not kept.
        static thread_local PairFacts uncached;
        PairFacts& f = code ? facts_[i] : uncached;
        if (code) {
            tags_[i] = code;
            ++used_;
        }
        fill(m, f, code, a, c);
        return f;
    }

private:
    static constexpr std::size_t kSlots = 4096;
    static void fill(const Model& m, PairFacts& f, std::uint32_t code, const CharStat& a, const CharStat& c);
    std::array<std::uint32_t, kSlots> tags_{}; // pair codes; 0 empty
    std::size_t used_ = 0;
    std::array<PairFacts, kSlots> facts_{};
};

// Allocated on first use, not as thread-local storage: every thread would
// otherwise start with it zeroed, rating or not.
PairMemo& pairMemo()
{
    static thread_local std::unique_ptr<PairMemo> memo;
    if (!memo) memo = std::make_unique<PairMemo>();
    return *memo;
}

void PairMemo::fill(const Model& m, PairFacts& f, std::uint32_t code, const CharStat& a, const CharStat& c)
{
    static const PairRecord none;
    const PairRecord* found = m.pair(code);
    const PairRecord& p = found ? *found : none;
    f.pair = p.pair;
    f.start = p.start;
    f.end = p.end;
    f.thirdChars = p.thirdChars;
    const int other = pairOther(f.pair, 0);
    f.lgPair = lg(other);
    f.lgStart = lg(pairOther(f.start, 0));
    f.lgEnd = lg(pairOther(f.end, 0));
    f.pmi = pairPmi(m, other, a.any, c.any);
    f.wordTag = p.wordTag;
    f.lgWord = p.wordTag >= 0 ? lg(p.wordFreq) : 0.0;
    f.nameKind = p.nameKind;
}

struct WordFound {
    double lgFreq = 0;
    int tag = -1; // -1: no word
    explicit operator bool() const { return tag >= 0; }
};

// The body cut into two-byte units, with what the model knows of them.
struct Body {
    std::string_view text;
    std::size_t n = 0;
    // The first n filled (n - 1 pairs): a rating should not clear the rest.
    std::array<const CharStat*, kMaxUnits> chars;
    std::array<std::uint16_t, kMaxUnits> codes;
    std::array<const PairFacts*, kMaxUnits - 1> pairs; // pair i: units i and i + 1
    bool own = false;                                  // one of the counted names: left out of its own counts
    bool bodyMayBeLonger = false;

    // Whether units from.. (three or more) may be a longer word or name.
    bool mayBeLonger(const Model& m, std::size_t from, std::size_t units) const
    {
        return (pairs[from]->thirdChars & format::thirdBit(codes[from + 2])) &&
               m.mayBeLonger(format::nameKey(unit(from, units)));
    }

    std::string_view unit(std::size_t i, std::size_t count = 1) const
    {
        return text.substr(2 * i, 2 * count);
    }
    int countOf(std::uint16_t code, std::size_t from, std::size_t to) const
    {
        return static_cast<int>(
            std::count(codes.begin() + static_cast<long>(from), codes.begin() + static_cast<long>(to), code));
    }
    // A dictionary word of units from..to-1: two units from the pair, three
    // or four only past the filter.
    WordFound word(const Model& m, std::size_t from, std::size_t to) const
    {
        const std::size_t units = to - from;
        if (units == 2) return {pairs[from]->lgWord, pairs[from]->wordTag};
        if (units < 3 || units > 4) return {};
        if (from == 0 && to == n ? !bodyMayBeLonger : !mayBeLonger(m, from, units)) return {};
        const WordSlot* w = m.word(packKey(unit(from, units)));
        return w ? WordFound{lg(w->freq), w->tag} : WordFound{};
    }
};

bool cut(const Model& m, std::string_view text, Body& b)
{
    if (text.size() % 2 != 0 || text.size() < 4 || text.size() > 2 * kMaxUnits) return false;
    static const CharStat none;
    b.text = text;
    b.n = text.size() / 2;
    for (std::size_t i = 0; i < b.n; ++i) {
        const auto lead = static_cast<unsigned char>(text[2 * i]);
        const auto trail = static_cast<unsigned char>(text[2 * i + 1]);
        const CharStat* c = m.charAt(lead, trail);
        b.chars[i] = c ? c : &none;
        b.codes[i] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
    PairMemo& memo = pairMemo();
    memo.makeRoom(b.n - 1);
    for (std::size_t i = 0; i + 1 < b.n; ++i)
        b.pairs[i] =
            &memo.get(m, std::uint32_t{b.codes[i]} << 16 | b.codes[i + 1], *b.chars[i], *b.chars[i + 1]);
    std::uint64_t kind = b.pairs[0]->nameKind;
    if (b.n > 2) {
        b.bodyMayBeLonger = b.mayBeLonger(m, 0, b.n);
        kind = b.bodyMayBeLonger ? m.nameKind(text) : 0;
    }
    b.own = kind == format::CountedName;
    return true;
}

// The weighted sum of the figures, taken as each is worked out, in four
// running sums so that the additions need not wait on each other.
class WeightedSum {
public:
    explicit WeightedSum(const double* weights) : w_(weights) {}
    void operator()(Feature k, double value) { z_[k & 3] += w_[k] * value; }
    double total() const { return (z_[0] + z_[1]) + (z_[2] + z_[3]); }

private:
    const double* w_;
    double z_[4] = {};
};

struct Figures {
    double z = 0;                          // the weighted sum of the figures
    std::array<int, kMaxUnits> pairCounts; // other names holding pair i; n - 1 filled
    int startCount = 0, endCount = 0;
    WordFound word; // the whole body as a dictionary word
    // How far the first (last) two characters of three are an everyday word
    // rather than a name's opening (ending); 0 when they are no word.
    double openPlain = 0, closePlain = 0;
    // Not a figure of the score: auto mode 1 never repeats a character, so a
    // repeat would mostly have told its draws from real names.
    bool sameChars = false;
};

template <bool Own> void shortFigures(const Model& m, const Body& b, WeightedSum& f);

// Own: the body is one of the counted names. Two instances, so that the
// usual one carries none of the work of leaving a name out of its counts.
template <bool Own> void figuresOf(const Model& m, const Body& b, Figures& out)
{
    WeightedSum f(m.weights[std::min<std::size_t>(b.n, 4) - 2]);
    constexpr int o = Own ? 1 : 0;
    const std::size_t n = b.n;
    f(Bias, 1);
    // A counted name's own uses of its characters, taken out.
    auto lgAny = [&](std::size_t i) {
        return o ? lg(b.chars[i]->any - b.countOf(b.codes[i], 0, n)) : b.chars[i]->lgAny;
    };
    const double head = o ? lg(b.chars[0]->head - 1) : b.chars[0]->lgHead;
    const double tail = o ? lg(b.chars[n - 1]->tail - 1) : b.chars[n - 1]->lgTail;
    f(Head, head);
    f(Tail, tail);
    if (n > 2) {
        double lo = 1e300;
        for (std::size_t i = 1; i + 1 < n; ++i)
            lo = std::min(lo, o ? lg(b.chars[i]->mid - b.countOf(b.codes[i], 1, n - 1)) : b.chars[i]->lgMid);
        f(Mid, lo);
    }
    double cmin = 1e300, csum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = lgAny(i);
        cmin = std::min(cmin, v);
        csum += v;
    }
    f(CharMin, cmin);
    f(CharMean, csum / static_cast<double>(n));
    f(HeadShare, head - lgAny(0));
    f(TailShare, tail - lgAny(n - 1));

    double pmin = 1e300, psum = 0, pmax = -1e300, qmin = 1e300, qsum = 0;
    int unseen = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const PairFacts& p = *b.pairs[i];
        int c = pairOther(p.pair, 0);
        double v = p.lgPair, q = p.pmi;
        if constexpr (Own) {
            // A counted name leaves itself out of the counts.
            int ownPairs = 0;
            for (std::size_t j = 0; j + 1 < n; ++j)
                ownPairs += b.codes[j] == b.codes[i] && b.codes[j + 1] == b.codes[i + 1];
            c = pairOther(p.pair, ownPairs);
            v = lg(c);
            const double a1 = b.chars[i]->any - o * b.countOf(b.codes[i], 0, n);
            const double a2 = b.chars[i + 1]->any - o * b.countOf(b.codes[i + 1], 0, n);
            q = pairPmi(m, c, a1, a2);
        }
        out.pairCounts[i] = c;
        pmin = std::min(pmin, v);
        pmax = std::max(pmax, v);
        psum += v;
        unseen += c == 0;
        qmin = std::min(qmin, q);
        qsum += q;
    }
    const double pairs = static_cast<double>(n - 1);
    f(PairMin, pmin);
    f(PairMean, psum / pairs);
    f(PairMax, pmax);
    f(PmiMin, qmin);
    f(PmiMean, qsum / pairs);
    f(UnseenPairs, unseen / pairs);
    out.startCount = pairOther(b.pairs[0]->start, o);
    out.endCount = pairOther(b.pairs[n - 2]->end, o);
    const double startPair = o ? lg(out.startCount) : b.pairs[0]->lgStart;
    const double endPair = o ? lg(out.endCount) : b.pairs[n - 2]->lgEnd;
    f(StartPair, startPair);
    f(EndPair, endPair);

    out.word = b.word(m, 0, n);
    if (out.word) {
        const double v = out.word.lgFreq;
        f(Word, v);
        switch (out.word.tag) {
        case Noun:
            f(WordNoun, v);
            break;
        case Person:
            f(WordPerson, v);
            break;
        case Place:
            f(WordPlace, v);
            break;
        case Verb:
            f(WordVerb, v);
            break;
        case Idiom:
            f(WordIdiom, v);
            break;
        default:
            f(WordOther, v);
            break;
        }
    }
    if (n >= 3) {
        // Two characters as a word come with their pair; only a longer
        // second half needs the tables.
        const double h1 = b.pairs[0]->lgWord;
        const double h2 = n == 3 ? b.pairs[1]->lgWord : n == 4 ? b.pairs[2]->lgWord : b.word(m, 1, n).lgFreq;
        f(HalfWordMin, std::min(h1, h2));
        f(HalfWordMax, std::max(h1, h2));
        double inner = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            inner = std::max(inner, b.pairs[i]->lgWord);
        f(InnerWord, inner);
        if (n == 3) {
            // A word with a character that often heads (or ends) real names
            // reads as a phrase, as many registered names do.
            if (h2 > 0) f(PhraseHead, head);
            if (h1 > 0) f(PhraseTail, tail);
            // An everyday word far more than a name's opening (or ending)
            // reads as that word with a stray character: 欧美+好, 富+世界.
            if (h1 > 0) out.openPlain = std::max(0.0, h1 - startPair);
            if (h2 > 0) out.closePlain = std::max(0.0, h2 - endPair);
            f(OpenPlain, out.openPlain);
            f(ClosePlain, out.closePlain);
            // A first and last whose kinds never frame a real name.
            const int k0 = b.chars[0]->cls, k2 = b.chars[2]->cls;
            if (k0 >= 0 && k2 >= 0) f(ClassEdge, m.pmiEdgeOf(k0, k2));
        }
    }
    if (n <= 3) {
        // Classes judge pairs never seen in a name by how their kinds of
        // character combine (a transliteration pair with a native ending,
        // 奥斯阳); the tables' counts are too large for one name to matter,
        // so a name's own pairs stay in them.
        double cpmi = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            if (b.chars[i]->cls >= 0 && b.chars[i + 1]->cls >= 0)
                cpmi += m.pmiOf(b.chars[i]->cls, b.chars[i + 1]->cls);
        f(ClassPmi, cpmi / pairs);
    }
    double per = 0, perSum = 0;
    bool same = false;
    for (std::size_t i = 0; i < n; ++i) {
        per = std::max(per, b.chars[i]->person);
        perSum += b.chars[i]->person;
        same = same || b.countOf(b.codes[i], 0, n) > 1;
    }
    f(PersonMax, per);
    f(PersonMean, perSum / static_cast<double>(n));
    out.sameChars = same;
    const int o2 = n == 2 ? o : 0;
    f(ShortHead, o2 ? lg(b.chars[0]->shortHead - 1) : b.chars[0]->lgShortHead);
    f(ShortTail, o2 ? lg(b.chars[n - 1]->shortTail - 1) : b.chars[n - 1]->lgShortTail);
    if (n == 2) shortFigures<Own>(m, b, f);
    out.z = f.total();
}

void figures(const Model& m, const Body& b, Figures& out)
{
    if (b.own)
        figuresOf<true>(m, b, out);
    else
        figuresOf<false>(m, b, out);
}

// Figures of two-character bodies only: on longer bodies they learned to
// reward rare characters (which real names use and the pools do not).
template <bool Own> void shortFigures(const Model& m, const Body& b, WeightedSum& f)
{
    constexpr int o = Own ? 1 : 0;
    const std::size_t n = b.n;
    // A character common in names but never at the head reads oddly there.
    const CharStat& c0 = *b.chars[0];
    const CharStat& c1 = *b.chars[n - 1];
    if constexpr (Own) {
        const double any0 = c0.any - o * b.countOf(b.codes[0], 0, n);
        const double any1 = c1.any - o * b.countOf(b.codes[n - 1], 0, n);
        f(HeadRate, format::headRate(c0, o, any0));
        f(TailRate, format::tailRate(c1, o, any1));
        f(ShortHeadRate, format::shortHeadRate(c0, o, any0));
        f(ShortTailRate, format::shortTailRate(c1, o, any1));
    } else {
        f(HeadRate, c0.headRate);
        f(TailRate, c1.tailRate);
        f(ShortHeadRate, c0.shortHeadRate);
        f(ShortTailRate, c1.shortTailRate);
    }

    if (b.chars[0]->cls >= 0 && b.chars[n - 1]->cls >= 0)
        f(ClassPmiShort, m.pmiShortOf(b.chars[0]->cls, b.chars[n - 1]->cls));

    // Level (tones 1, 2) then oblique (3, 4) is the classic cadence; the same
    // tone twice reads flat. Judged on the last two characters.
    const int t1 = b.chars[n - 2]->tone, t2 = b.chars[n - 1]->tone;
    if (t1 >= 1 && t1 < 5 && t2 >= 1 && t2 < 5) {
        f(LevelOblique, t1 <= 2 && t2 > 2);
        f(SameTone, t1 == t2);
        f(ObliqueLevel, t2 <= 2 && t1 > 2);
    }
}

int scoreOf(const Figures& fig)
{
    const double z = fig.z;
    const double p = 1.0 / (1.0 + std::exp(-z));
    return std::clamp(static_cast<int>(std::lround(100.0 * p)), 0, 100);
}

std::string quoted(std::string_view text)
{
    return "“"_gbk + std::string(text) + "”"_gbk;
}

// Typical counts above which a character or pair counts as usual in names;
// they only pick reason texts, the score does not use them.
constexpr int kCommonChar = 300;
constexpr int kCommonEdge = 80;
constexpr int kRareChar = 5;
constexpr int kCommonPair = 15;
// A word whose dictionary count is some 30 times its count as a name's
// opening (or ending) is an everyday word there.
constexpr double kPlainWord = 3.5;
constexpr double kPersonChar = 0.8;
constexpr std::size_t kMaxReasons = 4;

// taken: the body is a name already; "never used together" would then
// contradict the taken mark (the counts leave a name out of its own).
std::vector<std::string> reasonsFor(const Model& m, const Body& b, const Figures& fig, bool taken)
{
    std::vector<std::string> r;
    const std::size_t n = b.n;
    if (fig.word) {
        const std::string w = quoted(b.text);
        switch (fig.word.tag) {
        case Noun:
            r.push_back(w + "是普通名词"_gbk);
            break;
        case Person:
            r.push_back(w + "像人名"_gbk);
            break;
        case Place:
            r.push_back(w + "是地名"_gbk);
            break;
        case Idiom:
            r.push_back(w + "是成语或习语"_gbk);
            break;
        default:
            r.push_back(w + "是常用词"_gbk);
            break;
        }
    }
    auto isWord = [&](std::size_t from, std::size_t to) { return static_cast<bool>(b.word(m, from, to)); };
    if (n == 2) {
        const bool common = b.chars[0]->any >= kCommonChar && b.chars[1]->any >= kCommonChar &&
                            b.chars[0]->head >= kCommonEdge && b.chars[1]->tail >= kCommonEdge;
        if (common) r.push_back("两字均为常见字号用字"_gbk);
        if (fig.pairCounts[0] >= kCommonPair)
            r.push_back(quoted(b.text) + "常见于真实字号"_gbk);
        else if (fig.pairCounts[0] == 0 && !taken)
            r.push_back("两字在真实字号中从未连用"_gbk);
    } else if (!fig.word) {
        const bool plainOpen = n == 3 && fig.openPlain >= kPlainWord;
        const bool plainClose = n == 3 && fig.closePlain >= kPlainWord;
        if (plainOpen) r.push_back("读来像日常词语"_gbk + quoted(b.unit(0, 2)) + "后加一字"_gbk);
        if (plainClose) r.push_back("读来像日常词语"_gbk + quoted(b.unit(1, 2)) + "前加一字"_gbk);
        // Such a body reads as the word plus a character, not as a phrase.
        const bool plain = plainOpen || plainClose;
        if (n == 4 && isWord(0, 2) && isWord(2, 4)) {
            r.push_back("由"_gbk + quoted(b.unit(0, 2)) + quoted(b.unit(2, 2)) + "两个词拼成"_gbk);
        } else if (n == 3 && !plain && isWord(1, 3) && b.chars[0]->head >= kCommonEdge) {
            r.push_back(quoted(b.unit(0)) + "领起"_gbk + quoted(b.unit(1, 2)) + "，读来像词组"_gbk);
        } else if (n == 3 && !plain && isWord(0, 2) && b.chars[2]->tail >= kCommonEdge) {
            r.push_back(quoted(b.unit(0, 2)) + "加"_gbk + quoted(b.unit(2)) + "收尾，读来像词组"_gbk);
        }
        if (fig.startCount >= kCommonPair) r.push_back(quoted(b.unit(0, 2)) + "常作字号开头"_gbk);
        if (fig.endCount >= kCommonPair) r.push_back(quoted(b.unit(n - 2, 2)) + "常作字号结尾"_gbk);
        for (std::size_t i = 0; i + 1 < n && !taken; ++i)
            if (fig.pairCounts[i] == 0) {
                r.push_back(quoted(b.unit(i)) + quoted(b.unit(i + 1)) + "在真实字号中从未连用"_gbk);
                break;
            }
    }
    for (std::size_t i = 0; i < n; ++i)
        if (b.chars[i]->any < kRareChar) {
            r.push_back(quoted(b.unit(i)) + "极少用于字号"_gbk);
            break;
        }
    if (!fig.word || fig.word.tag != Person)
        for (std::size_t i = 0; i < n; ++i)
            if (b.chars[i]->person >= kPersonChar) {
                r.push_back(quoted(b.unit(i)) + "多见于人名"_gbk);
                break;
            }
    if (fig.sameChars) r.push_back("含重复的字"_gbk);
    if (r.size() > kMaxReasons) r.resize(kMaxReasons);
    return r;
}

} // namespace

int rating(std::string_view body)
{
    const Model& m = model();
    Body b;
    if (!cut(m, body, b)) return 0;
    Figures fig;
    figures(m, b, fig);
    return scoreOf(fig);
}

Rating rate(std::string_view body)
{
    const Model& m = model();
    Rating out;
    out.taken = isTaken(body);
    Body b;
    if (!cut(m, body, b)) {
        out.reasons.push_back(body.size() < 4 ? "不足两个字"_gbk : "不是两到十六个字的名称"_gbk);
        return out;
    }
    Figures fig;
    figures(m, b, fig);
    out.score = scoreOf(fig);
    out.reasons = reasonsFor(m, b, fig, out.taken);
    return out;
}

bool isTaken(std::string_view body)
{
    return !body.empty() && model().nameKind(body) != 0;
}

std::string takenMark()
{
    return "已有同名"_gbk;
}

std::string reasonsText(const Rating& r, std::string_view separator)
{
    std::string out = r.taken ? takenMark() : std::string();
    for (const auto& reason : r.reasons) {
        if (!out.empty()) out.append(separator);
        out += reason;
    }
    return out;
}

void preload()
{
    (void)model();
}

bool ready()
{
    return loaded.load(std::memory_order_acquire);
}

} // namespace corvanta::rating
