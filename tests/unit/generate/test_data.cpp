#include "generate/data.h"
#include "generate/settings.h"
#include "helpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

using namespace corvanta;
using namespace corvanta::generate;
using corvanta::test::G;

TEST(GenerationData, ShippedPoolsAreCommonDistinctCharactersAndWords)
{
    const GenerationData data = embeddedGenerationData();
    EXPECT_TRUE(generationDataReady(data));
    EXPECT_EQ(data.runSize, 2000);
    for (const std::string* pool : {&data.twoCharPool, &data.longPool}) {
        const auto units = splitChars(*pool);
        EXPECT_GT(units.size(), 100u);
        EXPECT_EQ(pool->size() % 2, 0u);
        EXPECT_EQ(std::set<std::string>(units.begin(), units.end()).size(), units.size());
        for (const auto& u : units)
            EXPECT_TRUE(isGb2312Hanzi(u)) << test::U(u);
        for (const char* bad : {"死", "病", "丧", "亡", "凶", "穷", "贫", "衰", "哀"})
            EXPECT_FALSE(containsAligned(*pool, G(bad))) << bad;
    }
    const auto words = splitWords(data.wordList);
    EXPECT_GT(words.size(), 250u); // far more than 300 distinct four-character bodies need
    std::set<std::string> poolChars;
    for (const std::string* pool : {&data.twoCharPool, &data.longPool})
        for (const auto& u : splitChars(*pool))
            poolChars.insert(u);
    for (const auto& w : words)
        EXPECT_TRUE(poolChars.count(w.substr(0, 2)) && poolChars.count(w.substr(2))) << test::U(w);
}

TEST(GenerationData, FilesInTheDataDirectoryOverrideEachPool)
{
    const auto dir = test::freshTempDir("corvanta-pools");
    ASSERT_FALSE(dir.empty());
    std::ofstream(dir / kLongPoolFile, std::ios::binary) << G("美") << "\r\n" << G("达") << " \n";
    std::ofstream(dir / kTwoCharPoolFile, std::ios::binary) << "\r\n"; // blank: the shipped pool stays
    const GenerationData shipped = embeddedGenerationData();
    const GenerationData data = loadGenerationData(dir);
    EXPECT_GBK_EQ(data.longPool, "美达");
    EXPECT_EQ(data.twoCharPool, shipped.twoCharPool);
    EXPECT_EQ(data.wordList, shipped.wordList);
    EXPECT_EQ(loadGenerationData(dir / "missing").longPool, shipped.longPool);
    std::filesystem::remove_all(dir);

    GenerationData none;
    EXPECT_FALSE(generationDataReady(none));
    EXPECT_GBK_EQ(dataRefusalText(), "初始化网络数据失败,请检查您的网络是否通畅,或稍后重打开软件再试一下!");
    EXPECT_GBK_EQ(dataRefusalTitle(), "提示 ErrorCode=1");
}
