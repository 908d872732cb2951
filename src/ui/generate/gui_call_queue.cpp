#include "ui/generate/gui_call_queue.h"

#include <QElapsedTimer>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace corvanta::ui {

GuiCallQueue::GuiCallQueue(QObject* parent) : QObject(parent)
{
}

GuiCallQueue::~GuiCallQueue() = default;

bool GuiCallQueue::onGuiThread() const
{
    return QThread::currentThread() == thread();
}

void GuiCallQueue::post(std::function<void()> fn)
{
    enqueue(std::move(fn), false);
}

void GuiCallQueue::postWrite(std::function<void()> fn)
{
    enqueue(std::move(fn), true);
}

void GuiCallQueue::enqueue(std::function<void()> fn, bool droppable)
{
    std::lock_guard lock(mutex_);
    calls_.push_back(Entry{std::move(fn), droppable});
    scheduleLocked();
}

void GuiCallQueue::dropPendingWrites()
{
    std::deque<Entry> dropped;
    {
        std::lock_guard lock(mutex_);
        std::deque<Entry> kept;
        for (Entry& e : calls_)
            (e.droppable ? dropped : kept).push_back(std::move(e));
        calls_.swap(kept);
    }
    // `dropped` is freed here, outside the lock.
}

void GuiCallQueue::scheduleLocked()
{
    if (scheduled_) return;
    scheduled_ = true;
    // One posted event per burst, not per call: the event queue stays short.
    QMetaObject::invokeMethod(
        this, [this] { runSlice(); }, Qt::QueuedConnection);
}

bool GuiCallQueue::runOne()
{
    std::function<void()> fn;
    {
        std::lock_guard lock(mutex_);
        if (calls_.empty()) return false;
        fn = std::move(calls_.front().fn);
        calls_.pop_front();
    }
    fn();
    return true;
}

void GuiCallQueue::runSlice()
{
    {
        std::lock_guard lock(mutex_);
        scheduled_ = false;
    }
    // A call that opens a modal box runs a nested event loop; a slice started
    // from there would overtake the call still in progress.
    if (running_) {
        QTimer::singleShot(1, this, [this] {
            std::lock_guard lock(mutex_);
            if (!calls_.empty()) scheduleLocked();
        });
        return;
    }
    running_ = true;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < sliceMs_ && runOne()) {
    }
    running_ = false;
    std::lock_guard lock(mutex_);
    if (!calls_.empty() && !scheduled_) {
        // Let input and painting through before the next slice.
        scheduled_ = true;
        QTimer::singleShot(0, this, [this] { runSlice(); });
    }
}

void GuiCallQueue::drainAll()
{
    if (running_) return; // already inside a call; the outer slice continues
    running_ = true;
    while (runOne()) {
    }
    running_ = false;
}

} // namespace corvanta::ui
