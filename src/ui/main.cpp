#include "app/paths.h"
#include "ui/app/main_window.h"
#include "ui/app/quit_signals.h"
#include "ui/app/screenshot_tour.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>
#include <QWindow>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Corvanta"_s);

    // Hidden: "--screenshot DIR" writes pictures of the windows and exits.
    // Decided before the paths: the tour keeps to a data root of its own.
    const QStringList args = QApplication::arguments();
    const qsizetype shot = args.indexOf(u"--screenshot"_s);
    if (shot > 0 && shot + 1 < args.size()) return corvanta::ui::runScreenshotTour(args.at(shot + 1));

    corvanta::app::setAppPaths(corvanta::app::resolveAppPaths(corvanta::app::PathEnvironment::fromProcess()));

    corvanta::ui::MainWindow window(corvanta::app::appPaths());
    corvanta::ui::closeOnTerminationSignals(&window);
    window.showAsSaved();
    // Hidden: "--exit-when-shown" ends the program once the window is on the
    // screen, so that a benchmark can time process start to a mapped window.
    if (args.contains(u"--exit-when-shown"_s)) {
        auto* poll = new QTimer(&app);
        QObject::connect(poll, &QTimer::timeout, &app, [&window] {
            if (window.windowHandle() && window.windowHandle()->isExposed()) QCoreApplication::exit(0);
        });
        poll->start(0);
    }
    return QApplication::exec();
}
