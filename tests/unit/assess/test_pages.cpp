#include "assess/html.h"
#include "assess/pages.h"
#include "assess_test_support.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "rating/rating.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::assess;
using corvanta::test::G;

namespace {

std::vector<std::string> numberedNames(int n)
{
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i)
        names.push_back(G("名") + std::to_string(i));
    return names;
}

std::size_t count(std::string_view text, std::string_view needle)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(Pages, PagesHoldTwentyFiveNames)
{
    const std::pair<int, int> counts[] = {{0, 0}, {1, 1}, {25, 1}, {26, 2}, {50, 2}, {51, 3}};
    for (const auto& [n, pages] : counts)
        EXPECT_EQ(pageCount(static_cast<std::size_t>(n)), pages) << n;

    const auto names = numberedNames(26);
    EXPECT_EQ(namesOfPage(names, 1).size(), 25u);
    EXPECT_EQ(namesOfPage(names, 0), namesOfPage(names, 1));
    EXPECT_EQ(namesOfPage(names, 2), std::vector<std::string>{G("名26")});
    EXPECT_TRUE(namesOfPage(names, 3).empty());
    const auto fifty = numberedNames(50);
    EXPECT_EQ(namesOfPage(fifty, 2).front(), G("名26"));
    EXPECT_EQ(namesOfPage(fifty, 2).back(), G("名50"));
}

TEST(Pages, LinksCarryPercentEncodedGbkThatDecodesBack)
{
    EXPECT_EQ(shortlistLink(G("澜鹭")), "ok.htm?name=%C0%BD%F0%D8");
    EXPECT_EQ(dictionaryLink(G("澜")), "zidian.htm?word=%C0%BD");

    // Every two-byte code, ASCII and the bytes a URL treats specially survive the trip.
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(percentDecode(percentEncode(all)), all);
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            const std::string ch{static_cast<char>(lead), static_cast<char>(trail)};
            ASSERT_EQ(percentDecode(percentEncode(ch)), ch);
        }
    }
    // Stray percent signs are kept as they are.
    EXPECT_EQ(percentDecode("100%"), "100%");
    EXPECT_EQ(percentDecode("%zz%4"), "%zz%4");
}

TEST(Pages, NavigationTargetsAreClassified)
{
    struct Case {
        std::string target;
        LinkAction::Kind kind;
        std::string text;
    };
    const Case cases[] = {
        {"file:///home/u/Corvanta/namelist.htm", LinkAction::Proceed, ""},
        {"file:///home/u/Corvanta/namelist2.htm", LinkAction::Proceed, ""},
        {"file:///home/u/Corvanta/ok.htm?name=%C0%BD%F0%D8", LinkAction::Shortlist, G("澜鹭")},
        {"file:///home/u/Corvanta/OK.HTM?name=%BD%F0%CC%EC%C5%B5", LinkAction::Shortlist, G("金天诺")},
        {"file:///home/u/Corvanta/Zidian.htm?word=%C0%BD", LinkAction::Dictionary, G("澜")},
        {"file:///home/u/Corvanta/ok.htm", LinkAction::Shortlist, ""},
    };
    for (const Case& c : cases) {
        const LinkAction a = classifyLink(c.target);
        EXPECT_EQ(a.kind, c.kind) << c.target;
        EXPECT_EQ(test::Gbk{a.text}, test::Gbk{c.text}) << c.target;
    }
}

TEST(Pages, RowShowsLinksIconAndAttributeTexts)
{
    test::KangxiPins pins("澜-21/鹭-23/");
    const std::string row = attributeRow(G("澜鹭"), PageKind::Attributes);
    EXPECT_NE(row.find(G("<a href='zidian.htm?word=%C0%BD'><font color='#0099CC'>澜</font></a> "
                         "<a href='zidian.htm?word=%F0%D8'><font color='#0099CC'>鹭</font></a> </font>")),
              std::string::npos);
    EXPECT_NE(row.find("<a href=\"ok.htm?name=%C0%BD%F0%D8\"><img border=\"0\" src=\"arrow_200.gif\""),
              std::string::npos);
    EXPECT_NE(row.find(G("澜(21)鹭(23) <font color=\"#C0C0C0\">总:44</font>")), std::string::npos);
    EXPECT_NE(row.find(G("澜(lan)鹭(lu)")), std::string::npos);
    EXPECT_NE(row.find(G("瀾(水)")), std::string::npos);
    EXPECT_EQ(row.find(G("替换")), std::string::npos);

    const std::string removeRow = attributeRow(G("澜鹭"), PageKind::Shortlist);
    EXPECT_NE(removeRow.find("src=\"button_prvs.gif\""), std::string::npos);
    EXPECT_EQ(removeRow.find("arrow_200.gif"), std::string::npos);
    // The shortlist shows the rating; a registered name of the same text gets the mark.
    EXPECT_NE(removeRow.find(">" + std::to_string(rating::rating(G("澜鹭")))), std::string::npos);
    EXPECT_EQ(removeRow.find(G("替换")), std::string::npos);
    const std::string taken = attributeRow(G("华美"), PageKind::Shortlist);
    EXPECT_NE(taken.find(G("已有同名</font>")), std::string::npos);
    EXPECT_EQ(row.find(G("已有同名")), std::string::npos);
}

TEST(Pages, UnknownCharactersStillGetARowWithNotFoundValues)
{
    const std::string row = attributeRow("ab", PageKind::Attributes);
    EXPECT_NE(row.find("ab(-1) <font color=\"#C0C0C0\">" + G("总:-1</font>")), std::string::npos);
    EXPECT_NE(row.find("ab(0) <font color=\"#C0C0C0\">" + G("总:0</font>")), std::string::npos);
    EXPECT_NE(row.find(G("ab(未)")), std::string::npos);
}

TEST(Pages, MarkupInANameStaysText)
{
    const std::string row = attributeRow("<b>'&", PageKind::Attributes);
    // Cut into units "<b", ">'"; the odd "&" falls away in the attribute texts.
    EXPECT_EQ(row.find("<b"), std::string::npos);
    EXPECT_NE(row.find("&lt;b(-1)&gt;&#39;(-1)"), std::string::npos);
    EXPECT_NE(row.find("ok.htm?name=%3Cb%3E%27%26\""), std::string::npos);
}

TEST(Pages, EscapingPairsBytesOnlyAsRealGbkCharacters)
{
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"\x80<b>", "\x80&lt;b&gt;"},                         // single-byte euro sign
        {"\xFF\"x", "\xFF&quot;x"},                           // 0xFF leads nothing
        {"\x81'", "\x81&#39;"},                               // no character has ' as trail
        {"a\xB0", "a\xB0"},                                   // lone lead at the end is kept
        {G("甲<乙>"), G("甲&lt;乙&gt;")},                     // real characters stay whole
        {"\x81\x40&\xFE\xFE&", "\x81\x40&amp;\xFE\xFE&amp;"}, // edges of the pair ranges
    };
    for (const Case& c : cases)
        EXPECT_EQ(test::Gbk{htmlEscape(c.in)}, test::Gbk{c.out}) << test::U(c.in);
}

TEST(Pages, ListPageHoldsHeaderAndOneRowPerName)
{
    const std::string empty = listPage(PageKind::Attributes, {});
    EXPECT_EQ(count(empty, "<tr>"), 2u);
    EXPECT_NE(empty.find(G("加入自选")), std::string::npos);
    EXPECT_NE(empty.find(G("<title>查看各名字属性</title>")), std::string::npos);
    EXPECT_EQ(empty.find(G("表格一行")), std::string::npos);

    const std::string shortlist = listPage(PageKind::Shortlist, {G("澜鹭"), G("天诺"), G("金天诺")});
    EXPECT_EQ(count(shortlist, "<tr>"), 5u);
    EXPECT_NE(shortlist.find(G("删除自选")), std::string::npos);
    EXPECT_LT(shortlist.find("%C0%BD%F0%D8"), shortlist.find(percentEncode(G("天诺"))));
}

TEST(Pages, FillTemplateNeverRescansInsertedText)
{
    const std::string tmpl = G("[替换1][替换2]");
    EXPECT_EQ(fillTemplate(tmpl, {{G("替换1"), G("替换2")}, {G("替换2"), "x"}}), G("[替换2][x]"));
    // Placeholders are matched on character boundaries only.
    EXPECT_EQ(fillTemplate("\xC0\xBD\xF0\xD8", {{"\xBD\xF0", "!"}}), "\xC0\xBD\xF0\xD8");
}

TEST(Pages, SupportFilesAndPagesAreWrittenIntoTheDataDirectory)
{
    test::ScratchDir dir;
    writePageSupportFiles(dir.path());
    for (const char* icon : {"arrow_200.gif", "button_prvs.gif"}) {
        const std::string gif = dir.read(icon);
        ASSERT_EQ(gif.size(), 255u) << icon;
        EXPECT_EQ(gif.substr(0, 6), "GIF89a");
        EXPECT_EQ(gif.substr(6, 4), std::string("\x0F\x00\x0F\x00", 4));
        EXPECT_EQ(gif.back(), ';');
    }
    EXPECT_NE(dir.read("arrow_200.gif"), dir.read("button_prvs.gif"));
    EXPECT_NE(dir.read("ok.htm").find(G("<title>自选列表</title>")), std::string::npos);
    EXPECT_NE(dir.read("zidian.htm").find(G("<title>查找字典中</title>")), std::string::npos);

    const auto page = writeListPage(dir.path(), PageKind::Attributes, "a");
    EXPECT_EQ(page, dir.path() / "namelist.htm");
    EXPECT_EQ(writeListPage(dir.path(), PageKind::Shortlist, "b"), dir.path() / "namelist2.htm");
    EXPECT_EQ(dir.read("namelist.htm"), "a");
    EXPECT_EQ(dir.read("namelist2.htm"), "b");
}
