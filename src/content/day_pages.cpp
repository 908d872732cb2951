#include "content/pages.h"

#include "chart/calendar.h"
#include "content/source.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace corvanta::content {

namespace {

constexpr const char* kOpeningRules =
    "<h2>推算方法</h2>\n"
    "<p>本页按传统择日中最常用的两条规则，由本软件逐日推算，供参考，不构成任何承诺。</p>\n"
    "<h3>一、建除十二值星</h3>\n"
    "<p>按“建、除、满、平、定、执、破、危、成、收、开、闭”十二字循环。某日的值星位置 = "
    "（日支序号减月支序号）除以12的余数，地支序号子为0、丑为1……亥为11。"
    "这里的“月”是节气月：立春起为寅月，惊蛰起为卯月……小寒起为丑月，交节当日即换月，与农历初一无关。"
    "因此月建之日（日支与月支相同）为“建”，交节当天与前一天值星相同。</p>\n"
    "<h3>二、黄道与黑道</h3>\n"
    "<p>十二值神依次为青龙、明堂、天刑、朱雀、金匮、天德、白虎、玉堂、天牢、玄武、司命、勾陈，"
    "其中青龙、明堂、金匮、天德、玉堂、司命六神为黄道，其余为黑道。"
    "青龙所在的日支由月支决定：寅月、申月起子日，卯月、酉月起寅日，辰月、戌月起辰日，"
    "巳月、亥月起午日，子月、午月起申日，丑月、未月起戌日，其后各日依次轮排。</p>\n"
    "<h3>三、开张宜忌</h3>\n"
    "<p>传统上开市、开张多取值星为“满”“成”“开”的日子，并以黄道日为佳；“破”“闭”“危”日一般避开。"
    "下表把同时满足这两条的日子标为“宜”。民间择日流派众多，还有结合店主生辰等做法，本页不作推断。"
    "实际开业更应考虑证照办妥、人员货品到位和顾客方便。</p>\n";

std::string dayRow(const Day& d)
{
    char id[32];
    std::snprintf(id, sizeof id, "d%04d-%02d-%02d", d.year, d.month, d.day);
    const int officer = officerIndex(d);
    const int god = godIndex(d);
    const bool good = goodForOpening(d);
    std::ostringstream row;
    row << "<tr id=\"" << id << "\"" << (good ? " class=\"good\"" : "") << "><td>" << d.month << "月" << d.day
        << "日</td><td>" << weekdayName(d) << "</td><td>" << lunarText(d) << "</td><td>"
        << cycleName(dayCycleIndex(d)) << "</td><td>" << officerName(officer) << "</td><td>" << godName(god)
        << "</td><td>" << (godIsYellowPath(god) ? "黄道" : "黑道") << "</td><td>" << (good ? "宜" : "")
        << "</td></tr>\n";
    return row.str();
}

std::string goodDaysSummary(int year)
{
    std::ostringstream html;
    html << "<h2>" << year
         << "年开张吉日一览</h2>\n<table class=\"grid\"><tr><th>月份</th><th>宜开张的日子</th></tr>\n";
    for (int month = 1; month <= 12; ++month) {
        html << "<tr><td>" << month << "月</td><td>";
        bool any = false;
        for (int day = 1; day <= daysInMonth(year, month); ++day) {
            const Day d{year, month, day};
            if (!goodForOpening(d)) continue;
            html << (any ? "、" : "") << "<a href=\"#d" << year << "-" << (month < 10 ? "0" : "") << month
                 << "-" << (day < 10 ? "0" : "") << day << "\">" << day << "日</a>";
            any = true;
        }
        html << "</td></tr>\n";
    }
    html << "</table>\n";
    return html.str();
}

} // namespace

std::string openingDaysBody(int year)
{
    std::ostringstream body;
    body << goodDaysSummary(year) << kOpeningRules;
    for (int month = 1; month <= 12; ++month) {
        body << "<h2>" << year << "年" << month
             << "月</h2>\n<table class=\"grid\"><tr><th>日期</th><th>星期</th>"
                "<th>农历</th><th>日柱</th><th>值星</th><th>值神</th><th>黄黑道</th><th>开张</th></tr>\n";
        for (int day = 1; day <= daysInMonth(year, month); ++day)
            body << dayRow({year, month, day});
        body << "</table>\n";
    }
    return body.str();
}

std::string openingDaysPage(const SiteWriter& site, int year)
{
    const std::string title = std::to_string(year) + "年新公司开张吉日";
    std::string nav = "<p class=\"nav\">";
    if (year > kRequestFirstYear)
        nav += "<a href=\"j2011.htm?year=" + std::to_string(year - 1) + "\">上一年</a>";
    if (year < kRequestLastYear)
        nav += "<a href=\"j2011.htm?year=" + std::to_string(year + 1) + "\">下一年</a>";
    nav += "</p>\n";
    return site.page(title, nav + openingDaysBody(year));
}

void writeOpeningDays(SiteWriter& site, const BuildContext& ctx)
{
    site.write(std::string(kSite) + "j2011.htm", openingDaysPage(site, ctx.year));
}

} // namespace corvanta::content

namespace corvanta::content {

EventTable loadEvents(const SiteWriter& site)
{
    const auto file = site.sourceDir() / "today" / "events.tsv";
    std::map<std::pair<int, int>, std::vector<HistoryEvent>> events;
    for (const TsvRow& row : readTsv(file)) {
        int month = 0, day = 0, year = 0;
        const bool dateOk = std::sscanf(row.at(0).c_str(), "%d-%d", &month, &day) == 2 && month >= 1 &&
                            month <= 12 && day >= 1 && day <= daysInMonth(2000, month);
        if (!dateOk || std::sscanf(row.at(1).c_str(), "%d", &year) != 1 || row.at(2).empty())
            throw ContentError(file.string() + ":" + std::to_string(row.line) +
                               ": expected M-D, year, event");
        events[{month, day}].push_back({year, row.at(2)});
    }
    // File order is the page order: events about China are listed first for each day.
    return events;
}

namespace {

std::string dayFacts(const Day& d, const BuildContext& ctx)
{
    std::ostringstream html;
    const int dayOfYear =
        static_cast<int>(chart::daysFromCivil(d.year, d.month, d.day) - chart::daysFromCivil(d.year, 1, 1)) +
        1;
    const int yearDays = chart::isValidDate(d.year, 2, 29) ? 366 : 365;
    html << "<h2>" << d.year << "年的这一天</h2>\n<ul>\n<li>" << weekdayName(d) << "，本年第" << dayOfYear
         << "天，距年末还有" << yearDays - dayOfYear << "天</li>\n<li>";
    // Past the lunar table (lunar year 2100) the day pillar still goes on.
    if (const std::string lunar = lunarText(d); !lunar.empty())
        html << "农历" << lunarYearText(d) << lunar << "，";
    html << cycleName(dayCycleIndex(d)) << "日</li>\n";
    if (auto term = termOn(d); !term.empty()) html << "<li>节气：" << term << "</li>\n";
    for (const std::string& f : festivalsOn(d, ctx.festivals))
        html << "<li>节日：" << escapeHtml(f) << "</li>\n";
    html << "<li>建除值星“" << officerName(officerIndex(d)) << "”，值神" << godName(godIndex(d)) << "（"
         << (godIsYellowPath(godIndex(d)) ? "黄道" : "黑道") << "）；见<a href=\"@/" << kSite
         << "j2011.htm?year=" << d.year << "\">" << d.year << "年开张吉日</a></li>\n</ul>\n";
    return html.str();
}

} // namespace

std::string todayPage(const SiteWriter& site, const BuildContext& ctx, const EventTable& events, int month,
                      int day)
{
    const std::string key = std::to_string(month) + "月" + std::to_string(day) + "日";
    std::string body;
    if (chart::isValidDate(ctx.year, month, day))
        body += dayFacts({ctx.year, month, day}, ctx);
    else
        body += "<p>" + std::to_string(ctx.year) + "年不是闰年，没有这一天。</p>\n";
    body += "<h2>历史上的今天</h2>\n";
    const auto it = events.find({month, day});
    if (it == events.end())
        body += "<p>资料库暂未收录这一天的历史事件。</p>\n";
    else {
        body += "<ul>\n";
        for (const HistoryEvent& e : it->second)
            body += "<li>" + std::to_string(e.year) + "年：" + escapeHtml(e.text) + "</li>\n";
        body += "</ul>\n";
    }
    body += "<p class=\"nav\"><a href=\"index.html\">选择其他日期</a></p>\n";
    return site.page("历史上的今天 " + key, body);
}

void writeTodayPages(SiteWriter& site, const BuildContext& ctx)
{
    const auto events = loadEvents(site);
    std::ostringstream index;
    index << "<p>选择日期，查看这一天的历法信息和历史上的今天。</p>\n";
    for (int month = 1; month <= 12; ++month) {
        index << "<h2>" << month << "月</h2>\n<p class=\"chars\">";
        for (int day = 1; day <= daysInMonth(2000, month); ++day) {
            const std::string file = std::to_string(month) + "-" + std::to_string(day) + ".html";
            index << "<a href=\"" << file << "\">" << day << "</a> ";
            site.write("today/" + file, todayPage(site, ctx, events, month, day));
        }
        index << "</p>\n";
    }
    site.write("today/index.html", site.page("历史上的今天", index.str()));
}

} // namespace corvanta::content
