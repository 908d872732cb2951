#include "ui/online/online_windows.h"

#include "app/paths.h"
#include "online/content.h"
#include "online/duplicate_query.h"
#include "ui/app/child_window.h"
#include "ui/app/program_starter.h"
#include "ui/charbase/message_box.h"
#include "ui/online/content_viewer.h"
#include "ui/online/dictionary_viewer.h"
#include "ui/online/document_download_viewer.h"
#include "ui/online/duplicate_name_query.h"
#include "ui/online/knowledge_viewer.h"
#include "ui/web/dictionary_opener.h"

#include <QDate>
#include <QUrl>

#if __has_include("online/content_index.h")
#include "online/content_index.h"
#define CORVANTA_HAS_KNOWLEDGE_INDEX 1
#endif

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

template <class W> W* present(W* window)
{
    window->showMaximized();
    window->raise();
    window->activateWindow();
    return window;
}

std::string knowledgeIndex()
{
#ifdef CORVANTA_HAS_KNOWLEDGE_INDEX
    return std::string(online::embeddedKnowledgeIndex());
#else
    return {};
#endif
}

} // namespace

ContentViewer* openContentViewer(QWidget* parent, const std::string& title, const std::string& url)
{
    return present(new ContentViewer(title, url, parent));
}

ContentViewer* openArticle(QWidget* parent, const online::ArticleEntry& entry)
{
    return openContentViewer(parent, online::articleTitle(entry.entry),
                             online::articleUrl(entry.entry, entry.folder));
}

ContentViewer* openHistoryToday(QWidget* parent)
{
    const QDate today = QDate::currentDate();
    const auto page = online::historyTodayPage(today.month(), today.day(), today.year());
    return openContentViewer(parent, page.title, page.url);
}

ContentViewer* openAuspiciousDays(QWidget* parent)
{
    const auto page = online::auspiciousDaysPage();
    return openContentViewer(parent, page.title, page.url);
}

ContentViewer* openPerpetualCalendar(QWidget* parent)
{
    const QDate today = QDate::currentDate();
    const auto page = online::perpetualCalendarPage(today.year(), today.month());
    return openContentViewer(parent, page.title, page.url);
}

ContentViewer* openOpeningDays(QWidget* parent)
{
    const auto page = online::openingDaysPage(QDate::currentDate().year());
    return openContentViewer(parent, page.title, page.url);
}

DictionaryViewer* openDictionaryViewerOn(QWidget* parent, const std::string& gbkCharacter)
{
    DictionaryViewer::setRequestedCharacter(gbkCharacter);
    return openDictionaryViewer(parent);
}

DictionaryViewer* openDictionaryViewer(QWidget* parent)
{
    return present(new DictionaryViewer(parent));
}

KnowledgeViewer* openKnowledgeViewer(QWidget* parent)
{
    return present(
        new KnowledgeViewer(knowledgeIndex(), app::SettingsStore(app::appPaths().settingsFile), parent));
}

DocumentDownloadViewer* openDocumentDownloadViewer(QWidget* parent)
{
    return present(new DocumentDownloadViewer(parent));
}

DuplicateNameQuery* openDuplicateNameQuery(QWidget* parent, const std::string& prefillBody)
{
    auto* w = new DuplicateNameQuery(prefillBody, parent);
    if (parent) {
        showChildWindow(w, parent); // centred over the window it was opened from
        return w;
    }
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

void installOnlineOpeners()
{
    setDictionaryOpener(
        [](QWidget* parent, const std::string& gbkChar) { openDictionaryViewerOn(parent, gbkChar); });
}

void openExternalLink(QWidget* parent, const std::string& url)
{
    openLinkOrSay(parent, QUrl::fromEncoded(QByteArray::fromStdString(url)));
}

void openWebSearch(QWidget* parent, const std::string& fullNameGbk)
{
    openExternalLink(parent, online::webSearchUrl(fullNameGbk));
}

void openTrademarkQuery(QWidget* parent)
{
    const QString text =
        u"你将访问的是：国家工商行政管理总局[商标局]主办的商标在线查询网站\r\n\r\n"_s
        u"查询方法：1.选择[商标综合查询]，2.[商标名称]填写您要查询的商标并选择'包含'\r\n\r\n"_s
        u"提示：能查询到的商标，并不表示已被注册了，建议点进去看看状态，有的商标是无效状态\r\n\r\n"_s
        u"【注意】：公司名称与商标是两个概念，不要混淆。"_s;
    if (askYesNo(parent, u"是否打开查询网站？"_s, text))
        openExternalLink(parent, online::trademarkQueryUrl());
}

void openHomePage(QWidget* parent)
{
    openExternalLink(parent, online::homePageUrl());
}

void openLegalNotice(QWidget* parent)
{
    openExternalLink(parent, online::legalNoticeUrl());
}

} // namespace corvanta::ui
