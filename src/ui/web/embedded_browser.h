// The browser control of every window that shows web content (reports, list
// pages, the viewers, the duplicate-name query). A QWidget over Qt WebEngine;
// the engine is created on the first navigation or when the control is first
// shown, so opening a window, and starting the program, stays fast.
//
//     // main(), before the QApplication exists (an unregistered scheme never
//     // reaches the hook and its links are silently dropped):
//     corvanta::ui::registerBrowserSchemes();
//
//     auto* web = new EmbeddedBrowser(window);
//     web->setObjectName(u"超文本浏览框1"_s);
//     web->setBeforeNavigate([](const QUrl& target) {
//         // target.toEncoded() keeps the percent-encoding of the page's link
//         return isProgramAction(target);        // true cancels the navigation
//     });
//     web->navigateFile(dataDir / "temp.htm");   // a page written by the program
//     web->navigateGbk(gbkUrl);                  // http, GBK query as %XX bytes
//     connect(web, &EmbeddedBrowser::loadFinished, ...);
//
// Every navigation passes the hook: navigate* calls, link clicks, redirects of
// the main frame, frames, and links opened with target=_blank (these show in
// the same control). The hook may navigate this browser again; such a call
// is run right after the engine's callback returns.
//
// Local files are served through the scheme "corvanta-data" as
// "text/html; charset=GBK" (pictures by their type), and only from the
// directories of files that the program itself navigated to, so a page's link
// cannot reach other files. A site that cannot be reached shows a page
// saying so in Chinese (the engine's own error page is off).
#pragma once

#include <QUrl>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <string_view>

class QPrinter;
class QStackedLayout;
class QWebEngineLoadingInfo;
class QWebEngineView;

namespace corvanta::ui {

// Registers the schemes the browser serves. Call once, before QApplication.
void registerBrowserSchemes();

// Brings the web engine up ahead of the first web window (an idle moment
// after start-up). GUI thread, with the application running.
void warmUpBrowserEngine();

// The URL of a local file as the browser loads it.
QUrl localPageUrl(const std::filesystem::path& file);
// An http URL from GBK text: bytes outside ASCII (and spaces) are percent-
// encoded as they are, so a GBK query reaches the server as GBK.
QUrl urlFromGbk(std::string_view gbkUrl);

class EmbeddedBrowser : public QWidget {
    Q_OBJECT
public:
    // Returns true to cancel the navigation to `target`.
    using NavigationHook = std::function<bool(const QUrl& target)>;

    explicit EmbeddedBrowser(QWidget* parent = nullptr);
    ~EmbeddedBrowser() override;

    void setBeforeNavigate(NavigationHook hook);

    // An http(s) URL, a local file path, or a URL of the local scheme.
    void navigate(const QString& address);
    void navigate(const QUrl& url);
    void navigateFile(const std::filesystem::path& file);
    void navigateGbk(std::string_view gbkUrl);

    // The address of the page shown (or being loaded): for a local page its
    // file path, otherwise the URL.
    QString currentAddress() const;
    QUrl currentUrl() const;
    void back();
    void forward();

    // Through the print dialog; false when cancelled or the print failed.
    bool print();
    // QPrintPreviewDialog over the shown page (modal).
    void printPreview();
    // Prints the shown page on `printer` and returns when it is done.
    bool printTo(QPrinter* printer);

    // Spins the event loop until the page being loaded has finished and been
    // painted once (screenshots, benchmarks); false on a failed load or a
    // timeout.
    bool waitUntilPainted(int timeoutMs = 30000);

    // The engine's view, created on demand (tests and screenshots).
    QWebEngineView* view();
    bool hasEngine() const { return view_ != nullptr; }

signals:
    void loadFinished(bool ok);
    void urlChanged(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class BrowserPage;
    // The page's navigation request; true when it may proceed.
    bool allowNavigation(const QUrl& target);
    void load(const QUrl& url);
    void showUnreachable(const QWebEngineLoadingInfo& info);
    // The busy cursor of the program's first engine, until its first page.
    void setBusy(bool busy);

    NavigationHook hook_;
    QStackedLayout* layout_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QUrl pending_;  // requested last (before the engine existed, or loading)
    QUrl previous_; // the one before, shown again when the hook refuses pending_
    int hookDepth_ = 0;
    bool loading_ = false;
    bool lastLoadOk_ = false;
    bool busy_ = false;
    bool restoreMaximized_ = false;
};

} // namespace corvanta::ui
