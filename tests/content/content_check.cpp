// The content root as the mirror serves it: every page GBK with its charset,
// every link and index line pointing at a page, articles long enough, and the
// auspicious-days page agreeing with officers and gods worked out by hand.
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "content/dynamic_pages.h"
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

// The generated content root comes from the CORVANTA_CONTENT_ROOT macro set at build time; kSource
// is the content folder of the source tree.
const fs::path kRoot = CORVANTA_CONTENT_ROOT;
const fs::path kSource = fs::path(CORVANTA_SOURCE_DIR) / "content";

std::string slurp(const fs::path& file)
{
    // Binary mode keeps line ends and GBK bytes exactly as stored.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::vector<fs::path> pages()
{
    std::vector<fs::path> out;
    // Walks the whole root recursively and keeps regular files ending in .html or .htm, in
    // whatever order the directory iterator gives.
    for (const auto& e : fs::recursive_directory_iterator(kRoot))
        if (e.is_regular_file() && (e.path().extension() == ".html" || e.path().extension() == ".htm"))
            out.push_back(e.path());
    return out;
}

// ICU substitutes U+FFFD for any byte sequence that is not GBK; a page can
// never hold U+FFFD itself, since GBK has no code for it.
bool isStrictGbk(const std::string& bytes)
{
    // EF BF BD is U+FFFD written in UTF-8, the form it takes in toUtf8's output.
    return toUtf8(bytes).find("\xEF\xBF\xBD") == std::string::npos;
}

std::vector<std::string> linksOf(const std::string& html)
{
    std::vector<std::string> links;
    for (const char* attr : {"href=\"", "src=\""}) {
        const std::string key = attr;
        // Scans every href value first, then every src value, and only finds double-quoted
        // attributes; a value ends at the next quote, and if none follows, find gives npos and
        // substr takes the rest of the page.
        for (std::size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
            const std::size_t begin = at + key.size();
            links.push_back(html.substr(begin, html.find('"', begin) - begin));
        }
    }
    return links;
}

bool linkResolves(const fs::path& page, std::string link)
{
    // Empty links, fragments and external schemes are not checked against the disk.
    if (link.empty() || link[0] == '#' || link.starts_with("http:") || link.starts_with("https:") ||
        link.starts_with("mailto:") || link.starts_with("javascript:"))
        return true;
    // Query and fragment are cut first, so page.html?x=1#top checks page.html.
    link = link.substr(0, link.find_first_of("?#"));
    // Example: on page root/a/b.html the link ../c/ normalises to root/c/, which passes if
    // root/c/index.html exists.
    const fs::path target = (page.parent_path() / link).lexically_normal();
    const std::string rel = target.lexically_relative(kRoot).string();
    // A target outside the root has a relative path starting with .. and counts as unresolved even
    // if the file exists.
    if (rel.starts_with("..")) return false;
    return fs::is_regular_file(target) || fs::is_regular_file(target / "index.html");
}

std::vector<std::string> indexLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Lines end at CR LF only, so a lone LF stays inside a line; "a\r\nb" gives {"a", "b"}, and a
    // trailing CR LF moves start to the end, so no empty line follows.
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
    // More than 20000 pages shows the root was generated in full before the checks run.
    ASSERT_GT(all.size(), 20000u);
    for (const fs::path& p : all) {
        const std::string bytes = slurp(p);
        // The charset declaration must appear within the first 400 bytes of each page.
        EXPECT_NE(bytes.substr(0, 400).find("charset=gbk"), std::string::npos) << p;
        EXPECT_TRUE(isStrictGbk(bytes)) << p;
    }
}

TEST(ContentRoot, ServerMappedPagesExist)
{
    // Each of these paths must exist as a regular file, among them the day pages for 2-29 and
    // 12-31.
    for (const char* path :
         {"wnl2/index.html", "today/index.html", "today/2-29.html", "today/12-31.html",
          "P20111229/doc/list.html", "P20111229/html2/index.html", "P20111229/html/index.html",
          "P20111229/j2011.htm", "P20111229/page_gs/zwzyjrjb.htm"})
        EXPECT_TRUE(fs::is_regular_file(kRoot / path)) << path;
}

TEST(ContentIndexes, CommittedIndexesMatchTheSources)
{
    SiteWriter site(kSource, {});
    // The embedded index texts must equal what the sources give now; the failure message names the
    // command that rewrites them.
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
        // The text after the bar in a dictionary line is a page number, looked up as
        // html3/<number>.html.
        EXPECT_TRUE(fs::is_regular_file(kRoot / "P20111229/html3" / (line.substr(bar + 1) + ".html")))
            << toUtf8(line);
    }
    const auto knowledge = indexLines(online::embeddedKnowledgeIndex());
    // The "read this first" article and the 120 of the collection.
    ASSERT_GE(knowledge.size(), 121u);
    // The knowledge index must open with xuzhi.htm; its pages live in page_Gs, which a
    // case-sensitive file system keeps apart from page_gs.
    EXPECT_TRUE(knowledge.front().ends_with("|xuzhi.htm")) << toUtf8(knowledge.front());
    for (const std::string& line : knowledge) {
        const std::size_t bar = findAligned(line, "|");
        ASSERT_NE(bar, std::string::npos) << toUtf8(line);
        EXPECT_TRUE(fs::is_regular_file(kRoot / "P20111229/page_Gs" / line.substr(bar + 1))) << toUtf8(line);
    }
}

TEST(ContentIndexes, DictionaryCoversEveryCharacterOfTheTables)
{
    // A fixed mirror base makes the URLs predictable, so they can be compared as strings below.
    online::setMirror1Base("http://127.0.0.1:1/");
    std::size_t known = 0;
    for (int ordinal = 0; ordinal < kGb2312Size; ++ordinal) {
        const std::string ch = gb2312Char(ordinal);
        // GB2312 leaves five codes of its last row (D7FA-D7FE) unassigned.
        if (hanziCount(toUtf8(ch)) == 0) continue;
        // Characters with no simplified strokes, no pinyin and no kangxi strokes in the tables are
        // not expected to have a page and are not counted.
        if (simplifiedStrokes(ch) < 0 && pinyinOf(ch).empty() && kangxiStrokes(ch) == 0) continue;
        ++known;
        EXPECT_FALSE(online::dictionaryPageUrl(ch).empty()) << toUtf8(ch);
    }
    // More than 6700 counted characters shows the loop covered the table and not just a few rows.
    EXPECT_GT(known, 6700u);
    // The URL is the mirror base, then P20111229/html3, then the page number.
    EXPECT_EQ(online::dictionaryPageUrl("水"_gbk), "http://127.0.0.1:1/P20111229/html3/13183.html");
    EXPECT_EQ(online::dictionaryPageUrl("天"_gbk), "http://127.0.0.1:1/P20111229/html3/4932.html");
}

TEST(ContentSources, TextOutsideGbkNamesFileAndLine)
{
    const fs::path dir = fs::temp_directory_path() / ("corvanta-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The fourth line of the file, after the heading, the blank line and 第一行, holds the text that
    // is not GBK.
    std::ofstream(dir / "bad.md") << "# 标题\n\n第一行\n温度 25\xE2\x84\x83 \xF0\x9F\x98\x80\n";
    try {
        // readSource must throw ContentError; returning normally is recorded by ADD_FAILURE.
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
    // Finds the row by its id attribute and returns no cells if that date has no row.
    const std::size_t row = body.find("id=\"" + id + "\"");
    if (row == std::string::npos) return cells;
    const std::size_t end = body.find("</tr>", row);
    // Collects the text of each <td> before the row's </tr>; a cell whose tag carries attributes
    // would not match <td> and would be missed.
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
    // Example for 2026-02-05: it is 35 days after January 1, so the cycle index is 11 + 35 = 46,
    // giving stem 46 mod 10 = 6 (庚) and branch 46 mod 12 = 10 (戌); in the 寅 month the officer is
    // (10 - 2) mod 12 = 8, which is 成.
    const Case cases[] = {
        {"d2026-01-01", "乙亥", "闭", "朱雀", "黑道", ""}, // 子 month: 11-0 = 11; 青龙 申: 亥-申 = 3
        {"d2026-02-03", "戊申", "危", "司命", "黄道", ""}, // 丑 month: 8-1 = 7; 青龙 戌: 8-10 = 10
        {"d2026-02-04", "己酉", "危", "玄武", "黑道", ""}, // 立春 day, 寅 month: 9-2 = 7, repeats; 青龙 子: 9
        {"d2026-02-05", "庚戌", "成", "司命", "黄道", "宜"}, // 10-2 = 8; 10-0 = 10
        {"d2026-03-20", "癸巳", "满", "朱雀", "黑道", ""},   // 卯 month: 5-3 = 2; 青龙 寅: 5-2 = 3
        {"d2026-05-20", "甲午", "除", "青龙", "黄道", ""},   // 巳 month: 6-5 = 1; 青龙 午: 0
        {"d2026-07-15", "庚寅", "危", "金匮", "黄道", ""},   // 未 month: 2-7 = 7; 青龙 戌: 2-10 = 4
        {"d2026-09-15", "壬辰", "危", "天刑", "黑道", ""},   // 酉 month: 4-9 = 7; 青龙 寅: 2
        {"d2026-10-01", "戊申", "闭", "白虎", "黑道", ""},   // still 酉 month: 8-9 = 11; 8-2 = 6
        {"d2026-12-25", "癸酉", "收", "明堂", "黄道", ""},   // 子 month: 9-0 = 9; 青龙 申: 1
    };
    const std::string body = openingDaysBody(2026);
    for (const Case& c : cases) {
        const auto cells = dayRowCells(body, c.id);
        // Eight cells: date, weekday, lunar date, pillar, officer, god, path and verdict; cells 3
        // to 7 are compared.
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
    // More than 50000 links shows the scan actually found the pages' links.
    EXPECT_GT(links, 50000u);
}

TEST(ContentRoot, EveryMenuEntryHasItsPage)
{
    const auto rows = readTsv(kSource / "menu.tsv");
    // menu.tsv must have exactly 108 rows; column 4 is the folder and column 5 the file under
    // P20111229, and column 2 labels a failure.
    ASSERT_EQ(rows.size(), 108u);
    for (const TsvRow& row : rows)
        EXPECT_TRUE(fs::is_regular_file(kRoot / "P20111229" / row.at(4) / row.at(5)))
            << row.at(2) << " " << row.at(5);
}

TEST(ContentSources, ArticlesMeetTheirMinimumLength)
{
    // Each folder has its own minimum count of Chinese characters: 500, 300 and 120.
    const std::vector<std::pair<fs::path, std::size_t>> folders = {
        {kSource / "knowledge", 500}, {kSource / "articles/page_gs", 300}, {kSource / "articles/qtzs", 120}};
    for (const auto& [dir, minimum] : folders) {
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().extension() != ".md") continue;
            // Length is measured on the rendered plain text, so markup does not count toward the
            // minimum.
            const MarkdownPage page = renderMarkdown(readSource(e.path()));
            EXPECT_GE(hanziCount(page.plain), minimum) << e.path();
        }
    }
}

namespace {

std::string pageText(const fs::path& relative)
{
    // Pages are read as stored and turned into UTF-8 so tests can search them for UTF-8 literals.
    return toUtf8(slurp(kRoot / relative));
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(Dictionary, EveryPageHasAStrokeCountAndNoUnknownMarker)
{
    std::size_t count = 0;
    for (const auto& e : fs::directory_iterator(kRoot / "P20111229/html3")) {
        const std::string html = toUtf8(slurp(e.path()));
        ++count;
        const std::string cell = "<td class=\"strokes\">";
        const std::size_t at = html.find(cell);
        ASSERT_NE(at, std::string::npos) << e.path();
        // atoi reads the number right after the cell's opening tag, so "12</td>" gives 12 and a
        // missing number gives 0, which fails.
        EXPECT_GT(std::atoi(html.c_str() + at + cell.size()), 0) << e.path();
        // 未 is itself a character: a cell holding it alone reads as one.
        EXPECT_FALSE(contains(html, "<td>未</td>")) << e.path();
    }
    EXPECT_GT(count, 20000u);
}

TEST(Dictionary, PagesShowCurrentReadingsWithTheirToneMarks)
{
    struct Case {
        const char* ch;
        const char* readings; // the current ones, most frequent first
        // A text that must not appear on the page, or nullptr when nothing is checked.
        const char* absent;
    };
    const Case cases[] = {
        {"水", "<td class=\"pinyin\">shuǐ</td>", nullptr},
        {"长", "<td class=\"pinyin\">cháng，zhǎng</td>", nullptr},
        {"地", "<td class=\"pinyin\">dì，de</td>", nullptr},
        {"茄", "<td class=\"pinyin\">qié，jiā</td>", nullptr},
        {"迹", "<td class=\"pinyin\">jì</td>", "<td class=\"pinyin\">jì，jī"},
        {"常", "常", "常昊赢"},
        {"马", "马", "马朝旭"},
    };
    online::setMirror1Base("http://127.0.0.1:1/");
    for (const Case& c : cases) {
        // value() throws if the literal has no GBK form, failing the test at once.
        const std::string url = online::dictionaryPageUrl(toGbk(c.ch).value());
        ASSERT_FALSE(url.empty()) << c.ch;
        // The part from P20111229/ onward is the page's path under the root; for 水 that is
        // P20111229/html3/13183.html.
        const std::string html = pageText(url.substr(url.find("P20111229/")));
        EXPECT_TRUE(contains(html, c.readings)) << c.ch;
        if (c.absent) {
            EXPECT_FALSE(contains(html, c.absent)) << c.ch;
        }
    }
}

TEST(Dictionary, SimplifiedRadicalsLeadToTheirCharacters)
{
    // The simplified-radical index must link each radical to its page, and each of those pages
    // must list a character written with that radical.
    const std::string index = pageText("P20111229/html/jianti.html");
    for (const char* link :
         {"<a href=\"169s.html\">门</a>", "<a href=\"149s.html\">讠</a>", "<a href=\"120s.html\">纟</a>"})
        EXPECT_TRUE(contains(index, link)) << link;
    EXPECT_TRUE(contains(pageText("P20111229/html/169s.html"), ">闯</a>"));
    EXPECT_TRUE(contains(pageText("P20111229/html/120s.html"), ">结</a>"));
    EXPECT_TRUE(contains(pageText("P20111229/html/149s.html"), ">语</a>"));
    EXPECT_TRUE(contains(pageText("P20111229/html/index.html"), "jianti.html"));
}

// A small dictionary source: the gloss file's lines and its source show on
// the pages; an unknown five-element class leaves its row out.
TEST(Dictionary, GlossesShowWithTheSourceTheirFileNames)
{
    const fs::path dir = fs::temp_directory_path() / ("corvanta-dict-" + std::to_string(::getpid()));
    fs::create_directories(dir / "dictionary");
    fs::create_directories(dir / "templates");
    fs::copy_file(kSource / "templates/page.html", dir / "templates/page.html");
    fs::copy_file(kSource / "dictionary/radicals.tsv", dir / "dictionary/radicals.tsv");
    // Four characters: 天 and 水 with English glosses and words, 丆 with two strokes and no word, and
    // 迹 with a note marking jī as an old reading.
    std::ofstream(dir / "dictionary/chars.tsv")
        << "# fixture\n天\ttiān\t37.1\theaven\t天气\t4\t\n水\tshuǐ\t85.0\twater\t水平\t4\t\n"
           "丆\thǎn\t1.1\tkwukyel\t\t2\t\n迹\tjì\t162.6\ttraces\t\t9\tjī:旧读\n";
    // The header lines name the source that the pages must show.
    std::ofstream(dir / "dictionary/glosses.tsv")
        << "# source: 测试来源甲\n# licence: test\n水\t无色无味的液体；河流\n";
    SiteWriter site(dir, dir / "out");
    writeDictionary(site);
    online::setMirror1Base("http://127.0.0.1:1/");
    // Returns the first written html3 page whose character paragraph holds ch, or an empty string
    // when no page does.
    auto page = [&](const char* ch) {
        for (const std::string& rel : site.written())
            if (rel.find("html3/") != std::string::npos) {
                const std::string html = toUtf8(slurp(dir / "out" / rel));
                if (contains(html, std::string("<p class=\"char\">") + ch + "</p>")) return html;
            }
        return std::string();
    };
    const std::string water = page("水");
    EXPECT_TRUE(contains(water, "<th>释义</th><td>无色无味的液体；河流</td>"));
    EXPECT_TRUE(contains(water, "测试来源甲"));
    EXPECT_TRUE(contains(water, "<th>英文释义</th><td>water</td>"));
    const std::string rare = page("丆");
    ASSERT_FALSE(rare.empty());
    // 丆 has no gloss line, so its page has no gloss row, and it has no five-element row either.
    EXPECT_FALSE(contains(rare, "<th>释义</th>"));
    EXPECT_FALSE(contains(rare, "<th>五行</th>"));
    EXPECT_TRUE(contains(rare, "<td class=\"strokes\">2</td>"));
    // The note jī:旧读 in chars.tsv is shown as jī（旧读）.
    EXPECT_TRUE(contains(page("迹"), "jī（旧读）"));

    // A gloss file without its source header must make writeDictionary throw.
    std::ofstream(dir / "dictionary/glosses.tsv") << "水\t液体\n";
    EXPECT_THROW(writeDictionary(site), ContentError) << "a gloss file must name its source";
    fs::remove_all(dir);
}

TEST(Calendar, PagesAreComputedForTheYearAsked)
{
    // The lambda fixes today at 2027-06-01, so the pages do not depend on the clock.
    DynamicPages pages(kRoot, [] { return Day{2027, 6, 1}; });
    // available() needs the root's .source folder.
    ASSERT_TRUE(pages.available()) << "the root lacks its .source folder";
    const auto y2027 = pages.openingDays(2027);
    ASSERT_TRUE(y2027);
    EXPECT_TRUE(contains(toUtf8(*y2027), "2027年新公司开张吉日"));
    EXPECT_TRUE(contains(toUtf8(*y2027), "id=\"d2027-12-31\""));
    EXPECT_TRUE(contains(toUtf8(pages.openingDays(2026).value()), "id=\"d2026-01-01\""));
    // 1 January falls on a Friday in 2027 and on a Thursday in 2026.
    EXPECT_TRUE(contains(toUtf8(pages.dayPage(2027, 1, 1).value()), "星期五"));
    EXPECT_TRUE(contains(toUtf8(pages.dayPage(2026, 1, 1).value()), "星期四"));
    // The calendar spans 1901-01 through 2100-12; the months just outside give an empty optional,
    // as does openingDays for 2101.
    EXPECT_TRUE(pages.calendarMonth(1901, 1));
    EXPECT_TRUE(pages.calendarMonth(2100, 12));
    // The lunar table reaches 2100: the last months still carry lunar dates.
    const std::string feb2100 = toUtf8(pages.calendarMonth(2100, 2).value());
    EXPECT_FALSE(contains(feb2100, "本月不在农历表的范围内"));
    EXPECT_TRUE(contains(feb2100, "正月")) << "2100-02-09 is the first day of the lunar year";
    EXPECT_FALSE(pages.calendarMonth(1900, 12));
    EXPECT_FALSE(pages.openingDays(2101));
}

TEST(Events, EveryDayHasAtLeastThree)
{
    SiteWriter site(kSource, {});
    const EventTable events = loadEvents(site);
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= daysInMonth(2000, month); ++day) {
            const auto it = events.find({month, day});
            EXPECT_GE(it == events.end() ? 0u : it->second.size(), 3u) << month << "-" << day;
        }
}

// The page style must reach a font that draws the tone letters before any
// CJK font: WenQuanYi Micro Hei maps them to blank glyphs. (The GUI test
// test_content_fonts renders them.)
TEST(Fonts, PageStyleNamesALatinFontAheadOfTheCjkFonts)
{
    const std::string style = readSource(kSource / "templates/page.html");
    // Only the body rule's font-family list is checked, from its start to the next semicolon.
    const std::size_t body = style.find("body { font-family:");
    ASSERT_NE(body, std::string::npos);
    const std::string families = style.substr(body, style.find(';', body) - body);
    const std::size_t latin = families.find("\"DejaVu Sans\"");
    ASSERT_NE(latin, std::string::npos);
    for (const char* cjk : {"Noto Sans CJK", "WenQuanYi", "Source Han"})
        EXPECT_LT(latin, families.find(cjk)) << cjk;
}

TEST(Classics, BooksRunToTheirLastLine)
{
    struct Case {
        const char* page;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"lunyu.htm", "学而时习之", "不知言，无以知人也"},
        {"mengzi.htm", "孟子見梁惠王", "則亦無有乎爾"},
        {"daxue.htm", "大學之道", "以義為利也"},
        {"zhongyong.htm", "天命之謂性", "至矣"},
        {"sanzijing.htm", "人之初", "宜勉力"},
        {"qianziwen.htm", "天地玄黃", "焉哉乎也"},
        {"baijiaxing.htm", "趙錢孫李", "百家姓終"},
        {"dizigui.htm", "弟子規 聖人訓", "可馴致"},
        {"zengguangxianwen.htm", "昔時賢文", "走遍天涯如遊刃"},
        {"shijing.htm", "关关雎鸠", "寝成孔安"},
    };
    // Each book page must hold its first and last phrases and the credit string chinese-poetry.
    for (const Case& c : cases) {
        const std::string html = pageText(fs::path("P20111229/gxjd") / c.page);
        EXPECT_TRUE(contains(html, c.first)) << c.page;
        EXPECT_TRUE(contains(html, c.last)) << c.page;
        EXPECT_TRUE(contains(html, "chinese-poetry")) << c.page;
    }
    // The home page must link to the classics index.
    EXPECT_TRUE(contains(pageText("index.html"), "gxjd/index.htm"));
}

// Where a packaged source has the text the page holds it; where none has,
// the page says so once.
TEST(Classics, NoPlaceholderWhereASourceHasTheText)
{
    // This page must hold the text and carry neither note saying it is not included.
    const std::string zhuzi = pageText("P20111229/qtzs/20099252224620.htm");
    EXPECT_TRUE(contains(zhuzi, "黎明即起"));
    EXPECT_FALSE(contains(zhuzi, "不收录") || contains(zhuzi, "未收录"));
    // Every menu row in the 易学原文 category must mention 收录 at most once; the search restarts one
    // byte on, so each occurrence is counted.
    for (const TsvRow& row : readTsv(kSource / "menu.tsv")) {
        if (row.at(1) != "易学原文") continue;
        const std::string html = pageText(fs::path("P20111229") / row.at(4) / row.at(5));
        std::size_t says = 0;
        for (std::size_t at = html.find("收录"); at != std::string::npos; at = html.find("收录", at + 1))
            ++says;
        EXPECT_LE(says, 1u) << row.at(2);
    }
}

TEST(ContentRoot, SmallerFaultsStayFixed)
{
    struct Case {
        const char* page;
        const char* present;
        const char* absent;
    };
    const Case cases[] = {
        {"P20111229/page_gs/gnctqhb.htm", "株洲市", "株州"},
        {"P20111229/page_gs/gnctqhb.htm", "湖北省襄阳市", "湖北省襄樊"},
        {"P20111229/page_gs/gnctqhb.htm", "贵州省铜仁市", "铜仁地区"},
        {"P20111229/page_gs/gnctqhb.htm", "贵州省毕节市", "毕节地区"},
        {"P20111229/page_gs/gnctqhb.htm", "西藏日喀则市", "日喀则地区"},
        {"P20111229/page_Gs/C20107GZ5.htm", "第十二条第三款", "“某某（中国）投资有限公司”之类"},
        {"P20111229/doc/articles-of-association.htm", "法定代表人的变更", nullptr},
        {"P20111229/page_gs/zwzyjrjb.htm", "1999年起", nullptr},
    };
    // Each page must hold the present text and, where absent is set, must not hold that text.
    for (const Case& c : cases) {
        const std::string html = pageText(c.page);
        EXPECT_TRUE(contains(html, c.present)) << c.page << " " << c.present;
        if (c.absent) {
            EXPECT_FALSE(contains(html, c.absent)) << c.page << " " << c.absent;
        }
    }
}
