// The five-element balance reading of the company owner: the name's strokes
// and elements, the five grids with their three talents, the birth chart and
// the balance of the elements over name and chart.
#pragma once

#include "chart/birth_chart.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::chart {

// The balance window ("公司五行平衡取名法") as the analysis sees it. Texts are GBK.
class BalanceView : public BirthChartView {
public:
    virtual std::string surnameText() const = 0; // "编辑框1"
    virtual void setSurnameText(const std::string& text) = 0;
    virtual std::string givenNameText() const = 0; // "编辑框2"
    // A Yes/No question box; true for Yes.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
};

struct FiveGrids {
    int heaven = 0; // 天格
    int earth = 0;  // 地格
    int person = 0; // 人格
    int outer = 0;  // 外格
    int total = 0;  // 总格
};

// The grids of a surname and given name from per-character stroke counts
// (the surname's own form, then kangxiStrokes for the given name, unless
// another count is given).
FiveGrids computeFiveGrids(std::string_view surname, std::string_view givenName,
                           const std::function<int(std::string_view)>& strokes = {});
// The element class of a grid number by its last decimal digit; "未" when negative.
std::string gridElement(int number);

struct ElementBalance {
    std::string strong;  // classes counted 4 times or more, "无" when none
    std::string missing; // classes not counted at all, "无" when none
};
// Counts the five classes over the name's and the chart's elements.
ElementBalance elementBalance(std::string_view allElements);

// The ASCII characters the owner's surname is checked for.
std::string_view ownerStripList();

// "测算": writes the whole analysis into the chart box.
void runBalanceAnalysis(BalanceView& view);

// The balance window's item lists and the default selection of a box whose
// setting is missing (today's year, month and day; hour 0).
std::vector<std::string> birthFieldItems(BirthField field);
int defaultBirthFieldIndex(BirthField field, int todayYear, int todayMonth, int todayDay);

} // namespace corvanta::chart
