#include "content/pages.h"

#include "chart/calendar.h"
#include "content/source.h"

#include <cstdio>
#include <sstream>

namespace corvanta::content {

namespace {

std::string two(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

std::string monthFile(int year, int month)
{
    return std::to_string(year) + "-" + two(month) + ".html";
}

// What a day's cell shows under the date: a term, a festival, the first day of
// a lunar month, or the lunar day.
std::string cellNote(const Day& d, const BuildContext& ctx)
{
    const auto festivals = festivalsOn(d, ctx.festivals);
    if (!festivals.empty()) return festivals.front();
    if (auto term = termOn(d); !term.empty()) return term;
    const std::string lunar = lunarText(d);
    const std::size_t monthEnd = lunar.find("月");
    if (lunar.ends_with("初一")) return lunar.substr(0, monthEnd + 3);
    return monthEnd == std::string::npos ? lunar : lunar.substr(monthEnd + 3);
}

std::string monthNavigation(int year, int month, int firstYear, int lastYear)
{
    std::ostringstream nav;
    nav << "<p class=\"nav\">";
    auto link = [&](int y, int m, const char* label) {
        if (y >= firstYear && y <= lastYear)
            nav << "<a href=\"" << monthFile(y, m) << "\">" << label << "</a>";
    };
    link(year - 1, month, "上一年");
    link(month == 1 ? year - 1 : year, month == 1 ? 12 : month - 1, "上个月");
    link(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, "下个月");
    link(year + 1, month, "下一年");
    nav << "<a href=\"index.html\">年份列表</a></p>\n";
    return nav.str();
}

std::string monthGrid(int year, int month, const BuildContext& ctx)
{
    std::ostringstream html;
    html << "<table class=\"grid\"><tr>";
    for (const char* w : {"日", "一", "二", "三", "四", "五", "六"})
        html << "<th>" << w << "</th>";
    html << "</tr>\n<tr>";
    const int first = chart::weekday(year, month, 1);
    for (int i = 0; i < first; ++i)
        html << "<td></td>";
    const int days = daysInMonth(year, month);
    for (int day = 1; day <= days; ++day) {
        const Day d{year, month, day};
        const bool today = year == ctx.year && month == ctx.month && day == ctx.day;
        html << "<td" << (today ? " class=\"good\"" : "") << "><b>" << day << "</b><br>"
             << escapeHtml(cellNote(d, ctx)) << "<br><span class=\"note\">" << cycleName(dayCycleIndex(d))
             << "日</span></td>";
        if ((first + day) % 7 == 0 && day != days) html << "</tr>\n<tr>";
    }
    html << "</tr></table>\n";
    return html.str();
}

std::string monthFacts(int year, int month, const BuildContext& ctx)
{
    std::ostringstream html;
    html << "<h2>本月节气与节日</h2>\n<ul>\n";
    for (int day = 1; day <= daysInMonth(year, month); ++day) {
        const Day d{year, month, day};
        std::string what = termOn(d);
        for (const std::string& f : festivalsOn(d, ctx.festivals))
            what += (what.empty() ? "" : "、") + f;
        if (!what.empty())
            html << "<li>" << month << "月" << day << "日"
                 << (lunarText(d).empty() ? std::string() : "（" + lunarText(d) + "）") << "："
                 << escapeHtml(what) << "</li>\n";
    }
    html << "</ul>\n";
    return html.str();
}

std::string yearList()
{
    std::ostringstream html;
    html << "<h2>选择年份</h2>\n<p class=\"chars\">";
    for (int y = kCalendarFirstYear; y <= kCalendarLastYear; ++y)
        html << "<a href=\"" << monthFile(y, 1) << "\">" << y << "</a> ";
    html << "</p>\n";
    return html.str();
}

// Any month of the wider range, answered by the mirror on request.
std::string monthForm(int year, int month)
{
    std::ostringstream html;
    html << "<form class=\"nav\" action=\"month.asp\" method=\"get\">查看其他月份：<input name=\"year\" "
            "type=\"number\" min=\""
         << kRequestFirstYear << "\" max=\"" << kRequestLastYear << "\" value=\"" << year
         << "\" size=\"5\">年 "
         << "<select name=\"month\">";
    for (int m = 1; m <= 12; ++m)
        html << "<option" << (m == month ? " selected" : "") << ">" << m << "</option>";
    html << "</select>月 <input type=\"submit\" value=\"查看\">（" << kRequestFirstYear << "～"
         << kRequestLastYear << "年，由本软件的资料服务器即时推算）</form>\n";
    return html.str();
}

} // namespace

std::vector<Festival> loadFestivals(const SiteWriter& site)
{
    std::vector<Festival> out;
    const auto file = site.sourceDir() / "tables" / "festivals.tsv";
    for (const TsvRow& row : readTsv(file)) {
        Festival f{row.at(0), row.at(1), row.at(2), row.at(3), 0};
        if (!row.at(4).empty() && (std::sscanf(row.at(4).c_str(), "%d", &f.since) != 1 || f.since < 1))
            throw ContentError(file.string() + ":" + std::to_string(row.line) +
                               ": the first year must be a year");
        out.push_back(std::move(f));
    }
    return out;
}

namespace {

std::string monthTitle(int year, int month)
{
    return std::to_string(year) + "年" + std::to_string(month) + "月 万年历";
}

// What a month shows, on its own page and on the index alike.
std::string monthBody(const BuildContext& ctx, int year, int month, int firstYear, int lastYear)
{
    const Day first{year, month, 1};
    const std::string lunar = lunarText(first);
    std::string body = lunar.empty() ? std::string("<p>本月不在农历表的范围内，只列公历、干支和节气。</p>\n")
                                     : "<p>农历" + lunarYearText(first) + "　" + lunar + "起</p>\n";
    body += monthNavigation(year, month, firstYear, lastYear) + monthGrid(year, month, ctx) +
            monthFacts(year, month, ctx);
    body +=
        "<p class=\"note\">每格依次为公历日期、农历日（或节气、节日）和日柱干支。农历按北京时间推算。</p>\n";
    body += monthForm(year, month);
    return body;
}

} // namespace

std::string calendarMonthPage(const SiteWriter& site, const BuildContext& ctx, int year, int month,
                              int firstYear, int lastYear)
{
    return site.page(monthTitle(year, month), monthBody(ctx, year, month, firstYear, lastYear));
}

std::string calendarIndexPage(const SiteWriter& site, const BuildContext& ctx, bool withScript)
{
    // The index opens on the month of the build and moves to today's month
    // when the browser runs scripts (a plain web server's copy).
    const std::string script =
        withScript ? "<script>(function(){var d=new Date(),y=d.getFullYear(),m=d.getMonth()+1;"
                     "if(y>=" +
                         std::to_string(kCalendarFirstYear) + "&&y<=" + std::to_string(kCalendarLastYear) +
                         "&&!(y==" + std::to_string(ctx.year) + "&&m==" + std::to_string(ctx.month) +
                         "))location.replace(y+'-'+(m<10?'0':'')+m+'.html');})();</script>"
                   : std::string();
    // The same page as the month's own, with the list of years below.
    const bool inStatic = ctx.year >= kCalendarFirstYear && ctx.year <= kCalendarLastYear;
    const std::string body =
        monthBody(ctx, ctx.year, ctx.month, withScript ? kCalendarFirstYear : kRequestFirstYear,
                  withScript ? kCalendarLastYear : kRequestLastYear) +
        (inStatic || !withScript ? yearList() : std::string());
    return site.page(monthTitle(ctx.year, ctx.month), body, script);
}

void writeCalendarPages(SiteWriter& site, const BuildContext& ctx)
{
    for (int year = kCalendarFirstYear; year <= kCalendarLastYear; ++year)
        for (int month = 1; month <= 12; ++month)
            site.write("wnl2/" + monthFile(year, month),
                       calendarMonthPage(site, ctx, year, month, kCalendarFirstYear, kCalendarLastYear));
    site.write("wnl2/index.html", calendarIndexPage(site, ctx, true));
}

void writeSolarTermTable(SiteWriter& site, const BuildContext& ctx)
{
    std::ostringstream body;
    body << "<p>二十四节气由太阳在黄道上的视位置决定：太阳视黄经每走15度为一个节气，立春为315度，春分为0度。"
            "下表时刻为北京时间，由本软件按天文算法计算，精确到分钟。"
            "十二个“节”（小寒、立春、惊蛰、清明、立夏、芒种、小暑、立秋、白露、寒露、立冬、大雪）是干支纪月的"
            "分界。</p>\n";
    for (int year : {ctx.year, ctx.year + 1}) {
        body << "<h2>" << year
             << "年二十四节气</h2>\n<table class=\"grid\"><tr><th>节气</th><th>北京时间</th>"
                "<th>星期</th><th>农历</th><th>类别</th></tr>\n";
        for (const SolarTerm& t : solarTerms(year)) {
            const chart::Moment m = chart::momentOfSeconds(t.moment);
            const Day d{m.year, m.month, m.day};
            body << "<tr><td>" << t.name << "</td><td>" << m.year << "年" << m.month << "月" << m.day << "日 "
                 << two(m.hour) << ":" << two(m.minute) << "</td><td>" << weekdayName(d) << "</td><td>"
                 << lunarText(d) << "</td><td>" << (t.sectional ? "节" : "中气") << "</td></tr>\n";
        }
        body << "</table>\n";
    }
    body
        << "<p class=\"note\">节气歌：春雨惊春清谷天，夏满芒夏暑相连，秋处露秋寒霜降，冬雪雪冬小大寒。</p>\n";
    site.write(std::string(kSite) + "page_gs/essjqb.htm", site.page("二十四节气表", body.str()));
}

} // namespace corvanta::content
