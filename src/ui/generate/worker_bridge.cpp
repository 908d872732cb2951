#include "ui/generate/worker_bridge.h"

#include "generate/rows.h"
#include "ui/charbase/message_box.h"

#include <QThread>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace corvanta::ui {

using generate::Box;
using generate::NameCandidate;

MarshallingMainView::MarshallingMainView(GuiCallQueue& queue, generate::MainWindowView& target,
                                         std::stop_token stop)
    : queue_(queue), target_(target), stop_(std::move(stop))
{
}

// Queued calls capture the GUI-side view and copies, never this object or
// the caller's locals: the job may end (and this view go away) before the
// GUI thread has run them.
template <class R, class F> R MarshallingMainView::roundTrip(F fn, R fallback)
{
    try {
        return queue_.call(std::move(fn), stop_, fallback);
    } catch (...) {
        // The GUI side failed to answer: the job carries on as if it had
        // got nothing, rather than waiting for ever.
        return fallback;
    }
}

template <class F> void MarshallingMainView::write(F fn)
{
    // Once stopping, nobody will look at what the job still writes.
    if (stop_.stop_requested()) return;
    queue_.postWrite(std::move(fn));
}

std::string MarshallingMainView::boxText(Box box)
{
    return roundTrip([&t = target_, box] { return t.boxText(box); }, std::string());
}

void MarshallingMainView::setBoxText(Box box, const std::string& text)
{
    write([&t = target_, box, text] { t.setBoxText(box, text); });
}

int MarshallingMainView::bodyLengthIndex()
{
    return roundTrip([&t = target_] { return t.bodyLengthIndex(); }, 0);
}

void MarshallingMainView::focusBox(Box box)
{
    write([&t = target_, box] { t.focusBox(box); });
}

bool MarshallingMainView::askYesNo(const std::string& text)
{
    return roundTrip(
        [&t = target_, stop = stop_, text] {
            if (stop.stop_requested()) return false;
            // A stop while the box waits for the user (the window closing)
            // takes the box down; the job has been answered No already.
            std::stop_callback closeBox(stop, [] { closeOpenBoxes(); });
            return t.askYesNo(text);
        },
        false);
}

void MarshallingMainView::clearRows()
{
    write([&t = target_] { t.clearRows(); });
}

void MarshallingMainView::appendCandidateRow(const NameCandidate& candidate)
{
    write([&t = target_, candidate] { t.appendCandidateRow(candidate); });
}

void MarshallingMainView::appendCandidateRows(const generate::RowSpan& rows)
{
    // The span shares the rows' storage: one queued call carries them all.
    write([&t = target_, rows] { t.appendCandidateRows(rows); });
}

void MarshallingMainView::setListEnabled(bool enabled)
{
    write([&t = target_, enabled] { t.setListEnabled(enabled); });
}

void MarshallingMainView::setGenerateEnabled(bool enabled)
{
    write([&t = target_, enabled] { t.setGenerateEnabled(enabled); });
}

void MarshallingMainView::setGenerateCaption(const std::string& caption)
{
    write([&t = target_, caption] { t.setGenerateCaption(caption); });
}

void MarshallingMainView::setHelpVisible(bool visible)
{
    write([&t = target_, visible] { t.setHelpVisible(visible); });
}

void MarshallingMainView::setFollowUpButtonsVisible(bool visible)
{
    write([&t = target_, visible] { t.setFollowUpButtonsVisible(visible); });
}

void MarshallingMainView::setProgressVisible(bool visible)
{
    write([&t = target_, visible] { t.setProgressVisible(visible); });
}

void MarshallingMainView::setProgress(int position)
{
    write([&t = target_, position] { t.setProgress(position); });
}

void MarshallingMainView::setStatusText(const std::string& text)
{
    write([&t = target_, text] { t.setStatusText(text); });
}

WorkerBridge::WorkerBridge(generate::MainWindowView& guiView, QObject* parent)
    : QObject(parent), guiView_(guiView), queue_(this)
{
}

WorkerBridge::~WorkerBridge()
{
    shutdown();
}

bool WorkerBridge::start(Job job)
{
    if (running_.load()) return false;
    if (thread_.joinable()) thread_.join(); // the previous job has ended; reap it
    running_ = true;
    done_ = false;
    thread_ = std::jthread([this, job = std::move(job)](std::stop_token stop) {
        // Below the GUI thread, so that a busy run never takes the core the
        // window needs to stay responsive (Linux nice values are per thread).
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
        MarshallingMainView view(queue_, guiView_, stop);
        try {
            job(view, stop);
        } catch (...) {
            // The core reports no errors; should one escape anyway, the
            // thread must still end and `finished` still reach the window.
        }
        // Queued behind the job's own calls, so `finished` comes after them.
        queue_.post([this] {
            if (thread_.joinable()) thread_.join();
            running_ = false;
            emit finished();
        });
        done_ = true;
    });
    return true;
}

void WorkerBridge::serveUntilDone()
{
    // The worker may be waiting for an answer from this thread: keep serving
    // its calls until it has left the job. (Inside a call already running,
    // drainAll does nothing; only a stopped job can be waited for there.)
    while (!done_.load()) {
        queue_.drainAll();
        QThread::msleep(2);
    }
    if (thread_.joinable()) thread_.join();
    queue_.drainAll();
}

void WorkerBridge::shutdown()
{
    if (!thread_.joinable()) return;
    // Releases a job waiting for an answer at once, even when this thread is
    // inside the very box that was to give it (a close from its modal loop):
    // the job no longer needs this thread to reach its end.
    thread_.request_stop();
    // The rows and progress still queued would only be thrown away with the
    // window; the round trips and the final `finished` stay.
    queue_.dropPendingWrites();
    serveUntilDone();
    queue_.dropPendingWrites();
}

void WorkerBridge::waitForFinished()
{
    serveUntilDone();
}

} // namespace corvanta::ui
