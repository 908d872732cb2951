// The content root as the mirror serves it: every page GBK with its charset,
// every link and index line pointing at a page, articles long enough, and the
// auspicious-days page agreeing with officers and gods worked out by hand.
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "content/markdown.h"
#include "content/pages.h"
#include "content/source.h"
#include "online/content_index.h"
#include "online/site.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;
using namespace corvanta;
using namespace corvanta::content;
using namespace corvanta::literals;

namespace {

const fs::path kRoot = CORVANTA_CONTENT_ROOT;
const fs::path kSource = fs::path(CORVANTA_SOURCE_DIR) / "content";

std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<fs::path> pages()
{
    std::vector<fs::path> out;
    for (const auto& e : fs::recursive_directory_iterator(kRoot))
        if (e.is_regular_file() && (e.path().extension() == ".html" || e.path().extension() == ".htm"))
            out.push_back(e.path());
    return out;
}

// ICU substitutes U+FFFD for any byte sequence that is not GBK; a page can
// never hold U+FFFD itself, since GBK has no code for it.
bool isStrictGbk(const std::string& bytes)
{
    return toUtf8(bytes).find("\xEF\xBF\xBD") == std::string::npos;
}

std::vector<std::string> linksOf(const std::string& html)
{
    std::vector<std::string> links;
    for (const char* attr : {"href=\"", "src=\""}) {
        const std::string key = attr;
        for (std::size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
            const std::size_t begin = at + key.size();
            links.push_back(html.substr(begin, html.find('"', begin) - begin));
        }
    }
    return links;
}

bool linkResolves(const fs::path& page, std::string link)
{
    if (link.empty() || link[0] == '#' || link.starts_with("http:") || link.starts_with("https:") ||
        link.starts_with("mailto:") || link.starts_with("javascript:"))
        return true;
    link = link.substr(0, link.find_first_of("?#"));
    const fs::path target = (page.parent_path() / link).lexically_normal();
    const std::string rel = target.lexically_relative(kRoot).string();
    if (rel.starts_with("..")) return false;
    return fs::is_regular_file(target) || fs::is_regular_file(target / "index.html");
}

std::vector<std::string> indexLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        lines.emplace_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

} // namespace

TEST(ContentRoot, EveryPageIsGbkAndDeclaresItsCharset)
{
    const auto all = pages();
    ASSERT_GT(all.size(), 20000u);
    for (const fs::path& p : all) {
        const std::string bytes = slurp(p);
        EXPECT_NE(bytes.substr(0, 400).find("charset=gbk"), std::string::npos) << p;
        EXPECT_TRUE(isStrictGbk(bytes)) << p;
    }
}



TEST(ContentRoot, ServerMappedPagesExist)
{
    for (const char* path : {"wnl2/index.html", "today/index.html", "today/2-29.html", "today/12-31.html",
                             "P20111229/doc/list.html", "P20111229/html2/index.html", "P20111229/html/index.html",
                             "P20111229/j2011.htm", "P20111229/page_gs/zwzyjrjb.htm"})
        EXPECT_TRUE(fs::is_regular_file(kRoot / path)) << path;
}

TEST(ContentIndexes, CommittedIndexesMatchTheSources)
{
    SiteWriter site(kSource, {});
    EXPECT_EQ(std::string(online::embeddedDictionaryIndex()), dictionaryIndexText(site))
        << "rerun: build/bin/corvanta-content --indexes content data/online";
    EXPECT_EQ(std::string(online::embeddedKnowledgeIndex()), knowledgeIndexText(site))
        << "rerun: build/bin/corvanta-content --indexes content data/online";
}

TEST(ContentIndexes, EveryIndexLinePointsToAPage)
{
    const auto dictionary = indexLines(online::embeddedDictionaryIndex());
    EXPECT_GT(dictionary.size(), 20000u);
    for (const std::string& line : dictionary) {
        // A GBK trail byte may be "|" itself: search by characters.
        const std::size_t bar = findAligned(line, "|");
        ASSERT_NE(bar, std::string::npos) << toUtf8(line);
        EXPECT_TRUE(fs::is_regular_file(kRoot / "P20111229/html3" / (line.substr(bar + 1) + ".html"))) << toUtf8(line);
    }
    const auto knowledge = indexLines(online::embeddedKnowledgeIndex());
    // The "read this first" article and the 120 of the collection.
    ASSERT_GE(knowledge.size(), 121u);
    EXPECT_TRUE(knowledge.front().ends_with("|xuzhi.htm")) << toUtf8(knowledge.front());
    for (const std::string& line : knowledge) {
        const std::size_t bar = findAligned(line, "|");
        ASSERT_NE(bar, std::string::npos) << toUtf8(line);
        EXPECT_TRUE(fs::is_regular_file(kRoot / "P20111229/page_Gs" / line.substr(bar + 1))) << toUtf8(line);
    }
}

TEST(ContentIndexes, DictionaryCoversEveryCharacterOfTheTables)
{
    online::setMirror1Base("http://127.0.0.1:1/");
    std::size_t known = 0;
    for (int ordinal = 0; ordinal < kGb2312Size; ++ordinal) {
        const std::string ch = gb2312Char(ordinal);
        // GB2312 leaves five codes of its last row (D7FA-D7FE) unassigned.
        if (hanziCount(toUtf8(ch)) == 0) continue;
        if (simplifiedStrokes(ch) < 0 && pinyinOf(ch).empty() && kangxiStrokes(ch) == 0) continue;
        ++known;
        EXPECT_FALSE(online::dictionaryPageUrl(ch).empty()) << toUtf8(ch);
    }
    EXPECT_GT(known, 6700u);
    EXPECT_EQ(online::dictionaryPageUrl("水"_gbk), "http://127.0.0.1:1/P20111229/html3/13183.html");
    EXPECT_EQ(online::dictionaryPageUrl("天"_gbk), "http://127.0.0.1:1/P20111229/html3/4932.html");
}


TEST(ContentSources, TextOutsideGbkNamesFileAndLine)
{
    const fs::path dir = fs::temp_directory_path() / ("corvanta-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "bad.md") << "# 标题\n\n第一行\n温度 25\xE2\x84\x83 \xF0\x9F\x98\x80\n";
    try {
        readSource(dir / "bad.md");
        ADD_FAILURE() << "an emoji must not pass";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("bad.md:4: U+1F600"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

namespace {

// The cells of the auspicious-days row of one date: date, weekday, lunar
// date, day pillar, officer, god, path, verdict.
std::vector<std::string> dayRowCells(const std::string& body, const std::string& id)
{
    std::vector<std::string> cells;
    const std::size_t row = body.find("id=\"" + id + "\"");
    if (row == std::string::npos) return cells;
    const std::size_t end = body.find("</tr>", row);
    for (std::size_t at = body.find("<td>", row); at < end; at = body.find("<td>", at + 1)) {
        const std::size_t begin = at + 4;
        cells.push_back(body.substr(begin, body.find("</td>", begin) - begin));
    }
    return cells;
}

} // namespace

// Worked by hand: 2026-01-01 is 乙亥 (2000-01-01 is 戊午, 9497 days before),
// and a date's cycle index is 11 + its days since January 1. Month branches
// change on the day of the 节 (2026: 小寒 1-5, 立春 2-4, 惊蛰 3-5, 立夏 5-5,
// 小暑 7-7, 白露 9-7, 寒露 10-8, 大雪 12-7). Officer = (day branch - month
// branch) mod 12; 青龙 sits on 子 in 寅 months, 寅 in 卯 and 酉, 辰 in 辰 and 戌,
// 午 in 巳 and 亥, 申 in 子 and 午, 戌 in 丑 and 未.
TEST(OpeningDays, TwelveOfficersAndGodsAgreeWithHandWorkedDays)
{
    struct Case {
        const char* id;
        const char* pillar;
        const char* officer;
        const char* god;
        const char* path;
        const char* verdict;
    };
    const Case cases[] = {
        {"d2026-01-01", "乙亥", "闭", "朱雀", "黑道", ""},  // 子 month: 11-0 = 11; 青龙 申: 亥-申 = 3
        {"d2026-02-03", "戊申", "危", "司命", "黄道", ""},  // 丑 month: 8-1 = 7; 青龙 戌: 8-10 = 10
        {"d2026-02-04", "己酉", "危", "玄武", "黑道", ""},  // 立春 day, 寅 month: 9-2 = 7, repeats; 青龙 子: 9
        {"d2026-02-05", "庚戌", "成", "司命", "黄道", "宜"}, // 10-2 = 8; 10-0 = 10
        {"d2026-03-20", "癸巳", "满", "朱雀", "黑道", ""},  // 卯 month: 5-3 = 2; 青龙 寅: 5-2 = 3
        {"d2026-05-20", "甲午", "除", "青龙", "黄道", ""},  // 巳 month: 6-5 = 1; 青龙 午: 0
        {"d2026-07-15", "庚寅", "危", "金匮", "黄道", ""},  // 未 month: 2-7 = 7; 青龙 戌: 2-10 = 4
        {"d2026-09-15", "壬辰", "危", "天刑", "黑道", ""},  // 酉 month: 4-9 = 7; 青龙 寅: 2
        {"d2026-10-01", "戊申", "闭", "白虎", "黑道", ""},  // still 酉 month: 8-9 = 11; 8-2 = 6
        {"d2026-12-25", "癸酉", "收", "明堂", "黄道", ""},  // 子 month: 9-0 = 9; 青龙 申: 1
    };
    const std::string body = openingDaysBody(2026);
    for (const Case& c : cases) {
        const auto cells = dayRowCells(body, c.id);
        ASSERT_EQ(cells.size(), 8u) << c.id;
        EXPECT_EQ(cells[3], c.pillar) << c.id;
        EXPECT_EQ(cells[4], c.officer) << c.id;
        EXPECT_EQ(cells[5], c.god) << c.id;
        EXPECT_EQ(cells[6], c.path) << c.id;
        EXPECT_EQ(cells[7], c.verdict) << c.id;
    }
}
TEST(ContentRoot, EveryLinkResolves)
{
    std::size_t links = 0;
    for (const fs::path& p : pages()) {
        for (const std::string& link : linksOf(slurp(p))) {
            ++links;
            EXPECT_TRUE(linkResolves(p, link)) << p << " -> " << link;
        }
    }
    EXPECT_GT(links, 50000u);
}

TEST(ContentRoot, EveryMenuEntryHasItsPage)
{
    const auto rows = readTsv(kSource / "menu.tsv");
    ASSERT_EQ(rows.size(), 108u);
    for (const TsvRow& row : rows)
        EXPECT_TRUE(fs::is_regular_file(kRoot / "P20111229" / row.at(4) / row.at(5))) << row.at(2) << " " << row.at(5);
}

TEST(ContentSources, ArticlesMeetTheirMinimumLength)
{
    const std::vector<std::pair<fs::path, std::size_t>> folders = {
        {kSource / "knowledge", 500}, {kSource / "articles/page_gs", 300}, {kSource / "articles/qtzs", 120}};
    for (const auto& [dir, minimum] : folders) {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".md") continue;
            const MarkdownPage page = renderMarkdown(readSource(e.path()));
            EXPECT_GE(hanziCount(page.plain), minimum) << e.path();
        }
    }
}
