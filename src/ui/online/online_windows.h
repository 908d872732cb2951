#pragma once
// Opening the online windows and outside links from the main window's menus,
// toolbar and context menu. Viewers are not modal; they close with `parent`.
#include <QString>

#include <string>

class QWidget;

namespace corvanta::online {
struct ArticleEntry;
}

namespace corvanta::ui {

class ContentViewer;
class DictionaryViewer;
class DuplicateNameQuery;
class KnowledgeViewer;
class DocumentDownloadViewer;

// title and url are GBK.
ContentViewer* openContentViewer(QWidget* parent, const std::string& title, const std::string& url);
ContentViewer* openArticle(QWidget* parent, const online::ArticleEntry& entry);
// "历史上的今天" for today, "黄道吉日", "万年历", and the toolbar's "开张吉日".
ContentViewer* openHistoryToday(QWidget* parent);
ContentViewer* openAuspiciousDays(QWidget* parent);
ContentViewer* openPerpetualCalendar(QWidget* parent);
ContentViewer* openOpeningDays(QWidget* parent);

// Sets the program-wide requested character (GBK) and opens the dictionary.
DictionaryViewer* openDictionaryViewerOn(QWidget* parent, const std::string& gbkCharacter);
// On the character requested last, or on the start page when there was none.
DictionaryViewer* openDictionaryViewer(QWidget* parent);
KnowledgeViewer* openKnowledgeViewer(QWidget* parent);
DocumentDownloadViewer* openDocumentDownloadViewer(QWidget* parent);
// prefillBody (GBK): the body of a result row, or empty from the toolbar.
DuplicateNameQuery* openDuplicateNameQuery(QWidget* parent, const std::string& prefillBody);

// Character links of the list pages open the dictionary viewer.
void installOnlineOpeners();

// Hands a URL (already encoded) to the desktop's default browser; a box on
// `parent` says what to do when no browser takes it.
void openExternalLink(QWidget* parent, const std::string& url);
// The web search for a full company name (GBK).
void openWebSearch(QWidget* parent, const std::string& fullNameGbk);
// Asks first; opens nothing when the answer is No.
void openTrademarkQuery(QWidget* parent);
void openHomePage(QWidget* parent);
void openLegalNotice(QWidget* parent);

} // namespace corvanta::ui
