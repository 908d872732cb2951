#include "generate/seen_set.h"

#include <gtest/gtest.h>

#include <string>

using corvanta::generate::SeenSet;

TEST(SeenSet, TellsNewFromRepeatedForEveryKindOfBody)
{
    // Short bodies take the packed path; empty, long and NUL-holding ones the
    // string path. Bodies differing only in a trailing NUL or in length stay apart.
    const std::string bodies[] = {"",         "a",         std::string("a\0", 2),  "ab",
                                  "abcdefgh", "abcdefghi", std::string("ab\0c", 4)};
    SeenSet seen;
    seen.clear();
    for (const auto& b : bodies)
        EXPECT_TRUE(seen.insert(b)) << b.size();
    for (const auto& b : bodies)
        EXPECT_FALSE(seen.insert(b)) << b.size();
}

TEST(SeenSet, KeepsEverythingAcrossGrowthAndClears)
{
    SeenSet seen;
    seen.clear();
    for (int i = 0; i < 20000; ++i)
        ASSERT_TRUE(seen.insert("k" + std::to_string(i)));
    for (int i = 0; i < 20000; ++i)
        ASSERT_FALSE(seen.insert("k" + std::to_string(i)));
    seen.clear();
    EXPECT_TRUE(seen.insert("k1"));
    seen.reserve(100000);
    EXPECT_FALSE(seen.insert("k1"));
}
