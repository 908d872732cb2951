#include "app/paths.h"
#include "mirror/embedded.h"
#include "online/site.h"
#include "ui/app/main_window.h"
#include "ui/app/quit_signals.h"
#include "ui/app/screenshot_tour.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvanta"));

    // Hidden: "--screenshot DIR" writes pictures of the windows and exits.
    // Decided before the paths: the tour keeps to a data root of its own.
    const QStringList args = QApplication::arguments();
    const qsizetype shot = args.indexOf(QStringLiteral("--screenshot"));
    if (shot > 0 && shot + 1 < args.size()) return corvanta::ui::runScreenshotTour(args.at(shot + 1));

    corvanta::app::setAppPaths(corvanta::app::resolveAppPaths(corvanta::app::PathEnvironment::fromProcess()));

    // The built-in mirror: loopback, a free port, its database opened on the
    // first duplicate query, so this costs a bind and a thread.
    corvanta::online::setMirror1Base(
        corvanta::mirror::startEmbeddedMirror(corvanta::mirror::defaultEmbeddedOptions(
            QCoreApplication::applicationDirPath().toStdString(), corvanta::app::appVersion())));

    corvanta::ui::MainWindow window(corvanta::app::appPaths());
    corvanta::ui::closeOnTerminationSignals(&window);
    window.showAsSaved();
    const int status = QApplication::exec();
    corvanta::mirror::stopEmbeddedMirror();
    return status;
}
