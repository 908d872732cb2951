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
#include "ui/charbase/message_box.h"
#include "ui/chart/balance_window.h"
#include "ui/generate/combination_window.h"
#include "ui/generate/filter_window.h"
#include "ui/online/online_screenshots.h"
#include "ui/web/embedded_browser.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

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

// Spins the event loop until `done` holds or half a minute has passed.
template <class F> bool waitFor(F done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool rendered(EmbeddedBrowser* browser, const char* what)
{
    const bool ok = browser->waitUntilPainted();
    if (!ok) std::fprintf(stderr, "FAILED no page in %s\n", what);
    return ok;
}

// The evaluation of a result row, the attribute pages, the shortlist and the
// balance reading, each with its page rendered.
bool assessmentTour(MainWindow& main, const QString& dir)
{
    bool ok = true;
    const std::filesystem::path data(main.paths().dataDir);
    auto* evaluation = openEvaluationWindow(data, u"苏州"_s, u"澜鹭"_s, u"软件有限公司"_s, &main);
    evaluation->showNormal();
    evaluation->resize(900, 640);
    ok &= waitFor([evaluation] { return !evaluation->isEvaluating(); }) &&
          rendered(evaluation->reportBrowser(), "evaluation");
    ok &= save(evaluation, dir, u"evaluation.png"_s);
    evaluation->close();

    AttributeWindow attributes(data, u"软件有限公司"_s, u"苏州"_s, &main);
    bool built = false;
    QObject::connect(&attributes, &AttributeWindow::pageBuilt, [&built] { built = true; });
    attributes.resize(1000, 640);
    attributes.show();
    ok &= waitFor([&built] { return built; }) && rendered(attributes.pageBrowser(), "attributes");
    ok &= save(&attributes, dir, u"attributes.png"_s);
    attributes.close();

    for (const std::string& body : generate::sharedResults().bodiesSlice(0, 3).bodies)
        assess::addRowBodyToShortlist(data, "软件有限公司"_gbk, "苏州"_gbk, body);
    ShortlistWindow shortlist(data, u"软件有限公司"_s, u"苏州"_s, &main);
    shortlist.resize(1000, 500);
    shortlist.show();
    ok &= rendered(shortlist.pane()->browser(), "shortlist");
    ok &= save(&shortlist, dir, u"shortlist.png"_s);
    shortlist.close();

    BalanceWindow balance(app::SettingsStore(main.paths().settingsFile), &main);
    balance.findChild<QLineEdit*>(u"编辑框1"_s)->setText(u"张"_s);
    balance.findChild<QLineEdit*>(u"编辑框2"_s)->setText(u"三"_s);
    balance.show();
    balance.analyse();
    ok &= save(&balance, dir, u"balance.png"_s);
    balance.close();
    return ok;
}

} // namespace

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
    ok &= save(&main, dir, u"main-empty.png"_s);
    main.generate();
    main.waitForRun();
    ok &= save(&main, dir, u"main-auto1.png"_s);

    main.openRegionPicker();
    ok &= save(&main, dir, u"main-region-picker.png"_s);
    main.hideRegionPicker();

    AttributeQueryWindow query(0, &main);
    query.show();
    if (auto* input = query.findChild<QPlainTextEdit*>(u"编辑框1"_s)) input->setPlainText(u"苏州澜鹭"_s);
    query.runQuery(0);
    ok &= save(&query, dir, u"query.png"_s);
    query.close();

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
