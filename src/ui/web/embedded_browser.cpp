#include "ui/web/embedded_browser.h"

#include "app/file_io.h"
#include "ui/charbase/gbk_text.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSet>
#include <QStackedLayout>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <QWindow>

#include <memory>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

const QByteArray kLocalScheme = "corvanta-data"_ba;

// Directories (canonical) whose files the program has shown; the handler
// serves nothing else. GUI thread only, as are the handler's calls.
QSet<QString>& servedDirectories()
{
    static QSet<QString> dirs;
    return dirs;
}

QByteArray contentTypeOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"htm"_s || suffix == u"html"_s) return "text/html; charset=GBK"_ba;
    if (suffix == u"gif"_s) return "image/gif"_ba;
    if (suffix == u"png"_s) return "image/png"_ba;
    if (suffix == u"jpg"_s || suffix == u"jpeg"_s) return "image/jpeg"_ba;
    if (suffix == u"css"_s) return "text/css; charset=GBK"_ba;
    if (suffix == u"txt"_s) return "text/plain; charset=GBK"_ba;
    return "application/octet-stream"_ba;
}

class LocalPageHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override
    {
        const QFileInfo info(job->requestUrl().path(QUrl::FullyDecoded));
        const QString file = info.canonicalFilePath();
        if (file.isEmpty() || !servedDirectories().contains(QFileInfo(file).absolutePath())) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // Never blocks on a FIFO or device planted among the pages.
        const app::FileRead in = app::readFile(std::filesystem::path(file.toStdString()));
        if (!in.ok()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        auto* body = new QBuffer(job);
        body->setData(QByteArray(in.bytes.data(), static_cast<qsizetype>(in.bytes.size())));
        job->reply(contentTypeOf(file), body);
    }
};

void installLocalHandler(QWebEngineProfile* profile)
{
    if (profile->urlSchemeHandler(kLocalScheme)) return;
    profile->installUrlSchemeHandler(kLocalScheme, new LocalPageHandler(profile));
}

// Pages the browser loads itself (the blank page that brings the engine up,
// the page saying a site cannot be reached) are not the caller's loads.
bool isOwnPage(const QUrl& url)
{
    return url.scheme() == u"about"_s || url.scheme() == u"data"_s;
}

// The engine's own error page is English; a failure to reach a site says so
// in the program's language, with what to try.
QString unreachablePage(const QUrl& url, const QString& reason)
{
    return u"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>无法打开网页</title>"
           u"<style>body{font-family:sans-serif;margin:40px;color:#333}h1{font-size:20px;color:#8b1a1a}"
           u"p{line-height:1.7}code{color:#666}</style></head><body>"
           u"<h1>无法打开网页</h1>"
           u"<p>这一页需要连接网络，但现在连不上它所在的网站。</p>"
           u"<p>请检查网络连接；如果用的是代理，请确认代理设置正确。稍后可以再打开一次，"
           u"或在菜单“线路选择”里换一条线路。</p>"
           u"<p><code>"_s +
           url.toString().toHtmlEscaped() + u"</code><br><code>"_s + reason.toHtmlEscaped() +
           u"</code></p></body></html>"_s;
}

bool isHttp(const QString& address)
{
    return address.startsWith(u"http://"_s, Qt::CaseInsensitive) ||
           address.startsWith(u"https://"_s, Qt::CaseInsensitive);
}

} // namespace

// The page of one browser, and the throw-away page of a target=_blank link,
// which only carries its first navigation back to the browser.
class BrowserPage : public QWebEnginePage {
public:
    BrowserPage(EmbeddedBrowser* owner, bool popup, QObject* parent)
        : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent), owner_(owner), popup_(popup)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (!owner_) return false;
        if (!popup_) return owner_->allowNavigation(url);
        if (url.isEmpty() || url.scheme() == u"about"_s) return true;
        // A new window is never opened: its link shows in the owner instead.
        deleteLater();
        if (owner_->allowNavigation(url)) owner_->load(url);
        return false;
    }

    QWebEnginePage* createWindow(WebWindowType) override
    {
        if (!owner_) return nullptr;
        return new BrowserPage(owner_, true, owner_);
    }

private:
    QPointer<EmbeddedBrowser> owner_;
    bool popup_;
};

void registerBrowserSchemes()
{
    static bool done = false;
    if (done) return;
    done = true;
    // The engine shares its GL contexts; this must precede the application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QWebEngineUrlScheme scheme(kLocalScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

QUrl localPageUrl(const std::filesystem::path& file)
{
    const std::string abs = std::filesystem::absolute(file).lexically_normal().generic_string();
    QUrl url;
    url.setScheme(QString::fromLatin1(kLocalScheme));
    url.setPath(QString::fromUtf8(abs.data(), static_cast<qsizetype>(abs.size())));
    return url;
}

QUrl urlFromGbk(std::string_view gbkUrl)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    QByteArray encoded;
    encoded.reserve(static_cast<qsizetype>(gbkUrl.size() * 3));
    for (const char c : gbkUrl) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b <= 0x20 || c == '"' || c == '<' || c == '>' || c == '`' || c == '{' || c == '}' ||
            c == '|' || c == '\\' || c == '^') {
            encoded += '%';
            encoded += hex[b >> 4];
            encoded += hex[b & 0x0F];
        } else {
            encoded += c;
        }
    }
    return QUrl::fromEncoded(encoded);
}

EmbeddedBrowser::EmbeddedBrowser(QWidget* parent) : QWidget(parent), layout_(new QStackedLayout(this))
{
    layout_->setContentsMargins(0, 0, 0, 0);
}

EmbeddedBrowser::~EmbeddedBrowser()
{
    setBusy(false);
}

void EmbeddedBrowser::setBeforeNavigate(NavigationHook hook)
{
    hook_ = std::move(hook);
}

QWebEngineView* EmbeddedBrowser::view()
{
    if (view_) return view_;
    // The first engine of the program takes a while to come up: the cursor
    // says so until its first page is there.
    static bool engineUp = false;
    if (!engineUp) {
        engineUp = true;
        setBusy(true);
    }
    installLocalHandler(QWebEngineProfile::defaultProfile());
    view_ = new QWebEngineView(this);
    view_->setPage(new BrowserPage(this, false, view_));
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    view_->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    connect(view_->page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) return;
        setBusy(false);
        if (isOwnPage(info.url())) return;
        const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        loading_ = false;
        lastLoadOk_ = ok;
        if (!ok && info.status() == QWebEngineLoadingInfo::LoadFailedStatus) showUnreachable(info);
        emit loadFinished(ok);
    });
    connect(view_, &QWebEngineView::urlChanged, this, [this](const QUrl& url) {
        if (!isOwnPage(url)) emit urlChanged(url);
    });
    layout_->addWidget(view_);
    return view_;
}

void EmbeddedBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (view_) return;
    // The engine's drawing surface joins the window once the engine is up,
    // and Qt then creates the window anew; a window manager shows the new
    // one at its normal size. A window shown maximised is maximised again.
    if (window()->isMaximized()) {
        restoreMaximized_ = true;
        window()->installEventFilter(this);
    }
    if (!pending_.isEmpty())
        load(pending_);
    else
        view()->setHtml(QString());
}

bool EmbeddedBrowser::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::WinIdChange && restoreMaximized_) {
        restoreMaximized_ = false;
        watched->removeEventFilter(this);
        // Qt may still believe the old window's state: set it anew.
        QTimer::singleShot(0, window(), [top = QPointer<QWidget>(window())] {
            if (!top || !top->isVisible()) return;
            top->setWindowState(top->windowState() & ~Qt::WindowMaximized);
            top->setWindowState(top->windowState() | Qt::WindowMaximized);
        });
    }
    return QWidget::eventFilter(watched, event);
}

void EmbeddedBrowser::showUnreachable(const QWebEngineLoadingInfo& info)
{
    // The engine's network errors are negative; an HTTP status (404 ...)
    // shows the server's own page. -3: aborted by a newer navigation.
    if (info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain || info.errorCode() >= 0 ||
        info.errorCode() == -3)
        return;
    view_->setHtml(unreachablePage(info.url(), info.errorString()), QUrl(u"about:blank"_s));
}

void EmbeddedBrowser::setBusy(bool busy)
{
    if (busy == busy_) return;
    busy_ = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::BusyCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool EmbeddedBrowser::allowNavigation(const QUrl& target)
{
    if (!hook_ || isOwnPage(target)) return true;
    ++hookDepth_;
    const bool cancel = hook_(target);
    --hookDepth_;
    // A refused address is not the page shown.
    if (cancel && target == pending_) pending_ = previous_;
    return !cancel;
}

void EmbeddedBrowser::load(const QUrl& url)
{
    if (pending_ != url) previous_ = pending_;
    pending_ = url;
    loading_ = true;
    if (hookDepth_ > 0) {
        // Inside the engine's navigation callback: start the new load after it.
        QTimer::singleShot(0, this, [this, url] { load(url); });
        return;
    }
    view()->load(url);
}

void EmbeddedBrowser::navigate(const QUrl& url)
{
    load(url);
}

void EmbeddedBrowser::navigate(const QString& address)
{
    if (isHttp(address)) {
        navigateGbk(toGbkLossy(address));
    } else if (address.startsWith(QString::fromLatin1(kLocalScheme) + u':')) {
        load(QUrl(address));
    } else {
        navigateFile(std::filesystem::path(address.toStdU16String()));
    }
}

void EmbeddedBrowser::navigateFile(const std::filesystem::path& file)
{
    const QUrl url = localPageUrl(file);
    const QString canonical = QFileInfo(url.path()).canonicalFilePath();
    if (!canonical.isEmpty()) servedDirectories().insert(QFileInfo(canonical).absolutePath());
    load(url);
}

void EmbeddedBrowser::navigateGbk(std::string_view gbkUrl)
{
    load(urlFromGbk(gbkUrl));
}

QUrl EmbeddedBrowser::currentUrl() const
{
    if (view_ && !view_->url().isEmpty() && !isOwnPage(view_->url())) return view_->url();
    return pending_;
}

QString EmbeddedBrowser::currentAddress() const
{
    const QUrl url = currentUrl();
    if (url.scheme() == QString::fromLatin1(kLocalScheme)) return url.path();
    return url.toString();
}

void EmbeddedBrowser::back()
{
    if (view_) view_->back();
}

void EmbeddedBrowser::forward()
{
    if (view_) view_->forward();
}

bool EmbeddedBrowser::waitUntilPainted(int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    const auto spin = [&](const std::function<bool()>& done) {
        while (!done() && clock.elapsed() < timeoutMs) {
            QEventLoop loop;
            QTimer::singleShot(2, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return done();
    };
    if (!view_ || !spin([this] { return !loading_; }) || !lastLoadOk_) return false;
    if (!isVisible()) return true; // a hidden page gets no animation frames
    // Two animation frames after the load: the page has been painted.
    view_->page()->runJavaScript(
        u"window.__painted = 0; requestAnimationFrame(() => requestAnimationFrame(() => window.__painted = 1));"_s);
    auto painted = std::make_shared<bool>(false);
    return spin([this, painted] {
        if (!*painted)
            view_->page()->runJavaScript(u"window.__painted"_s,
                                         [painted](const QVariant& v) { *painted = v.toInt() == 1; });
        return *painted;
    });
}

bool EmbeddedBrowser::printTo(QPrinter* printer)
{
    if (!view_) return false;
    QEventLoop loop;
    bool ok = false;
    const auto done = connect(view_, &QWebEngineView::printFinished, &loop, [&](bool success) {
        ok = success;
        loop.quit();
    });
    // A print that never reports back must not hold the window for good.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    view_->print(printer);
    loop.exec();
    disconnect(done);
    return ok;
}

bool EmbeddedBrowser::print()
{
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return false;
    return printTo(&printer);
}

void EmbeddedBrowser::printPreview()
{
    // Pages come back as pictures at the printer's resolution; 300 dpi keeps
    // the preview quick and still prints cleanly from it. Building them takes
    // a moment: the cursor is busy until the first pages are drawn.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool waiting = true;
    const auto done = [&waiting] {
        if (!waiting) return;
        waiting = false;
        QApplication::restoreOverrideCursor();
    };
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(300);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setObjectName(u"打印预览"_s);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this, &done](QPrinter* p) {
        printTo(p);
        done();
    });
    dialog.exec();
    done();
}

void warmUpBrowserEngine()
{
    // Bringing the engine up takes a second or more; done while the user
    // reads the main window, the first web window opens at once.
    installLocalHandler(QWebEngineProfile::defaultProfile());
    auto* page = new QWebEnginePage(QWebEngineProfile::defaultProfile(), qApp);
    QObject::connect(page, &QWebEnginePage::loadFinished, page, &QObject::deleteLater);
    page->setHtml(QString());
}

} // namespace corvanta::ui
