#include "ui/app/screenshot_tour.h"

#include "app/paths.h"
#include "assess/shortlist_session.h"
#include "charbase/gbk.h"
#include "generate/results.h"
#include "ui/app/main_window.h"
#include "ui/assess/attribute_window.h"
#include "ui/assess/evaluation_window.h"
#include "ui/assess/shortlist_pane.h"
#include "ui/assess/shortlist_window.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/chart/balance_window.h"
#include "ui/generate/combination_window.h"
#include "ui/generate/filter_window.h"
#include "ui/online/online_screenshots.h"
#include "ui/web/embedded_browser.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

using namespace Qt::StringLiterals;
using namespace corvanta::literals;

namespace {

bool save(QWidget* w, const QString& dir, const QString& name)
{
    QApplication::processEvents();
    const QString file = QDir(dir).filePath(name);
    const bool ok = w->grab().save(file, "PNG");
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", file.toUtf8().constData());
    return ok;
}

bool rendered(EmbeddedBrowser* browser, const char* what)
{
    const bool ok = browser->waitUntilPainted();
    if (!ok) std::fprintf(stderr, "FAILED no page in %s\n", what);
    return ok;
}

// Runs the page's script and waits for the page to be drawn again.
void runScript(EmbeddedBrowser* browser, const QString& script)
{
    bool done = false;
    browser->view()->page()->runJavaScript(script, [&done](const QVariant&) { done = true; });
    waitUntil([&done] { return done; });
    QElapsedTimer clock;
    clock.start();
    waitUntil([&clock] { return clock.elapsed() > 400; });
}

// The one now on the screen: a closed window may not be deleted yet.
template <class W> W* openedWindow(MainWindow& main, const QString& name = {})
{
    W* w = nullptr;
    for (W* candidate : main.findChildren<W*>(name))
        if (candidate->isVisible()) w = candidate;
    if (!w) std::fprintf(stderr, "FAILED window %s did not open\n", name.toUtf8().constData());
    return w;
}

// The evaluation of a result row, the attribute pages, the shortlist and the
// balance reading, each opened as the user opens it, with its page rendered.
bool assessmentTour(MainWindow& main, const QString& dir)
{
    bool ok = true;
    const std::filesystem::path data(main.paths().dataDir);
    main.openEvaluation(u"澜鹭"_s);
    if (auto* evaluation = openedWindow<EvaluationWindow>(main, u"公司名称测算"_s)) {
        ok &= settleWindow(evaluation);
        ok &= waitUntil([evaluation] { return !evaluation->isEvaluating(); }) &&
              rendered(evaluation->reportBrowser(), "evaluation");
        ok &= save(evaluation, dir, u"evaluation.png"_s);
        // The report's last lines: its end must be reachable.
        runScript(evaluation->reportBrowser(),
                  u"window.scrollTo(0, document.documentElement.scrollHeight);"_s);
        ok &= save(evaluation, dir, u"evaluation-end.png"_s);
        evaluation->close();
    } else {
        ok = false;
    }

    main.openAttributeWindow();
    if (auto* attributes = openedWindow<AttributeWindow>(main, u"查看各名字属性"_s)) {
        bool built = false;
        QObject::connect(attributes, &AttributeWindow::pageBuilt, [&built] { built = true; });
        ok &= settleWindow(attributes);
        ok &= waitUntil([&built] { return built; }) && rendered(attributes->pageBrowser(), "attributes");
        ok &= save(attributes, dir, u"attributes.png"_s);
        attributes->close();
    } else {
        ok = false;
    }

    for (const std::string& body : generate::sharedResults().bodiesSlice(0, 3).bodies)
        assess::addRowBodyToShortlist(data, toGbkLossy(main.controls().suffix->text()),
                                      toGbkLossy(main.controls().region->text()), body);
    main.openShortlistWindow();
    if (auto* shortlist = openedWindow<ShortlistWindow>(main)) {
        ok &= settleWindow(shortlist);
        ok &= rendered(shortlist->pane()->browser(), "shortlist");
        ok &= save(shortlist, dir, u"shortlist.png"_s);
        shortlist->close();
    } else {
        ok = false;
    }

    // Typed in, closed, opened again: the window must come back as it was.
    main.openBalanceWindow();
    if (auto* balance = openedWindow<BalanceWindow>(main, u"公司五行平衡取名法"_s)) {
        balance->findChild<QLineEdit*>(u"编辑框1"_s)->setText(u"张"_s);
        balance->findChild<QLineEdit*>(u"编辑框2"_s)->setText(u"三"_s);
        const int rows[] = {2008 - 1949, 9 - 1, 10 - 1, 15};
        for (int i = 0; i < 4; ++i)
            if (auto* box = balance->findChild<QComboBox*>(u"组合框%1"_s.arg(i == 0 ? 18 : 20 + i)))
                box->setCurrentIndex(rows[i]);
        ok &= settleWindow(balance);
        balance->close();
        QApplication::processEvents();
    }
    main.openBalanceWindow();
    if (auto* balance = openedWindow<BalanceWindow>(main, u"公司五行平衡取名法"_s)) {
        balance->analyse();
        ok &= settleWindow(balance);
        ok &= save(balance, dir, u"balance-reopened.png"_s);
        balance->close();
    } else {
        ok = false;
    }
    return ok;
}

} // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Short slices of a real event loop rather than a busy poll.
    while (!done() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

bool settleWindow(QWidget* window)
{
    QElapsedTimer clock;
    clock.start();
    QRect last;
    QElapsedTimer still;
    still.start();
    // Stable for a third of a second: the window manager has placed it.
    while (clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        const bool exposed = window->windowHandle() && window->windowHandle()->isExposed();
        if (window->frameGeometry() != last || !exposed) {
            last = window->frameGeometry();
            still.restart();
        } else if (still.elapsed() > 330) {
            return true;
        }
    }
    const bool shown = window->isVisible();
    if (!shown)
        std::fprintf(stderr, "FAILED window %s never showed\n", window->objectName().toUtf8().constData());
    return shown;
}

int runScreenshotTour(const QString& dir)
{
    QDir().mkpath(dir);
    // A data root of its own: the tour cleans boxes and saves window state,
    // none of which may reach the user's real settings and files.
    QTemporaryDir root;
    if (!root.isValid()) {
        std::fprintf(stderr, "FAILED no temporary directory\n");
        return 1;
    }
    // Every window finds its files through these paths; the process ends
    // after the tour.
    const std::string base = root.path().toStdString();
    app::setAppPaths(
        app::resolveAppPaths({base + "/home", base + "/data", base + "/cache", base + "/config"}));
    // Questions are answered Yes and boxes are not shown: nobody is watching.
    setMessageBoxHandler([](const BoxRequest&) { return true; });
    bool ok = true;

    MainWindow main(app::appPaths());
    main.show();
    ok &= settleWindow(&main);
    ok &= save(&main, dir, u"main-empty.png"_s);
    main.generate();
    main.waitForRun();
    ok &= save(&main, dir, u"main-auto1.png"_s);

    main.openRegionPicker();
    ok &= save(&main, dir, u"main-region-picker.png"_s);
    main.hideRegionPicker();

    main.dispatcher().run(Command::OpenAttributeQuery);
    if (auto* query = openedWindow<AttributeQueryWindow>(main)) {
        ok &= settleWindow(query);
        if (auto* input = query->findChild<QPlainTextEdit*>(u"编辑框1"_s)) input->setPlainText(u"苏州澜鹭"_s);
        query->runQuery(0);
        ok &= save(query, dir, u"query.png"_s);
        query->close();
    } else {
        ok = false;
    }

    CombinationWindow combination(std::filesystem::path(main.paths().dataDir), &main);
    combination.show();
    ok &= save(&combination, dir, u"combination.png"_s);
    combination.reject();

    FilterWindow filter(2, {}, generate::sharedResults(), &main);
    filter.show();
    ok &= save(&filter, dir, u"filter.png"_s);
    filter.close();

    ok &= assessmentTour(main, dir);
    ok &= runOnlineScreenshots(&main, [&dir](QWidget* w, const QString& name) { return save(w, dir, name); });

    main.close();
    return ok ? 0 : 1;
}

} // namespace corvanta::ui
