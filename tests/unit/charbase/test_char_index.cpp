// The indexed lookups against the stored-form scans of the embedded tables.
#include "charbase/char_index.h"
#include "charbase/lookup.h"
#include "charbase/tables.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace corvanta;
using corvanta::test::G;
using corvanta::test::U;

namespace {

// Restores an empty override whatever a test leaves behind.
struct OverrideGuard {
    explicit OverrideGuard(std::string text) { setKangxiOverride(std::move(text)); }
    ~OverrideGuard() { setKangxiOverride({}); }
};

void expectIndexMatchesScanForEveryCode(const std::string& override, bool kangxiOnly)
{
    const OverrideGuard guard(override);
    const CharTables& t = embeddedTables();
    for (int code = 0; code < 65536; ++code) {
        const std::string ch{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        ASSERT_EQ(kangxiStrokes(ch), scan::kangxiStrokes(t, override, ch)) << std::hex << code;
        if (kangxiOnly) continue;
        ASSERT_EQ(simplifiedStrokes(ch), scan::simplifiedStrokes(t, ch)) << std::hex << code;
        ASSERT_EQ(fiveElementOf(ch), scan::fiveElementOf(t, ch)) << std::hex << code;
        ASSERT_EQ(pinyinOf(ch), scan::pinyinOf(t, ch)) << std::hex << code;
        ASSERT_EQ(traditionalForm(ch), scan::traditionalForm(t, ch)) << std::hex << code;
    }
}

} // namespace

TEST(CharIndex, MatchesTheScanForEveryTwoByteCode)
{
    expectIndexMatchesScanForEveryCode({}, false);
}

TEST(CharIndex, MatchesTheScanForEveryTwoByteCodeUnderAnOverride)
{
    // The override only touches the Kangxi count.
    expectIndexMatchesScanForEveryCode(G("州-7/苏-3/"), true);
}

TEST(CharIndex, UnitRecordAnswersLikeTheSingleLookupsForEveryTwoByteCode)
{
    for (const std::string& override : {std::string(), G("州-7/苏-3/")}) {
        const OverrideGuard guard(override);
        for (int code = 0; code < 65536; ++code) {
            const std::string ch{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
            const UnitAttributes a = lookupUnit(ch);
            ASSERT_EQ(a.simplifiedStrokes, simplifiedStrokes(ch)) << std::hex << code;
            ASSERT_EQ(a.kangxiStrokes, kangxiStrokes(ch)) << std::hex << code;
            ASSERT_EQ(elementText(a.element), fiveElementOf(ch)) << std::hex << code;
            ASSERT_EQ(std::string(a.traditional, 2), traditionalForm(ch)) << std::hex << code;
        }
    }
    // The class characters are their own class; "钟" keeps its own form.
    EXPECT_EQ(lookupUnit(G("水")).element, 2);
    EXPECT_EQ(lookupUnit(G("龘")).element, -1);
    EXPECT_EQ(std::string(lookupUnit(G("钟")).traditional, 2), G("鍾"));
}

TEST(CharIndex, MatchesTheScanForOtherTexts)
{
    std::vector<std::string> texts = {"",
                                      "a",
                                      " ",
                                      "{",
                                      "}",
                                      "|",
                                      "-",
                                      "1",
                                      "\xB0",
                                      "\xFF",
                                      G("啊阿"),
                                      G("苏州"),
                                      G("a苏"),
                                      G("苏a"),
                                      G("钟"),
                                      G("钟表"),
                                      G("金"),
                                      G("金木"),
                                      G("未"),
                                      G("，"),
                                      G("澤"),
                                      G("垚"),
                                      G("褫"),
                                      "\x81\x40",
                                      G("苏") + "\xB1",
                                      G("一乙灰"),
                                      G("州苏澜鹭垚龘")};
    for (int b = 0; b < 256; ++b)
        texts.emplace_back(1, static_cast<char>(b));
    const CharTables& t = embeddedTables();
    for (const std::string& override : {std::string(), G("州-7/苏-3/")}) {
        const OverrideGuard guard(override);
        for (const auto& text : texts) {
            EXPECT_EQ(kangxiStrokes(text), scan::kangxiStrokes(t, override, text)) << U(text);
            EXPECT_EQ(simplifiedStrokes(text), scan::simplifiedStrokes(t, text)) << U(text);
            EXPECT_EQ(fiveElementOf(text), scan::fiveElementOf(t, text)) << U(text);
            EXPECT_EQ(pinyinOf(text), scan::pinyinOf(t, text)) << U(text);
            EXPECT_EQ(traditionalForm(text), scan::traditionalForm(t, text)) << U(text);
        }
    }
}

TEST(CharIndex, OverrideIsReplacedAsAWhole)
{
    // Readers on other threads see one complete override or the other.
    const std::string a = G("苏-3/州-7/");
    const std::string b = G("州-8/苏-5/");
    const std::string su = G("苏");
    const std::string zhou = G("州");
    std::atomic<bool> stop{false};
    std::atomic<int> mixtures{0};
    setKangxiOverride(a);
    std::vector<std::thread> readers;
    for (int r = 0; r < 2; ++r) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const std::string seen = kangxiOverride();
                const int s = CharIndex::embedded().kangxiStrokes(seen, su);
                const int z = CharIndex::embedded().kangxiStrokes(seen, zhou);
                if (!((s == 3 && z == 7) || (s == 5 && z == 8))) ++mixtures;
                const int live = kangxiStrokes(zhou);
                if (live != 7 && live != 8) ++mixtures;
            }
        });
    }
    for (int i = 0; i < 2000; ++i)
        setKangxiOverride(i % 2 ? a : b);
    stop = true;
    for (auto& t : readers)
        t.join();
    setKangxiOverride({});
    EXPECT_EQ(mixtures.load(), 0);
}
