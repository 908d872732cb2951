// The result filter: the window's control rules, the tests of each page, and
// the rebuild of the result list from the kept bodies.
#pragma once

#include "generate/filter_view.h"
#include "generate/main_view.h"
#include "generate/results.h"

#include <array>
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

namespace corvanta::generate {

// What the filter tests: the filter window fills it from its controls
// (readFilterConditions), the command line from its options, and the core
// filters by it. Only the page named applies; a test for a character
// position beyond a body's length is skipped. Texts are GBK.
struct FilterConditions {
    enum Page { ElementsPage = 0, StrokesPage = 1, PinyinPage = 2, TextPage = 3 };
    int page = ElementsPage;

    // Element sets as bit masks: bit 0 金, 1 木, 2 水, 3 火, 4 土.
    // Character k must be of one of its set's elements (an empty set: no test).
    std::array<std::uint8_t, 4> charElements{};
    bool mustHaveOn = false; // each element of the set is the class of some character
    std::uint8_t mustHave = 0;
    bool mustNotOn = false; // no character is of an element of the set
    std::uint8_t mustNot = 0;

    // Counts are simplified strokes, or Kangxi strokes when `kangxi`.
    struct Range {
        bool on = false;
        int from = 1;
        int to = 30; // both bounds inclusive; from above to fails every body
    };
    bool kangxi = false;
    std::array<Range, 4> charStrokes{};
    Range totalStrokes{false, 1, 60}; // the sum over the body's characters

    // Readings compared exactly with the input, its letters in lower case.
    std::array<bool, 4> pinyinOn{};
    std::array<std::string, 4> pinyin;
    bool anyPinyinOn = false; // some character reads exactly `anyPinyin`
    std::string anyPinyin;

    // The body must contain this text as one run (letter case ignored).
    std::string text;

    // Whatever the page: only names that no registration rule fails and
    // whose body sounds like nothing on the homophone list (check::isClean).
    bool cleanOnly = false;
};

// The conditions the window's controls set, for the page showing.
FilterConditions readFilterConditions(FilterWindowView& view);

// Tests the bodies of a text (each followed by CR LF; a final CR LF gives
// no empty body) and returns those that pass, each followed by CR LF.
// `progress` (optional) gets floor(100 * i / n) after body i of n whenever
// that number changes. The clean check reads each name as prefix + body +
// suffix.
std::string filterBodies(const FilterConditions& conditions, std::string_view bodies,
                         const std::function<void(int)>& progress = {}, std::string_view prefix = {},
                         std::string_view suffix = {});
// The same over the lines of a text as the command line reads them: lines
// end in LF (a CR before it is dropped), empty lines are no bodies. Calls
// onKept with each body that passes, in order.
void filterLines(const FilterConditions& conditions, std::string_view text,
                 const std::function<void(std::string_view)>& onKept, std::string_view prefix = {},
                 std::string_view suffix = {});
// The same over the rows a result list shows, read in place, each name with
// the prefix and suffix of its own row. Once `stop` is requested it returns
// what it kept so far.
std::string filterRows(const FilterConditions& conditions, const ResultList& results,
                       const std::function<void(int)>& progress = {}, std::stop_token stop = {});
std::string filterRows(const FilterConditions& conditions, const RowStore::Snapshot& rows,
                       const std::function<void(int)>& progress = {}, std::stop_token stop = {});

// Window created: enables the boxes by body length, disables a position's
// boxes when its restricted text is set, spans every range, focus "选择框33".
void onFilterWindowCreated(FilterWindowView& view, int bodyLength,
                           const std::array<std::string, 4>& restrictedTexts);
// A condition box was clicked: its element boxes or drop-downs follow its
// tick (enabled), or its pinyin edit box and hint (visible).
void onFilterConditionClicked(FilterWindowView& view, std::string_view name);

// "确定": tests every body of resultBodies against the page showing and
// returns the kept bodies, each followed by CR LF.
std::string applyFilter(FilterWindowView& view, std::string_view resultBodies);
// applyFilter's steps around its loop, for a window that may test on a
// thread: the first disables "确定", reads the conditions and shows
// "进度条1" at 0; the second hides the bar again. Neither lets pending
// events run.
FilterConditions beginApplyFilter(FilterWindowView& view);
void endApplyFilter(FilterWindowView& view);

// Worker: the list rebuilt from the kept bodies with the prefix and suffix
// now in the main window's boxes.
void rebuildResults(MainWindowView& view, ResultList& results, const std::string& keptBodies,
                    std::stop_token stop = {});

} // namespace corvanta::generate
