#include "generate/generators.h"

#include "charbase/gbk.h"
#include "check/word_lists.h"
#include "generate/settings.h"
#include "rating/rating.h"

#include <algorithm>
#include <numeric>
#include <optional>

namespace corvanta::generate {

using namespace corvanta::literals;

namespace {

constexpr int kPairCount = 500;
constexpr int kWholeWordDraws = 30;
constexpr long long kCombinationCap = 1000000;

int clampedBodyLength(MainWindowView& view)
{
    return std::clamp(view.bodyLengthIndex() + 2, 2, 4);
}

// Puts the whole restricted text in place of the two bytes at `offset`; a
// body shorter than that (a pool smaller than the body) gets it appended.
void impose(std::string& body, std::size_t offset, const std::string& text)
{
    if (text.empty()) return;
    body.replace(std::min(offset, body.size()), 2, text);
}

struct RunAffixes {
    std::string prefix;
    std::string suffix;
};

// The opening every generation run shares: controls locked for the run, the
// restricted characters cleaned where the mode uses them, the affix boxes
// checked, then the affixes read. Nothing when a stop came meanwhile.
std::optional<RunAffixes> openGenerationRun(RunContext& run, bool cleanRestricted)
{
    MainWindowView& view = run.view;
    run.results.beginRunControls(view, RunKind::Generation);
    if (cleanRestricted) cleanRestrictedChars(view);
    checkAffixes(view);
    if (run.stop.stop_requested()) return std::nullopt;
    return RunAffixes{view.boxText(Box::RegionPrefix), view.boxText(Box::IndustrySuffix)};
}

} // namespace

std::string emptyPoolStatus()
{
    static const std::string text = "没有可用的取名字库（字库或词库为空），未生成任何名称。"_gbk;
    return text;
}

std::string drawDistinct(const std::vector<std::string>& poolList, int k, RandomSource& random)
{
    random.reseed();
    // A partial shuffle of positions: each draw is uniform over the positions
    // not yet taken, as drawing from a shrinking copy would be.
    std::vector<std::size_t> positions(poolList.size());
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    std::string body;
    const std::size_t want = std::min(positions.size(), static_cast<std::size_t>(std::max(k, 0)));
    for (std::size_t j = 0; j < want; ++j) {
        const std::size_t r = j + random.index(positions.size() - j);
        std::swap(positions[j], positions[r]);
        body += poolList[positions[j]];
    }
    return body;
}

void runAutoMode1(RunContext& run)
{
    MainWindowView& view = run.view;
    const std::optional<RunAffixes> affixes = openGenerationRun(run, /*cleanRestricted=*/true);
    if (!affixes) return;
    const int k = clampedBodyLength(view);

    view.processEvents();
    run.results.beginRunList(view, RunKind::Generation);
    run.random.reseed();
    std::array<std::string, 4> restricted;
    for (int i = 0; i < 4; ++i)
        restricted[static_cast<std::size_t>(i)] = view.boxText(restrictedBox(i + 1));
    run.results.setAffixes(affixes->prefix, affixes->suffix);

    const std::vector<std::string> poolList = splitChars(k == 2 ? run.data.twoCharPool : run.data.longPool);
    if (poolList.empty()) {
        run.results.endRun(view, RunKind::Generation, emptyPoolStatus());
        return;
    }
    const int total = run.data.runSize;
    const bool screen = std::all_of(restricted.begin(), restricted.end(), [](const auto& t) { return t.empty(); });
    view.processEvents();

    for (int i = 1; i <= total; ++i) {
        if (run.stop.stop_requested()) return;
        ResultList::reportProgress(view, i, total);
        std::string body = drawDistinct(poolList, k, run.random);
        impose(body, 0, restricted[0]);
        impose(body, 2, restricted[1]);
        if (k >= 3) impose(body, 4, restricted[2]);
        if (k == 4) impose(body, 6, restricted[3]);
        // Random neighbours can spell a listed word (九 + 泉); what the user
        // typed into the restricted boxes is theirs to choose.
        if (screen && check::isScreenedOut(body)) continue;
        run.results.addIfNew(view, body);
    }
    run.results.endRun(view, RunKind::Generation);
}

std::string buildPairText(const std::string& longPool, RandomSource& random, MainWindowView* view)
{
    const std::vector<std::string> units = splitChars(longPool);
    std::string text;
    if (units.empty()) return text;
    text.reserve(kPairCount * 4);
    for (int j = 1; j <= kPairCount; ++j) {
        if (view) view->setProgress(100 * j / kPairCount);
        text += units[random.index(units.size())];
        text += units[random.index(units.size())];
    }
    return text;
}

std::string pickWord(const std::vector<std::string>& cache, RandomSource& random)
{
    random.reseed();
    return cache[random.index(cache.size())];
}

namespace {

std::string drawBody(const std::vector<std::string>& cache, int k, RandomSource& random)
{
    const std::size_t first = random.index(cache.size());
    if (k == 3) {
        static const std::vector<std::string> leads = splitChars(leadCharPool());
        return leads[random.index(leads.size())] + cache[first];
    }
    if (k == 4 && cache.size() > 1) {
        std::size_t second = random.index(cache.size() - 1);
        if (second >= first) ++second; // a position other than the first
        return cache[first] + cache[second];
    }
    return cache[first];
}

// Longer bodies are a lead and a word or two words: most read as pieces
// glued together. Of two drawn the same way, the one that reads more like a
// registered name is kept (a lead that heads names, words that run on); with
// only two, every combination still comes up in a run, only less often.
constexpr int kLongBodyDraws = 2;

} // namespace

std::string composeBody(const std::vector<std::string>& cache, int k, RandomSource& random)
{
    random.reseed();
    std::string best = drawBody(cache, k, random);
    if (k < 3) return best;
    int bestRating = rating::rating(best);
    for (int d = 1; d < kLongBodyDraws; ++d) {
        std::string body = drawBody(cache, k, random);
        const int r = rating::rating(body);
        if (r > bestRating) {
            bestRating = r;
            best = std::move(body);
        }
    }
    return best;
}

void runAutoMode2(RunContext& run)
{
    MainWindowView& view = run.view;
    const std::optional<RunAffixes> affixes = openGenerationRun(run, /*cleanRestricted=*/false);
    if (!affixes) return;
    const int k = clampedBodyLength(view);

    view.processEvents();
    view.setProgress(0); // before the bar shows: it may hold the end of an earlier run
    run.results.beginRunList(view, RunKind::Generation);
    run.random.reseed();
    run.results.setAffixes(affixes->prefix, affixes->suffix);

    const std::vector<std::string> words = splitWords(run.data.wordList);
    // Never draw from an empty list: without words (or, for two characters,
    // without the characters of the random pairs) the run makes no rows.
    if (words.empty() || (k == 2 && splitChars(run.data.longPool).empty())) {
        run.results.endRun(view, RunKind::Generation, emptyPoolStatus());
        return;
    }
    std::vector<std::string> source;
    int total = 0;
    if (k == 2) {
        source = splitWords(buildPairText(run.data.longPool, run.random, &view));
        total = run.data.runSize - 1550;
    } else {
        source = words;
        total = run.data.runSize - 1700;
    }
    view.processEvents();
    view.setProgress(0);

    for (int i = 1; i <= total; ++i) {
        if (run.stop.stop_requested()) return;
        ResultList::reportProgress(view, i, total);
        const std::string body = (k == 2 && i <= kWholeWordDraws) ? pickWord(words, run.random)
                                                                  : composeBody(source, k, run.random);
        // Two clean words can still spell a listed one across their seam.
        if (check::isScreenedOut(body)) continue;
        run.results.addIfNew(view, body);
    }
    run.results.endRun(view, RunKind::Generation);
}

namespace {

// Every ordered choice of different characters, first index outermost, as
// character indices. `offer` returns false to end the enumeration; the
// result is false when a stop was requested.
template <class Offer>
bool enumerateCombinations(RunContext& run, std::size_t n, int lengthIndex, const std::vector<char>& same,
                           Offer&& offer)
{
    const auto nn = static_cast<long long>(n);
    if (lengthIndex == 0) {
        for (std::size_t a = 0; a < n; ++a) {
            if (run.stop.stop_requested()) return false;
            for (std::size_t b = 0; b < n; ++b) {
                if (same[a * n + b]) continue;
                const std::size_t pick[] = {a, b};
                if (!offer(nn * nn, pick, 2)) return true;
            }
        }
    } else if (lengthIndex == 1) {
        for (std::size_t a = 0; a < n; ++a) {
            for (std::size_t b = 0; b < n; ++b) {
                if (run.stop.stop_requested()) return false;
                if (same[a * n + b]) continue;
                for (std::size_t d = 0; d < n; ++d) {
                    if (same[a * n + d] || same[b * n + d]) continue;
                    const std::size_t pick[] = {a, b, d};
                    if (!offer(nn * nn * nn, pick, 3)) return true;
                }
            }
        }
    }
    return true;
}

} // namespace

void runCombination(RunContext& run, const std::vector<std::string>& c)
{
    MainWindowView& view = run.view;
    const std::optional<RunAffixes> affixes = openGenerationRun(run, /*cleanRestricted=*/true);
    if (!affixes) return;
    const int lengthIndex = view.bodyLengthIndex();

    view.processEvents();
    run.results.beginRunList(view, RunKind::Generation);
    run.results.setAffixes(affixes->prefix, affixes->suffix);
    view.processEvents();

    const std::size_t n = c.size();
    // Which characters are equal, worked out once rather than per combination.
    std::vector<char> same(n * n);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b)
            same[a * n + b] = c[a] == c[b];
    // Distinct two-byte characters make every ordered choice a new body, so
    // the seen-set test could never drop one: each character is looked up
    // once and the rows are built from those (a run over 50 characters makes
    // 117,600 rows). Anything else goes the general way, seen set included.
    bool general = false;
    for (std::size_t a = 0; a < n && !general; ++a) {
        if (c[a].size() != 2) general = true;
        for (std::size_t b = a + 1; b < n && !general; ++b)
            general = same[a * n + b] != 0;
    }
    std::vector<BodyUnit> units;
    if (!general)
        for (const auto& ch : c)
            units.push_back(bodyUnit(ch));
    if (general && lengthIndex == 0 && n >= 2) run.results.reserve(std::min<std::size_t>(n * (n - 1), kCombinationCap));
    if (general && lengthIndex == 1 && n >= 3)
        run.results.reserve(std::min<std::size_t>(n * (n - 1) * (n - 2), kCombinationCap));

    long long accepted = 0;
    std::string body;
    auto offer = [&](long long total, const std::size_t* pick, std::size_t k) {
        if (accepted % 10 == 0) {
            // The rows so far reach the view before the progress that counts them.
            run.results.publishRows(view);
            ResultList::reportCombinationProgress(view, accepted, total);
        }
        if (!general) {
            const BodyUnit* parts[3];
            for (std::size_t i = 0; i < k; ++i)
                parts[i] = &units[pick[i]];
            run.results.addUnits(parts, k);
            ++accepted;
        } else {
            body.clear();
            for (std::size_t i = 0; i < k; ++i)
                body.append(c[pick[i]]);
            if (run.results.addIfNew(view, body)) ++accepted;
        }
        return accepted < kCombinationCap;
    };
    if (!enumerateCombinations(run, n, lengthIndex, same, offer)) return;
    run.results.publishRows(view);
    run.results.endRun(view, RunKind::Generation);
}

} // namespace corvanta::generate
