// Mirror selection, the version check and the route menu against real
// corvanta-mirror processes on loopback ports.
#include "app/paths.h"
#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "charbase/lookup.h"
#include "loopback_server.h"
#include "online/duplicate_query.h"
#include "online/mirror_selector.h"
#include "online/route_menu.h"
#include "online/site.h"
#include "online/version.h"
#include "online/version_check.h"
#include "recording_view.h"
#include "support/gbk_test.h"
#include "support/mirror_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace corvanta;
using namespace corvanta::online;
using corvanta::test::G;
using corvanta::test::MirrorProcess;
using corvanta::test::RecordingView;

namespace {

namespace fs = std::filesystem;

class OnlineLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/online-test-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        fs::create_directories(dir_ / "root");
        settings_ = app::SettingsStore((dir_ / "settings.p").string());
        env_.handOverFile = (dir_ / "Quillon.txt").string();
        // Characters GBK spells and one it lacks: the hand-over keeps both.
        env_.programDir = dir_.string() + "/用户/jörg/bin/";
        env_.updaterPath = (dir_ / "fake-updater").string();
        std::ofstream(env_.updaterPath)
            << "#!/bin/sh\necho started > '" << (dir_ / "updater-ran").string() << "'\n";
        fs::permissions(env_.updaterPath, fs::perms::owner_all);
        setVersionInfo({});
        setKangxiOverride({});
    }
    void TearDown() override
    {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    MirrorProcess::Options mirrorOptions(std::string latest = "8.0")
    {
        MirrorProcess::Options o;
        o.root = dir_ / "root";
        o.latest = std::move(latest);
        return o;
    }

    std::string savedMirror() const
    {
        const auto& k = app::settingKeyInfo(app::SettingKey::MirrorSite);
        return settings_.readSetting(k.section, k.key, "<none>");
    }

    // Runs a whole selection the way the main window does: poll every 10 ms
    // until it says stop, then wait for the completion action.
    MirrorSelector::Result select(std::array<std::string, 3> entries)
    {
        MirrorSelector::Config config;
        config.settings = settings_;
        config.mirrors.entries = std::move(entries);
        config.http.connectTimeoutMs = 2000;
        MirrorSelector::Result seen;
        int completions = 0;
        {
            MirrorSelector selector(config);
            selector.start([&](const MirrorSelector::Result& r, std::stop_token) {
                completeMirrorSelection(view_, r, env_);
                seen = r;
                ++completions;
            });
            for (int i = 0; i < 3000 && !selector.poll(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(completions, 1);
        return seen;
    }

    fs::path dir_;
    app::SettingsStore settings_;
    UpdateEnvironment env_;
    RecordingView view_;
};

class MirrorSelection : public OnlineLogic {
protected:
    void SetUp() override
    {
        if (!test::mirrorAvailable())
            GTEST_SKIP() << "corvanta-mirror is not built: " << test::mirrorBinary();
        OnlineLogic::SetUp();
    }
};

} // namespace

TEST_F(MirrorSelection, FirstMirrorAnsweringIsUsedAndRemembered)
{
    MirrorProcess one(mirrorOptions());
    ASSERT_FALSE(one.base().empty());
    const auto r = select({one.base(), test::deadBase(), test::deadBase()});
    EXPECT_EQ(r.chosenBase, one.base());
    EXPECT_EQ(baseUrl(), one.base());
    EXPECT_EQ(savedMirror(), one.base());
    ASSERT_EQ(view_.checks.size(), 1u);
    EXPECT_EQ(view_.checks[0], Route::Mirror1);
    EXPECT_TRUE(view_.questions.empty());
}

TEST_F(MirrorSelection, MirrorOneDownMirrorTwoAnswersMirrorThreeNeverContacted)
{
    MirrorProcess two(mirrorOptions());
    test::LoopbackServer three([](int, const std::string&) {});
    const auto r = select({test::deadBase(), two.base(), three.base()});
    EXPECT_EQ(r.chosenBase, two.base());
    EXPECT_EQ(savedMirror(), two.base());
    EXPECT_EQ(view_.checks.at(0), Route::Mirror2);
    EXPECT_EQ(three.accepted(), 0);
}

TEST_F(MirrorSelection, MirrorsOneAndTwoDownMirrorThreeAnswers)
{
    MirrorProcess three(mirrorOptions());
    const auto r = select({test::deadBase(), test::deadBase(), three.base()});
    EXPECT_EQ(r.chosenBase, three.base());
    EXPECT_FALSE(r.versionText.empty());
    EXPECT_EQ(savedMirror(), three.base());
    EXPECT_EQ(view_.checks.at(0), Route::Mirror3);
}

TEST_F(MirrorSelection, DeadSavedMirrorIsForgottenEvenWhenAllAreDown)
{
    const std::string saved = test::deadBase();
    app::writeKey(settings_, app::SettingKey::MirrorSite, saved);
    const std::string one = test::deadBase();
    const auto r = select({one, test::deadBase(), test::deadBase()});
    EXPECT_EQ(r.chosenBase, one);
    EXPECT_NE(savedMirror(), saved);
    EXPECT_TRUE(savedMirror().empty() || savedMirror() == "<none>") << savedMirror();
}

TEST_F(MirrorSelection, SavedMirrorThatHasGoneIsForgottenAndReplaced)
{
    app::writeKey(settings_, app::SettingKey::MirrorSite, test::deadBase());
    MirrorProcess one(mirrorOptions());
    const auto r = select({one.base(), test::deadBase(), test::deadBase()});
    EXPECT_EQ(r.chosenBase, one.base());
    EXPECT_EQ(savedMirror(), one.base());
}

TEST_F(MirrorSelection, SavedMirrorStillAnsweringWinsOverMirrorOne)
{
    MirrorProcess one(mirrorOptions());
    MirrorProcess saved(mirrorOptions());
    app::writeKey(settings_, app::SettingKey::MirrorSite, saved.base());
    const auto r = select({one.base(), test::deadBase(), test::deadBase()});
    EXPECT_EQ(r.chosenBase, saved.base());
    EXPECT_EQ(savedMirror(), saved.base());
    EXPECT_EQ(view_.checks.at(0), Route::Automatic);
}

TEST_F(MirrorSelection, AllDownUsesMirrorOneWritesNothingAndExplainsMarkZero)
{
    const std::string one = test::deadBase();
    const auto r = select({one, test::deadBase(), test::deadBase()});
    EXPECT_EQ(r.chosenBase, one);
    EXPECT_EQ(r.versionText, "");
    EXPECT_EQ(savedMirror(), "<none>");
    showRouteExplanation(view_);
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].title, "说明");
    // The dead mirrors are on loopback, which is where the built-in mirror runs.
    EXPECT_TRUE(view_.messages[0].text.ends_with("当前软件访问节点为：本机内置线路（不需要联网）  标记：0"))
        << view_.messages[0].text;
}

TEST_F(MirrorSelection, SameVersionOffersNothingNewerAsks)
{
    {
        MirrorProcess same(mirrorOptions("8.0"));
        select({same.base(), test::deadBase(), test::deadBase()});
        EXPECT_TRUE(view_.questions.empty());
        EXPECT_EQ(versionInfo().latestVersion, "8.0");
        RecordingView manual;
        EXPECT_FALSE(checkForUpdate(manual, versionInfo(), true, false, env_));
        ASSERT_EQ(manual.messages.size(), 1u);
        EXPECT_EQ(manual.messages[0].title, "检测结果");
        EXPECT_EQ(manual.messages[0].text, "您的版本是最新的!");
    }
    MirrorProcess newer(mirrorOptions("8.01"));
    view_.answer = false;
    select({newer.base(), test::deadBase(), test::deadBase()});
    ASSERT_EQ(view_.questions.size(), 1u);
    EXPECT_EQ(view_.questions[0],
              "升级提示|网上最新的版本号为:V8.01\r\n您正使用的版本号为:V8.0\r\n\r\n是否更新?");
    EXPECT_EQ(view_.windowEvents, (std::vector<std::string>{"minimize", "restore"}));
    EXPECT_FALSE(fs::exists(dir_ / "updater-ran"));
}

TEST_F(MirrorSelection, ForcedListHandsOverWithoutAsking)
{
    auto o = mirrorOptions("8.01");
    o.forced = "/7.5/8.0/";
    o.download = "http://127.0.0.1:1/corvanta-8.01.tar.gz";
    o.kang = "州-7/";
    MirrorProcess forced(o);
    select({forced.base(), test::deadBase(), test::deadBase()});
    EXPECT_TRUE(view_.questions.empty());
    EXPECT_EQ(view_.windowEvents, (std::vector<std::string>{"minimize", "end"}));
    const app::SettingsStore handOver(env_.handOverFile);
    EXPECT_EQ(handOver.readSetting(handOverSection(), G("远程文件")), o.download);
    EXPECT_EQ(handOver.readSetting(handOverSection(), G("窗口标题")), "Corvanta");
    EXPECT_EQ(handOver.readSetting(handOverSection(), G("文件保存")), env_.programDir);
    for (int i = 0; i < 500 && !fs::exists(dir_ / "updater-ran"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(fs::exists(dir_ / "updater-ran"));
    // The corrections of the version file reach the lookups.
    EXPECT_EQ(kangxiStrokes(G("州")), 7);
    setKangxiOverride({});
}

TEST_F(OnlineLogic, UpdaterThatCannotStartKeepsTheProgramRunning)
{
    env_.updaterPath = (dir_ / "no-such-updater").string();
    VersionInfo info;
    info.latestVersion = "8.01";
    view_.answer = true;
    EXPECT_FALSE(checkForUpdate(view_, info, true, false, env_));
    EXPECT_EQ(view_.windowEvents, (std::vector<std::string>{"minimize", "restore"}));
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].title, "升级提示");
}

TEST_F(OnlineLogic, RouteMenuWritesTheSettingAndMovesOnlyTheCheckMark)
{
    MirrorList mirrors;
    mirrors.entries = {"http://one.example/", "http://two.example/", "local"};
    setChosenBase("http://one.example/");
    const struct {
        Route route;
        const char* stored;
    } cases[] = {{Route::Mirror2, "http://two.example/"},
                 {Route::Mirror3, "local"},
                 {Route::Mirror1, "http://one.example/"},
                 {Route::Automatic, "<none>"}};
    for (const auto& c : cases) {
        RecordingView view;
        chooseRoute(view, settings_, mirrors, c.route);
        EXPECT_EQ(savedMirror(), c.stored);
        ASSERT_EQ(view.checks.size(), 1u);
        EXPECT_EQ(view.checks[0], c.route);
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].text, "设置已经更改，如果需要立即生效，请重新打开软件！");
        EXPECT_EQ(baseUrl(), "http://one.example/");
    }
    setChosenBase({});
}

TEST_F(MirrorSelection, DuplicateQueryRoundTrip)
{
    const fs::path names = dir_ / "names.txt";
    std::ofstream(names) << "苏州澜鹭软件有限公司\n上海澜鹭贸易有限公司\n北京天成科技有限公司\n";
    const std::string db = "sqlite:" + (dir_ / "names.db").string();
    ASSERT_EQ(test::runProgram({test::mirrorBinary(), "import", "--quiet", "--db", db, names.string()}), 0);
    auto o = mirrorOptions();
    o.db = db;
    MirrorProcess server(o);
    setMirror1Base(server.base());
    setChosenBase({});
    const std::string answer = toUtf8(queryDuplicateNames(cleanQueryText(G("ABC澜鹭123"))));
    EXPECT_NE(answer.find("澜鹭"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("天成"), std::string::npos) << answer;
    EXPECT_EQ(answer.find("<br>"), std::string::npos) << answer;
    EXPECT_EQ(toUtf8(queryDuplicateNames(G("无此名称"))), "未查到重名");
}
