#include "ui/generate/worker_bridge.h"

#include <QThread>

#include <chrono>

namespace corvanta::ui {

using generate::Box;
using generate::NameCandidate;

MarshallingMainView::MarshallingMainView(GuiCallQueue& queue, generate::MainWindowView& target,
                                         std::stop_token stop)
    : queue_(queue), target_(target), stop_(std::move(stop))
{
}

// Queued writes capture the GUI-side view, never this object: the job may
// end (and this view go away) before the GUI thread has run them.
std::string MarshallingMainView::boxText(Box box)
{
    return queue_.call([this, box] { return target_.boxText(box); });
}

void MarshallingMainView::setBoxText(Box box, const std::string& text)
{
    queue_.post([&t = target_, box, text] { t.setBoxText(box, text); });
}

int MarshallingMainView::bodyLengthIndex()
{
    return queue_.call([this] { return target_.bodyLengthIndex(); });
}

void MarshallingMainView::focusBox(Box box)
{
    queue_.post([&t = target_, box] { t.focusBox(box); });
}

bool MarshallingMainView::askYesNo(const std::string& text)
{
    if (stop_.stop_requested()) return false;
    return queue_.call([this, &text] { return !stop_.stop_requested() && target_.askYesNo(text); });
}

void MarshallingMainView::clearRows()
{
    queue_.post([&t = target_] { t.clearRows(); });
}

void MarshallingMainView::appendCandidateRow(const NameCandidate& candidate)
{
    queue_.post([&t = target_, candidate] { t.appendCandidateRow(candidate); });
}

void MarshallingMainView::setListEnabled(bool enabled)
{
    queue_.post([&t = target_, enabled] { t.setListEnabled(enabled); });
}

void MarshallingMainView::setGenerateEnabled(bool enabled)
{
    queue_.post([&t = target_, enabled] { t.setGenerateEnabled(enabled); });
}

void MarshallingMainView::setGenerateCaption(const std::string& caption)
{
    queue_.post([&t = target_, caption] { t.setGenerateCaption(caption); });
}

void MarshallingMainView::setHelpVisible(bool visible)
{
    queue_.post([&t = target_, visible] { t.setHelpVisible(visible); });
}

void MarshallingMainView::setFollowUpButtonsVisible(bool visible)
{
    queue_.post([&t = target_, visible] { t.setFollowUpButtonsVisible(visible); });
}

void MarshallingMainView::setProgressVisible(bool visible)
{
    queue_.post([&t = target_, visible] { t.setProgressVisible(visible); });
}

void MarshallingMainView::setProgress(int position)
{
    queue_.post([&t = target_, position] { t.setProgress(position); });
}

void MarshallingMainView::setStatusText(const std::string& text)
{
    queue_.post([&t = target_, text] { t.setStatusText(text); });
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
        MarshallingMainView view(queue_, guiView_, stop);
        job(view, stop);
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
    // its calls until it has left the job.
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
    thread_.request_stop();
    serveUntilDone();
}

void WorkerBridge::waitForFinished()
{
    serveUntilDone();
}

} // namespace corvanta::ui
