#include "ui/app/screenshot_tour.h"

#include "app/paths.h"
#include "generate/results.h"
#include "ui/app/main_window.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/combination_window.h"
#include "ui/generate/filter_window.h"

#include <QApplication>
#include <QDir>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

bool save(QWidget* w, const QString& dir, const QString& name)
{
    QApplication::processEvents();
    const QString file = QDir(dir).filePath(name);
    const bool ok = w->grab().save(file, "PNG");
    std::fprintf(stderr, "%s %s\n", ok ? "wrote" : "FAILED", file.toUtf8().constData());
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

    CombinationWindow combination(std::filesystem::path(app::toFileSystemName(main.paths().dataDir)), &main);
    combination.show();
    ok &= save(&combination, dir, u"combination.png"_s);
    combination.reject();

    FilterWindow filter(
        2, {}, [] { return generate::sharedResults().resultBodies(); }, &main);
    filter.show();
    ok &= save(&filter, dir, u"filter.png"_s);
    filter.close();

    main.close();
    return ok ? 0 : 1;
}

} // namespace corvanta::ui
