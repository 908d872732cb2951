// The result filter: the window's control rules, the tests of each page, and
// the rebuild of the result list from the kept bodies.
#pragma once

#include "generate/filter_view.h"
#include "generate/main_view.h"
#include "generate/results.h"

#include <array>
#include <stop_token>
#include <string>
#include <string_view>

namespace corvanta::generate {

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

// Worker: the list rebuilt from the kept bodies with the prefix and suffix
// now in the main window's boxes.
void rebuildResults(MainWindowView& view, ResultList& results, const std::string& keptBodies,
                    std::stop_token stop = {});

} // namespace corvanta::generate
