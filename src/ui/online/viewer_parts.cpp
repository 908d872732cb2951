#include "ui/online/viewer_parts.h"

#include "ui/web/embedded_browser.h"

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

EmbeddedBrowser* setUpViewerWindow(QMainWindow* window, const QString& name, int width, int height,
                                   QWidget* banner)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(name);
    window->setWindowTitle(name);
    window->resize(width, height);
    auto* central = new QWidget(window);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (banner != nullptr) layout->addWidget(banner);
    auto* browser = new EmbeddedBrowser(central);
    browser->setObjectName(u"超文本浏览框1"_s);
    layout->addWidget(browser, 1);
    window->setCentralWidget(central);
    window->statusBar()->setObjectName(u"状态条1"_s);
    return browser;
}

void addViewerToolbar(QMainWindow* window, const ToolbarRows& rows)
{
    auto* bar = window->addToolBar(u"工具条1"_s);
    bar->setObjectName(u"工具条1"_s);
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const auto& [caption, action] : rows) {
        QAction* a = bar->addAction(caption);
        a->setObjectName(caption);
        // The browser keys (Alt+Left, Alt+Right) also when the page has the focus.
        if (caption == u"后退"_s) a->setShortcut(QKeySequence::Back);
        if (caption == u"前进"_s) a->setShortcut(QKeySequence::Forward);
        a->setShortcutContext(Qt::WindowShortcut);
        QObject::connect(a, &QAction::triggered, window, action);
    }
}

ToolbarRows historyRows(EmbeddedBrowser* browser)
{
    return {{u"后退"_s, [browser] { browser->back(); }}, {u"前进"_s, [browser] { browser->forward(); }}};
}

} // namespace corvanta::ui
