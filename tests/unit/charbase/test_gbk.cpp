#include "charbase/gbk.h"
#include "charbase/gbk_reference.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::U;

TEST(GbkConversion, RoundTripsChineseAndAscii)
{
    const std::string gbk = G("苏州Ab1，　");
    EXPECT_EQ(gbk.size(), 2u + 2u + 3u + 2u + 2u);
    EXPECT_EQ(static_cast<unsigned char>(G("啊")[0]), 0xB0);
    EXPECT_EQ(static_cast<unsigned char>(G("啊")[1]), 0xA1);
    EXPECT_EQ(U(gbk), "苏州Ab1，　");
    // Characters outside GB2312 but inside GBK survive (an EUC-CN converter would lose them).
    EXPECT_EQ(U(G("垚鍾瀾")), "垚鍾瀾");
}

TEST(GbkConversion, RefusesWhatGbkCannotHold)
{
    EXPECT_FALSE(toGbk("😀").has_value());
    EXPECT_FALSE(toGbk("\xff\xfe").has_value()); // malformed UTF-8
    // Code page 936's single byte 0x80 for "€" would swallow the next byte.
    EXPECT_FALSE(toGbk("€澜").has_value());
    EXPECT_FALSE(toGbk("€").has_value());
    // Invisible marks GBK lacks are refused too, not dropped from the text.
    EXPECT_FALSE(toGbk("澜\u200B鹭").has_value());
    EXPECT_FALSE(toGbk("\u061C").has_value());
    EXPECT_EQ(toGbk("\uFEFF澜鹭"), G("澜鹭")); // a byte-order mark carries nothing
    EXPECT_TRUE(toGbk("").has_value());
}

// The stored tables answer most conversions without ICU; for every byte,
// every two-byte code and every BMP character they must give what ICU gives.
TEST(GbkConversion, TablesAgreeWithIcuForEveryCode)
{
    const auto utf8Of = [](unsigned cp) {
        std::string s;
        detail::appendUtf8(s, cp);
        return s;
    };
    for (unsigned code = 0; code < 0x10000; ++code) {
        const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::string_view text(pair + (code < 0x100 ? 1 : 0), code < 0x100 ? 1 : 2);
        ASSERT_EQ(toUtf8(text), detail::toUtf8ByIcu(text)) << std::hex << code;
        // Inside a text, next to ASCII on both sides.
        const std::string framed = "a" + std::string(text) + "b";
        ASSERT_EQ(toUtf8(framed), detail::toUtf8ByIcu(framed)) << std::hex << code;
    }
    for (unsigned cp = 0; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const std::string text = utf8Of(cp);
        ASSERT_EQ(toGbk(text), detail::toGbkByIcu(text)) << std::hex << cp;
        const std::string framed = "\xE6\xBE\x9C" + text + "z"; // 澜 before it
        ASSERT_EQ(toGbk(framed), detail::toGbkByIcu(framed)) << std::hex << cp;
    }
}

TEST(GbkConversion, MalformedTextGoesTheWayIcuTakesIt)
{
    const std::string gbkCases[] = {"\x81", "a\xB0", "\xB0\x20", "\x80\xB0\xA1", "\xFF\xFF", "\xB0\xA1\xB0"};
    for (const auto& c : gbkCases)
        EXPECT_EQ(toUtf8(c), detail::toUtf8ByIcu(c));
    const std::string utf8Cases[] = {
        "\xC0\x80",         "\xE0\x80\x80", "\xED\xA0\x80", "\xE6\xBE",
        "\xF0\x9F\x98\x80", "\x80",         "a\xC3",        "\xEF\xBB\xBF\xEF\xBB\xBF"};
    for (const auto& c : utf8Cases)
        EXPECT_EQ(toGbk(c), detail::toGbkByIcu(c));
}

TEST(CutUnits, TakesFixedUnitsFromFirstByteAndDropsTail)
{
    EXPECT_EQ(cutUnits(G("苏州美"), 2), (std::vector<std::string>{G("苏"), G("州"), G("美")}));
    // An ASCII byte shifts every later unit; the odd tail byte is dropped.
    const auto units = cutUnits("@" + G("苏州"), 2);
    ASSERT_EQ(units.size(), 2u);
    EXPECT_EQ(units[0], "@" + G("苏").substr(0, 1));
    EXPECT_EQ(cutUnits(G("美达易达"), 4), (std::vector<std::string>{G("美达"), G("易达")}));
    EXPECT_TRUE(cutUnits("", 2).empty());
}

TEST(AlignedSearch, NeverMatchesOnATrailByte)
{
    // "鮹" is F57D in GBK: its trail byte is the ASCII code of '}'.
    const std::string text = G("{16}") + G("鮹褫");
    EXPECT_EQ(findLastAligned(text, "}"), 3u);
    EXPECT_EQ(findAligned(text, "}", 4), kNotFound);
    // A two-byte needle made of one character's trail byte and the next lead byte.
    const std::string ab = G("啊阿"); // B0A1 B0A2
    EXPECT_EQ(findAligned(ab, ab.substr(1, 2)), kNotFound);
    EXPECT_EQ(findAligned(ab, G("阿")), 2u);
}

TEST(AlignedSearch, FirstAndLastAndNotFound)
{
    const std::string t = G("金木金水");
    EXPECT_EQ(findAligned(t, G("金")), 0u);
    EXPECT_EQ(findLastAligned(t, G("金")), 4u);
    EXPECT_EQ(findAligned(t, G("火")), kNotFound);
    EXPECT_EQ(findLastAligned(t, G("火")), kNotFound);
    EXPECT_TRUE(containsAligned(t, G("水")));
}

TEST(AlignedSplit, KeepsInnerEmptyPiecesButNoTrailingOne)
{
    const std::string crlf = "\r\n";
    EXPECT_EQ(splitAligned(G("美达") + crlf + crlf + G("易") + crlf, crlf),
              (std::vector<std::string>{G("美达"), "", G("易")}));
    EXPECT_EQ(splitAligned("", crlf), std::vector<std::string>{});
    EXPECT_EQ(splitAligned("a|b", "|"), (std::vector<std::string>{"a", "b"}));
}

TEST(AlignedReplace, ReplacesEveryAlignedOccurrence)
{
    EXPECT_EQ(replaceAllAligned(G("名字名"), G("名"), "X"), "X" + G("字") + "X");
    EXPECT_EQ(replaceAllAligned("abc", "", "X"), "abc");
}

TEST(AsciiCaseless, IgnoresLetterCaseOnlyAndKeepsTrailBytes)
{
    EXPECT_TRUE(containsAsciiCaseless("Su", 's'));
    EXPECT_TRUE(containsAsciiCaseless("su", 'S'));
    EXPECT_EQ(removeAsciiCaseless("S" + G("苏") + "su", 's'), G("苏") + "u");
    // "鮹"'s trail byte is '}' and "丂"'s (8140) is '@': neither is removed.
    EXPECT_EQ(removeAsciiCaseless(G("鮹"), '}'), G("鮹"));
    EXPECT_EQ(removeAsciiCaseless(G("丂") + "@", '@'), G("丂"));
    EXPECT_FALSE(containsAsciiCaseless(G("鮹"), '}'));
}

TEST(FullWidth, FoldsFullWidthAsciiAndIdeographicSpace)
{
    EXPECT_EQ(fullWidthToHalfWidth(G("ＡＢ１，　（苏）～")), "AB1, (" + G("苏") + ")~");
    // The yen sign and Chinese punctuation are not full-width ASCII forms.
    EXPECT_EQ(fullWidthToHalfWidth(G("￥。、")), G("￥。、"));
}

TEST(Gb2312Block, OrdinalsCoverTheChineseRowsOnly)
{
    EXPECT_EQ(gb2312Ordinal(G("啊")), 0);
    EXPECT_EQ(gb2312Ordinal(G("齄")), (0xF7 - 0xB0) * 94 + (0xFE - 0xA1) - 0); // last row, F7FE
    EXPECT_EQ(gb2312Ordinal(G("垚")), -1);
    EXPECT_EQ(gb2312Ordinal("a"), -1);
    EXPECT_EQ(gb2312Char(0), G("啊"));
    for (int i : {0, 93, 94, 3000, 6767})
        EXPECT_EQ(gb2312Ordinal(gb2312Char(i)), i);
}

TEST(GbkLiterals, ConvertFixedTexts)
{
    using namespace corvanta::literals;
    EXPECT_EQ("苏州"_gbk, G("苏州"));
}

TEST(Utf8Fast, WritesWhatTheConverterWritesOrDeclines)
{
    // Every two-byte code inside a line: taken as the converter takes the
    // whole line, or declined (and nothing appended).
    int taken = 0;
    for (int code = 0x8000; code < 0x10000; ++code) {
        const std::string line = std::string("1\t") + static_cast<char>(code >> 8) +
                                 static_cast<char>(code & 0xFF) + "a\t" + G("苏州");
        std::string out = "x";
        if (appendUtf8Fast(out, line)) {
            ASSERT_EQ(out, "x" + toUtf8(line)) << std::hex << code;
            ++taken;
        } else {
            ASSERT_EQ(out, "x") << std::hex << code;
        }
    }
    EXPECT_GT(taken, 20000); // every mapped GBK character
    struct Case {
        std::string text;
        bool taken;
    };
    const Case cases[] = {
        {"", true},          {"abc\t~", true}, {G("美达") + "\r\n", false},
        {"a\x80", false},    {"\xFF", false},  {G("苏").substr(0, 1), false},
        {"\x81\x20", false}, {"a\x01", false},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(appendUtf8Fast(out, c.text), c.taken) << U(c.text);
        if (c.taken) {
            EXPECT_EQ(out, toUtf8(c.text));
        }
    }
}
