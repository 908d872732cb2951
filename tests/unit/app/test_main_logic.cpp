#include "app/main_logic.h"
#include "app/region.h"
#include "charbase/gbk.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::app;
using corvanta::test::G;
using corvanta::test::U;

TEST(Region, ProvinceListInTextOrder)
{
    const auto names = provinceNames(provinceText());
    ASSERT_EQ(names.size(), 34u);
    EXPECT_GBK_EQ(names[0], "北京市");
    EXPECT_GBK_EQ(names[4], "江苏省");
    EXPECT_GBK_EQ(names[33], "香港特别行政区");
}

TEST(Region, CitiesOfProvinces)
{
    const std::string cities(cityText());
    const auto js = citiesOf(cities, G("江苏省"));
    ASSERT_EQ(js.size(), 13u);
    EXPECT_GBK_EQ(js.front(), "南京市");
    EXPECT_GBK_EQ(js[4], "苏州市");
    EXPECT_GBK_EQ(js.back(), "宿迁市");
    // Municipalities have no section: one row of their own name.
    for (const char* m : {"北京市", "天津市", "上海市", "重庆市"}) {
        const auto one = citiesOf(cities, G(m));
        ASSERT_EQ(one.size(), 1u) << m;
        EXPECT_EQ(one[0], G(m));
    }
    // The section stops at the next "--"; names with blanks keep them.
    const auto hlj = citiesOf(cities, G("黑龙江省"));
    ASSERT_EQ(hlj.size(), 13u);
    EXPECT_GBK_EQ(hlj[2], "鹤 岗 市");
    EXPECT_GBK_EQ(citiesOf(cities, G("香港特别行政区")).at(0), "香港特别行政区");
    std::size_t total = 0;
    for (const auto& p : provinceNames(provinceText()))
        total += citiesOf(cities, p).size();
    EXPECT_EQ(total, 387u + 4u);
}

TEST(Region, PrefixDropsEveryProvinceAndCityMark)
{
    EXPECT_GBK_EQ(regionPrefixFrom(G("江苏省")), "江苏");
    EXPECT_GBK_EQ(regionPrefixFrom(G("苏州市")), "苏州");
    EXPECT_GBK_EQ(regionPrefixFrom(G("市中市省")), "中");
    EXPECT_GBK_EQ(regionPrefixFrom(G("广西壮族自治区")), "广西壮族自治区");
}

TEST(MainLogic, BodyLengthLayoutsAndCycle)
{
    struct Case {
        int row, boxes, comboLeft, hintLeft;
        const char* hint;
    } cases[] = {
        {0, 2, 207, 272, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制任何字请留空"},
        {1, 3, 253, 318, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制请留空"},
        {2, 4, 304, 369, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,可留空"},
    };
    for (const auto& c : cases) {
        const auto l = bodyLengthLayout(c.row);
        EXPECT_EQ(l.visibleRestricted, c.boxes);
        EXPECT_EQ(l.comboLeft, c.comboLeft);
        EXPECT_EQ(l.hintLeft, c.hintLeft);
        EXPECT_GBK_EQ(l.hintText, c.hint);
    }
    int row = 0;
    for (int i = 0; i < 3; ++i)
        row = nextBodyLengthRow(row);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(nextBodyLengthRow(1), 2);
    EXPECT_EQ(nextBodyLengthRow(-1), 0);
}

TEST(MainLogic, ContextMenuCaptionsByBodyLength)
{
    EXPECT_FALSE(buildContextMenu("", G("澜鹭")).has_value());

    const auto two = buildContextMenu(G("苏州澜鹭软件有限公司"), G("澜鹭"));
    ASSERT_TRUE(two);
    EXPECT_GBK_EQ(two->copyCaption, "复制公司名[苏州澜鹭软件有限公司]");
    EXPECT_GBK_EQ(two->evaluateCaption, "测算公司名[苏州澜鹭软件有限公司]");
    EXPECT_GBK_EQ(two->duplicateCaption, "公司重名查询[澜鹭]");
    EXPECT_GBK_EQ(two->searchCaption, "百度搜索[苏州澜鹭软件有限公司]");
    EXPECT_GBK_EQ(two->restrictCaption[0], "将[澜]设置为限定词1");
    EXPECT_GBK_EQ(two->restrictCaption[1], "将[鹭]设置为限定词2");
    EXPECT_EQ(two->restrictVisible, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_EQ(two->restrictChars, (std::array<std::string, 4>{G("澜"), G("鹭"), "", ""}));
    EXPECT_GBK_EQ(two->shortlistCaption, "将[澜鹭]加入自选列表");

    const auto three = buildContextMenu(G("美达易"), G("美达易"));
    EXPECT_GBK_EQ(three->restrictCaption[2], "将[易]设置为限定词3");
    EXPECT_EQ(three->restrictVisible, (std::array<bool, 4>{true, true, true, false}));

    const auto four = buildContextMenu(G("苏州美达易通公司"), G("美达易通"));
    EXPECT_GBK_EQ(four->restrictCaption[0], "将[美]设为限定词1");
    EXPECT_GBK_EQ(four->restrictCaption[3], "将[通]设为限定词4");
    EXPECT_EQ(four->restrictVisible, (std::array<bool, 4>{true, true, true, true}));
}

TEST(MainLogic, EvaluationBodyRemovesPrefixThenSuffix)
{
    EXPECT_GBK_EQ(evaluationBody(G("苏州澜鹭软件有限公司"), G("苏州"), G("软件有限公司")), "澜鹭");
    EXPECT_GBK_EQ(evaluationBody(G("澜鹭"), "", ""), "澜鹭");
    // Aligned: the suffix is not found across a character boundary.
    EXPECT_GBK_EQ(evaluationBody(G("苏州美达"), G("苏州"), std::string("\xC0\xBD", 2)), "美达");
}

TEST(MainLogic, PlaceholderOnlyWhenEmptyAtDesignSize)
{
    EXPECT_TRUE(placeholderVisible(true, 754, 553));
    EXPECT_FALSE(placeholderVisible(false, 754, 553));
    EXPECT_FALSE(placeholderVisible(true, 755, 553));
    EXPECT_FALSE(placeholderVisible(true, 754, 600));
}

TEST(MainLogic, HelpTextHasItsLinesAndHeading)
{
    const auto lines = splitAligned(texts::helpText(), "\r\n");
    const std::string& text = texts::helpText();
    std::size_t count = 1;
    for (std::size_t at = findAligned(text, "\r\n"); at != kNotFound; at = findAligned(text, "\r\n", at + 2))
        ++count;
    EXPECT_EQ(count, 31u);
    EXPECT_GBK_EQ(lines.front(), "『Namvero - 使用帮助』");
    EXPECT_GBK_EQ(lines.back(), "【使用方法】请在设置完相关信息后,点击软件右下角的“生成”按钮");
    EXPECT_EQ(U(texts::modeStatus(GenerationMode::Auto2)).rfind("智慧模式二：", 0), 0u);
}
