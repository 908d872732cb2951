#include "chart/birth_chart.h"

#include "charbase/gbk.h"
#include "chart/calendar.h"
#include "embedded/chart.h"

#include <charconv>

namespace corvanta::chart {

using namespace literals;

namespace {

// Field texts are decimal numbers; anything else reads as no number.
std::optional<int> numberIn(std::string_view text)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string lineRestAfter(std::string_view table, std::string_view key)
{
    const std::size_t at = findAligned(table, key);
    if (at == kNotFound) return {};
    const std::size_t from = at + key.size();
    std::size_t end = findAligned(table, "\r\n", from);
    if (end == kNotFound) end = table.size();
    return std::string(table.substr(from, end - from));
}

} // namespace

std::string_view hourBranchTable()
{
    return embedded::hourBranches();
}
std::string_view nayinTable()
{
    return embedded::nayin();
}
std::string_view pillarElementTable()
{
    return embedded::pillarElements();
}

std::string hourBranchOf(int hour)
{
    for (const std::string& line : splitAligned(hourBranchTable(), "\r\n")) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos) continue;
        if (numberIn(std::string_view(line).substr(space + 1)) == hour) return line.substr(0, space);
    }
    return "未知"_gbk;
}

std::string nayinNameOf(std::string_view pillar)
{
    for (std::string item : splitAligned(nayinTable(), "，"_gbk)) {
        item = replaceAllAligned(item, "\r\n", "");
        if (containsAligned(item, pillar) && item.size() >= 6) return item.substr(item.size() - 6);
    }
    return {};
}

std::string pillarElementOf(std::string_view stemOrBranch)
{
    return lineRestAfter(pillarElementTable(), stemOrBranch);
}

std::optional<ChartBlock> buildBirthChart(std::string_view year, std::string_view month, std::string_view day,
                                          std::string_view hour)
{
    static const std::string weekdays[] = {"星期日"_gbk, "星期一"_gbk, "星期二"_gbk, "星期三"_gbk,
                                           "星期四"_gbk, "星期五"_gbk, "星期六"_gbk};
    static const std::string classes[] = {"金"_gbk, "木"_gbk, "水"_gbk, "火"_gbk, "土"_gbk};
    static const std::string crlf = "\r\n";
    static const std::string twoSpaces = "  ";

    const auto y = numberIn(year);
    const auto m = numberIn(month);
    const auto d = numberIn(day);
    if (!y || !m || !d || !isValidDate(*y, *m, *d)) return std::nullopt;
    if (*y < kFirstChartYear || *y > kLastChartYear) return std::nullopt;
    const int h = hour.empty() ? 0 : numberIn(hour).value_or(-1);
    // An hour the boxes cannot offer has no branch; the moment still needs a clock time.
    const Moment moment{*y, *m, *d, h >= 0 && h <= 23 ? h : 0};

    const std::string when = std::string(year) + "年"_gbk + std::string(month) + "月"_gbk + std::string(day) +
                             "日"_gbk + std::string(hour) + "时"_gbk;
    std::string text = "公历："_gbk + when + "(" + weekdays[weekday(*y, *m, *d)] + ")" + crlf;
    text += "农历："_gbk + lunarText(moment, "%Y年%M%D"_gbk) + "日"_gbk + hourBranchOf(h) + "时"_gbk + crlf;
    if (const auto festival = springFestival(*y)) {
        text += "春节："_gbk + std::to_string(festival->month) + "月"_gbk + std::to_string(festival->day) +
                "日"_gbk + crlf;
    } else {
        text += "春节："_gbk + crlf;
    }

    const FourPillars p = fourPillars(moment);
    const std::string pillars[] = {p.year, p.month, p.day, p.hour};
    std::string nayinNames;
    std::string pillarLine;
    std::string elements;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string sep = i == 0 ? std::string() : twoSpaces;
        nayinNames += sep + nayinNameOf(pillars[i]);
        pillarLine += sep + pillars[i];
        elements += sep + pillarElementOf(pillars[i].substr(0, 2)) + pillarElementOf(pillars[i].substr(2, 2));
    }
    const std::string yearNayin = nayinNameOf(p.year);
    text += "天运五行："_gbk +
            (yearNayin.size() >= 2 ? yearNayin.substr(yearNayin.size() - 2) : std::string()) + crlf;
    text += "纳音："_gbk + nayinNames + crlf;
    text += "八字："_gbk + pillarLine + crlf;

    std::string missing;
    for (const std::string& c : classes) {
        if (!containsAligned(elements, c)) missing += c;
    }
    text +=
        "五行："_gbk + elements + (missing.empty() ? std::string() : " (五行缺"_gbk + missing + ")") + crlf;
    text += "生肖："_gbk + lunarText(moment, "%S");
    return ChartBlock{std::move(text), std::move(elements)};
}

std::string computeBirthChart(BirthChartView& view)
{
    const auto block =
        buildBirthChart(view.birthFieldText(BirthField::Year), view.birthFieldText(BirthField::Month),
                        view.birthFieldText(BirthField::Day), view.birthFieldText(BirthField::Hour));
    if (!block) {
        view.setChartBoxText("所选时间不存在"_gbk);
        return {};
    }
    view.appendChartBoxText(block->text + "\r\n\r\n");
    return block->elements;
}

} // namespace corvanta::chart
