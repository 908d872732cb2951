// The main window's entries that open the assessment windows: the evaluation
// (toolbar, double-click, context menu), the attribute pages, the shortlist
// and the five-element balance.
#include "ui/app/main_window.h"

#include "app/main_logic.h"
#include "ui/app/child_window.h"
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

template <class W> void showMaximizedWindow(W* w)
{
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
}

} // namespace

void MainWindow::openEvaluation(const QString& body)
{
    openEvaluationWindow(dataDirOf(paths_), ui_.region->text(), body, ui_.suffix->text(), this);
}

void MainWindow::openAttributeWindow()
{
    showMaximizedWindow(new AttributeWindow(dataDirOf(paths_), ui_.suffix->text(), ui_.region->text(), this));
}

void MainWindow::openShortlistWindow()
{
    showMaximizedWindow(new ShortlistWindow(dataDirOf(paths_), ui_.suffix->text(), ui_.region->text(), this));
}

void MainWindow::openBalanceWindow()
{
    // The window reads the owner row from the settings. The row is in step
    // with them (each change is saved, and a closed balance window's values
    // come back into it): what is typed but not yet confirmed is stored.
    saveOwnerSettings();
    auto* w = new BalanceWindow(store_, this);
    connect(w, &BalanceWindow::saved, this, &MainWindow::reloadOwnerRow);
    showChildWindow(w, this);
}

} // namespace corvanta::ui
