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

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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
    kFeatureCount
};
constexpr std::array<std::string_view, kFeatureCount> kFeatureNames = {
    "bias",         "head",        "tail",          "mid",           "charMin",     "charMean",
    "pairMin",      "pairMean",    "pairMax",       "pmiMin",        "pmiMean",     "startPair",
    "endPair",      "unseenPairs", "word",          "wordNoun",      "wordPerson",  "wordPlace",
    "wordVerb",     "wordIdiom",   "wordOther",     "halfWordMin",   "halfWordMax", "innerWord",
    "personMax",    "personMean",  "headShare",     "tailShare",     "shortHead",   "shortTail",
    "headRate",     "tailRate",    "shortHeadRate", "shortTailRate", "classPmi",    "classPmiShort",
    "levelOblique", "sameTone",    "obliqueLevel"};

// A pair seen in fewer other names counts as unseen (as in the trainer).
constexpr int kMinPair = 2;
// Names whose FNV-1a hash mod 10 is this were held out of training.
constexpr std::uint32_t kHeldOut = 7;
// Word tag classes written by the trainer.
enum Tag { Noun = 1, Person = 2, Place = 3, Verb = 7, Idiom = 8 };
// Character classes in the class table (characters grouped by the
// neighbours they have in real names).
constexpr int kClasses = 64;
// Longest body the figures are computed for; longer text is no name.
constexpr std::size_t kMaxUnits = 16;

struct CharStat {
    int head = 0, tail = 0, mid = 0, any = 0;
    double person = 0;                // share of the character's dictionary use inside person names
    int shortHead = 0, shortTail = 0; // first or last of a two-character name
    int tone = 5;                     // 1..4, 5 neutral or unknown
    int cls = -1;                     // class, -1 when too rare to have one
    // The edge-share figures of a body that is no counted name, computed
    // once: the logarithms would be most of a rating's time.
    double headRate = 0, tailRate = 0, shortHeadRate = 0, shortTailRate = 0;
};

// Smoothed shares of a character's uses at the edges of names (and of
// two-character names), own: the body is one of the counted names.
double headRate(const CharStat& c, int own, double any)
{
    return std::log((c.head - own + 1) / (any + 5));
}
double tailRate(const CharStat& c, int own, double any)
{
    return std::log((c.tail - own + 1) / (any + 5));
}
double shortHeadRate(const CharStat& c, int own, double any)
{
    return std::log((c.shortHead - own + 1) / (any + 20));
}
double shortTailRate(const CharStat& c, int own, double any)
{
    return std::log((c.shortTail - own + 1) / (any + 20));
}
struct PairStat {
    int pair = 0, start = 0, end = 0;
};
struct WordStat {
    int freq = 0, tag = 0;
};
enum NameKind : std::uint8_t { CountedName = 1, HeldOutName = 2, DictionaryName = 3 };

// Open addressing on non-zero 64-bit keys; built once, then only read.
template <class V> class FlatTable {
public:
    void reserve(std::size_t n)
    {
        std::size_t cap = 16;
        while (cap < n * 2)
            cap *= 2;
        keys_.assign(cap, 0);
        values_.assign(cap, V{});
        shift_ = 64 - static_cast<int>(std::countr_zero(cap));
    }
    V& insert(std::uint64_t key)
    {
        for (std::size_t i = slot(key);; i = (i + 1) & (keys_.size() - 1)) {
            if (keys_[i] == key) return values_[i];
            if (keys_[i] == 0) {
                keys_[i] = key;
                return values_[i];
            }
        }
    }
    const V* find(std::uint64_t key) const
    {
        if (key == 0 || keys_.empty()) return nullptr;
        for (std::size_t i = slot(key);; i = (i + 1) & (keys_.size() - 1)) {
            if (keys_[i] == key) return &values_[i];
            if (keys_[i] == 0) return nullptr;
        }
    }

private:
    std::size_t slot(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::vector<std::uint64_t> keys_;
    std::vector<V> values_;
    int shift_ = 60;
};

// Up to eight bytes packed into a key; 0 (no key) for longer or empty text.
// Lead bytes are 0x81 or above, so texts of different lengths never collide.
std::uint64_t packKey(std::string_view bytes)
{
    if (bytes.empty() || bytes.size() > 8) return 0;
    std::uint64_t k = 0;
    for (const char c : bytes)
        k = (k << 8) | static_cast<unsigned char>(c);
    return k;
}

std::uint32_t fnv32(std::string_view bytes)
{
    std::uint32_t h = 0x811C9DC5u;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
    return h;
}

std::uint64_t fnv64(std::string_view bytes)
{
    std::uint64_t h = 0xCBF29CE484222325ull;
    for (const char c : bytes)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    return h | 1; // never the empty key
}

int charIndex(unsigned char lead, unsigned char trail)
{
    if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return -1;
    return (lead - 0x81) * 191 + (trail - 0x40);
}
constexpr int kCharSlots = 126 * 191;

// Up to ten tab-separated fields of one line, without allocating: the model
// has some half a million lines to read.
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

template <class F> void eachLine(std::string_view text, F&& f)
{
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty()) f(line);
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

std::size_t lineCount(std::string_view text)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

struct Model {
    std::vector<CharStat> chars = std::vector<CharStat>(kCharSlots);
    FlatTable<PairStat> pairs;
    FlatTable<WordStat> words;
    FlatTable<std::uint8_t> names;
    double weights[3][kFeatureCount] = {};
    // Pointwise mutual information of adjacent classes in names, and of the
    // two classes of two-character names.
    double classPmi[kClasses][kClasses] = {};
    double classPmiShort[kClasses][kClasses] = {};
    double namesCounted = 1;

    Model()
    {
        eachLine(embedded::ratingChars(), [&](std::string_view line) {
            const auto f = fields(line);
            if (f.size() < 8 || f[0].size() != 2) return;
            const int i = charIndex(static_cast<unsigned char>(f[0][0]), static_cast<unsigned char>(f[0][1]));
            if (i < 0) return;
            const int cls = f.size() > 9 ? toInt(f[9]) : -1;
            chars[i] = {toInt(f[1]),
                        toInt(f[2]),
                        toInt(f[3]),
                        toInt(f[4]),
                        toInt(f[5]) / 1000.0,
                        toInt(f[6]),
                        toInt(f[7]),
                        f.size() > 8 ? toInt(f[8]) : 5,
                        cls >= 0 && cls < kClasses ? cls : -1};
        });
        for (auto& c : chars) {
            c.headRate = headRate(c, 0, c.any);
            c.tailRate = tailRate(c, 0, c.any);
            c.shortHeadRate = shortHeadRate(c, 0, c.any);
            c.shortTailRate = shortTailRate(c, 0, c.any);
        }
        eachLine(embedded::ratingClasses(), [&](std::string_view line) {
            const auto f = fields(line);
            if (f.size() < 4) return;
            const int a = toInt(f[0]), c = toInt(f[1]);
            if (a < 0 || a >= kClasses || c < 0 || c >= kClasses) return;
            classPmi[a][c] = toDouble(f[2]);
            classPmiShort[a][c] = toDouble(f[3]);
        });
        pairs.reserve(lineCount(embedded::ratingPairs()));
        eachLine(embedded::ratingPairs(), [&](std::string_view line) {
            const auto f = fields(line);
            if (f.size() < 4) return;
            if (const auto key = packKey(f[0])) pairs.insert(key) = {toInt(f[1]), toInt(f[2]), toInt(f[3])};
        });
        words.reserve(lineCount(embedded::ratingWords()));
        eachLine(embedded::ratingWords(), [&](std::string_view line) {
            const auto f = fields(line);
            if (f.size() < 3) return;
            if (const auto key = packKey(f[0])) words.insert(key) = {toInt(f[1]), toInt(f[2])};
        });
        names.reserve(lineCount(embedded::ratingNames()));
        eachLine(embedded::ratingNames(), [&](std::string_view line) {
            const auto f = fields(line);
            auto& kind = names.insert(fnv64(f[0]));
            if (f.size() > 1) {
                if (kind == 0) kind = DictionaryName;
            } else
                kind = fnv32(f[0]) % 10 == kHeldOut ? HeldOutName : CountedName;
        });
        eachLine(embedded::ratingWeights(), [&](std::string_view line) {
            const auto f = fields(line);
            if (f.size() < 4) return;
            if (f[0] == "namesCounted") namesCounted = std::max(1.0, toDouble(f[1]));
            const auto it = std::find(kFeatureNames.begin(), kFeatureNames.end(), f[0]);
            if (it == kFeatureNames.end()) return;
            for (int l = 0; l < 3; ++l)
                weights[l][it - kFeatureNames.begin()] = toDouble(f[1 + l]);
        });
    }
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
    return std::log1p(static_cast<double>(x));
}

// The body cut into two-byte units, with what the model knows of them.
struct Body {
    std::string_view text;
    std::size_t n = 0;
    std::array<const CharStat*, kMaxUnits> chars{};
    std::array<std::uint16_t, kMaxUnits> codes{};
    bool own = false; // one of the counted names: left out of its own counts

    std::string_view unit(std::size_t i, std::size_t count = 1) const
    {
        return text.substr(2 * i, 2 * count);
    }
    int countOf(std::uint16_t code, std::size_t from, std::size_t to) const
    {
        return static_cast<int>(
            std::count(codes.begin() + static_cast<long>(from), codes.begin() + static_cast<long>(to), code));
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
        const int idx = charIndex(lead, trail);
        b.chars[i] = idx < 0 ? &none : &m.chars[static_cast<std::size_t>(idx)];
        b.codes[i] = static_cast<std::uint16_t>(lead << 8 | trail);
    }
    const std::uint8_t* kind = m.names.find(fnv64(text));
    b.own = kind && *kind == CountedName;
    return true;
}

struct Figures {
    std::array<double, kFeatureCount> f{};
    std::array<int, kMaxUnits> pairCounts{}; // other names holding pair i
    int startCount = 0, endCount = 0;
    const WordStat* word = nullptr;
    // Not a figure of the score: the generators never repeat a character,
    // so a repeat would only have told generated bodies from real ones.
    bool sameChars = false;
};

int pairOther(int count, int own)
{
    const int c = count - own;
    return c >= kMinPair ? c : 0;
}

void shortFigures(const Model& m, const Body& b, std::array<double, kFeatureCount>& f);

void figures(const Model& m, const Body& b, Figures& out)
{
    auto& f = out.f;
    const int o = b.own ? 1 : 0;
    const std::size_t n = b.n;
    f[Bias] = 1;
    f[Head] = lg(b.chars[0]->head - o);
    f[Tail] = lg(b.chars[n - 1]->tail - o);
    if (n > 2) {
        double lo = 1e300;
        for (std::size_t i = 1; i + 1 < n; ++i)
            lo = std::min(lo, lg(b.chars[i]->mid - o * b.countOf(b.codes[i], 1, n - 1)));
        f[Mid] = lo;
    }
    double cmin = 1e300, csum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = lg(b.chars[i]->any - o * b.countOf(b.codes[i], 0, n));
        cmin = std::min(cmin, v);
        csum += v;
    }
    f[CharMin] = cmin;
    f[CharMean] = csum / static_cast<double>(n);
    f[HeadShare] = f[Head] - lg(b.chars[0]->any - o * b.countOf(b.codes[0], 0, n));
    f[TailShare] = f[Tail] - lg(b.chars[n - 1]->any - o * b.countOf(b.codes[n - 1], 0, n));

    double pmin = 1e300, psum = 0, pmax = -1e300, qmin = 1e300, qsum = 0;
    int unseen = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        int ownPairs = 0;
        if (o)
            for (std::size_t j = 0; j + 1 < n; ++j)
                ownPairs += b.codes[j] == b.codes[i] && b.codes[j + 1] == b.codes[i + 1];
        const PairStat* p = m.pairs.find(packKey(b.unit(i, 2)));
        const int c = pairOther(p ? p->pair : 0, ownPairs);
        out.pairCounts[i] = c;
        const double v = lg(c);
        pmin = std::min(pmin, v);
        pmax = std::max(pmax, v);
        psum += v;
        unseen += c == 0;
        const double a1 = b.chars[i]->any - o * b.countOf(b.codes[i], 0, n);
        const double a2 = b.chars[i + 1]->any - o * b.countOf(b.codes[i + 1], 0, n);
        const double q = std::log((c + 0.5) * m.namesCounted / ((a1 + 1.0) * (a2 + 1.0)));
        qmin = std::min(qmin, q);
        qsum += q;
    }
    const double pairs = static_cast<double>(n - 1);
    f[PairMin] = pmin;
    f[PairMean] = psum / pairs;
    f[PairMax] = pmax;
    f[PmiMin] = qmin;
    f[PmiMean] = qsum / pairs;
    f[UnseenPairs] = unseen / pairs;
    const PairStat* first = m.pairs.find(packKey(b.unit(0, 2)));
    const PairStat* last = m.pairs.find(packKey(b.unit(n - 2, 2)));
    out.startCount = pairOther(first ? first->start : 0, o);
    out.endCount = pairOther(last ? last->end : 0, o);
    f[StartPair] = lg(out.startCount);
    f[EndPair] = lg(out.endCount);

    out.word = m.words.find(packKey(b.text));
    if (out.word) {
        const double v = lg(out.word->freq);
        f[Word] = v;
        switch (out.word->tag) {
        case Noun:
            f[WordNoun] = v;
            break;
        case Person:
            f[WordPerson] = v;
            break;
        case Place:
            f[WordPlace] = v;
            break;
        case Verb:
            f[WordVerb] = v;
            break;
        case Idiom:
            f[WordIdiom] = v;
            break;
        default:
            f[WordOther] = v;
            break;
        }
    }
    auto wordFigure = [&](std::string_view piece) {
        const WordStat* w = m.words.find(packKey(piece));
        return w ? lg(w->freq) : 0.0;
    };
    if (n >= 3) {
        const double h1 = wordFigure(b.unit(0, 2));
        const double h2 = n == 4 ? wordFigure(b.unit(2, 2)) : wordFigure(b.text.substr(2));
        f[HalfWordMin] = std::min(h1, h2);
        f[HalfWordMax] = std::max(h1, h2);
        double inner = 0;
        for (std::size_t i = 0; i + 1 < n; ++i)
            inner = std::max(inner, wordFigure(b.unit(i, 2)));
        f[InnerWord] = inner;
    }
    double per = 0, perSum = 0;
    bool same = false;
    for (std::size_t i = 0; i < n; ++i) {
        per = std::max(per, b.chars[i]->person);
        perSum += b.chars[i]->person;
        same = same || b.countOf(b.codes[i], 0, n) > 1;
    }
    f[PersonMax] = per;
    f[PersonMean] = perSum / static_cast<double>(n);
    out.sameChars = same;
    const int o2 = n == 2 ? o : 0;
    f[ShortHead] = lg(b.chars[0]->shortHead - o2);
    f[ShortTail] = lg(b.chars[n - 1]->shortTail - o2);
    if (n == 2) shortFigures(m, b, f);
}

// Figures of two-character bodies only: on longer bodies they learned to
// reward rare characters (which real names use and the pools do not).
void shortFigures(const Model& m, const Body& b, std::array<double, kFeatureCount>& f)
{
    const int o = b.own ? 1 : 0;
    const int o2 = o;
    const std::size_t n = b.n;
    const double pairs = static_cast<double>(n - 1);
    // A character common in names but never at the head reads oddly there.
    const CharStat& c0 = *b.chars[0];
    const CharStat& c1 = *b.chars[n - 1];
    if (o) {
        const double any0 = c0.any - o * b.countOf(b.codes[0], 0, n);
        const double any1 = c1.any - o * b.countOf(b.codes[n - 1], 0, n);
        f[HeadRate] = headRate(c0, o, any0);
        f[TailRate] = tailRate(c1, o, any1);
        f[ShortHeadRate] = shortHeadRate(c0, o2, any0);
        f[ShortTailRate] = shortTailRate(c1, o2, any1);
    } else {
        f[HeadRate] = c0.headRate;
        f[TailRate] = c1.tailRate;
        f[ShortHeadRate] = c0.shortHeadRate;
        f[ShortTailRate] = c1.shortTailRate;
    }

    // Classes judge pairs never seen in a name by how their kinds of
    // character combine; the tables' counts are too large for one name to
    // matter, so a name's own pairs stay in them.
    double cpmi = 0;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (b.chars[i]->cls >= 0 && b.chars[i + 1]->cls >= 0)
            cpmi += m.classPmi[b.chars[i]->cls][b.chars[i + 1]->cls];
    f[ClassPmi] = cpmi / pairs;
    if (b.chars[0]->cls >= 0 && b.chars[n - 1]->cls >= 0)
        f[ClassPmiShort] = m.classPmiShort[b.chars[0]->cls][b.chars[n - 1]->cls];

    // Level (tones 1, 2) then oblique (3, 4) is the classic cadence; the same
    // tone twice reads flat. Judged on the last two characters.
    const int t1 = b.chars[n - 2]->tone, t2 = b.chars[n - 1]->tone;
    if (t1 >= 1 && t1 < 5 && t2 >= 1 && t2 < 5) {
        f[LevelOblique] = t1 <= 2 && t2 > 2;
        f[SameTone] = t1 == t2;
        f[ObliqueLevel] = t2 <= 2 && t1 > 2;
    }
}

int scoreOf(const Model& m, const Body& b, const Figures& fig)
{
    const auto& w = m.weights[std::min<std::size_t>(b.n, 4) - 2];
    double z = 0;
    for (int i = 0; i < kFeatureCount; ++i)
        z += w[i] * fig.f[i];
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
constexpr double kPersonChar = 0.8;
constexpr std::size_t kMaxReasons = 4;

std::vector<std::string> reasonsFor(const Model& m, const Body& b, const Figures& fig)
{
    std::vector<std::string> r;
    const std::size_t n = b.n;
    if (fig.word) {
        const std::string w = quoted(b.text);
        switch (fig.word->tag) {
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
    auto isWord = [&](std::string_view piece) { return m.words.find(packKey(piece)) != nullptr; };
    if (n == 2) {
        const bool common = b.chars[0]->any >= kCommonChar && b.chars[1]->any >= kCommonChar &&
                            b.chars[0]->head >= kCommonEdge && b.chars[1]->tail >= kCommonEdge;
        if (common) r.push_back("两字均为常见字号用字"_gbk);
        if (fig.pairCounts[0] >= kCommonPair)
            r.push_back(quoted(b.text) + "常见于真实字号"_gbk);
        else if (fig.pairCounts[0] == 0)
            r.push_back("两字在真实字号中从未连用"_gbk);
    } else if (!fig.word) {
        if (n == 4 && isWord(b.unit(0, 2)) && isWord(b.unit(2, 2))) {
            r.push_back("由"_gbk + quoted(b.unit(0, 2)) + quoted(b.unit(2, 2)) + "两个词拼成"_gbk);
        } else if (n == 3 && isWord(b.unit(1, 2)) && b.chars[0]->head >= kCommonEdge) {
            r.push_back(quoted(b.unit(0)) + "领起"_gbk + quoted(b.unit(1, 2)) + "，读来像词组"_gbk);
        } else if (n == 3 && isWord(b.unit(0, 2)) && b.chars[2]->tail >= kCommonEdge) {
            r.push_back(quoted(b.unit(0, 2)) + "加"_gbk + quoted(b.unit(2)) + "收尾，读来像词组"_gbk);
        }
        if (fig.startCount >= kCommonPair) r.push_back(quoted(b.unit(0, 2)) + "常作字号开头"_gbk);
        if (fig.endCount >= kCommonPair) r.push_back(quoted(b.unit(n - 2, 2)) + "常作字号结尾"_gbk);
        for (std::size_t i = 0; i + 1 < n; ++i)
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
    if (!fig.word || fig.word->tag != Person)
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
    return scoreOf(m, b, fig);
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
    out.score = scoreOf(m, b, fig);
    out.reasons = reasonsFor(m, b, fig);
    return out;
}

bool isTaken(std::string_view body)
{
    return !body.empty() && model().names.find(fnv64(body)) != nullptr;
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
