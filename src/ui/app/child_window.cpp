#include "ui/app/child_window.h"

#include <QLayout>
#include <QRect>
#include <QWidget>

namespace corvanta::ui {

void showChildWindow(QWidget* window, QWidget* parent)
{
    // A parented Qt::Window is transient for its parent: it stays in front
    // of it instead of vanishing behind the main window.
    window->setParent(parent, window->windowFlags() | Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Its layout may still grow it; centre the size it will show with.
    if (QLayout* layout = window->layout()) layout->activate();
    window->resize(window->size().expandedTo(window->minimumSizeHint()));
    // move() places the frame, whose size is known only once a window
    // manager has decorated the window: the parent's decoration stands in.
    const QWidget* top = parent->window();
    QRect frame(QPoint(0, 0), window->size() + (top->frameGeometry().size() - top->geometry().size()));
    frame.moveCenter(top->frameGeometry().center());
    window->move(frame.topLeft());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace corvanta::ui
