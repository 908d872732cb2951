#include "app/paths.h"
#include "app/settings_store.h"
#include "charbase/gbk.h"
#include "mirror/embedded.h"
#include "online/mirror_list.h"
#include "ui/app/main_window.h"
#include "ui/app/quit_signals.h"
#include "ui/app/screenshot_tour.h"
#include "ui/app/settings_failure_notice.h"
#include "ui/app/single_instance.h"
#include "ui/app/translations.h"
#include "ui/charbase/message_box.h"
#include "ui/online/online_session.h"
#include "ui/online/online_windows.h"
#include "ui/web/embedded_browser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    corvanta::ui::registerBrowserSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Corvanta"_s);
    corvanta::ui::installQtTranslations();
    corvanta::ui::installOnlineOpeners();

    // The built-in mirror answers for every "local" entry of the mirror list
    // (the screenshot tour's pages too).
    // It starts on first use (a bind and a thread) and opens its database at
    // the first duplicate query.
    const std::string programDir = QCoreApplication::applicationDirPath().toStdString();
    corvanta::online::setLocalMirrorStarter([programDir] {
        return corvanta::mirror::startEmbeddedMirror(
            corvanta::mirror::defaultEmbeddedOptions(programDir, corvanta::app::appVersion()));
    });

    // Hidden: "--screenshot DIR" writes pictures of the windows and exits.
    // Decided before the paths: the tour keeps to a data root of its own.
    const QStringList args = QApplication::arguments();
    const qsizetype shot = args.indexOf(u"--screenshot"_s);
    if (shot > 0 && shot + 1 < args.size()) {
        const int status = corvanta::ui::runScreenshotTour(args.at(shot + 1));
        corvanta::mirror::stopEmbeddedMirror();
        return status;
    }

    corvanta::app::setAppPaths(corvanta::app::resolveAppPaths(corvanta::app::PathEnvironment::fromProcess()));

    corvanta::ui::SingleInstance instance(QString::fromStdString(corvanta::app::appPaths().dataRoot));
    if (!instance.acquire()) return 0; // the running window was asked to come to the front

    corvanta::ui::MainWindow window(corvanta::app::appPaths());
    corvanta::ui::closeOnTerminationSignals(&window);
    instance.raiseOnRequest(&window);
    corvanta::ui::reportSettingsWriteFailures(&window);
    window.showAsSaved();
    // The mirror selection runs on its own thread; mirror 1 is the mirror in
    // use until it has chosen one.
    window.online()->start();
    if (corvanta::app::settingsFileIsDamaged(corvanta::app::appPaths().settingsFile)) {
        // It is read as far as it can be and left as it is; say so, or the
        // changes of this session would vanish without a word.
        const QString file = QString::fromStdString(corvanta::app::appPaths().settingsFile);
        corvanta::ui::showInformation(
            &window, u"提示"_s,
            u"设置文件“"_s + file +
                u"”已损坏，本次运行不会改写它，所作的设置也不会保存。请修复或删除该文件后重新启动。"_s);
    }
    // Hidden: "--exit-when-shown" ends the program once the window is on the
    // screen, so that a benchmark can time process start to a mapped window.
    if (args.contains(u"--exit-when-shown"_s)) {
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&window] {
            if (window.windowHandle() && window.windowHandle()->isExposed()) QCoreApplication::exit(0);
        });
        poll->start(0);
    } else {
        // The web engine comes up while the user reads the window, so that
        // the first web window opens without a wait.
        QTimer::singleShot(800, &app, [] { corvanta::ui::warmUpBrowserEngine(); });
    }
    const int status = QApplication::exec();
    corvanta::mirror::stopEmbeddedMirror();
    return status;
}
