// The hidden screenshot mode runs the windows for real (a generation, cleaned
// boxes, window state saved on close) and must leave the user's files alone.
#include "app/file_io.h"
#include "app/paths.h"
#include "mirror/embedded.h"
#include "online/mirror_list.h"
#include "ui/app/screenshot_tour.h"
#include "watchdog.h"
#include "web_test_support.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace corvanta;

namespace {

// Every file under `root` with its contents.
QMap<QString, QByteArray> snapshot(const QString& root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) files.insert(path, f.readAll());
    }
    return files;
}

} // namespace

class ScreenshotTourTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // As the program does: "local" mirror entries are answered by the
        // built-in mirror over the build's content, so the viewers show
        // their pages instead of waiting for one that never comes.
        online::setLocalMirrorStarter([] {
            return mirror::startEmbeddedMirror(
                mirror::defaultEmbeddedOptions(CORVANTA_BIN_DIR, app::appVersion()));
        });
    }
    void cleanupTestCase() { mirror::stopEmbeddedMirror(); }

    void tourLeavesTheUsersFilesAlone()
    {
        test::Watchdog watch("the screenshot tour");
        QTemporaryDir user;
        QTemporaryDir pictures;
        const std::string root = user.path().toStdString();
        const app::AppPaths paths =
            app::resolveAppPaths({root + "/home", root + "/data", root + "/cache", root + "/config"});
        app::setAppPaths(paths);
        // Settings of the user's own, which the tour must neither read into
        // its windows' saving nor overwrite.
        QVERIFY(app::writeFileAtomic(paths.settingsFile, "[main]\r\nkeep=1\r\n") == app::FileError::None);
        const QMap<QString, QByteArray> before = snapshot(user.path());
        QVERIFY(before.size() >= 2);

        QCOMPARE(ui::runScreenshotTour(pictures.path()), 0);

        QCOMPARE(snapshot(user.path()), before);
        QVERIFY(QFile::exists(QDir(pictures.path()).filePath(u"main-auto1.png"_s)));
    }
};

CORVANTA_BROWSER_TEST_MAIN(ScreenshotTourTest)
#include "test_screenshot_tour.moc"
