#include "assess/evaluation.h"
#include "assess/evaluation_session.h"
#include "assess/html.h"
#include "assess/shortlist_session.h"
#include "assess_test_support.h"
#include "charbase/gbk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <sys/stat.h>

using namespace corvanta;
using namespace corvanta::assess;
using corvanta::app::readFileBytes;
using corvanta::test::G;

namespace {

// Records what the logic writes into its window, one text line per call.
struct Recorder {
    std::vector<std::string> calls;
    void note(const std::string& what) { calls.push_back(what); }
};

struct FakeEvaluationView : EvaluationView, Recorder {
    std::filesystem::path report;
    std::vector<std::string> tabs;
    void setCaption(const std::string& gbk) override { note("caption " + test::U(gbk)); }
    void setEvaluateEnabled(bool enabled) override { note(enabled ? "enable" : "disable"); }
    void setInputTexts(const std::string& p, const std::string& b, const std::string& s) override
    {
        note("texts " + test::U(p) + "|" + test::U(b) + "|" + test::U(s));
    }
    void showReport(const std::filesystem::path& file) override
    {
        report = file;
        note("report");
    }
    void setCharacterTabs(const std::vector<std::string>& characters) override
    {
        tabs = characters;
        note("tabs");
    }
};

struct FakeShortlistView : ShortlistView, Recorder {
    bool answer = true;
    std::vector<std::string> questions;
    std::vector<std::filesystem::path> opened;
    void showShortlistPage(const std::filesystem::path& file) override
    {
        note("page " + file.filename().string());
    }
    void setCaption(const std::string& gbk) override { note("caption " + test::U(gbk)); }
    bool askYesNo(const std::string& q) override
    {
        questions.push_back(test::U(q));
        return answer;
    }
    void openDictionary(const std::string& ch) override { note("dictionary " + test::U(ch)); }
    void openFile(const std::filesystem::path& file) override { opened.push_back(file); }
    void showMessage(const std::string& gbk) override { note("message " + test::U(gbk)); }
};

struct FakeAttributeView : AttributePagesView, Recorder {
    void setPagingEnabled(bool previous, bool next) override
    {
        note(std::string("paging ") + (previous ? "1" : "0") + (next ? "1" : "0"));
    }
    void setPageNumbers(int count) override { note("numbers " + std::to_string(count)); }
    void selectPageNumber(int page) override { note("select " + std::to_string(page)); }
    void setCaption(const std::string& gbk) override { note("caption " + test::U(gbk)); }
    void showAttributePage(const std::filesystem::path& file) override
    {
        note("page " + file.filename().string());
    }
    void showNotice(const std::string& gbk) override { note("notice " + test::U(gbk)); }
    void openDictionary(const std::string& ch) override { note("dictionary " + test::U(ch)); }
};

std::string bodies(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += G("名") + std::to_string(i) + "\r\n";
    return text;
}

} // namespace

TEST(EvaluationSession, InputChecksFollowModeAndBoxOrder)
{
    struct Case {
        EvaluationInput in;
        int box;
        const char* message;
    };
    const Case cases[] = {
        {{true, "", "", ""}, 1, "请输入公司前缀"},
        {{true, G("苏州"), "", ""}, 2, "请输入公司主体名称"},
        {{true, G("苏州"), G("澜鹭"), ""}, 3, "请输入公司后缀"},
        {{false, "", "", ""}, 2, "请输入公司主体名称、商标、产品名等内容"},
    };
    for (const Case& c : cases) {
        const auto problem = checkEvaluationInput(c.in);
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->box, c.box);
        EXPECT_GBK_EQ(problem->message, c.message);
    }
    // Texts made only of stripped characters pass the check.
    EXPECT_FALSE(checkEvaluationInput({true, " ", "ABC", "-"}).has_value());
    EXPECT_FALSE(checkEvaluationInput({false, "", "ABC123", ""}).has_value());
}

TEST(EvaluationSession, RunsFromBusyCaptionToIdleAndWritesTheReport)
{
    test::ScratchDir dir;
    test::KangxiPins pins("甲-10/乙-13/");
    FakeEvaluationView view;
    runEvaluation(view, dir.path(), {true, G("苏 州"), G("甲乙甲"), G("软件 Ltd")});
    const std::vector<std::string> expected = {
        "caption 正在测算 苏 州甲乙甲软件 Ltd ,请稍等...",
        "disable",
        "texts 苏州|甲乙甲|软件",
        "report",
        "tabs",
        "enable",
        "caption 公司名称测算",
    };
    EXPECT_EQ(view.calls, expected);
    EXPECT_EQ(view.report, dir.path() / "temp.htm");
    EXPECT_EQ(dir.read("temp.htm"), evaluateName(true, G("苏州"), G("甲乙甲"), G("软件")));
    // One tab per character, repeats included.
    EXPECT_EQ(view.tabs,
              (std::vector<std::string>{G("苏"), G("州"), G("甲"), G("乙"), G("甲"), G("软"), G("件")}));
}

TEST(EvaluationSession, GeneralModeBodyOfNoiseGivesABlankReportAndNoTabs)
{
    test::ScratchDir dir;
    FakeEvaluationView view;
    runEvaluation(view, dir.path(), {false, G("苏州"), "ABC123", G("软件")});
    EXPECT_EQ(view.calls.front(), "caption 正在测算 ABC123 ,请稍等...");
    EXPECT_EQ(view.calls[2], "texts 苏州||软件");
    EXPECT_TRUE(view.tabs.empty());
    EXPECT_EQ(std::filesystem::file_size(view.report), 0u);
    EXPECT_EQ(view.calls.back(), "caption 公司名称测算");
}

TEST(EvaluationSession, AStopRequestDropsTheResult)
{
    test::ScratchDir dir;
    FakeEvaluationView view;
    std::stop_source stop;
    stop.request_stop();
    runEvaluation(view, dir.path(), {true, G("苏州"), G("澜鹭"), G("软件")}, stop.get_token());
    EXPECT_TRUE(view.report.empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "temp.htm"));
    EXPECT_GBK_EQ(characterTabCaption(G("澜")), "『澜』的字典解释");
}

TEST(AttributePagesSession, BuildsPagesOfTwentyFiveAndPagesThrough)
{
    test::ScratchDir dir;
    FakeAttributeView view;
    AttributePages pages(dir.path(), dir.path() / "list.txt", view);
    EXPECT_EQ(dir.read("arrow_200.gif").size(), 255u);

    ASSERT_TRUE(pages.build(pages.currentPage(), bodies(26)));
    EXPECT_EQ(view.calls, (std::vector<std::string>{"paging 00", "numbers 2", "select 1", "paging 01",
                                                    "caption 查看各名称属性 (当前页 1 / 总页数 2) ",
                                                    "page namelist.htm"}));
    EXPECT_EQ(test::U(pages.caption()), "查看各名称属性 (当前页 1 / 总页数 2) ");

    view.calls.clear();
    ASSERT_TRUE(pages.build(pages.nextPage(), bodies(26)));
    // The page numbers are filled by the first build only.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"paging 00", "select 2", "paging 10",
                                                    "caption 查看各名称属性 (当前页 2 / 总页数 2) ",
                                                    "page namelist.htm"}));
    const std::string page = dir.read("namelist.htm");
    EXPECT_NE(page.find(percentEncode(G("名26"))), std::string::npos);
    EXPECT_EQ(page.find(percentEncode(G("名25"))), std::string::npos);

    EXPECT_EQ(pages.previousPage(), 1);
    EXPECT_EQ(pages.previousPage(), 0); // nothing to build before page 1
    EXPECT_EQ(pages.nextPage(), 1);
    EXPECT_EQ(pages.choosePage(2), 2);
}

TEST(AttributePagesSession, NoNamesGiveAnEmptyPageWithPagingOff)
{
    test::ScratchDir dir;
    FakeAttributeView view;
    AttributePages pages(dir.path(), dir.path() / "list.txt", view);
    pages.build(0, "");
    EXPECT_EQ(view.calls, (std::vector<std::string>{"paging 00", "numbers 0", "select 1", "paging 00",
                                                    "caption 查看各名称属性 (当前页 1 / 总页数 0) ",
                                                    "page namelist.htm"}));
    EXPECT_EQ(dir.read("namelist.htm"), listPage(PageKind::Attributes, {}));
}

TEST(AttributePagesSession, LinksAddToTheShortlistOrOpenTheDictionary)
{
    test::ScratchDir dir;
    FakeAttributeView view;
    const auto list = dir.path() / "list.txt";
    AttributePages pages(dir.path(), list, view);
    const std::string base = "file://" + dir.path().string() + "/";
    EXPECT_TRUE(pages.beforeNavigate(base + shortlistLink(G("金天诺"))));
    EXPECT_TRUE(pages.beforeNavigate(base + shortlistLink(G("天诺"))));
    EXPECT_TRUE(pages.beforeNavigate(base + dictionaryLink(G("澜"))));
    EXPECT_FALSE(pages.beforeNavigate(base + "namelist.htm"));
    EXPECT_EQ(view.calls,
              (std::vector<std::string>{"notice 提示：金天诺 成功加入到自选列表",
                                        "notice 提示：天诺 已存在于自选列表中！", "dictionary 澜"}));
    EXPECT_EQ(readFileBytes(list), G("金天诺\r\n"));
}

TEST(ShortlistSessionTest, CaptionsCountTheNamesPerWindow)
{
    test::ScratchDir dir;
    FakeShortlistView alone, tab;
    ShortlistSession window(dir.path(), G("软件有限公司"), G("苏州"), ShortlistSession::Host::ShortlistWindow,
                            alone);
    ShortlistSession inTab(dir.path(), G("软件有限公司"), G("苏州"), ShortlistSession::Host::AttributeWindow,
                           tab);
    EXPECT_EQ(window.file(), dir.path() / "软件有限公司_苏州__Name.txt");

    EXPECT_EQ(window.rebuild(), 0);
    EXPECT_EQ(alone.calls.back(),
              "caption 自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)");
    EXPECT_EQ(inTab.rebuild(), 0);
    EXPECT_EQ(tab.calls, (std::vector<std::string>{"page namelist2.htm", "caption 自选列表 (个数 0)"}));

    addToShortlist(window.file(), G("澜鹭"));
    addToShortlist(window.file(), G("天诺"));
    EXPECT_EQ(window.rebuild(), 2);
    EXPECT_EQ(alone.calls.back(), "caption 自选列表 (个数 2)");
    EXPECT_EQ(dir.read("namelist2.htm"), listPage(PageKind::Shortlist, {G("澜鹭"), G("天诺")}));
}

TEST(ShortlistSessionTest, RemoveLinkClearAndExport)
{
    test::ScratchDir dir;
    FakeShortlistView view;
    ShortlistSession session(dir.path(), G("软件有限公司"), G("苏州"),
                             ShortlistSession::Host::ShortlistWindow, view);
    for (const char* name : {"天诺", "金天诺", "澜鹭"})
        addToShortlist(session.file(), G(name));

    EXPECT_TRUE(session.beforeNavigate("file:///x/ok.htm?name=" + percentEncode(G("天诺"))));
    EXPECT_EQ(readFileBytes(session.file()), G("金天诺\r\n澜鹭\r\n"));
    EXPECT_EQ(view.calls.back(), "caption 自选列表 (个数 2)");
    EXPECT_TRUE(session.beforeNavigate("file:///x/zidian.htm?word=" + percentEncode(G("澜"))));
    EXPECT_EQ(view.calls.back(), "dictionary 澜");

    view.answer = false;
    session.exportList();
    EXPECT_EQ(dir.read(G("导出列表.txt")), G("金天诺\r\n澜鹭\r\n"));
    ASSERT_EQ(view.opened.size(), 1u);
    EXPECT_EQ(view.opened[0], dir.path() / "导出列表.txt");

    session.clear();
    EXPECT_EQ(readFileBytes(session.file()), G("金天诺\r\n澜鹭\r\n"));
    view.answer = true;
    session.clear();
    EXPECT_EQ(std::filesystem::file_size(session.file()), 0u);
    EXPECT_EQ(view.questions, (std::vector<std::string>{"是否同时导出拼音、笔画、五行等属性？",
                                                        "是否清空自选列表？", "是否清空自选列表？"}));
}

TEST(ShortlistSessionTest, AnExportOrListThatCannotBeUsedIsReported)
{
    test::ScratchDir dir;
    FakeShortlistView view;
    ShortlistSession session(dir.path(), G("软件有限公司"), G("苏州"),
                             ShortlistSession::Host::ShortlistWindow, view);
    addToShortlist(session.file(), G("澜鹭"));
    // A directory where the export file goes: it cannot be written.
    std::filesystem::create_directories(dir.path() / "导出列表.txt" / "x");
    view.answer = false;
    session.exportList();
    EXPECT_TRUE(view.opened.empty());
    EXPECT_EQ(view.calls.back(), "message 未能写入文件“导出列表.txt”，请检查数据目录是否可写。");

    // A FIFO in place of the list: refused at once, with its name.
    std::filesystem::remove(session.file());
    ASSERT_EQ(mkfifo(session.file().c_str(), 0600), 0);
    session.exportList();
    EXPECT_TRUE(view.opened.empty());
    EXPECT_EQ(view.calls.back(), "message 自选列表“软件有限公司_苏州__Name.txt”不是普通文件，无法读写。");
    EXPECT_EQ(session.rebuild(), 0);
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(),
                        "message 自选列表“软件有限公司_苏州__Name.txt”不是普通文件，无法读写。"),
              view.calls.end());
}

TEST(ShortlistSessionTest, ARemoveOrClearThatDidNotHappenIsReportedAndThePageRebuilt)
{
    test::ScratchDir dir;
    FakeShortlistView view;
    ShortlistSession session(dir.path(), G("软件有限公司"), G("苏州"),
                             ShortlistSession::Host::ShortlistWindow, view);
    addToShortlist(session.file(), G("澜鹭"));

    // A name no longer listed (another window removed it): said so, file untouched.
    EXPECT_TRUE(session.beforeNavigate("file:///x/ok.htm?name=" + percentEncode(G("天诺"))));
    const std::vector<std::string> notListed{"message “天诺”不在自选列表中，未作改动。", "page namelist2.htm",
                                             "caption 自选列表 (个数 1)"};
    EXPECT_TRUE(std::equal(notListed.begin(), notListed.end(), view.calls.end() - 3));

    // The list becomes a directory: neither remove nor clear can rewrite it.
    std::filesystem::remove(session.file());
    std::filesystem::create_directories(session.file() / "x");
    view.calls.clear();
    EXPECT_TRUE(session.beforeNavigate("file:///x/ok.htm?name=" + percentEncode(G("澜鹭"))));
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(),
              "message 无法改写自选列表“软件有限公司_苏州__Name.txt”，“澜鹭”仍在列表中。");
    view.calls.clear();
    session.clear();
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(), "message 无法清空自选列表“软件有限公司_苏州__Name.txt”，列表保持原样。");
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "page namelist2.htm"), view.calls.end());
}

TEST(ShortlistSessionTest, APageThatCannotBeWrittenIsNotPassedOffAsCurrent)
{
    test::ScratchDir dir;
    FakeShortlistView view;
    ShortlistSession session(dir.path(), G("软件有限公司"), G("苏州"),
                             ShortlistSession::Host::ShortlistWindow, view);
    addToShortlist(session.file(), G("澜鹭"));
    // A directory in place of the page file: the write fails every time.
    std::filesystem::create_directories(dir.path() / "namelist2.htm" / "x");
    view.calls.clear();
    EXPECT_EQ(session.rebuild(), 1);
    ASSERT_FALSE(view.calls.empty());
    EXPECT_EQ(view.calls.front(), "message 无法写入列表页面“namelist2.htm”，显示的自选列表可能不是最新的。");
}

TEST(ShortlistSessionTest, ContextMenuAddReportsAdditionsAndFailuresButNotRepeats)
{
    test::ScratchDir dir;
    EXPECT_GBK_EQ(addRowBodyToShortlist(dir.path(), G("软件有限公司"), G("苏州"), G("澜鹭")),
                  "澜鹭-加入自选列表成功");
    EXPECT_EQ(addRowBodyToShortlist(dir.path(), G("软件有限公司"), G("苏州"), G("澜鹭")), "");
    EXPECT_EQ(readShortlist(shortlistPath(dir.path(), G("软件有限公司"), G("苏州"))),
              std::vector<std::string>{G("澜鹭")});

    // A data directory that cannot hold the file: the user is told, not left guessing.
    const auto notADir = dir.path() / "plain-file";
    std::ofstream(notADir, std::ios::binary) << "x";
    EXPECT_GBK_EQ(addRowBodyToShortlist(notADir, G("软件有限公司"), G("苏州"), G("澜鹭")),
                  "澜鹭 未能写入自选列表！");
}

TEST(AttributePagesSession, ARequestDuringABuildIsShownAfterIt)
{
    test::ScratchDir dir;
    struct ReentrantView : FakeAttributeView {
        AttributePages* pages = nullptr;
        std::string bodies;
        bool nestedResult = true;
        void selectPageNumber(int page) override
        {
            FakeAttributeView::selectPageNumber(page);
            // The user picks page 3, then page 2, in the combo while page 1 is being built.
            if (page == 1) {
                nestedResult = pages->build(3, bodies);
                pages->build(2, bodies);
            }
        }
    } view;
    AttributePages pages(dir.path(), dir.path() / "list.txt", view);
    view.pages = &pages;
    view.bodies = bodies(60);
    EXPECT_TRUE(pages.build(1, view.bodies));
    EXPECT_FALSE(view.nestedResult);
    std::vector<std::string> selected, captions;
    for (const auto& c : view.calls) {
        if (c.starts_with("select")) selected.push_back(c);
        if (c.starts_with("caption")) captions.push_back(c);
    }
    EXPECT_EQ(selected, (std::vector<std::string>{"select 1", "select 2"}));
    EXPECT_EQ(captions.back(), "caption 查看各名称属性 (当前页 2 / 总页数 3) ");
    EXPECT_NE(dir.read("namelist.htm").find(percentEncode(G("名26"))), std::string::npos);
}
