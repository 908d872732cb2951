// No shipped pool entry may hold a blocklisted word, and the screen keeps
// cross-boundary words out of generated bodies.
#include "check/word_lists.h"
#include "generate/data.h"
#include "generate/settings.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

namespace corvanta::check {
namespace {

using test::G;
using test::U;

TEST(Blocklists, EveryListIsLoadedWithAReasonForEachWord)
{
    const char* stems[] = {"vulgar", "death", "negative", "gambling", "superstition", "religion", "violence",
                           "discrimination", "state", "foreign", "national", "misleading", "brands",
                           "industry", "person_names", "non_words", "places", "homophones"};
    for (const char* stem : stems) {
        const auto& list = wordList(stem);
        EXPECT_FALSE(list.words.empty()) << stem;
        for (const auto& w : list.words)
            EXPECT_FALSE(w.reason.empty()) << stem << " " << U(w.word);
    }
    EXPECT_NE(wordList("places").findExact(G("信阳")), nullptr);
    EXPECT_NE(wordList("places").findExact(G("本溪")), nullptr);
}

TEST(Blocklists, NoShippedPoolEntryIsOnAList)
{
    const auto data = generate::embeddedGenerationData();
    for (const auto& word : generate::splitWords(data.wordList))
        EXPECT_FALSE(isScreenedOut(word)) << U(word);
    for (const auto* pool : {&data.longPool, &data.twoCharPool})
        for (const auto& ch : generate::splitChars(*pool))
            EXPECT_FALSE(isScreenedOut(ch)) << U(ch);
}

TEST(Blocklists, TheScreenFindsAWordAcrossTwoPoolEntries)
{
    EXPECT_TRUE(isScreenedOut(G("宏达博彩")));
    EXPECT_TRUE(isScreenedOut(G("铁通格力")));
    EXPECT_TRUE(isScreenedOut(G("锦绣取巧")));
    EXPECT_TRUE(isScreenedOut(G("美九泉")));
    EXPECT_FALSE(isScreenedOut(G("宏达锦绣")));
}

TEST(Blocklists, TheScreenStepsOverWholeCharacters)
{
    // "银行" must not be found across the boundary of two other characters.
    const std::string body = G("美达") + G("康泰");
    EXPECT_FALSE(isScreenedOut(body));
    EXPECT_TRUE(parseWordList("x", "# reason: r\n\xff\xfe\nok\n").words.size() == 1);
}

} // namespace
} // namespace corvanta::check
