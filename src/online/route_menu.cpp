#include "online/route_menu.h"

#include "app/settings_keys.h"
#include "charbase/gbk.h"
#include "online/mirror_selector.h"
#include "online/project_links.h"
#include "online/site.h"
#include "online/version.h"

namespace corvanta::online {

using namespace corvanta::literals;

void chooseRoute(OnlineView& view, const app::SettingsStore& settings, const MirrorList& mirrors, Route route)
{
    view.setRouteCheck(route);
    if (route == Route::Automatic) {
        app::removeKey(settings, app::SettingKey::MirrorSite);
    } else {
        // The entry as configured: "local" names the in-process mirror,
        // whose port differs from start to start.
        const auto i = static_cast<std::size_t>(route) - 1;
        app::writeKey(settings, app::SettingKey::MirrorSite, mirrors.entries[i]);
    }
    view.showMessage("提示"_gbk, "设置已经更改，如果需要立即生效，请重新打开软件！"_gbk,
                     MessageIcon::Information);
}

namespace {

// The built-in mirror answers on a loopback port that changes from start to
// start; its address means nothing to a user.
std::string routeName(const std::string& base)
{
    for (const char* loopback : {"http://127.", "http://localhost", "http://[::1]"})
        if (base.rfind(loopback, 0) == 0) return "本机内置线路（不需要联网）"_gbk;
    return base;
}

} // namespace

std::string routeExplanation(const std::string& base, std::size_t versionTextLength)
{
    const std::string gap = "\r\n\r\n";
    return "为了全国各地用户都能正常访问软件里内嵌的网页等各类信息，本软件设置了多条访问线路供用户选择"_gbk +
           gap + "（1）如果您不知道选择哪条线路最快，请勾选“自动选择”"_gbk + gap +
           "（2）如果软件使用时出现“获取数据失败”等提示，请尝试手工切换成“线路一、二、三”其中一条"_gbk + gap +
           "（3）当您更改了线路后，软件需要重打开才会生效"_gbk + gap +
           "（4）如果仍有问题，请访问软件主页 "_gbk + std::string(links::kHomePage) +
           " ，或到问题反馈页 "_gbk + std::string(links::kIssueTracker) + " 留言，我们会尽快答复"_gbk + gap +
           "当前软件访问节点为："_gbk + routeName(base) + "  标记："_gbk + std::to_string(versionTextLength);
}

void showRouteExplanation(OnlineView& view)
{
    view.showMessage("说明"_gbk, routeExplanation(baseUrl(), versionTextLength()), MessageIcon::Question);
}

} // namespace corvanta::online
