#include "chart/surname_forms.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"

#include <utility>

namespace corvanta::chart {

using namespace literals;

namespace {

// Common surnames that are their own traditional form while the general word
// maps to another character, with the count of the surname's own form
// (radical in full form plus residual, as the character tables count).
const std::pair<std::string, int>* findSurname(std::string_view unit)
{
    static const std::pair<std::string, int> forms[] = {
        {"于"_gbk, 3},  {"余"_gbk, 7}, {"郁"_gbk, 13}, {"朴"_gbk, 6}, {"党"_gbk, 10}, {"范"_gbk, 11},
        {"丑"_gbk, 4},  {"干"_gbk, 3}, {"台"_gbk, 5},  {"岳"_gbk, 8}, {"后"_gbk, 6},  {"咸"_gbk, 9},
        {"游"_gbk, 13}, {"斗"_gbk, 4}, {"里"_gbk, 7},  {"种"_gbk, 9}};
    for (const auto& form : forms) {
        if (form.first == unit) return &form;
    }
    return nullptr;
}

} // namespace

int surnameKangxiStrokes(std::string_view unit)
{
    const auto* form = findSurname(unit);
    return form ? form->second : kangxiStrokes(unit);
}

std::string surnameTraditionalForm(std::string_view unit)
{
    return findSurname(unit) ? std::string(unit) : traditionalForm(unit);
}

} // namespace corvanta::chart
