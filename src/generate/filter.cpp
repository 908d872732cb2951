#include "generate/filter.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "generate/settings.h"

#include <vector>

namespace corvanta::generate {

using namespace corvanta::literals;

namespace {

struct ElementCondition {
    const char* box;
    const char* elementBoxes[5]; // 金 木 水 火 土
};
const ElementCondition kElementChar[4] = {
    {"选择框33", {"选择框34", "选择框35", "选择框36", "选择框37", "选择框38"}},
    {"选择框4", {"选择框8", "选择框9", "选择框10", "选择框11", "选择框12"}},
    {"选择框5", {"选择框13", "选择框14", "选择框15", "选择框16", "选择框17"}},
    {"选择框39", {"选择框40", "选择框41", "选择框42", "选择框43", "选择框44"}},
};
const ElementCondition kElementMustHave = {"选择框19",
                                           {"选择框20", "选择框21", "选择框22", "选择框23", "选择框24"}};
const ElementCondition kElementMustNot = {"选择框25",
                                          {"选择框26", "选择框27", "选择框28", "选择框29", "选择框30"}};

struct RangeCondition {
    const char* box;
    const char* from;
    const char* to;
};
const RangeCondition kStrokeChar[4] = {
    {"选择框51", "组合框7", "组合框8"},
    {"选择框2", "组合框4", "组合框3"},
    {"选择框3", "组合框6", "组合框5"},
    {"选择框52", "组合框9", "组合框10"},
};
const RangeCondition kStrokeTotal = {"选择框1", "组合框2", "组合框1"};

struct PinyinCondition {
    const char* box;
    const char* edit;
    const char* hint;
};
const PinyinCondition kPinyinChar[4] = {
    {"选择框54", "编辑框7", "透明标签19"},
    {"选择框6", "编辑框2", "透明标签1"},
    {"选择框7", "编辑框3", "透明标签2"},
    {"选择框55", "编辑框8", "透明标签20"},
};
const PinyinCondition kPinyinAny = {"选择框18", "编辑框4", "透明标签21"};

const char* const kTextEdit = "编辑框1";

const std::vector<std::string>& elementNames()
{
    static const std::vector<std::string> names = splitChars("金木水火土"_gbk);
    return names;
}

// Lower-cases ASCII letters only, stepping over two-byte characters.
std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (std::size_t i = 0; i < out.size();) {
        const auto b = static_cast<unsigned char>(out[i]);
        if (b >= 0x80) {
            i += 2;
            continue;
        }
        if (b >= 'A' && b <= 'Z') out[i] = static_cast<char>(b - 'A' + 'a');
        ++i;
    }
    return out;
}

// The ticked element captions of a condition, in 金 木 水 火 土 order.
std::vector<std::string> tickedElements(FilterWindowView& view, const ElementCondition& c)
{
    std::vector<std::string> ticked;
    for (int e = 0; e < 5; ++e)
        if (view.isChecked(c.elementBoxes[e])) ticked.push_back(elementNames()[static_cast<std::size_t>(e)]);
    return ticked;
}

std::string joined(const std::vector<std::string>& parts)
{
    std::string s;
    for (const auto& p : parts)
        s += p;
    return s;
}

// Everything a page's tests need, read from the window once.
struct Conditions {
    int page = 0;
    // page 0
    std::string charElements[4]; // empty: no test
    bool mustHaveOn = false;
    std::vector<std::string> mustHave;
    bool mustNotOn = false;
    std::vector<std::string> mustNot;
    // page 1
    bool kangxi = false;
    bool strokeOn[4] = {};
    int strokeFrom[4] = {};
    int strokeTo[4] = {};
    bool totalOn = false;
    int totalFrom = 0;
    int totalTo = 0;
    // page 2
    bool pinyinOn[4] = {};
    std::string pinyin[4];
    bool anyPinyinOn = false;
    std::string anyPinyin;
    // page 3
    std::string text;
};

Conditions readConditions(FilterWindowView& view)
{
    Conditions c;
    c.page = view.currentPage();
    for (int k = 0; k < 4; ++k)
        if (view.isChecked(kElementChar[k].box))
            c.charElements[k] = joined(tickedElements(view, kElementChar[k]));
    c.mustHave = tickedElements(view, kElementMustHave);
    c.mustHaveOn = view.isChecked(kElementMustHave.box);
    c.mustNot = tickedElements(view, kElementMustNot);
    c.mustNotOn = view.isChecked(kElementMustNot.box);

    c.kangxi = !view.isChecked("单选框1"); // "单选框2" 康熙笔画
    for (int k = 0; k < 4; ++k) {
        c.strokeOn[k] = view.isChecked(kStrokeChar[k].box);
        c.strokeFrom[k] = view.comboNumber(kStrokeChar[k].from);
        c.strokeTo[k] = view.comboNumber(kStrokeChar[k].to);
    }
    c.totalOn = view.isChecked(kStrokeTotal.box);
    c.totalFrom = view.comboNumber(kStrokeTotal.from);
    c.totalTo = view.comboNumber(kStrokeTotal.to);

    for (int k = 0; k < 4; ++k) {
        c.pinyinOn[k] = view.isChecked(kPinyinChar[k].box);
        c.pinyin[k] = asciiLower(view.editText(kPinyinChar[k].edit));
    }
    c.anyPinyinOn = view.isChecked(kPinyinAny.box);
    c.anyPinyin = asciiLower(view.editText(kPinyinAny.edit));

    c.text = asciiLower(view.editText(kTextEdit));
    return c;
}

bool passesElements(const Conditions& c, const std::vector<std::string>& chars)
{
    std::string classes;
    for (const auto& ch : chars)
        classes += fiveElementOf(ch);
    for (std::size_t k = 0; k < 4 && k < chars.size(); ++k) {
        if (c.charElements[k].empty()) continue;
        if (!containsAligned(c.charElements[k], classes.substr(2 * k, 2))) return false;
    }
    if (c.mustHaveOn)
        for (const auto& e : c.mustHave)
            if (!containsAligned(classes, e)) return false;
    if (c.mustNotOn)
        for (const auto& e : c.mustNot)
            if (containsAligned(classes, e)) return false;
    return true;
}

bool passesStrokes(const Conditions& c, const std::vector<std::string>& chars)
{
    int total = 0;
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const int count = c.kangxi ? kangxiStrokes(chars[k]) : simplifiedStrokes(chars[k]);
        total += count;
        if (k < 4 && c.strokeOn[k] && (count < c.strokeFrom[k] || count > c.strokeTo[k])) return false;
    }
    return !(c.totalOn && (total < c.totalFrom || total > c.totalTo));
}

bool passesPinyin(const Conditions& c, const std::vector<std::string>& chars)
{
    std::string all = "|";
    for (std::size_t k = 0; k < chars.size(); ++k) {
        const std::string py = pinyinOf(chars[k]);
        if (k < 4 && c.pinyinOn[k] && py != c.pinyin[k]) return false;
        all += py;
        all += '|';
    }
    return !(c.anyPinyinOn && !containsAligned(asciiLower(all), "|" + c.anyPinyin + "|"));
}

bool passes(const Conditions& c, std::string_view body)
{
    switch (c.page) {
    case 0:
        return passesElements(c, splitChars(body));
    case 1:
        return passesStrokes(c, splitChars(body));
    case 2:
        return passesPinyin(c, splitChars(body));
    case 3:
        return containsAligned(asciiLower(body), c.text);
    default:
        return true;
    }
}

} // namespace

void onFilterWindowCreated(FilterWindowView& view, int bodyLength,
                           const std::array<std::string, 4>& restrictedTexts)
{
    // Boxes per character position: five elements, strokes, pinyin.
    static const char* const positionBoxes[4][3] = {
        {"选择框33", "选择框51", "选择框54"},
        {"选择框4", "选择框2", "选择框6"},
        {"选择框5", "选择框3", "选择框7"},
        {"选择框39", "选择框52", "选择框55"},
    };
    for (int k = 1; k < bodyLength && k < 4; ++k)
        for (const char* box : positionBoxes[k])
            view.setControlEnabled(box, true);
    for (std::size_t k = 0; k < 4; ++k)
        if (!restrictedTexts[k].empty())
            for (const char* box : positionBoxes[k])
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
    auto elements = [&](const ElementCondition& c) {
        if (name != c.box) return false;
        for (const char* e : c.elementBoxes)
            view.setControlEnabled(e, on);
        return true;
    };
    auto range = [&](const RangeCondition& c) {
        if (name != c.box) return false;
        view.setControlEnabled(c.from, on);
        view.setControlEnabled(c.to, on);
        return true;
    };
    auto pinyin = [&](const PinyinCondition& c) {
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

std::string applyFilter(FilterWindowView& view, std::string_view resultBodies)
{
    view.setOkEnabled(false);
    view.processEvents();
    const Conditions conditions = readConditions(view);
    const std::vector<std::string> bodies = splitAligned(resultBodies, "\r\n");
    view.setProgress(0);
    view.setProgressVisible(true);
    std::string kept;
    const std::size_t n = bodies.size();
    int shown = -1;
    for (std::size_t i = 0; i < n; ++i) {
        const int percent = static_cast<int>(100 * (i + 1) / n);
        if (percent != shown) view.setProgress(shown = percent);
        if (passes(conditions, bodies[i])) kept.append(bodies[i]).append("\r\n");
    }
    view.setProgressVisible(false);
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
