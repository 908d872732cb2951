// The main window's entries that open the assessment windows: the evaluation
// (toolbar, double-click, context menu), the attribute pages, the shortlist
// and the five-element balance.
#include "ui/app/main_window.h"

#include "app/main_logic.h"
#include "ui/assess/attribute_window.h"
#include "ui/assess/evaluation_window.h"
#include "ui/assess/shortlist_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/chart/balance_window.h"

#include <QLineEdit>

namespace corvanta::ui {

namespace {

std::filesystem::path dataDirOf(const app::AppPaths& paths)
{
    return std::filesystem::path(paths.dataDir);
}

template <class W> void showOwnWindow(W* w, bool maximized)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (maximized)
        w->showMaximized();
    else
        w->show();
}

} // namespace

void MainWindow::openEvaluation(const QString& body)
{
    openEvaluationWindow(dataDirOf(paths_), ui_.region->text(), body, ui_.suffix->text(), this);
}

void MainWindow::openAttributeWindow()
{
    showOwnWindow(new AttributeWindow(dataDirOf(paths_), ui_.suffix->text(), ui_.region->text(), this), true);
}

void MainWindow::openShortlistWindow()
{
    showOwnWindow(new ShortlistWindow(dataDirOf(paths_), ui_.suffix->text(), ui_.region->text(), this), true);
}

void MainWindow::openBalanceWindow()
{
    // The window reads the owner row from the settings: store what is typed now.
    saveOwnerSettings();
    showOwnWindow(new BalanceWindow(store_, this), false);
}

} // namespace corvanta::ui
