#include "ui/online/online_menu_actions.h"

#include "online/content.h"
#include "ui/online/online_session.h"
#include "ui/online/online_windows.h"

#include <map>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

using Opener = std::function<void(QWidget*)>;

const std::map<QString, Opener>& fixedEntries()
{
    static const std::map<QString, Opener> entries = {
        {u"公司取名文章大全"_s, [](QWidget* w) { openKnowledgeViewer(w); }},
        {u"历史上的今天"_s, [](QWidget* w) { openHistoryToday(w); }},
        {u"黄道吉日"_s, [](QWidget* w) { openAuspiciousDays(w); }},
        {u"万年历"_s, [](QWidget* w) { openPerpetualCalendar(w); }},
        {u"商标在线查询"_s, [](QWidget* w) { openTrademarkQuery(w); }},
        {u"软件主页"_s, [](QWidget*) { openHomePage(); }},
        {u"版权声明"_s, [](QWidget*) { openLegalNotice(); }},
    };
    return entries;
}

} // namespace

std::function<void()> onlineMenuHandler(QWidget* main, OnlineSession* session, const QString& menu,
                                        const QString& submenu, const QString& caption)
{
    for (const auto& e : online::articleEntries()) {
        if (QString::fromUtf8(e.menu) == menu && QString::fromUtf8(e.submenu) == submenu &&
            QString::fromUtf8(e.caption) == caption)
            return [main, &e] { openArticle(main, e); };
    }
    if (caption == u"软件升级"_s && session != nullptr) return [session] { session->checkForUpdateNow(); };
    if (auto it = fixedEntries().find(caption); it != fixedEntries().end())
        return [main, open = it->second] { open(main); };
    return {};
}

std::function<void()> onlineToolbarHandler(QWidget* main, const QString& caption)
{
    if (caption == u"重名查询"_s) return [main] { openDuplicateNameQuery(main, {}); };
    if (caption == u"新华字典"_s) return [main] { openDictionaryViewer(main); };
    if (caption == u"开张吉日"_s) return [main] { openOpeningDays(main); };
    if (caption == u"常用文档"_s) return [main] { openDocumentDownloadViewer(main); };
    return {};
}

} // namespace corvanta::ui
