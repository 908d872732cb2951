#include "content/pages.h"

#include "app/region.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "content/source.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

namespace corvanta::content {

namespace {

std::string pagePath(const char* file)
{
    return std::string(kSite) + "page_gs/" + file;
}

void writePolyphones(SiteWriter& site)
{
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> byPinyin;
    std::size_t count = 0;
    for (const TsvRow& row : readTsv(site.sourceDir() / "dictionary" / "chars.tsv")) {
        const auto gbk = toGbk(row.at(0));
        // The 3,755 characters of GB2312's first level are the common ones.
        if (!gbk || gb2312Ordinal(*gbk) < 0 || gb2312Ordinal(*gbk) >= 3755) continue;
        if (row.at(1).find(',') == std::string::npos) continue;
        std::string readings = row.at(1);
        std::replace(readings.begin(), readings.end(), ',', ' ');
        byPinyin[pinyinOf(*gbk)].emplace_back(row.at(0), readings);
        ++count;
    }
    std::ostringstream body;
    body << "<p>下表收录一级常用字（GB2312 一级字，共3755个）中有两个或更多现代读音的字，共" << count
         << "个，按常用读音的字母顺序排列。读音按现代使用频率排列，取自开源拼音库 pinyin-pro 3.29.5（MIT "
            "许可），"
            "并以《通用规范汉字字典》的注音补充，第一个读音是最常用的读音；旧读和只在台湾地区通行的读音不列。"
            "起名时遇到多音字，宜确认大家会按哪个音来读。</p>\n"
            "<table class=\"grid\"><tr><th>字</th><th>读音</th></tr>\n";
    for (const auto& [pinyin, list] : byPinyin)
        for (const auto& [ch, readings] : list)
            body << "<tr><td>" << ch << "</td><td>" << escapeHtml(readings) << "</td></tr>\n";
    body << "</table>\n";
    site.write(pagePath("cydyzb.htm"), site.page("常用多音字表", body.str()));
}

} // namespace

} // namespace corvanta::content

namespace corvanta::content {

namespace {

const std::string kPhoneSource =
    "<p class=\"note\">数据来源：Debian 软件包 python3-phonenumbers 8.12.57 所带的 libphonenumber 元数据"
    "（Apache License 2.0，版权归 The Libphonenumber Authors 所有）。地名已由本团队按现行行政区划订正"
    "（如襄樊市今为襄阳市，铜仁、毕节、日喀则等地区已改设为市），拨打前请以电信运营商公布的为准。</p>\n";

std::vector<TsvRow> areaCodes(const SiteWriter& site)
{
    return readTsv(site.sourceDir() / "tables" / "area_codes_cn.tsv");
}

std::string areaCodeOf(const std::vector<TsvRow>& codes, const std::string& city)
{
    for (const TsvRow& row : codes) {
        // The city must be the first place of its row: "辽宁省沈阳市、铁岭市…".
        const std::string first = row.at(1).substr(0, row.at(1).find("、"));
        if (first.ends_with(city)) return row.at(0);
    }
    return {};
}

void writeProvinces(SiteWriter& site)
{
    const auto file = site.sourceDir() / "tables" / "provinces.tsv";
    std::vector<std::string> known;
    for (const std::string& name : app::provinceNames(app::provinceText()))
        known.push_back(toUtf8(name));
    const auto codes = areaCodes(site);
    std::ostringstream body;
    body << "<p>我国有34个省级行政区：23个省、5个自治区、4个直辖市、2个特别行政区。"
            "区号一栏为省会（首府）的国内长途区号。</p>\n<table class=\"grid\"><tr><th>名称</th><th>简称</th>"
            "<th>省会（首府）</th><th>类别</th><th>区号</th></tr>\n";
    std::size_t count = 0;
    for (const TsvRow& row : readTsv(file)) {
        if (std::find(known.begin(), known.end(), row.at(0)) == known.end())
            throw ContentError(file.string() + ":" + std::to_string(row.line) + ": " + row.at(0) +
                               " is not in the program's region list");
        const std::string seat = row.at(2);
        body << "<tr><td>" << row.at(0) << "</td><td>" << row.at(1) << "</td><td>"
             << (seat.empty() ? "—" : seat) << "</td><td>" << row.at(3) << "</td><td>"
             << (seat.empty() ? "" : areaCodeOf(codes, seat + "市")) << "</td></tr>\n";
        ++count;
    }
    if (count != known.size())
        throw ContentError(file.string() + ": expected every province of the region list");
    body << "</table>\n<p "
            "class=\"note\">香港、澳门的国际电话区号分别为852、853，台湾为886，见国际长途区号表。</p>\n";
    site.write(pagePath("wgszzqzxsjb.htm"), site.page("省自治区直辖市简表", body.str()));
}

void writeAreaCodes(SiteWriter& site)
{
    std::ostringstream body;
    body << "<p>从外地拨打固定电话时，先拨区号（含开头的0），再拨本地号码。下表按区号排列。</p>\n"
            "<table class=\"grid\"><tr><th>区号</th><th>地区</th></tr>\n";
    for (const TsvRow& row : areaCodes(site))
        body << "<tr><td>" << row.at(0) << "</td><td>" << escapeHtml(row.at(1)) << "</td></tr>\n";
    body << "</table>\n" << kPhoneSource;
    site.write(pagePath("gnctqhb.htm"), site.page("国内长途区号表", body.str()));
}

void writeCountryCodes(SiteWriter& site)
{
    std::ostringstream body;
    body << "<p>从中国大陆拨打国际电话：00 + 国家（地区）代码 + 区号（去掉开头的0）+ 电话号码。"
            "几个国家和地区共用一个代码时，按数据中的顺序列出。</p>\n"
            "<table class=\"grid\"><tr><th>代码</th><th>国家和地区</th></tr>\n";
    for (const TsvRow& row : readTsv(site.sourceDir() / "tables" / "country_codes.tsv"))
        body << "<tr><td>" << row.at(0) << "</td><td>" << escapeHtml(row.at(1)) << "</td></tr>\n";
    body << "</table>\n" << kPhoneSource;
    site.write(pagePath("gjctqhb.htm"), site.page("国际长途区号表", body.str()));
}

std::string festivalWhen(const Festival& f)
{
    int a = 0, b = 0, c = 0;
    if (f.kind == "节气") return "节气" + f.when + "当天";
    if (f.kind == "星期" && std::sscanf(f.when.c_str(), "%d-%d-%d", &a, &b, &c) == 3) {
        static const char* days[] = {"日", "一", "二", "三", "四", "五", "六"};
        return std::to_string(a) + "月第" + std::to_string(b) + "个星期" + days[c % 7];
    }
    if (f.when == "12-除夕") return "农历腊月的最后一天";
    if (std::sscanf(f.when.c_str(), "%d-%d", &a, &b) != 2) return f.when;
    return (f.kind == "农历" ? "农历" : "") + std::to_string(a) + "月" + std::to_string(b) + "日";
}

// The same table the calendars mark their days from.
void writeFestivals(SiteWriter& site, const BuildContext& ctx)
{
    std::ostringstream body;
    body << "<p>下表列出我国的传统节日、法定节日和纪念日，以及常见的国际节日。万年历中标出的节日与本表一致。"
            "农历节日和清明在公历中的日期每年不同，表中给出"
         << ctx.year
         << "年的公历日期。"
            "近代设立的节日注明起始年份，万年历只在这一年以后标出。</p>\n"
            "<table class=\"grid\"><tr><th>节日</th><th>日期</th><th>"
         << ctx.year << "年</th><th>说明</th></tr>\n";
    for (const Festival& f : ctx.festivals) {
        std::string date;
        for (int month = 1; month <= 12 && date.empty(); ++month)
            for (int day = 1; day <= daysInMonth(ctx.year, month) && date.empty(); ++day) {
                const auto names = festivalsOn({ctx.year, month, day}, {f});
                if (!names.empty()) date = std::to_string(month) + "月" + std::to_string(day) + "日";
            }
        const std::string since = f.since > 0 ? "（" + std::to_string(f.since) + "年起）" : std::string();
        body << "<tr><td>" << escapeHtml(f.name) << "</td><td>" << festivalWhen(f) << "</td><td>" << date
             << "</td><td>" << escapeHtml(f.note) << since << "</td></tr>\n";
    }
    body << "</table>\n";
    site.write(pagePath("zwzyjrjb.htm"), site.page("中外重要节日简表", body.str()));
}

} // namespace

void writeTablePages(SiteWriter& site, const BuildContext& ctx)
{
    writeFestivals(site, ctx);
    writePolyphones(site);
    writeProvinces(site);
    writeAreaCodes(site);
    writeCountryCodes(site);
}

} // namespace corvanta::content
