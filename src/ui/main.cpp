#include "app/paths.h"
#include "app/program_info.h"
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
#include "ui/charbase/gbk_input_guard.h"
#include "ui/charbase/message_box.h"
#include "ui/online/online_session.h"
#include "ui/online/online_windows.h"
#include "ui/web/embedded_browser.h"
#include "updater/ready_signal.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <iostream>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Answered before anything graphical starts: no display is needed.
    if (bool help = false; corvanta::app::wantsInfo(argc, argv, help)) {
        if (!help) {
            std::cout << corvanta::app::versionText("corvanta");
            return 0;
        }
        std::cout << "Usage: corvanta [OPTION]...\n"
                     "The Corvanta desktop application: invents Chinese company, shop and brand names\n"
                     "and judges them by their strokes, five elements and numerology; keeps shortlists,\n"
                     "exports them and checks names against the duplicate-name server.\n"
                     "\nOptions:\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n"
                     "\nFiles:\n"
                     "  ~/.local/share/Velmara/  the data root (under $XDG_DATA_HOME when set): the\n"
                     "                           settings file Velmarasoft.p, mirrors.ini and the\n"
                     "                           data directory Corvanta/ with the shortlists, pages\n"
                     "                           and exports\n"
                  << corvanta::app::helpFooter();
        return 0;
    }
    corvanta::ui::registerBrowserSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Corvanta"_s);
    corvanta::ui::installQtTranslations();
    corvanta::ui::installOnlineOpeners();
    corvanta::ui::installGbkInputGuard();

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
    // An updater that started this version keeps it only once it says it is
    // up; from the event loop, so the window is really there.
    QTimer::singleShot(0, &window, [] { corvanta::updater::announceReady(); });
    if (corvanta::app::settingsFileIsDamaged(corvanta::app::appPaths().settingsFile)) {
        // It is read as far as it can be and left as it is; say so, or the
        // changes of this session would vanish without a word. Shown from the
        // event loop, so that a termination signal meanwhile ends the program
        // instead of leaving it without a window.
        const QString file = QString::fromStdString(corvanta::app::appPaths().settingsFile);
        QTimer::singleShot(0, &window, [&window, file] {
            corvanta::ui::showInformation(
                &window, u"提示"_s,
                u"设置文件“"_s + file +
                    u"”已损坏，本次运行不会改写它，所作的设置也不会保存。请修复或删除该文件后重新启动。"_s);
        });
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
