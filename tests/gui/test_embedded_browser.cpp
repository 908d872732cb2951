// The browser control: GBK local pages, the before-navigation hook on every
// kind of navigation, the served directories, GBK queries on the wire, and
// printing.
#include "web_test_support.h"

#include "charbase/gbk.h"
#include "watchdog.h"

#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>

using namespace corvanta;
using namespace corvanta::literals;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

void writeBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

// A page without a meta charset: only the served content type can decode it.
const std::string kLinkPage = "<html><body><p id='t'>苏州澜鹭</p>"_gbk
                              "<a id='in' href='other.htm'>x</a>"
                              "<a id='blank' href='other.htm' target='_blank'>y</a>"
                              "<a id='ok' href='ok.htm?name=%C0%BD%C2%D8'>z</a>"
                              "</body></html>";

} // namespace

class EmbeddedBrowserTest : public QObject {
    Q_OBJECT
private slots:
    void localGbkPageDecodesWithoutMetaCharset();
    void everyNavigationPassesTheHook();
    void filesOutsideShownDirectoriesAreNotServed();
    void gbkQueryIsSentAsPercentEncodedBytes();
    void printAndPreviewRenderTheShownPage();
};

void EmbeddedBrowserTest::localGbkPageDecodesWithoutMetaCharset()
{
    test::Watchdog dog("gbk page");
    QTemporaryDir dir;
    const fs::path page = fs::path(dir.path().toStdString()) / "page.htm";
    writeBytes(page, kLinkPage);
    ui::EmbeddedBrowser browser;
    QVERIFY(!browser.hasEngine()); // nothing is started before first use
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateFile(page);
    QVERIFY(test::waitForLoad(loaded));
    QCOMPARE(test::runScript(browser, u"document.getElementById('t').textContent"_s).toString(),
             u"苏州澜鹭"_s);
    QCOMPARE(test::runScript(browser, u"document.characterSet"_s).toString(), u"GBK"_s);
    QCOMPARE(browser.currentAddress(), QString::fromStdString(page.string()));
}

void EmbeddedBrowserTest::everyNavigationPassesTheHook()
{
    test::Watchdog dog("hook");
    QTemporaryDir dir;
    const fs::path root(dir.path().toStdString());
    writeBytes(root / "page.htm", kLinkPage);
    writeBytes(root / "other.htm", "<html><body>other</body></html>");
    writeBytes(root / "ok.htm", "<html><body></body></html>");
    ui::EmbeddedBrowser browser;
    QStringList seen;
    browser.setBeforeNavigate([&](const QUrl& target) {
        seen << QString::fromLatin1(target.toEncoded());
        return target.path().endsWith(u"ok.htm"_s) || target.path().endsWith(u"other.htm"_s);
    });
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateFile(root / "page.htm");
    QVERIFY(test::waitForLoad(loaded));
    QCOMPARE(seen.size(), 1);

    struct Case {
        const char* id;
        QString tail;
    };
    const Case cases[] = {
        {"in", u"/other.htm"_s}, {"blank", u"/other.htm"_s}, {"ok", u"/ok.htm?name=%C0%BD%C2%D8"_s}};
    for (const Case& c : cases) {
        const qsizetype before = seen.size();
        test::runScript(browser, u"document.getElementById('%1').click()"_s.arg(QLatin1StringView(c.id)));
        QVERIFY2(test::waitUntil([&] { return seen.size() > before; }), c.id);
        QVERIFY2(seen.last().startsWith(u"corvanta-data:"_s) && seen.last().endsWith(c.tail),
                 qPrintable(seen.last()));
    }
    // All three were cancelled: the page is still there.
    QTest::qWait(200);
    QVERIFY(browser.currentAddress().endsWith(u"page.htm"_s));
    QCOMPARE(test::runScript(browser, u"document.getElementById('t').textContent"_s).toString(),
             u"苏州澜鹭"_s);

    // Not cancelled, a target=_blank link shows in the same control.
    browser.setBeforeNavigate([](const QUrl&) { return false; });
    test::runScript(browser, u"document.getElementById('blank').click()"_s);
    QVERIFY(test::waitUntil([&] { return browser.currentAddress().endsWith(u"other.htm"_s); }));
    QVERIFY(browser.waitUntilPainted());
    QCOMPARE(test::runScript(browser, u"document.body.textContent"_s).toString(), u"other"_s);
}

void EmbeddedBrowserTest::filesOutsideShownDirectoriesAreNotServed()
{
    test::Watchdog dog("served dirs");
    QTemporaryDir shown, other;
    writeBytes(fs::path(shown.path().toStdString()) / "page.htm", "<html><body>a</body></html>");
    const fs::path secret = fs::path(other.path().toStdString()) / "secret.htm";
    writeBytes(secret, "<html><body>private words</body></html>");
    ui::EmbeddedBrowser browser;
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateFile(fs::path(shown.path().toStdString()) / "page.htm");
    QVERIFY(test::waitForLoad(loaded));
    // A link or typed URL of the scheme does not open a new directory.
    browser.navigate(ui::localPageUrl(secret));
    test::waitForLoad(loaded);
    QVERIFY(!test::runScript(browser, u"document.body ? document.body.textContent : ''"_s)
                 .toString()
                 .contains(u"private words"_s));
}

void EmbeddedBrowserTest::gbkQueryIsSentAsPercentEncodedBytes()
{
    test::Watchdog dog("gbk query");
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    QByteArray requestLine;
    connect(&server, &QTcpServer::newConnection, &server, [&] {
        QTcpSocket* s = server.nextPendingConnection();
        connect(s, &QTcpSocket::readyRead, s, [&, s] {
            const QByteArray head = s->readAll();
            if (head.startsWith("GET /q.asp")) requestLine = head.left(head.indexOf("\r\n"));
            s->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 2\r\nConnection: "
                     "close\r\n\r\nok");
            s->disconnectFromHost();
        });
    });
    ui::EmbeddedBrowser browser;
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateGbk("http://127.0.0.1:"_gbk + std::to_string(server.serverPort()) + "/q.asp?n=澜鹭"_gbk);
    QVERIFY(test::waitForLoad(loaded));
    QCOMPARE(requestLine, "GET /q.asp?n=%C0%BD%F0%D8 HTTP/1.1"_ba);
    // A typed QString address goes the same way.
    requestLine.clear();
    browser.navigate(u"http://127.0.0.1:%1/q.asp?n=澜"_s.arg(server.serverPort()));
    QVERIFY(test::waitForLoad(loaded));
    QCOMPARE(requestLine, "GET /q.asp?n=%C0%BD HTTP/1.1"_ba);
}

void EmbeddedBrowserTest::printAndPreviewRenderTheShownPage()
{
    test::Watchdog dog("print");
    QTemporaryDir dir;
    const fs::path page = fs::path(dir.path().toStdString()) / "page.htm";
    writeBytes(page, kLinkPage);
    ui::EmbeddedBrowser browser;
    browser.resize(600, 400);
    browser.show();
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateFile(page);
    QVERIFY(test::waitForLoad(loaded));

    const QString pdf = dir.filePath(u"out.pdf"_s);
    QPrinter printer;
    printer.setResolution(150);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    QVERIFY(browser.printTo(&printer));
    QVERIFY(QFileInfo(pdf).size() > 1000);

    // Watched without blocking: the preview paints from inside its own loop.
    // Drawing the pages takes a moment, so the cursor must be busy until the
    // first pages are there, and normal again once they are.
    int pages = -1;
    bool busyWhileDrawing = false;
    bool normalOnceDrawn = false;
    QTimer watch;
    connect(&watch, &QTimer::timeout, &browser, [&] {
        if (const QCursor* c = QApplication::overrideCursor(); c && c->shape() == Qt::WaitCursor)
            busyWhileDrawing = true;
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->findChild<QPrintPreviewWidget*>()->pageCount() == 0) return;
        pages = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
        normalOnceDrawn = QApplication::overrideCursor() == nullptr;
        dialog->reject();
    });
    watch.start(20);
    browser.printPreview();
    QVERIFY(pages >= 1);
    QVERIFY2(busyWhileDrawing, "no busy cursor while the preview pages were drawn");
    QVERIFY2(normalOnceDrawn, "the busy cursor stayed after the pages were drawn");
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

CORVANTA_BROWSER_TEST_MAIN(EmbeddedBrowserTest)
#include "test_embedded_browser.moc"
