#include "charbase/luck.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <map>

using namespace corvanta;

TEST(Luck, FoldsFiveTimesAtMost)
{
    const std::pair<int, int> cases[] = {{1, 1},    {81, 81},  {82, 2},   {161, 81}, {162, 2},
                                         {401, 81}, {481, 81}, {482, 82}, {0, 0},    {-5, -5}};
    for (const auto& [n, folded] : cases)
        EXPECT_EQ(foldLuckNumber(n), folded) << n;
}

TEST(Luck, ClassesAndScores)
{
    struct Case {
        int n;
        const char* cls;
        int score;
    };
    const Case cases[] = {{1, "吉", 100},   {26, "半吉", 99}, {2, "凶", 98},    {82, "凶", 98},
                          {161, "吉", 100}, {401, "吉", 100}, {481, "吉", 100}, {482, "", 0},
                          {0, "", 0},       {-1, "", 0},      {-81, "", 0},     {80, "半吉", 99}};
    for (const auto& c : cases) {
        EXPECT_GBK_EQ(luckClass(c.n), c.cls) << c.n;
        EXPECT_EQ(luckScore(c.n), c.score) << c.n;
    }
}

TEST(Luck, TableHoldsTheTraditionalCounts)
{
    std::map<int, int> byScore;
    for (int n = 1; n <= 81; ++n)
        ++byScore[luckScore(n)];
    EXPECT_EQ(byScore[100], 34);
    EXPECT_EQ(byScore[99], 19);
    EXPECT_EQ(byScore[98], 28);
}

TEST(Luck, EveryRowOfTheTable)
{
    // Rows of nine: numbers 1-9, 10-18, ... 73-81. 吉 J, 半吉 B, 凶 X.
    const char* rows[] = {
        "JXJXJJJJX", "XJXJXJJJJ", "XXJXJJJBB", "XJBJJJXJX", "JBJBJBBXJ",
        "XJJXBBJBX", "BXBBXXBXJ", "XJXJJXXBX", "JXBXBBXBJ",
    };
    const std::map<char, std::pair<const char*, int>> classes = {
        {'J', {"吉", 100}}, {'B', {"半吉", 99}}, {'X', {"凶", 98}}};
    for (int n = 1; n <= 81; ++n) {
        const auto& [cls, score] = classes.at(rows[(n - 1) / 9][(n - 1) % 9]);
        EXPECT_GBK_EQ(luckClass(n), cls) << n;
        EXPECT_EQ(luckScore(n), score) << n;
        // A folded number reads the same row.
        EXPECT_EQ(luckScore(n + 80), n == 1 ? 100 : score) << n + 80;
    }
}
