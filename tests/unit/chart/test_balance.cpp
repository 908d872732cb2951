/*
 * Tests the name-and-birth balance analysis: five-grid stroke sums, grid elements by number,
 * strong and missing element classes, and the full runBalanceAnalysis report. FakeBalanceView
 * stands in for the window. It serves a fixed surname, given name and four birth fields, records
 * each yes/no question with a preset answer, and keeps the chart box in a public field. Each test
 * reads that field after a run. The report tests depend on the real character tables, so their
 * expected texts change if stroke counts or traditional forms change there.
 */
#include "charbase/lookup.h"
#include "chart/balance.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

using namespace corvanta;
using namespace corvanta::chart;
using corvanta::test::G;

namespace {

// The public fields let a test preset the box and read the surname, box and questions after a run.
// The birth fields and the answer stay fixed for the life of the view.
class FakeBalanceView : public BalanceView {
public:
    FakeBalanceView(std::string s, std::string g, std::array<std::string, 4> birth, bool answer = true)
        : surname(std::move(s)), given(std::move(g)), birth_(std::move(birth)), answer_(answer)
    {
    }
    // Indexes the array by the enum's underlying value, so BirthField's order must match the year,
    // month, day, hour layout of the array.
    std::string birthFieldText(BirthField f) const override { return birth_[static_cast<std::size_t>(f)]; }
    std::string chartBoxText() const override { return box; }
    void setChartBoxText(const std::string& text) override { box = text; }
    std::string surnameText() const override { return surname; }
    void setSurnameText(const std::string& text) override { surname = text; }
    std::string givenNameText() const override { return given; }
    // Joining title and text with '|' lets a test check both in one string. The preset answer is
    // then returned for every question.
    bool askYesNo(const std::string& title, const std::string& text) override
    {
        questions.push_back(title + "|" + text);
        return answer_;
    }

    std::string surname;
    std::string given;
    std::string box;
    std::vector<std::string> questions;

private:
    std::array<std::string, 4> birth_;
    bool answer_;
};

// Year 2008, month 9, day 10, hour 15, the same moment the expected reports show.
const std::array<std::string, 4> kExampleBirth = {"2008", "9", "10", "15"};

} // namespace

TEST(FiveGrids, FromStrokeCounts)
{
    // Stroke counts by character, so each grid rule shows in the numbers.
    const std::map<std::string, int> table = {
        {G("甲"), 3}, {G("乙"), 5}, {G("丙"), 7}, {G("丁"), 11}, {G("戊"), 13}};
    // Keys on the first two bytes, one double-byte character. A character missing from the table
    // counts 0 strokes.
    const auto strokes = [&](std::string_view ch) {
        const auto it = table.find(std::string(ch.substr(0, 2)));
        return it == table.end() ? 0 : it->second;
    };
    struct Case {
        const char* surname;
        const char* given;
        FiveGrids grids; // heaven, earth, person, outer, total
    };
    // In the first case 甲 counts 3 and 乙 counts 5. So heaven 4 is 3 + 1, earth 6 is 5 + 1, and
    // person and total are both 3 + 5 = 8.
    const Case cases[] = {
        {"甲", "乙", {4, 6, 8, 2, 8}},
        // Two-character surname, one-character given name: 外格 = k(s1) + 1.
        {"甲乙", "丙", {8, 8, 12, 4, 15}},
        // One-character surname, two-character given name: 外格 = k(g2) + 1.
        {"甲", "乙丙", {4, 12, 8, 8, 15}},
        {"甲", "乙丙丁", {4, 23, 8, 19, 26}},
        {"甲乙", "丙丁", {8, 18, 12, 14, 26}},
        // A surname of three characters or a given name of four decides nothing.
        {"甲乙丙", "丁", {0, 12, 11, 1, 11}},
        {"甲", "乙丙丁戊", {4, 0, 3, 1, 3}},
    };
    for (const auto& c : cases) {
        const FiveGrids g = computeFiveGrids(G(c.surname), G(c.given), strokes);
        EXPECT_EQ(g.heaven, c.grids.heaven) << c.surname << c.given;
        EXPECT_EQ(g.earth, c.grids.earth) << c.surname << c.given;
        EXPECT_EQ(g.person, c.grids.person) << c.surname << c.given;
        EXPECT_EQ(g.outer, c.grids.outer) << c.surname << c.given;
        EXPECT_EQ(g.total, c.grids.total) << c.surname << c.given;
    }
}

TEST(FiveGrids, ElementByLastDigit)
{
    // Only the last decimal digit matters, so 12, 14 and 20 map like 2, 4 and 0. Digits pair up
    // (1–2 木, 3–4 火, 5–6 土, 7–8 金), 9 and 0 give 水, and negative numbers give 未.
    const std::pair<int, const char*> cases[] = {{0, "水"},  {1, "木"},  {2, "木"},  {3, "火"},  {4, "火"},
                                                 {5, "土"},  {6, "土"},  {7, "金"},  {8, "金"},  {9, "水"},
                                                 {12, "木"}, {14, "火"}, {20, "水"}, {-1, "未"}, {-20, "未"}};
    for (const auto& [n, element] : cases)
        EXPECT_GBK_EQ(gridElement(n), element) << n;
}

TEST(Balance, StrongAndMissingClasses)
{
    struct Case {
        const char* all;
        const char* strong;
        const char* missing;
    };
    // Each string holds five two-character groups. A class seen four or more times is strong,
    // classes never seen are missing, and 无 marks an empty result. The 未 entries count toward no
    // class.
    const Case cases[] = {
        {"火金  土水  金金  水土  金金", "金", "木"},
        // Four is strong, three is neither.
        {"金金  金火  金水  木土  水土", "金", "无"},
        {"金金  金火  木水  木土  水土", "无", "无"},
        {"未未  土土  土土  土土  土土", "土", "金木水火"},
    };
    for (const auto& c : cases) {
        const ElementBalance b = elementBalance(G(c.all));
        EXPECT_GBK_EQ(b.strong, c.strong) << c.all;
        EXPECT_GBK_EQ(b.missing, c.missing) << c.all;
    }
}

TEST(Balance, EmptyNameStops)
{
    // An empty surname or given name overwrites the preset box with the message before any
    // question is asked.
    for (const auto& [s, g] : {std::pair{"", "三"}, std::pair{"张", ""}}) {
        FakeBalanceView view(G(s), G(g), kExampleBirth);
        view.box = "old";
        runBalanceAnalysis(view);
        EXPECT_GBK_EQ(view.box, "姓或名不可为空");
        EXPECT_TRUE(view.questions.empty());
    }
}

TEST(Balance, AsciiInTheSurnameIsQuestioned)
{
    // 张A1- carries A, 1 and -; the question lists them as 1a-. Answering yes strips them to 张,
    // while the x in the given name reaches the box untouched.
    FakeBalanceView yes(G("张A1-"), G("三x"), kExampleBirth, true);
    runBalanceAnalysis(yes);
    ASSERT_EQ(yes.questions.size(), 1u);
    // Noted in list order, letters in lower case; the given name is not checked.
    EXPECT_GBK_EQ(yes.questions[0], "询问|'公司老板姓名'内含非中文字符'1a-',是否清除?");
    EXPECT_GBK_EQ(yes.surname, "张");
    EXPECT_EQ(yes.box.rfind(G("公司老板姓名:张三x"), 0), 0u);

    // Answering no keeps the surname as typed, and the analysis still runs and writes the report
    // with it.
    FakeBalanceView no(G("张A"), G("三"), kExampleBirth, false);
    runBalanceAnalysis(no);
    EXPECT_EQ(no.questions.size(), 1u);
    EXPECT_GBK_EQ(no.surname, "张A");
    EXPECT_EQ(no.box.rfind(G("公司老板姓名:张A三"), 0), 0u);

    // A surname of Chinese characters only asks nothing.
    FakeBalanceView clean(G("张"), G("三"), kExampleBirth);
    runBalanceAnalysis(clean);
    EXPECT_TRUE(clean.questions.empty());
}

TEST(Balance, NonexistentDateEndsTheAnalysis)
{
    // 2007 is not a leap year, so February 29 fails, and the whole box becomes the message instead
    // of a partial report.
    FakeBalanceView view(G("张"), G("三"), {"2007", "2", "29", "0"});
    runBalanceAnalysis(view);
    EXPECT_GBK_EQ(view.box, "所选时间不存在");
}

// Reads the character tables: 张 (張, 11 Kangxi strokes, 火) and 三 (3, 金).
TEST(Balance, ExampleReading)
{
    // The grid line follows the stroke counts in the comment above. 天格 12 is 11 + 1, 地格 4 is 3 +
    // 1, and 人格 and 总格 14 are 11 + 3. The name's 火金 leads the total line, ahead of the four birth
    // pairs.
    FakeBalanceView view(G("张"), G("三"), kExampleBirth);
    runBalanceAnalysis(view);
    EXPECT_GBK_EQ(view.box, "公司老板姓名:张三  (zhang  san)\r\n"
                            "简体笔画:10  康熙字:張三  康熙笔画:14  五行属性:火金\r\n"
                            "天格:12  地格:4  人格:14  外格:2  总格:14  三才:木火火\r\n"
                            "\r\n"
                            "公历：2008年9月10日15时(星期三)\r\n"
                            "农历：戊子年八月十一日申时\r\n"
                            "春节：2月7日\r\n"
                            "天运五行：火\r\n"
                            "纳音：霹雳火  石榴木  桑怀木  石榴木\r\n"
                            "八字：戊子  辛酉  癸丑  庚申\r\n"
                            "五行：土水  金金  水土  金金 (五行缺木火)\r\n"
                            "生肖：鼠\r\n"
                            "\r\n"
                            "姓名生辰八字五行总计:火金  土水  金金  水土  金金\r\n"
                            "偏重的五行元素:金  缺少的五行元素:木\r\n"
                            "\r\n"
                            "公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺\r\n");
}

TEST(Balance, WindowItemsAndDefaults)
{
    // Year choices run from 1949 through 2030 inclusive, which is 82 items. Hours end at 23, and
    // days always offer 31.
    const auto years = birthFieldItems(BirthField::Year);
    ASSERT_EQ(years.size(), 82u);
    EXPECT_EQ(years.front(), "1949");
    EXPECT_EQ(years.back(), "2030");
    EXPECT_EQ(birthFieldItems(BirthField::Hour).back(), "23");
    EXPECT_EQ(birthFieldItems(BirthField::Day).size(), 31u);
    // For a current date of 2026-12-13 the defaults are zero-based indices. Year 2026 is 1949 +
    // 77, month 12 is index 11, day 13 is index 12, and the hour starts at the first item.
    EXPECT_EQ(defaultBirthFieldIndex(BirthField::Year, 2026, 12, 13), 77);
    EXPECT_EQ(defaultBirthFieldIndex(BirthField::Month, 2026, 12, 13), 11);
    EXPECT_EQ(defaultBirthFieldIndex(BirthField::Day, 2026, 12, 13), 12);
    EXPECT_EQ(defaultBirthFieldIndex(BirthField::Hour, 2026, 12, 13), 0);
}

// A surname is its own character: 于 is counted as 于, not as the 於 of the
// general word, while the company-name lookup keeps the word's form.
TEST(Balance, SurnamesCountInTheirOwnForm)
{
    struct Case {
        const char* surname;
        int surnameCount;
        const char* general; // the general word's form
        int generalCount;
    };
    const Case cases[] = {
        {"于", 3, "於", 8},  {"余", 7, "餘", 16},  {"郁", 13, "鬱", 29},
        {"朴", 6, "樸", 16}, {"党", 10, "黨", 20}, {"范", 11, "範", 15},
    };
    // The report's 康熙字 line and grids use the surname's own form and count. kangxiStrokes and
    // traditionalForm on the same character still return the general word's form and count.
    for (const Case& c : cases) {
        FakeBalanceView view(G(c.surname), G("三"), kExampleBirth);
        runBalanceAnalysis(view);
        // 三 counts 3; 天格 = surname + 1, 人格 = surname + 3.
        const std::string strokes =
            G("康熙字:") + G(c.surname) + G("三  康熙笔画:") + std::to_string(c.surnameCount + 3) + "  ";
        EXPECT_NE(view.box.find(strokes), std::string::npos) << c.surname;
        const std::string grids = G("天格:") + std::to_string(c.surnameCount + 1) + G("  地格:4  人格:") +
                                  std::to_string(c.surnameCount + 3) + "  ";
        EXPECT_NE(view.box.find(grids), std::string::npos) << c.surname;

        EXPECT_EQ(kangxiStrokes(G(c.surname)), c.generalCount) << c.surname;
        EXPECT_GBK_EQ(traditionalForm(G(c.surname)), c.general) << c.surname;
    }
    // The given name is no surname: 于 there keeps the general word's count.
    FakeBalanceView given(G("张"), G("于"), kExampleBirth);
    // The given name 于 becomes 於 with 8 strokes, so the total is 11 + 8 = 19.
    runBalanceAnalysis(given);
    EXPECT_NE(given.box.find(G("康熙字:張於  康熙笔画:19  ")), std::string::npos);
    // Conversion applies to each character of a multi-character string.
    EXPECT_GBK_EQ(traditionalForm(G("丰云")), "豐雲");
}
