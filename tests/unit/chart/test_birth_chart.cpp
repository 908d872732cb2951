/*
 * Tests the birth chart block built from the four birth fields. computeBirthChart appends the
 * block after the existing box text and returns the four pillars' element pairs. If the date does
 * not exist, it replaces the box with a message and returns an empty string. buildBirthChart
 * returns the block without a view, so single lines can be checked after splitting on CRLF. The
 * stored tables for hour branches, nayin names and pillar elements are also checked directly.
 */
#include "chart/birth_chart.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <array>

using namespace corvanta;
using namespace corvanta::chart;
using corvanta::test::G;
using corvanta::test::U;

namespace {

// Keeps the four birth fields and the box in memory, in year, month, day, hour order, to match the
// BirthField index.
class FakeChartView : public BirthChartView {
public:
    FakeChartView(std::string y, std::string m, std::string d, std::string h) : fields_{y, m, d, h} {}
    std::string birthFieldText(BirthField f) const override { return fields_[static_cast<std::size_t>(f)]; }
    std::string chartBoxText() const override { return box; }
    void setChartBoxText(const std::string& text) override { box = text; }
    std::string box;

private:
    std::array<std::string, 4> fields_;
};

} // namespace

TEST(BirthChart, ExampleBlock)
{
    FakeChartView view("2008", "9", "10", "15");
    // A preset first line shows that the block is appended below existing text rather than written
    // over it.
    view.box = G("公司老板姓名:张三\r\n");
    const std::string elements = computeBirthChart(view);
    // The returned string repeats the pairs of the 五行 line, without the missing-class note.
    EXPECT_GBK_EQ(elements, "土水  金金  水土  金金");
    EXPECT_GBK_EQ(view.box, "公司老板姓名:张三\r\n"
                            "公历：2008年9月10日15时(星期三)\r\n"
                            "农历：戊子年八月十一日申时\r\n"
                            "春节：2月7日\r\n"
                            "天运五行：火\r\n"
                            "纳音：霹雳火  石榴木  桑怀木  石榴木\r\n"
                            "八字：戊子  辛酉  癸丑  庚申\r\n"
                            "五行：土水  金金  水土  金金 (五行缺木火)\r\n"
                            "生肖：鼠\r\n\r\n");
}

TEST(BirthChart, DateThatDoesNotExistReplacesTheBox)
{
    // Cases are February 29 of a common year, February 30, April 31, an empty month and a
    // non-numeric month. Each must empty the result and replace the whole box.
    const std::array<std::array<const char*, 4>, 5> cases = {{{"2007", "2", "29", "0"},
                                                              {"2008", "2", "30", "5"},
                                                              {"2008", "4", "31", "5"},
                                                              {"2008", "", "1", "5"},
                                                              {"2008", "x", "1", "5"}}};
    for (const auto& c : cases) {
        FakeChartView view(c[0], c[1], c[2], c[3]);
        view.box = G("公司老板姓名:张三\r\n");
        EXPECT_TRUE(computeBirthChart(view).empty());
        EXPECT_GBK_EQ(view.box, "所选时间不存在") << c[0] << "-" << c[1] << "-" << c[2];
    }
}

TEST(BirthChart, LinesThatVaryWithTheDate)
{
    struct Case {
        const char* y;
        const char* m;
        const char* d;
        const char* h;
        int line;
        const char* expected;
    };
    // Line indices follow the block order: 0 Gregorian, 1 lunar, 2 Spring Festival, 6 elements.
    const Case cases[] = {
        // In January the Spring Festival of the same year, still to come.
        {"2009", "1", "3", "10", 2, "春节：1月26日"},
        // All five classes present: no "missing" note.
        {"2009", "1", "3", "10", 6, "五行：土水  木水  土金  火火"},
        {"2000", "1", "1", "12", 1, "农历：己卯年冬月廿五日午时"},
        {"2033", "12", "22", "5", 1, "农历：癸丑年闰冬月初一日卯时"},
        {"2008", "9", "20", "23", 1, "农历：戊子年八月廿一日子时"},
        {"2008", "10", "29", "0", 1, "农历：戊子年十月初一日子时"},
        {"2008", "9", "19", "0", 1, "农历：戊子年八月二十日子时"},
        // An empty hour is hour 0 for the moment and stays empty in the text.
        {"2008", "9", "10", "", 0, "公历：2008年9月10日时(星期三)"},
        {"2008", "9", "10", "", 1, "农历：戊子年八月十一日子时"},
    };
    for (const auto& c : cases) {
        const auto block = buildBirthChart(c.y, c.m, c.d, c.h);
        ASSERT_TRUE(block.has_value());
        // Every valid date must give exactly eight lines, so a missing or extra line shifts the
        // indices above.
        const auto lines = splitAligned(block->text, "\r\n");
        ASSERT_EQ(lines.size(), 8u) << U(block->text);
        EXPECT_GBK_EQ(lines[static_cast<std::size_t>(c.line)], c.expected) << c.y << "-" << c.m << "-" << c.d;
    }
}

TEST(BirthChart, StoredTables)
{
    // Branches span two hours starting at 23, so 23 and 0 are both 子 and 1 and 2 are 丑. Hours
    // outside 0–23 give 未知.
    const std::pair<int, const char*> hours[] = {{0, "子"},  {1, "丑"},  {2, "丑"},    {12, "午"},
                                                 {13, "未"}, {23, "子"}, {24, "未知"}, {-1, "未知"}};
    for (const auto& [h, branch] : hours)
        EXPECT_GBK_EQ(hourBranchOf(h), branch) << h;

    // Nayin names are shared by consecutive pairs of pillars, so 甲子 and 乙丑 give the same name.
    EXPECT_GBK_EQ(nayinNameOf(G("甲子")), "海中金");
    EXPECT_GBK_EQ(nayinNameOf(G("乙丑")), "海中金");
    EXPECT_GBK_EQ(nayinNameOf(G("癸亥")), "大海水");
    EXPECT_GBK_EQ(nayinNameOf(G("壬子")), "桑怀木");

    const std::pair<const char*, const char*> elements[] = {
        {"甲", "木"}, {"丁", "火"}, {"己", "土"}, {"辛", "金"}, {"癸", "水"},
        {"子", "水"}, {"丑", "土"}, {"未", "土"}, {"申", "金"}, {"亥", "水"}};
    for (const auto& [ch, element] : elements)
        EXPECT_GBK_EQ(pillarElementOf(G(ch)), element) << ch;
}
