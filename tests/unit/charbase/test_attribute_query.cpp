// The character attribute query: units, refusals and the window's steps.
#include "charbase/attribute_query.h"
#include "support/gbk_test.h"

#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::U;
using Status = AttributeQueryResult::Status;

namespace {

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The units the byte pattern itself finds, for comparison with the scan.
std::vector<std::string> unitsByPattern(const std::string& text)
{
    static const boost::regex pattern(std::string("([^") + '\x01' + '-' + '\x80' + " ]{2}| )");
    std::vector<std::string> units;
    for (boost::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
        units.push_back((*it)[1].str());
    return units;
}

std::vector<std::string> unitsByScan(const std::string& text)
{
    std::vector<std::string> units;
    forEachQueryUnit(text, [&](std::string_view u) { units.emplace_back(u); });
    return units;
}

} // namespace

// Every byte pair, and every text of up to four bytes over the bytes where
// the pattern's class changes, cut the same way as the pattern cuts it.
TEST(AttributeQuery, ScanFindsTheUnitsOfTheBytePattern)
{
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            const std::string text{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(unitsByScan(text), unitsByPattern(text)) << a << " " << b;
        }
    const std::string edges("\x00\x01 a\x7f\x80\x81\xb0\xff\r", 10);
    for (std::size_t length = 1; length <= 4; ++length) {
        std::vector<std::size_t> digit(length, 0);
        for (;;) {
            std::string text;
            for (const std::size_t d : digit)
                text += edges[d];
            ASSERT_EQ(unitsByScan(text), unitsByPattern(text));
            std::size_t k = 0;
            while (k < length && ++digit[k] == edges.size())
                digit[k++] = 0;
            if (k == length) break;
        }
    }
}

TEST(AttributeQuery, RefusesEmptyAndOverlongInput)
{
    struct Case {
        std::string input;
        Status status;
        const char* message;
    };
    const Case cases[] = {
        {"", Status::EmptyInput, "请输入至少一个字"},
        {repeat(G("，"), 100), Status::Ok, ""},
        {repeat(G("，"), 101), Status::TooLong, "输入的文字不能超过100个"},
        {repeat(G("，"), 100) + " ", Status::TooLong, "输入的文字不能超过100个"}, // bytes, not characters
        {" ", Status::Ok, ""},
    };
    for (const auto& c : cases) {
        const AttributeQueryResult r = runAttributeQuery(AttributeTab::Simplified, c.input);
        EXPECT_EQ(r.status, c.status) << c.input.size() << " bytes";
        EXPECT_GBK_EQ(r.message(), c.message) << c.input.size() << " bytes";
        if (r.status != Status::Ok) {
            EXPECT_TRUE(r.text.empty());
        }
    }
    EXPECT_EQ(runAttributeQuery(AttributeTab::Simplified, repeat(G("，"), 100)).text,
              repeat(G("，(-1)"), 100));
}

TEST(AttributeQuery, PicksTwoHighBytesOrASpaceAsUnits)
{
    struct Case {
        AttributeTab tab;
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {AttributeTab::Simplified, G("，"), G("，(-1)")},
        {AttributeTab::FiveElement, G("，"), G("，(未)")},
        {AttributeTab::Pinyin, G("，"), G("，()")},
        {AttributeTab::Simplified, G("丂，"), G("，(-1)")}, // second byte below 0x81: no unit
        {AttributeTab::Simplified, G("a ，\r\n，1  "), G(" ，(-1)，(-1)  ")},
        {AttributeTab::Simplified, G("垚"), G("垚(-1)")},
        {AttributeTab::Kangxi, G("龘"), G("龘(0)")},
        {AttributeTab::Simplified, "abc\r\n123", ""},
        {AttributeTab::Simplified, "\x80\x80\x81\x81", "\x81\x81(-1)"}, // 0x80 is not high enough
    };
    for (const auto& c : cases) {
        const AttributeQueryResult r = runAttributeQuery(c.tab, c.input);
        ASSERT_TRUE(r.ok()) << U(c.input);
        EXPECT_EQ(test::Gbk{r.text}, test::Gbk{c.expected}) << U(c.input);
    }
}

TEST(AttributeQuery, ShowsEachTabsAttribute)
{
    struct Case {
        AttributeTab tab;
        const char* input;
        const char* expected;
    };
    const Case cases[] = {
        {AttributeTab::Simplified, "中 国", "中(4) 国(8)"},
        {AttributeTab::FiveElement, "苏州", "苏(木)州(金)"},
        {AttributeTab::Kangxi, "澜", "瀾(21)"},
        {AttributeTab::Kangxi, "钟州", "鍾(17)州(6)"}, // each unit on its own
        {AttributeTab::Pinyin, "中", "中(zhong)"},
        {AttributeTab::FiveElement, "龘", "龘(未)"},
    };
    for (const auto& c : cases)
        EXPECT_GBK_EQ(runAttributeQuery(c.tab, G(c.input)).text, c.expected) << c.input;
}

TEST(AttributeQuery, TabIndexes)
{
    EXPECT_EQ(attributeTabFromIndex(0), AttributeTab::FiveElement);
    EXPECT_EQ(attributeTabFromIndex(3), AttributeTab::Pinyin);
    EXPECT_FALSE(attributeTabFromIndex(-1));
    EXPECT_FALSE(attributeTabFromIndex(4));
}

namespace {

// Records the window operations in order.
class RecordingView : public AttributeQueryView {
public:
    std::string input;
    std::vector<std::string> calls;

    std::string inputText(AttributeTab) override { return input; }
    void showInformation(std::string_view message) override { calls.push_back("info " + U(message)); }
    void focusInput(AttributeTab tab) override { calls.push_back("focus " + std::to_string(int(tab))); }
    void setQueryEnabled(AttributeTab, bool enabled) override
    {
        calls.push_back(enabled ? "enable" : "disable");
    }
    void setResultText(AttributeTab, std::string_view text) override { calls.push_back("result " + U(text)); }
    void showResult(AttributeTab) override { calls.push_back("show"); }
};

} // namespace

TEST(AttributeQuery, DrivesTheWindow)
{
    struct Case {
        std::string input;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"", {"info 请输入至少一个字", "focus 1"}},
        {repeat(G("，"), 101), {"info 输入的文字不能超过100个", "focus 1"}},
        {G("，"), {"disable", "result ", "show", "result ，(-1)", "enable"}},
        {"abc", {"disable", "result ", "enable"}},
    };
    for (const auto& c : cases) {
        RecordingView view;
        view.input = c.input;
        onAttributeQueryClicked(view, AttributeTab::Simplified);
        EXPECT_EQ(view.calls, c.calls) << U(c.input);
    }
}
