// corvanta-cli rate, the rating column and --sort rating.
#include "rating/rating.h"
#include "support/cli_runner.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace corvanta {
namespace {

using test::G;
using test::runCli;

// Splits on LF with getline, so a last line without LF still counts and a final LF adds no empty
// line; a CR before the LF stays in the line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Splits one line on tabs; an empty field between two tabs is kept, but a trailing tab adds no
// empty last field.
std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, '\t');)
        out.push_back(f);
    return out;
}

TEST(CliRate, AnswersEveryLineInInputOrder)
{
    // An empty line and a line that is no body keep their places.
    const auto r = runCli({"rate"}, "华美\n\n桌子\r\n美\n逸汉亿");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = lines(r.out);
    // Five input lines give five answers after the header: the empty line, the CR LF line and the
    // last line without LF each get one.
    ASSERT_EQ(out.size(), 6u) << r.out;
    EXPECT_EQ(out[0], "body\trating");
    const char* bodies[] = {"华美", "", "桌子", "美", "逸汉亿"};
    for (int i = 0; i < 5; ++i) {
        const auto f = fields(out[static_cast<std::size_t>(i) + 1]);
        ASSERT_EQ(f.size(), 2u) << out[static_cast<std::size_t>(i) + 1];
        // 桌子 arrives as 桌子 followed by CR, and its answer row must hold the body without the CR.
        EXPECT_EQ(f[0], bodies[i]);
        // The rating column must equal the library's rating of the same body, the empty line
        // included.
        EXPECT_EQ(f[1], std::to_string(rating::rating(G(bodies[i])))) << bodies[i];
    }
}

TEST(CliRate, ReasonsCarryTheTakenMark)
{
    const auto r = runCli({"rate", "--reasons"}, "华美\n逸汉亿\n");
    ASSERT_EQ(r.code, 0) << r.err;
    const auto out = lines(r.out);
    ASSERT_EQ(out.size(), 3u);
    // --reasons adds the taken mark and the reasons text after the rating.
    EXPECT_EQ(out[0], "body\trating\ttaken\treasons");
    // 华美 carries the taken mark and a reason naming both characters as common in names, while 逸汉亿
    // has an empty taken field.
    EXPECT_EQ(fields(out[1])[2], "已有同名");
    EXPECT_NE(fields(out[1])[3].find("两字均为常见字号用字"), std::string::npos) << out[1];
    EXPECT_EQ(fields(out[2])[2], "");
}

TEST(CliRate, RefusesTabsAndArguments)
{
    // A tab inside an input line is refused, and so is any positional argument.
    EXPECT_EQ(runCli({"rate"}, "华\t美\n").code, 2);
    EXPECT_EQ(runCli({"rate", "x"}, "华美\n").code, 2);
}

TEST(CliGenerate, SortByRatingPutsTheBestFirstAndKeepsTheRows)
{
    // Both runs use the same seed, so the only difference between them is --sort.
    const std::vector<std::string> base = {"generate", "--mode", "auto1",    "--seed", "7",
                                           "--prefix", "",       "--suffix", ""};
    auto sortedArgs = base;
    sortedArgs.insert(sortedArgs.end(), {"--sort", "rating"});
    const auto plain = runCli(base);
    const auto sorted = runCli(sortedArgs);
    ASSERT_EQ(plain.code, 0);
    ASSERT_EQ(sorted.code, 0) << sorted.err;
    auto a = lines(plain.out), b = lines(sorted.out);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 100u);
    // The header stays first and unchanged.
    EXPECT_EQ(a[0], b[0]);
    // The same rows, numbers kept; ratings falling, ties in run order.
    int last = 101, lastNumber = 0;
    // last starts one above 100 and lastNumber at 0, so the first row passes both checks for any
    // rating up to 100.
    for (std::size_t i = 1; i < b.size(); ++i) {
        const auto f = fields(b[i]);
        ASSERT_EQ(f.size(), 9u);
        const int r = std::stoi(f[8]), number = std::stoi(f[0]);
        // Field 8 is the rating and field 7 the body; they must still agree after the reorder.
        EXPECT_EQ(r, rating::rating(G(f[7])));
        EXPECT_LE(r, last);
        if (r == last) {
            // Equal ratings keep ascending row numbers, so ties stay in the order of the unsorted
            // run.
            EXPECT_GT(number, lastNumber);
        }
        last = r;
        lastNumber = number;
    }
    // Sorting the data rows of both outputs, header left out, shows the same rows came back with
    // their original numbers.
    std::sort(a.begin() + 1, a.end());
    std::sort(b.begin() + 1, b.end());
    EXPECT_EQ(a, b);
    // score is not a sort key the generate command accepts.
    EXPECT_EQ(runCli({"generate", "--mode", "auto1", "--sort", "score"}).code, 2);
}

TEST(CliFilter, FormatsCarryTheRatingAndSortByIt)
{
    const std::string input = "逸汉亿\n华美\n桌子\n";
    const auto plain = runCli({"filter"}, input);
    // Without --format, filter echoes the bodies alone.
    EXPECT_EQ(plain.out, input); // the bodies alone, as before
    const auto tsv = runCli({"filter", "--format", "tsv", "--sort", "rating"}, input);
    ASSERT_EQ(tsv.code, 0) << tsv.err;
    const auto r = [](const char* b) { return std::to_string(rating::rating(G(b))); };
    // The expected order 华美, 逸汉亿, 桌子 differs from the input order, so the TSV rows were reordered
    // by rating.
    EXPECT_EQ(tsv.out, "body\trating\n华美\t" + r("华美") + "\n逸汉亿\t" + r("逸汉亿") + "\n桌子\t" +
                           r("桌子") + "\n");
    EXPECT_EQ(runCli({"filter", "--format", "csv"}, "华美\n").out, "body,rating\n华美," + r("华美") + "\n");
    EXPECT_EQ(runCli({"filter", "--format", "json"}, "华美\n").out,
              "[\n{\"body\":\"华美\",\"rating\":" + r("华美") + "}\n]\n");
    // An unknown format is refused with code 2.
    EXPECT_EQ(runCli({"filter", "--format", "xml"}, input).code, 2);
}

} // namespace
} // namespace corvanta
