#include "online/version_check.h"

#include "app/paths.h"
#include "app/settings_store.h"
#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "online/site.h"

#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <unistd.h>

extern char** environ;

namespace corvanta::online {

using namespace corvanta::literals;

const std::string& handOverSection()
{
    static const std::string s = "软件升级"_gbk;
    return s;
}

UpdateEnvironment defaultUpdateEnvironment()
{
    UpdateEnvironment env;
    env.handOverFile = app::dataRoot() + "Quillon.txt";
    env.programDir = programDirectory();
    env.updaterPath = env.programDir + "corvanta-updater";
    return env;
}

namespace {

// 0 on success, else the errno of the failed start.
int startDetached(const std::string& path)
{
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A session of its own: the updater outlives the program it replaces.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, path.c_str(), nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return rc;
}

bool handOver(OnlineView& view, const VersionInfo& info, const UpdateEnvironment& env)
{
    const app::SettingsStore file(env.handOverFile);
    file.writeSetting(handOverSection(), "窗口标题"_gbk, std::string(app::kProductName));
    // The program's directory as its file-system bytes: the updater must find
    // the very directory, whatever characters its name holds.
    file.writeSetting(handOverSection(), "文件保存"_gbk, env.programDir);
    file.writeSetting(handOverSection(), "远程文件"_gbk, info.downloadUrl);
    const bool written = file.readSetting(handOverSection(), "远程文件"_gbk) == info.downloadUrl &&
                         file.readSetting(handOverSection(), "文件保存"_gbk) == env.programDir;
    const int rc = written ? startDetached(env.updaterPath) : EIO;
    if (rc == 0) return true;
    // Ending the program after a hand-over that did not happen would only
    // close it for nothing; the user is told and keeps working.
    view.restoreMainWindow();
    view.showMessage("升级提示"_gbk,
                     "无法启动升级程序，请稍后重试。\r\n"_gbk + app::displayPath(env.updaterPath) + ": " +
                         app::displayPath(std::strerror(rc)),
                     MessageIcon::Information);
    return false;
}

} // namespace

bool checkForUpdate(OnlineView& view, const VersionInfo& info, bool manual, bool forced,
                    const UpdateEnvironment& env)
{
    const std::string current = app::appVersion();
    const bool newer = isNewerVersion(info.latestVersion, current);
    if (!newer) {
        if (manual) view.showMessage("检测结果"_gbk, "您的版本是最新的!"_gbk, MessageIcon::Information);
        return false;
    }
    view.minimizeMainWindow();
    if (!forced) {
        const std::string question = "网上最新的版本号为:V"_gbk + info.latestVersion +
                                     "\r\n您正使用的版本号为:V"_gbk + current + "\r\n\r\n是否更新?"_gbk;
        if (!view.askYesNo("升级提示"_gbk, question)) {
            view.restoreMainWindow();
            return false;
        }
    }
    return handOver(view, info, env);
}

Route routeFor(const std::string& base, const std::array<std::string, 3>& bases)
{
    if (!base.empty()) {
        if (base == bases[0]) return Route::Mirror1;
        if (base == bases[1]) return Route::Mirror2;
        if (base == bases[2]) return Route::Mirror3;
    }
    return Route::Automatic;
}

void completeMirrorSelection(OnlineView& view, const MirrorSelector::Result& result,
                             const UpdateEnvironment& env)
{
    view.setRouteCheck(routeFor(baseUrl(), result.bases));
    VersionInfo info = parseVersionInfo(result.versionText, result.sectionName);
    setKangxiOverride(info.kangxiOverride);
    setVersionInfo(info);
    setVersionTextLength(result.versionText.size());
    const bool forced = isForcedVersion(info.forcedVersions, app::appVersion());
    if (checkForUpdate(view, info, false, forced, env)) view.endAfterHandOver();
}

} // namespace corvanta::online
