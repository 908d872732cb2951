#include "app/paths.h"
#include "ui/app/main_window.h"
#include "ui/app/quit_signals.h"
#include "ui/app/screenshot_tour.h"
#include "ui/app/settings_failure_notice.h"
#include "ui/app/translations.h"

#include <QApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Corvanta"_s);
    corvanta::ui::installQtTranslations();

    // Hidden: "--screenshot DIR" writes pictures of the windows and exits.
    // Decided before the paths: the tour keeps to a data root of its own.
    const QStringList args = QApplication::arguments();
    const qsizetype shot = args.indexOf(u"--screenshot"_s);
    if (shot > 0 && shot + 1 < args.size()) return corvanta::ui::runScreenshotTour(args.at(shot + 1));

    corvanta::app::setAppPaths(corvanta::app::resolveAppPaths(corvanta::app::PathEnvironment::fromProcess()));

    corvanta::ui::MainWindow window(corvanta::app::appPaths());
    corvanta::ui::closeOnTerminationSignals(&window);
    corvanta::ui::reportSettingsWriteFailures(&window);
    window.showAsSaved();
    return QApplication::exec();
}
