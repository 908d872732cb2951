#include "generate/filter.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "check/name_check.h"
#include "generate/filter_controls.h"
#include "generate/rows.h"
#include "generate/settings.h"

#include <memory>
#include <vector>

namespace corvanta::generate {

using namespace corvanta::literals;

namespace {

using namespace filter_controls;

// Lower-cases ASCII letters only, stepping over two-byte characters.
void lowerAscii(std::string& out)
{
    for (std::size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 0x80) {
            i += 2;
            continue;
        }
        if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b - 'A' + 'a');
        ++i;
    }
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    lowerAscii(out);
    return out;
}

// The ticked element boxes of a condition as a mask (bit 0 金 .. bit 4 土).
std::uint8_t tickedElements(FilterWindowView& view, const ElementRow& row)
{
    std::uint8_t mask = 0;
    for (int e = 0; e < 5; ++e)
        if (view.isChecked(row.elementBoxes[e])) mask = static_cast<std::uint8_t>(mask | (1u << e));
    return mask;
}

FilterConditions::Range readRange(FilterWindowView& view, const RangeRow& row)
{
    return {view.isChecked(row.box), view.comboNumber(row.from), view.comboNumber(row.to)};
}

// Tests bodies against conditions by tables: every distinct character is
// looked up once into a small record, and a body is then tested with
// numbers and bit masks only. A tester is used by one thread.
class BodyTester {
public:
    explicit BodyTester(const FilterConditions& c) : c_(c)
    {
        if (c_.page == FilterConditions::TextPage) text_ = asciiLower(c_.text);
        for (std::size_t k = 0; k < 4; ++k)
            pinyin_[k] = asciiLower(c_.pinyin[k]);
        anyPinyin_ = asciiLower(c_.anyPinyin);
        anyByText_ = c_.anyPinyinOn && anyPinyin_.find('|') != std::string::npos;
        barredAnyPinyin_ = "|" + anyPinyin_ + "|";
    }

    // The page's tests, then the clean check on prefix + body + suffix.
    bool keeps(std::string_view body, std::string_view prefix, std::string_view suffix)
    {
        return passes(body) && (!c_.cleanOnly || check::isClean(prefix, body, suffix));
    }

private:
    bool passes(std::string_view body)
    {
        switch (c_.page) {
        case FilterConditions::ElementsPage:
            return passesElements(body);
        case FilterConditions::StrokesPage:
            return passesStrokes(body);
        case FilterConditions::PinyinPage:
            return passesPinyin(body);
        case FilterConditions::TextPage:
            lowered_.assign(body);
            lowerAscii(lowered_);
            return containsAligned(lowered_, text_);
        default:
            return true;
        }
    }

    struct Facts {
        std::int32_t strokes = 0;
        std::int8_t element = -1;
        std::uint8_t pinyin = 0; // bit k: reads as character input k; bit 4: as the "any" input
        bool known = false;
    };

    // Facts per two-byte code in rows of 256 per lead byte, made when the
    // lead is first met: one load per character, and no table of every
    // code to clear for each filtering.
    const Facts& factsOf(std::string_view unit)
    {
        const auto lead = static_cast<unsigned char>(unit[0]);
        const auto trail = static_cast<unsigned char>(unit[1]);
        std::unique_ptr<Facts[]>& row = facts_[lead];
        if (!row) row = std::make_unique<Facts[]>(256);
        Facts& f = row[trail];
        if (!f.known) f = lookFacts(unit);
        return f;
    }

    Facts lookFacts(std::string_view unit) const
    {
        Facts f;
        f.known = true;
        const UnitAttributes a = lookupUnit(unit);
        f.strokes = c_.kangxi ? a.kangxiStrokes : a.simplifiedStrokes;
        f.element = static_cast<std::int8_t>(a.element);
        if (c_.page == FilterConditions::PinyinPage) {
            const std::string py = pinyinOf(unit);
            for (std::size_t k = 0; k < 4; ++k)
                if (py == pinyin_[k]) f.pinyin = static_cast<std::uint8_t>(f.pinyin | (1u << k));
            if (asciiLower(py) == anyPinyin_) f.pinyin = static_cast<std::uint8_t>(f.pinyin | 16u);
        }
        return f;
    }

    // Lower-case readings, for an "any" input holding "|" only.
    const std::string& readingOf(std::string_view unit)
    {
        return readings_.get(unit, [](std::string_view u) { return asciiLower(pinyinOf(u)); });
    }

    bool passesElements(std::string_view body)
    {
        unsigned present = 0;
        for (std::size_t k = 0; 2 * k + 2 <= body.size(); ++k) {
            const int e = factsOf(body.substr(2 * k, 2)).element;
            const unsigned bit = e < 0 ? 0u : 1u << e;
            if (k < 4 && c_.charElements[k] && !(c_.charElements[k] & bit)) return false;
            present |= bit;
        }
        if (c_.mustHaveOn && (present & c_.mustHave) != c_.mustHave) return false;
        return !(c_.mustNotOn && (present & c_.mustNot));
    }

    bool passesStrokes(std::string_view body)
    {
        int total = 0;
        for (std::size_t k = 0; 2 * k + 2 <= body.size(); ++k) {
            const int count = factsOf(body.substr(2 * k, 2)).strokes;
            total += count;
            const FilterConditions::Range* r = k < 4 ? &c_.charStrokes[k] : nullptr;
            if (r && r->on && (count < r->from || count > r->to)) return false;
        }
        const FilterConditions::Range& t = c_.totalStrokes;
        return !(t.on && (total < t.from || total > t.to));
    }

    bool passesPinyin(std::string_view body)
    {
        bool any = false;
        for (std::size_t k = 0; 2 * k + 2 <= body.size(); ++k) {
            const unsigned bits = factsOf(body.substr(2 * k, 2)).pinyin;
            if (k < 4 && c_.pinyinOn[k] && !(bits & (1u << k))) return false;
            any = any || (bits & 16u);
        }
        if (!c_.anyPinyinOn) return true;
        return anyByText_ ? anyByText(body) : any;
    }

    // An input holding "|" may span characters: the plain rule, on the text
    // of the readings.
    bool anyByText(std::string_view body)
    {
        readingText_.assign(1, '|');
        for (std::size_t k = 0; 2 * k + 2 <= body.size(); ++k)
            readingText_.append(readingOf(body.substr(2 * k, 2))).append("|");
        return containsAligned(readingText_, barredAnyPinyin_);
    }

    const FilterConditions& c_;
    std::string text_; // the inputs in lower case
    std::array<std::string, 4> pinyin_;
    std::string anyPinyin_;
    std::string barredAnyPinyin_;
    std::string lowered_;     // reused for every body: no allocation per row
    std::string readingText_; // likewise
    bool anyByText_ = false;
    std::array<std::unique_ptr<Facts[]>, 256> facts_;
    PerCodeCache<std::string> readings_;
};

// floor(100 * i / n) after item i of n, reported whenever it changes.
class PercentSteps {
public:
    PercentSteps(const std::function<void(int)>& progress, std::size_t n) : progress_(progress), n_(n) {}
    void next()
    {
        if (!progress_) return;
        const int percent = static_cast<int>(100 * ++i_ / n_);
        if (percent != shown_) progress_(shown_ = percent);
    }

private:
    const std::function<void(int)>& progress_;
    std::size_t n_;
    std::size_t i_ = 0;
    int shown_ = -1;
};

// Calls f(body) for each body of a CR LF text, as an aligned split gives them.
template <class F> void forEachCrLfPiece(std::string_view text, F&& f)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = findAligned(text, "\r\n", start);
        if (at == kNotFound) break;
        f(text.substr(start, at - start));
        start = at + 2;
    }
    if (start < text.size()) f(text.substr(start));
}

} // namespace

FilterConditions readFilterConditions(FilterWindowView& view)
{
    FilterConditions c;
    c.page = view.currentPage();
    for (std::size_t k = 0; k < 4; ++k)
        if (view.isChecked(kElementChar[k].box)) c.charElements[k] = tickedElements(view, kElementChar[k]);
    c.mustHave = tickedElements(view, kElementMustHave);
    c.mustHaveOn = view.isChecked(kElementMustHave.box);
    c.mustNot = tickedElements(view, kElementMustNot);
    c.mustNotOn = view.isChecked(kElementMustNot.box);

    c.kangxi = !view.isChecked(kSimplifiedRadio);
    for (std::size_t k = 0; k < 4; ++k)
        c.charStrokes[k] = readRange(view, kStrokeChar[k]);
    c.totalStrokes = readRange(view, kStrokeTotal);

    for (std::size_t k = 0; k < 4; ++k) {
        c.pinyinOn[k] = view.isChecked(kPinyinChar[k].box);
        c.pinyin[k] = view.editText(kPinyinChar[k].edit);
    }
    c.anyPinyinOn = view.isChecked(kPinyinAny.box);
    c.anyPinyin = view.editText(kPinyinAny.edit);
    c.text = view.editText(kTextEdit);
    c.cleanOnly = view.isChecked(kCleanOnlyBox);
    return c;
}

std::string filterBodies(const FilterConditions& conditions, std::string_view bodies,
                         const std::function<void(int)>& progress, std::string_view prefix,
                         std::string_view suffix)
{
    std::size_t n = 0;
    if (progress) forEachCrLfPiece(bodies, [&](std::string_view) { ++n; });
    BodyTester tester(conditions);
    PercentSteps steps(progress, n);
    std::string kept;
    forEachCrLfPiece(bodies, [&](std::string_view body) {
        steps.next();
        if (tester.keeps(body, prefix, suffix)) kept.append(body).append("\r\n");
    });
    return kept;
}

void filterLines(const FilterConditions& conditions, std::string_view text,
                 const std::function<void(std::string_view)>& onKept, std::string_view prefix,
                 std::string_view suffix)
{
    BodyTester tester(conditions);
    const auto test = [&](std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && tester.keeps(line, prefix, suffix)) onKept(line);
    };
    // The line ends found as an aligned search finds them: a byte of 0x80
    // or above takes the next byte with it.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\n') {
            test(text.substr(start, i - start));
            start = ++i;
        } else {
            i += b >= 0x80 ? 2 : 1;
        }
    }
    if (start < text.size()) test(text.substr(start));
}

std::string filterRows(const FilterConditions& conditions, const ResultList& results,
                       const std::function<void(int)>& progress, std::stop_token stop)
{
    return filterRows(conditions, results.rowsShown(), progress, std::move(stop));
}

std::string filterRows(const FilterConditions& conditions, const RowStore::Snapshot& rows,
                       const std::function<void(int)>& progress, std::stop_token stop)
{
    std::size_t n = 0;
    for (const std::uint32_t count : rows.counts)
        n += count;
    BodyTester tester(conditions);
    PercentSteps steps(progress, n);
    std::string kept;
    for (std::size_t c = 0; c < rows.chunks.size(); ++c) {
        const RowChunk& chunk = *rows.chunks[c];
        const RowAffixes& affixes = chunk.affixes();
        for (std::uint32_t i = 0; i < rows.counts[c]; ++i) {
            if (stop.stop_requested()) return kept;
            const RowRecord& r = chunk.record(i);
            const std::string_view body =
                r.spelledOut ? chunk.body(i) : std::string_view(r.body, r.bodyBytes);
            steps.next();
            if (tester.keeps(body, affixes.prefix, affixes.suffix)) kept.append(body).append("\r\n");
        }
    }
    return kept;
}

void onFilterWindowCreated(FilterWindowView& view, int bodyLength,
                           const std::array<std::string, 4>& restrictedTexts)
{
    for (int k = 1; k < bodyLength && k < 4; ++k)
        for (const char* box : kPositionBoxes[k])
            view.setControlEnabled(box, true);
    for (std::size_t k = 0; k < 4; ++k)
        if (!restrictedTexts[k].empty())
            for (const char* box : kPositionBoxes[k])
                view.setControlEnabled(box, false);
    for (const auto& r : kStrokeChar) {
        view.selectComboEdge(r.from, false);
        view.selectComboEdge(r.to, true);
    }
    view.selectComboEdge(kStrokeTotal.from, false);
    view.selectComboEdge(kStrokeTotal.to, true);
    view.focusControl(kElementChar[0].box);
}

void onFilterConditionClicked(FilterWindowView& view, std::string_view name)
{
    const bool on = view.isChecked(name);
    auto elements = [&](const ElementRow& c) {
        if (name != c.box) return false;
        for (const char* e : c.elementBoxes)
            view.setControlEnabled(e, on);
        return true;
    };
    auto range = [&](const RangeRow& c) {
        if (name != c.box) return false;
        view.setControlEnabled(c.from, on);
        view.setControlEnabled(c.to, on);
        return true;
    };
    auto pinyin = [&](const PinyinRow& c) {
        if (name != c.box) return false;
        view.setControlVisible(c.edit, on);
        view.setControlVisible(c.hint, on);
        return true;
    };
    for (const auto& c : kElementChar)
        if (elements(c)) return;
    if (elements(kElementMustHave) || elements(kElementMustNot)) return;
    for (const auto& c : kStrokeChar)
        if (range(c)) return;
    if (range(kStrokeTotal)) return;
    for (const auto& c : kPinyinChar)
        if (pinyin(c)) return;
    pinyin(kPinyinAny);
}

FilterConditions beginApplyFilter(FilterWindowView& view)
{
    view.setOkEnabled(false);
    FilterConditions conditions = readFilterConditions(view);
    view.setProgress(0);
    view.setProgressVisible(true);
    return conditions;
}

void endApplyFilter(FilterWindowView& view)
{
    view.setProgressVisible(false);
}

std::string applyFilter(FilterWindowView& view, std::string_view resultBodies)
{
    const FilterConditions conditions = beginApplyFilter(view);
    view.processEvents(); // the loop holds the thread: show the disabled button first
    std::string kept =
        filterBodies(conditions, resultBodies, [&view](int percent) { view.setProgress(percent); });
    endApplyFilter(view);
    view.processEvents();
    return kept;
}

void rebuildResults(MainWindowView& view, ResultList& results, const std::string& keptBodies,
                    std::stop_token stop)
{
    results.beginRunControls(view, RunKind::Rebuild);
    results.beginRunList(view, RunKind::Rebuild);
    results.setAffixes(view.boxText(Box::RegionPrefix), view.boxText(Box::IndustrySuffix));
    const std::vector<std::string> bodies = splitAligned(keptBodies, "\r\n");
    const auto m = static_cast<long long>(bodies.size());
    for (long long k = 1; k <= m; ++k) {
        if (stop.stop_requested()) return;
        ResultList::reportProgress(view, k, m);
        results.add(view, bodies[static_cast<std::size_t>(k - 1)]);
    }
    results.endRun(view, RunKind::Rebuild);
}

} // namespace corvanta::generate
