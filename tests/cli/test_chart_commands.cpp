#include "support/cli_runner.h"

#include <gtest/gtest.h>

using corvanta::test::CliResult;
using corvanta::test::runCli;

TEST(ChartCommand, PrintsTheExampleBlock)
{
    const CliResult r = runCli({"chart", "2008", "9", "10", "15"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "公历：2008年9月10日15时(星期三)\n"
                     "农历：戊子年八月十一日申时\n"
                     "春节：2月7日\n"
                     "天运五行：火\n"
                     "纳音：霹雳火  石榴木  桑怀木  石榴木\n"
                     "八字：戊子  辛酉  癸丑  庚申\n"
                     "五行：土水  金金  水土  金金 (五行缺木火)\n"
                     "生肖：鼠\n");
}

TEST(ChartCommand, LichunBoundaryOf2008)
{
    const std::pair<const char*, const char*> cases[] = {{"19", "八字：丁亥  癸丑  甲戌  甲戌"},
                                                         {"20", "八字：戊子  甲寅  甲戌  甲戌"}};
    for (const auto& [hour, line] : cases) {
        const CliResult r = runCli({"chart", "2008", "2", "4", hour});
        EXPECT_EQ(r.code, 0);
        EXPECT_NE(r.out.find(std::string(line) + "\n"), std::string::npos) << r.out;
    }
}

TEST(ChartCommand, DateThatDoesNotExist)
{
    const CliResult r = runCli({"chart", "2007", "2", "29", "0"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.out, "所选时间不存在\n");
}

TEST(ChartCommand, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        {"chart", "2008", "9", "10"},
        {"chart", "2008", "9", "10", "15", "1"},
        {"chart", "2008", "九", "10", "15"},
        {"chart", "2008", "9", "10", "24"},
        {"chart", "1900", "9", "10", "15"},
        {"chart", "2049", "1", "1", "0"},
        {"chart", "2008", "9", "10", "-1"},
        {"balance", "--surname", "张", "--given", "三"},
        {"balance", "--surname", "张", "--given", "三", "--birth", "2008-9-10"},
        {"balance", "--surname", "张", "--given", "三", "--birth", "2008-9-10-15", "--clean-surname",
         "maybe"},
    };
    for (const auto& args : cases) {
        const CliResult r = runCli(args);
        EXPECT_EQ(r.code, 2) << args[1] << " " << args.size();
        EXPECT_TRUE(r.out.empty());
        EXPECT_FALSE(r.err.empty());
    }
}

TEST(BalanceCommand, ExampleReading)
{
    const CliResult r = runCli({"balance", "--surname", "张", "--given", "三", "--birth", "2008-9-10-15"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, "公司老板姓名:张三  (zhang  san)\n"
                     "简体笔画:10  康熙字:張三  康熙笔画:14  五行属性:火金\n"
                     "天格:12  地格:4  人格:14  外格:2  总格:14  三才:木火火\n"
                     "\n"
                     "公历：2008年9月10日15时(星期三)\n"
                     "农历：戊子年八月十一日申时\n"
                     "春节：2月7日\n"
                     "天运五行：火\n"
                     "纳音：霹雳火  石榴木  桑怀木  石榴木\n"
                     "八字：戊子  辛酉  癸丑  庚申\n"
                     "五行：土水  金金  水土  金金 (五行缺木火)\n"
                     "生肖：鼠\n"
                     "\n"
                     "姓名生辰八字五行总计:火金  土水  金金  水土  金金\n"
                     "偏重的五行元素:金  缺少的五行元素:木\n"
                     "\n"
                     "公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺\n");
}

TEST(BalanceCommand, RefusalsOfTheWindow)
{
    struct Case {
        std::vector<std::string> args;
        const char* out;
    };
    const Case cases[] = {
        {{"balance", "--surname", "", "--given", "三", "--birth", "2008-9-10-15"}, "姓或名不可为空\n"},
        {{"balance", "--surname", "张", "--given", "三", "--birth", "2007-2-29-0"}, "所选时间不存在\n"},
    };
    for (const auto& c : cases) {
        const CliResult r = runCli(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.out, c.out);
    }
}

TEST(BalanceCommand, SurnameCleaningFollowsTheOption)
{
    const CliResult cleaned =
        runCli({"balance", "--surname", "张a", "--given", "三", "--birth", "2008-9-10-15"});
    EXPECT_EQ(cleaned.out.rfind("公司老板姓名:张三  (", 0), 0u) << cleaned.out;
    const CliResult kept = runCli(
        {"balance", "--surname", "张a", "--given", "三", "--birth", "2008-9-10-15", "--clean-surname", "no"});
    EXPECT_EQ(kept.out.rfind("公司老板姓名:张a三  (", 0), 0u) << kept.out;
}
