#include "generate/combination.h"
#include "generate/settings.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::G;

namespace {

std::vector<std::string> chars(const char* utf8)
{
    return splitChars(G(utf8));
}

class FakeWindow : public CombinationWindowView {
public:
    std::string text = combinationDefaultText();
    std::vector<std::pair<std::string, std::string>> boxes;
    bool closed = false;
    bool focused = false;

    std::string inputText() override { return text; }
    void setInputText(const std::string& t) override { text = t; }
    void focusInput() override { focused = true; }
    void showInformation(const std::string& t, const std::string& title) override
    {
        boxes.emplace_back(t, title);
    }
    void processEvents() override {}
    void closeWindow() override { closed = true; }
};

class CombinationWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = test::freshTempDir("corvanta-comb");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string archive()
    {
        std::ifstream in(combinationArchivePath(dir), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path dir;
};

} // namespace

TEST(ExtractCharacters, KeepsDistinctTwoByteCharactersInOrder)
{
    struct Case {
        std::string in;
        std::vector<std::string> out;
    };
    const std::string lowTrail = "\x81\x40"; // GBK character whose second byte is 80 or below
    const Case cases[] = {
        {G("美，美达。达 ") + "\r\n" + G("　美"), chars("美达")},
        {G("ＡＢ１美ab2达Z"), chars("美达")}, // full-width and ASCII letters and digits go
        {G("美…达"), chars("美…达")},         // the ellipsis is not listed: it stays
        {G("《美》【达】（易）"), chars("美达易")},
        {lowTrail + G("美"), chars("美")}, // skipped whole
        {G("‘美’"), chars("‘美")},         // the left quote is not listed
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(extractCharacters(c.in), c.out) << test::U(c.in);
}

TEST(ExtractCharacters, ReportsTheCleanedText)
{
    // Each case holds a mark only the punctuation list removes: a mark left
    // in the box would stay there after every later click.
    const std::pair<std::string, const char*> cases[] = {
        {G("美，a达 ") + "\r\n", "美达"},
        {G("美'达"), "美达"},
        {G("美＇达"), "美达"}, // becomes the ASCII apostrophe first
        {G("美\"达＃"), "美达"},
        {G("美…达"), "美…达"},
    };
    for (const auto& [in, out] : cases) {
        std::string cleaned;
        extractCharacters(in, &cleaned);
        EXPECT_GBK_EQ(cleaned, out) << test::U(in);
    }
}

TEST_F(CombinationWindow, OkStoresTheArchiveAndStartsTheRun)
{
    FakeWindow window;
    window.text = G("美，美达。达 ");
    std::vector<std::string> started;
    EXPECT_TRUE(onCombinationOk(window, dir, [&](std::vector<std::string> c) { started = std::move(c); }));
    EXPECT_EQ(started, chars("美达"));
    EXPECT_EQ(archive(), G("美达")); // no separator, no line end
    EXPECT_GBK_EQ(window.text, "美美达达");
    EXPECT_TRUE(window.closed);
    EXPECT_TRUE(window.boxes.empty());
}

TEST_F(CombinationWindow, MoreThanFiftyCharactersAreRefusedButArchived)
{
    std::string text;
    for (int i = 0; i < 51; ++i)
        text += gb2312Char(i * 3) + ",";
    FakeWindow window;
    window.text = text;
    bool started = false;
    EXPECT_FALSE(onCombinationOk(window, dir, [&](std::vector<std::string>) { started = true; }));
    EXPECT_FALSE(started);
    EXPECT_FALSE(window.closed);
    ASSERT_EQ(window.boxes.size(), 1u);
    EXPECT_GBK_EQ(window.boxes[0].first, "为保证正常运行,请不要输入超过50个汉字.当前字数:51");
    EXPECT_GBK_EQ(window.boxes[0].second, "提示");
    EXPECT_EQ(archive().size(), 102u);
    EXPECT_EQ(window.text.size(), 102u); // the box shows the cleaned text

    // Fifty is still accepted.
    text.clear();
    for (int i = 0; i < 50; ++i)
        text += gb2312Char(i * 3);
    window.text = text;
    EXPECT_TRUE(onCombinationOk(window, dir, [&](std::vector<std::string>) { started = true; }));
    EXPECT_TRUE(started);
}

TEST_F(CombinationWindow, OpeningShowsTheArchiveWhenThereIsOne)
{
    FakeWindow fresh;
    onCombinationWindowCreated(fresh, dir);
    EXPECT_GBK_EQ(fresh.text, "美达威金誉嘉信康思晟华宏昌泰亿旭");
    EXPECT_TRUE(fresh.focused);

    writeCombinationArchive(dir, chars("易信"));
    FakeWindow again;
    onCombinationWindowCreated(again, dir);
    EXPECT_GBK_EQ(again.text, "易信");
}
