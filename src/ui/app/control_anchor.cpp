#include "ui/app/control_anchor.h"

#include "app/anchor.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

namespace corvanta::ui {

namespace {

std::uintptr_t keyOf(const QObject* o)
{
    return reinterpret_cast<std::uintptr_t>(o);
}

class AnchorWatcher : public QObject {
public:
    void attach(QWidget* control, app::AnchorFlags flags)
    {
        QWidget* parent = control->parentWidget();
        if (!parent) return;
        const QRect g = control->geometry();
        const bool newParent =
            registry_.attach(keyOf(parent), keyOf(control), {g.x(), g.y(), g.width(), g.height()},
                             parent->width(), parent->height(), flags);
        controls_.insert(keyOf(control), control);
        if (!watched_.contains(keyOf(control))) {
            watched_.insert(keyOf(control));
            connect(control, &QObject::destroyed, this, [this](QObject* o) {
                registry_.releaseControl(keyOf(o));
                controls_.remove(keyOf(o));
                watched_.remove(keyOf(o));
            });
        }
        if (newParent) {
            parent->installEventFilter(this);
            connect(parent, &QObject::destroyed, this,
                    [this](QObject* o) { registry_.releaseParent(keyOf(o)); });
        }
    }

    int count(const QWidget* parent) const
    {
        return static_cast<int>(registry_.layout(keyOf(parent), 0, 0).size());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // On show as well: a parent resized while hidden, or by a window
        // manager before its first resize event, is laid out at its real size.
        // The parent's size, not the event's: a window manager that maximises
        // a window as it maps can leave a resize to the normal size queued
        // behind the maximised one.
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            const QSize size = static_cast<QWidget*>(watched)->size();
            for (const auto& [control, r] : registry_.layout(keyOf(watched), size.width(), size.height())) {
                if (QWidget* w = controls_.value(control)) w->setGeometry(r.left, r.top, r.width, r.height);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    app::AnchorRegistry registry_;
    QHash<std::uintptr_t, QPointer<QWidget>> controls_;
    QSet<std::uintptr_t> watched_;
};

AnchorWatcher& watcher()
{
    static auto* w = new AnchorWatcher; // lives as long as the process
    return *w;
}

} // namespace

void anchorControl(QWidget* control, bool left, bool top, bool right, bool bottom)
{
    if (control) watcher().attach(control, {left, top, right, bottom});
}

void anchorPreset(QWidget* control, int preset)
{
    if (const auto flags = app::anchorPresetFlags(preset); flags && control)
        watcher().attach(control, *flags);
}

QSize tabPageSize(const QTabWidget* tabs)
{
    // The pane's frame takes a pixel on each side; the tab bar its height.
    return {tabs->width() - 2, tabs->height() - tabs->tabBar()->sizeHint().height() - 2};
}

int anchoredControlCount(const QWidget* parent)
{
    return watcher().count(parent);
}

} // namespace corvanta::ui
