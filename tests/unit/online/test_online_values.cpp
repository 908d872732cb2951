// Version file reading and comparison, the mirror list, the content
// addresses and the duplicate query's text handling.
#include "app/settings_store.h"
#include "online/content.h"
#include "online/duplicate_query.h"
#include "online/ini_text.h"
#include "online/mirror_list.h"
#include "online/site.h"
#include "online/version.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvanta;
using namespace corvanta::online;
using corvanta::test::G;
using corvanta::test::U;

TEST(VersionFile, ValidWhenItNamesTheSoftwareOrTheLatestVersionOrQuillon)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"[Corvanta]\r\n最新版本号=8.1\r\n", true}, {"软件", true}, {"<html>QuilLON</html>", true},
        {"<html>404 not found</html>", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isValidVersionFile(G(c.text)), c.valid) << c.text;
}

TEST(VersionFile, FourKeysOfTheSectionAndNothingElse)
{
    const std::string text =
        G("[Other]\r\n最新版本号=9.9\r\n[Corvanta]\r\n 最新版本号 = 8.01 \r\n"
          "最新版下载地址=http://m/corvanta-8.01.tar.gz\r\n强制升级的版本号=/7.5/8.0/\r\n"
          "KANG=州-7/澜-22/\r\nother=1\r\n");
    const VersionInfo info = parseVersionInfo(text, "Corvanta");
    EXPECT_GBK_EQ(info.latestVersion, "8.01");
    EXPECT_EQ(info.downloadUrl, "http://m/corvanta-8.01.tar.gz");
    EXPECT_EQ(info.forcedVersions, "/7.5/8.0/");
    EXPECT_GBK_EQ(info.kangxiOverride, "州-7/澜-22/");
    EXPECT_EQ(parseVersionInfo(text, "Nothing").latestVersion, "");
}

TEST(VersionFile, NewerAndForced)
{
    EXPECT_FALSE(isNewerVersion("8.0", "8.0"));
    EXPECT_TRUE(isNewerVersion("8.01", "8.0"));
    EXPECT_FALSE(isNewerVersion("7.9", "8.0"));
    EXPECT_FALSE(isNewerVersion("", "8.0"));
    EXPECT_FALSE(isNewerVersion("abc", "8.0"));
    EXPECT_TRUE(isNewerVersion(" 9", "8.0"));
    EXPECT_DOUBLE_EQ(versionNumber("8.25beta"), 8.25);
    EXPECT_TRUE(isForcedVersion("/7.5/8.0/", "8.0"));
    EXPECT_FALSE(isForcedVersion("/7.5/8.01/", "8.0"));
    EXPECT_FALSE(isForcedVersion("8.0", "8.0"));
}

TEST(MirrorList, FirstExistingFileWinsAndBadValuesStayLocal)
{
    const auto dir = std::filesystem::temp_directory_path() / ("mirrors-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        std::ofstream(dir / "a.ini")
            << "\xEF\xBB\xBF[mirrors]\nmirror1 = http://one.example/\nmirror2=ftp://x/\n"
               "mirror3=https://three.example/no-slash\n";
        std::ofstream(dir / "b.ini") << "[mirrors]\nmirror2=http://two.example/\n";
    }
    const MirrorList list =
        loadMirrorList({(dir / "missing.ini").string(), (dir / "a.ini").string(), (dir / "b.ini").string()});
    EXPECT_EQ(list.entries[0], "http://one.example/");
    EXPECT_EQ(list.entries[1], "local");
    EXPECT_EQ(list.entries[2], "local");
    EXPECT_EQ(loadMirrorList({}).entries[0], "local");
    std::filesystem::remove_all(dir);
}

TEST(MirrorList, AFifoOrDeviceInPlaceOfTheFileIsPassedOverWithoutHanging)
{
    const auto dir = std::filesystem::temp_directory_path() / ("mirrors-fifo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", dir / "zero.ini");
    std::ofstream(dir / "good.ini") << "[mirrors]\nmirror3=http://three.example/\n";
    // In a child with an alarm: a read that blocks fails the test, not the run.
    for (const char* bad : {"fifo.ini", "zero.ini"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(10);
            const MirrorList list = loadMirrorList({(dir / bad).string(), (dir / "good.ini").string()});
            ::_exit(list.entries[2] == "http://three.example/" && list.entries[0] == "local" ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << bad;
    }
    std::filesystem::remove_all(dir);
}

TEST(MirrorList, LocalResolvesThroughTheStarter)
{
    int calls = 0;
    setLocalMirrorStarter([&] { return ++calls, std::string("http://127.0.0.1:5/"); });
    EXPECT_EQ(resolveMirror("local"), "http://127.0.0.1:5/");
    EXPECT_EQ(resolveMirror("http://a/"), "http://a/");
    EXPECT_EQ(calls, 1);
    setLocalMirrorStarter({});
    EXPECT_EQ(resolveMirror("local"), "");
}

TEST(Content, ArticleMenusHold108EntriesWithTheirTitlesAndAddresses)
{
    setMirror1Base("http://m/");
    setChosenBase("");
    const auto& entries = articleEntries();
    ASSERT_EQ(entries.size(), 108u);
    const auto find = [&](std::string_view submenu, std::string_view caption) {
        for (const auto& e : entries)
            if (e.caption == caption && (submenu.empty() || e.submenu == submenu)) return e;
        ADD_FAILURE() << caption;
        return entries.front();
    };
    const auto festival = find("", "中外重要节日简表");
    EXPECT_GBK_EQ(articleTitle(festival.entry), "中外重要节日简表");
    EXPECT_EQ(articleUrl(festival.entry, festival.folder), "http://m/P20111229/page_gs/zwzyjrjb.htm");
    EXPECT_GBK_EQ(articleTitle(find("", "更多下载...").entry), "相关文档下载");
    const auto palm = find("手相占卜", "手相占卜");
    EXPECT_EQ(articleUrl(palm.entry, palm.folder), "http://m/P20111229/qtzs/200992522246130.htm");
}

TEST(Content, MenuPathAndCaptionFindTheirArticle)
{
    struct Case {
        std::string_view path, caption, remote; // remote empty: no article
    };
    const Case cases[] = {
        {"[&M]民俗知识", "二十四节气表", "essjqb.htm"},
        {"[&D]相关文档", "更多下载...", "doc888.htm"},
        {"[&Z]占卜算命/手相占卜", "手相占卜", "200992522246130.htm"},
        {"[&Z]占卜算命/易学原文", "鬼谷子神奇相法全书", "20099252224696.htm"},
        {"[&Z]占卜算命", "手相占卜", ""},      // the submenu itself opens nothing
        {"[&Z]占卜算命/手相", "手相占卜", ""}, // a path that stops inside a name
        {"[&M]民俗知识/二十四节气表", "二十四节气表", ""},
        {"[&D]相关文档", "二十四节气表", ""},
        {"[&M]民俗知识", "历史上的今天", ""}, // a calendar page, not an article
    };
    for (const Case& c : cases) {
        const ArticleEntry* e = findArticleEntry(c.path, c.caption);
        if (c.remote.empty()) {
            EXPECT_EQ(e, nullptr) << c.path << " " << c.caption;
        } else {
            ASSERT_NE(e, nullptr) << c.path << " " << c.caption;
            EXPECT_TRUE(e->entry.ends_with("|" + std::string(c.remote))) << e->entry;
        }
    }
}

TEST(Content, CalendarAndDictionaryPages)
{
    setMirror1Base("http://m/");
    setChosenBase("http://chosen/");
    const PageRequest today = historyTodayPage(3, 7);
    EXPECT_GBK_EQ(today.title, "历史上的今天3月7日");
    EXPECT_EQ(today.url, "http://chosen/today/index.asp?key=3" + G("月") + "7" + G("日"));
    EXPECT_EQ(historyTodayPage(3, 7, 2027).url,
              "http://chosen/today/index.asp?key=3" + G("月") + "7" + G("日") + "&year=2027");
    EXPECT_EQ(perpetualCalendarPage().url, "http://chosen/wnl2/index.html");
    EXPECT_EQ(perpetualCalendarPage(2027, 3).url, "http://chosen/wnl2/index.html?year=2027&month=3");
    EXPECT_GBK_EQ(openingDaysPage(2026).title, "2026年新公司开张,选个吉日,图个好兆头!");
    EXPECT_EQ(openingDaysPage(2026).url, "http://chosen/P20111229/j2011.htm?year=2026");
    EXPECT_EQ(dictionaryPinyinUrl(), "http://chosen/P20111229/html2/");
    EXPECT_EQ(dictionaryRadicalUrl(), "http://chosen/P20111229/html/");
    EXPECT_EQ(documentListUrl(), "http://chosen/P20111229/doc/list.asp");
    EXPECT_EQ(knowledgePageUrl("xuzhi.htm"), "http://chosen/P20111229/page_Gs/xuzhi.htm");
    setChosenBase("");
}

TEST(Content, KnowledgeRowsSplitAtTheFirstBar)
{
    const auto rows = knowledgeRows(G("重要取名知识(必看)|xuzhi.htm\r\n公司起名六大注意|C20107QR1.htm\r\n"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_GBK_EQ(rows[0].title, "重要取名知识(必看)");
    EXPECT_EQ(rows[1].page, "C20107QR1.htm");
    EXPECT_TRUE(knowledgeRows("").empty());
}

TEST(DuplicateQuery, StripListAndRequest)
{
    EXPECT_EQ(kQueryStripList.size(), 57u);
    EXPECT_GBK_EQ(cleanQueryText(G("ABC澜鹭123")), "澜鹭");
    EXPECT_GBK_EQ(cleanQueryText(G("12-3.(x)")), "");
    // Not in the strip list: these would change the request if sent raw.
    setMirror1Base("http://m/");
    EXPECT_EQ(duplicateQueryUrl(cleanQueryText(G("澜鹭&key=x #"))),
              "http://m/P20111229/companyname_gs/list.asp?key=%C0%BD%F0%D8%26%20%23");
}

// The pause runs out by itself when no window's timer ends it.
TEST(DuplicateQuery, PauseEndsOnItsOwnAfterItsWindow)
{
    startQueryPause();
    EXPECT_TRUE(queryPaused());
    std::this_thread::sleep_for(std::chrono::milliseconds(kQueryPauseMs + 200));
    EXPECT_FALSE(queryPaused());
    startQueryPause();
    endQueryPause();
    EXPECT_FALSE(queryPaused());
}

TEST(DuplicateQuery, AnswerLines)
{
    EXPECT_GBK_EQ(duplicateAnswerText(G("苏州澜鹭<br>上海澜鹭<BR>")), "苏州澜鹭\r\n上海澜鹭<BR>");
    EXPECT_GBK_EQ(duplicateAnswerText(""), "未查到重名");
}

TEST(DuplicateQuery, OutsideLinksCarryEncodedText)
{
    EXPECT_EQ(webSearchUrl(G("苏州澜鹭 &")),
              "https://www.baidu.com/s?ie=utf-8&wd=%E8%8B%8F%E5%B7%9E%E6%BE%9C%E9%B9%AD%20%26");
    EXPECT_TRUE(trademarkQueryUrl().starts_with("https://"));
    EXPECT_TRUE(homePageUrl().starts_with("https://"));
}
