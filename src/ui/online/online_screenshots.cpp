#include "ui/online/online_screenshots.h"

#include "app/paths.h"
#include "charbase/gbk.h"
#include "online/content.h"
#include "online/mirror_list.h"
#include "online/site.h"
#include "ui/app/screenshot_tour.h"
#include "ui/online/content_viewer.h"
#include "ui/online/dictionary_viewer.h"
#include "ui/online/document_download_viewer.h"
#include "ui/online/duplicate_name_query.h"
#include "ui/online/knowledge_viewer.h"
#include "ui/online/online_windows.h"
#include "ui/web/embedded_browser.h"

#include <QPushButton>
#include <QTreeWidget>

namespace corvanta::ui {

using namespace Qt::StringLiterals;
using namespace corvanta::literals;

namespace {

// Pictures at the size the window opens with.
template <class W>
bool shoot(W* w, const std::function<bool(QWidget*, const QString&)>& save, const QString& name)
{
    settleWindow(w);
    if constexpr (requires { w->browser(); }) w->browser()->waitUntilPainted(15000);
    const bool ok = save(w, name);
    w->close();
    return ok;
}

} // namespace

bool runOnlineScreenshots(QWidget* main, const std::function<bool(QWidget*, const QString&)>& save)
{
    if (online::baseUrl().empty()) {
        const auto list = online::loadMirrorList(online::defaultMirrorListPaths(app::dataRoot()));
        online::setMirror1Base(online::resolveMirror(list.entries[0]));
    }
    bool ok = true;
    for (const auto& e : online::articleEntries()) {
        if (e.caption != "二十四节气表") continue;
        ok &= shoot(openArticle(main, e), save, u"viewer-article.png"_s);
    }
    ok &= shoot(openDictionaryViewerOn(main, "水"_gbk), save, u"viewer-dictionary.png"_s);
    DictionaryViewer::setRequestedCharacter({});
    ok &= shoot(openAuspiciousDays(main), save, u"viewer-auspicious-days.png"_s);
    ok &= shoot(openDocumentDownloadViewer(main), save, u"viewer-documents.png"_s);

    KnowledgeViewer* knowledge = openKnowledgeViewer(main);
    waitUntil([knowledge] { return knowledge->filled(); }, 10000);
    ok &= shoot(knowledge, save, u"viewer-knowledge.png"_s);

    DuplicateNameQuery* query = openDuplicateNameQuery(main, "澜鹭"_gbk);
    bool answered = false;
    QObject::connect(query, &DuplicateNameQuery::queryFinished, query, [&answered] { answered = true; });
    query->startQuery();
    waitUntil([&answered] { return answered; }, 15000);
    settleWindow(query);
    ok &= save(query, u"duplicate-query.png"_s);
    query->close();
    return ok;
}

} // namespace corvanta::ui
