#include "app/main_logic.h"
#include "app/paths.h"
#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace corvanta;
using namespace corvanta::app;
using corvanta::test::G;

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/corvanta-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    std::string slurp(const std::string& utf8Path)
    {
        std::ifstream in(utf8Path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string root;
};

using SettingsStoreTest = TempDir;
using AppPathsTest = TempDir;

} // namespace

TEST_F(SettingsStoreTest, WritesReadsAndRemovesGbkKeysAndValues)
{
    const SettingsStore store(root + "/设置.p");
    const std::string sec = productSection();
    EXPECT_GBK_EQ(store.readSetting(sec, G("地区名"), G("苏州")), "苏州"); // missing file: default
    store.writeSetting(sec, G("地区名"), G("无锡"));
    store.writeSetting(sec, G("类别名"), G("软件有限公司"));
    store.writeSetting(G("最佳速度的站点"), G("站点地址"), "http://a/");
    EXPECT_GBK_EQ(store.readSetting(sec, G("地区名")), "无锡");
    EXPECT_EQ(store.readSetting(G("最佳速度的站点"), G("站点地址")), "http://a/");

    // The file on disk has a UTF-8 name and GBK contents, no blanks around "=".
    const std::string text = slurp(root + "/设置.p");
    EXPECT_NE(text.find("[Corvanta]"), std::string::npos);
    EXPECT_NE(text.find(G("地区名=无锡")), std::string::npos);

    store.removeSetting(sec, G("地区名"));
    EXPECT_EQ(store.readSetting(sec, G("地区名"), "x"), "x");
    EXPECT_GBK_EQ(store.readSetting(sec, G("类别名")), "软件有限公司");
}

TEST_F(SettingsStoreTest, KeysDifferingOnlyInGbkTrailBytesStayApart)
{
    // "选项sx" and "选项SX" are different keys; so are GBK characters whose
    // trail bytes differ only in ASCII letter case.
    const SettingsStore store(root + "/s.p");
    store.writeSetting("Corvanta", G("选项sx"), "1");
    store.writeSetting("Corvanta", G("选项SX"), "2");
    store.writeSetting("Corvanta", G("礎"), "a"); // trail byte 'A' (0xB5 0x41)
    store.writeSetting("Corvanta", G("礱"), "b"); // trail byte 'a'
    EXPECT_EQ(store.readSetting("Corvanta", G("选项sx")), "1");
    EXPECT_EQ(store.readSetting("Corvanta", G("选项SX")), "2");
    EXPECT_EQ(store.readSetting("Corvanta", G("礎")), "a");
    EXPECT_EQ(store.readSetting("Corvanta", G("礱")), "b");
}

TEST_F(SettingsStoreTest, ConcurrentWritersOfDifferentKeysKeepBothAndLeaveNoTemporaryFiles)
{
    const std::string path = root + "/shared.p";
    constexpr int kRounds = 200;
    auto writer = [&](const char* key) {
        const SettingsStore store(path); // each window holds its own store
        for (int i = 0; i < kRounds; ++i)
            store.writeNumber("Corvanta", key, i);
    };
    std::thread a(writer, "A"), b(writer, "B");
    a.join();
    b.join();
    const SettingsStore store(path);
    EXPECT_EQ(store.readNumber("Corvanta", "A", -1), kRounds - 1);
    EXPECT_EQ(store.readNumber("Corvanta", "B", -1), kRounds - 1);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"shared.p"});
}

TEST_F(SettingsStoreTest, NumbersParseLikeProfileReaders)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"2", 2}, {"-1", -1}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"99999999999", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(parseSettingNumber(c.text), c.value) << c.text;

    const SettingsStore store(root + "/n.p");
    EXPECT_EQ(store.readNumber("Corvanta", "k", 7), 7); // missing key: default
    store.writeSetting("Corvanta", "k", "garbage");
    EXPECT_EQ(store.readNumber("Corvanta", "k", 7), 0); // damaged value: 0
}

TEST_F(SettingsStoreTest, DamagedOrUnreadableFileGivesDefaultsAndIsNotClobbered)
{
    const std::string path = root + "/bad.p";
    {
        std::ofstream out(path, std::ios::binary);
        out << std::string("\xff\xfe\x00[[[=\n\x01\x02garbage", 18);
    }
    const SettingsStore store(path);
    EXPECT_EQ(store.readSetting("Corvanta", "A1", "d"), "d");
    // Damaged: writing back what was understood would lose the rest.
    store.writeSetting("Corvanta", "A1", "x");
    EXPECT_EQ(store.readSetting("Corvanta", "A1", "d"), "d");
    EXPECT_EQ(slurp(path), std::string("\xff\xfe\x00[[[=\n\x01\x02garbage", 18));

    std::filesystem::remove(path);
    store.writeSetting("Corvanta", "A1", "x");
    EXPECT_EQ(store.readSetting("Corvanta", "A1", "d"), "x");
    if (geteuid() != 0) { // root reads everything
        chmod(path.c_str(), 0);
        EXPECT_EQ(store.readSetting("Corvanta", "A1", "d"), "d");
        store.writeSetting("Corvanta", "A1", "y"); // must not replace the unreadable file
        chmod(path.c_str(), 0600);
        EXPECT_EQ(store.readSetting("Corvanta", "A1", "d"), "x");
    }
    // A key that cannot stand on a line is refused rather than written into a
    // file that would read as damaged from then on.
    EXPECT_FALSE(store.writeSetting("Corvanta", "", "x"));
    EXPECT_FALSE(store.writeSetting("Corvanta", "A2", "x\ny"));
    // So is one whose next lines would read as keys and sections of their own.
    EXPECT_FALSE(store.writeSetting("Corvanta", "A2", "x\nA1=injected\n[Other]\nB=1"));
    EXPECT_FALSE(store.writeSetting("Corvanta\r\n[Other]", "B", "1"));
    EXPECT_EQ(store.readSetting("Other", "B", "d"), "d");
    EXPECT_FALSE(settingsFileIsDamaged(path));
    EXPECT_EQ(store.readSetting("Corvanta", "A1", "d"), "x");
    // A settings file in a directory that does not exist: defaults, no crash.
    const SettingsStore nowhere(root + "/missing/dir/s.p");
    nowhere.writeSetting("Corvanta", "A1", "x");
    EXPECT_EQ(nowhere.readSetting("Corvanta", "A1", "d"), "d");
}

TEST_F(SettingsStoreTest, MainSettingsRoundTripAndDefaultsForMissingKeys)
{
    const SettingsStore store(root + "/m.p");
    MainSettings current;
    current.region = G("苏州");
    current.suffix = G("软件有限公司");
    current.genderRow = 0;
    const BirthDefaults today = birthDefaultsFor(2026, 12, 13);

    const MainSettings first = readMainSettings(store, current, today);
    EXPECT_GBK_EQ(first.region, "苏州");
    EXPECT_EQ(first.yearRow, 2026 - 1949);
    EXPECT_EQ(first.monthRow, 11);
    EXPECT_EQ(first.dayRow, 12);
    EXPECT_EQ(first.hourRow, 0);
    EXPECT_EQ(first.windowState, 0);

    MainSettings changed = first;
    changed.bodyLengthRow = 2;
    changed.region = G("无锡");
    changed.suffix = G("贸易有限公司");
    changed.restricted = {G("澜"), G("鹭"), "", "", G("五")};
    changed.windowState = 3;
    changed.yearRow = 30;
    changed.hourRow = 24;
    changed.genderRow = 1;
    changed.surname = G("王");
    changed.givenName = G("小明");
    writeMainSettings(store, changed);
    saveOwnerSettings(store, changed);

    const MainSettings back = readMainSettings(store, current, today);
    EXPECT_EQ(back.bodyLengthRow, 2);
    EXPECT_GBK_EQ(back.region, "无锡");
    EXPECT_GBK_EQ(back.suffix, "贸易有限公司");
    EXPECT_EQ(back.restricted, changed.restricted);
    EXPECT_EQ(back.windowState, 3);
    EXPECT_EQ(back.yearRow, 30);
    EXPECT_EQ(back.hourRow, 24);
    EXPECT_EQ(back.genderRow, 1);
    EXPECT_GBK_EQ(back.surname, "王");
    EXPECT_GBK_EQ(back.givenName, "小明");
    // The keys are the ones other windows read.
    EXPECT_EQ(store.readSetting("Corvanta", G("选项23")), "24");
    EXPECT_GBK_EQ(store.readSetting("Corvanta", G("老板姓名2")), "小明");
}

TEST(SettingKeys, EveryKeyHasOneRowWithItsSectionKeyAndType)
{
    struct Row {
        SettingKey id;
        const char* section;
        const char* key;
        SettingType type;
    };
    using enum SettingKey;
    using T = SettingType;
    const Row expected[] = {
        {BodyLength, "Corvanta", "名称字数", T::Number},
        {Region, "Corvanta", "地区名", T::Text},
        {Suffix, "Corvanta", "类别名", T::Text},
        {Restricted1, "Corvanta", "A1", T::Text},
        {Restricted2, "Corvanta", "A2", T::Text},
        {Restricted3, "Corvanta", "A3", T::Text},
        {Restricted4, "Corvanta", "A4", T::Text},
        {Restricted5, "Corvanta", "A5", T::Text},
        {WindowState, "Corvanta", "位置A", T::Number},
        {BirthYear, "Corvanta", "选项18", T::Number},
        {BirthMonth, "Corvanta", "选项21", T::Number},
        {BirthDay, "Corvanta", "选项22", T::Number},
        {BirthHour, "Corvanta", "选项23", T::Number},
        {Gender, "Corvanta", "选项sx", T::Number},
        {Surname, "Corvanta", "老板姓名1", T::Text},
        {GivenName, "Corvanta", "老板姓名2", T::Text},
        {Province, "Corvanta", "地区1", T::Number},
        {City, "Corvanta", "地区2", T::Number},
        {Knowledge, "Corvanta", "取名知识", T::Number},
        {MirrorSite, "最佳速度的站点", "站点地址", T::Text},
        {RatingSort, "Corvanta", "按推荐度排序", T::Number},
    };
    ASSERT_EQ(settingKeys().size(), std::size(expected));
    for (const Row& r : expected) {
        const SettingKeyInfo& k = settingKeyInfo(r.id);
        EXPECT_EQ(k.id, r.id);
        EXPECT_GBK_EQ(k.section, r.section);
        EXPECT_GBK_EQ(k.key, r.key);
        EXPECT_EQ(k.type, r.type) << r.key;
    }
}

TEST_F(SettingsStoreTest, MissingKeysTakeTheTableDefaultOrTheCallers)
{
    const SettingsStore store(root + "/d.p");
    EXPECT_EQ(readKey(store, SettingKey::WindowState, 7), 0); // fixed "0"
    EXPECT_EQ(readKey(store, SettingKey::BirthHour, 7), 0);   // fixed "0"
    EXPECT_EQ(readKey(store, SettingKey::BirthYear, 77), 77); // today, from the caller
    EXPECT_EQ(readKey(store, SettingKey::Region, "x"), "x");  // the control's value
    ASSERT_TRUE(writeKey(store, SettingKey::WindowState, 3));
    EXPECT_EQ(readKey(store, SettingKey::WindowState, 0), 3);
    EXPECT_EQ(store.readSetting("Corvanta", G("位置A")), "3");
}

TEST_F(SettingsStoreTest, AFailedWriteIsReportedWithTheFile)
{
    std::vector<std::string> failed;
    const SettingsWriteFailure previous =
        setSettingsWriteFailureHandler([&failed](const std::string& file) { failed.push_back(file); });
    const SettingsStore good(root + "/ok.p");
    EXPECT_TRUE(writeKey(good, SettingKey::Region, G("苏州")));
    EXPECT_TRUE(failed.empty());

    const SettingsStore nowhere(root + "/missing/dir/s.p");
    EXPECT_FALSE(writeKey(nowhere, SettingKey::Region, G("苏州")));
    MainSettings s;
    EXPECT_FALSE(writeMainSettings(nowhere, s));
    EXPECT_FALSE(saveOwnerSettings(nowhere, s));
    setSettingsWriteFailureHandler(previous);
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.front(), root + "/missing/dir/s.p");
}

TEST_F(AppPathsTest, DataRootGetsNoticeAndDataDirectory)
{
    PathEnvironment env{root + "/home", root + "/数据", root + "/cache", root + "/config"};
    const AppPaths p = resolveAppPaths(env);
    EXPECT_EQ(p.dataRoot, root + "/数据/Velmara/");
    EXPECT_EQ(p.dataDir, root + "/数据/Velmara/Corvanta/");
    EXPECT_EQ(p.settingsFile, root + "/数据/Velmara/Velmarasoft.p");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/数据/Velmara/Corvanta"));
    EXPECT_EQ(slurp(root + "/数据/Velmara/用户注意.txt"), noticeText());
    EXPECT_EQ(noticeText().substr(noticeText().size() - 2), "\r\n");

    // Relative or missing XDG variables fall back under HOME.
    const AppPaths d = resolveAppPaths({root + "/home", "relative/x", "", ""});
    EXPECT_EQ(d.dataRoot, root + "/home/.local/share/Velmara/");
}

TEST_F(AppPathsTest, UnwritableDataHomeFallsBackToCacheAndConfig)
{
    // A plain file where the data home should be makes the notice unwritable,
    // also for root.
    {
        std::ofstream(root + "/blocked") << "x";
    }
    const AppPaths p =
        resolveAppPaths({root + "/home", root + "/blocked", root + "/cache", root + "/config"});
    EXPECT_EQ(p.dataRoot, root + "/cache/Velmara/");
    EXPECT_EQ(p.dataDir, root + "/cache/Velmara/Corvanta/");
    EXPECT_EQ(p.settingsFile, root + "/config/Quillon.txt");
    EXPECT_TRUE(std::filesystem::is_directory(root + "/cache/Velmara/Corvanta"));
    EXPECT_FALSE(std::filesystem::exists(root + "/cache/Velmara/用户注意.txt"));
}

TEST_F(AppPathsTest, ExistingDataDirTakesAHomeOfAnyCharactersAsItsBytes)
{
    // Homes GBK spells, one it lacks, and one whose UTF-8 would read as
    // other GBK characters: only the fallback data directory exists.
    for (const std::string home : {"/用户", "/jörg", "/한국", "/Zoë"}) {
        const std::string h = root + home;
        std::filesystem::create_directories(h + "/.cache/Velmara/Corvanta");
        EXPECT_EQ(existingDataDir({h, "", "", ""}), h + "/.cache/Velmara/Corvanta/") << home;
        std::filesystem::create_directories(h + "/.local/share/Velmara/Corvanta");
        EXPECT_EQ(existingDataDir({h, "", "", ""}), h + "/.local/share/Velmara/Corvanta/") << home;
    }
}

TEST_F(AppPathsTest, APlantedLinkAtTheNoticeIsNotFollowed)
{
    const std::string target = root + "/victim";
    {
        std::ofstream(target) << "keep";
    }
    std::filesystem::create_directories(root + "/数据/Velmara");
    std::filesystem::create_symlink(target, root + "/数据/Velmara/用户注意.txt");
    const AppPaths p = resolveAppPaths({root + "/home", root + "/数据", root + "/cache", root + "/config"});
    EXPECT_EQ(slurp(target), "keep");
    EXPECT_TRUE(std::filesystem::is_symlink(root + "/数据/Velmara/用户注意.txt"));
    EXPECT_EQ(p.dataRoot, root + "/cache/Velmara/");
}

TEST(HomeDirectory, UnsetHomeUsesTheAccountNotASharedDirectory)
{
    struct passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    const struct {
        std::string env;
        std::string expected;
    } cases[] = {{"/somewhere/else", "/somewhere/else"}, {"", account->pw_dir}};
    for (const auto& c : cases)
        EXPECT_EQ(homeDirectory(c.env), c.expected) << "HOME=" << c.env;
    EXPECT_NE(homeDirectory(""), "/tmp");
}

TEST(HomeDirectory, PrivateFallbackIsFreshAndOwnerOnly)
{
    const std::string a = privateTempDirectory();
    const std::string b = privateTempDirectory();
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    for (const std::string& dir : {a, b}) {
        struct stat st {};
        ASSERT_EQ(lstat(dir.c_str(), &st), 0) << dir;
        EXPECT_TRUE(S_ISDIR(st.st_mode)) << dir;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << dir;
        EXPECT_EQ(st.st_uid, getuid()) << dir;
        std::filesystem::remove_all(dir);
    }
}

TEST(AppVersion, CaptionAndVersion)
{
    EXPECT_EQ(appVersion(), "8.0");
    EXPECT_EQ(windowCaption(), "Corvanta v8.0");
}
