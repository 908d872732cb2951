// Runs one generation or filter-rebuild job of the core on a worker thread
// and lets it talk to the main window as if it were on the GUI thread.
//
// The main window implements generate::MainWindowView with its real widgets,
// for use on the GUI thread. WorkerBridge hands the job a view of its own
// that forwards every call to that implementation through a GuiCallQueue:
// writes are queued in call order; reads and askYesNo are round trips that
// block the worker until the GUI thread has answered.
//
//     WorkerBridge bridge(mainWindowView);
//     bridge.start([&data](generate::MainWindowView& view, std::stop_token stop) {
//         generate::RandomSource random;
//         generate::RunContext run{view, data, generate::sharedResults(), random, stop};
//         generate::runAutoMode1(run);
//     });
//     connect(&bridge, &WorkerBridge::finished, ...);   // after its last call ran
//
// shutdown() (also run by the destructor) asks the job to stop, drops the
// writes still queued, keeps serving its calls so that it can reach its end,
// and joins it. Nothing is killed. Once a stop has been requested, questions
// are answered No without a box (an open one is closed), reads give empty
// values and writes are dropped.
#pragma once

#include "generate/main_view.h"
#include "ui/generate/gui_call_queue.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>

namespace corvanta::ui {

// The worker-side view: every call is carried to `target` on the GUI thread.
class MarshallingMainView : public generate::MainWindowView {
public:
    MarshallingMainView(GuiCallQueue& queue, generate::MainWindowView& target, std::stop_token stop = {});

    std::string boxText(generate::Box box) override;
    void setBoxText(generate::Box box, const std::string& text) override;
    int bodyLengthIndex() override;
    void focusBox(generate::Box box) override;
    bool askYesNo(const std::string& text) override;
    // The worker does not share the GUI thread: nothing to let run here.
    void processEvents() override {}
    void clearRows() override;
    void appendCandidateRow(const generate::NameCandidate& candidate) override;
    void appendCandidateRows(const generate::RowSpan& rows) override;
    void setListEnabled(bool enabled) override;
    void setGenerateEnabled(bool enabled) override;
    void setGenerateCaption(const std::string& caption) override;
    void setHelpVisible(bool visible) override;
    void setFollowUpButtonsVisible(bool visible) override;
    void setProgressVisible(bool visible) override;
    void setProgress(int position) override;
    void setStatusText(const std::string& text) override;

private:
    template <class R, class F> R roundTrip(F fn, R fallback);
    template <class F> void write(F fn);

    GuiCallQueue& queue_;
    generate::MainWindowView& target_;
    std::stop_token stop_;
};

class WorkerBridge : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void(generate::MainWindowView& view, std::stop_token stop)>;

    // Create on the GUI thread; `guiView` must outlive the bridge.
    explicit WorkerBridge(generate::MainWindowView& guiView, QObject* parent = nullptr);
    ~WorkerBridge() override;

    // Starts `job` on a new worker thread. Refused (false) while a job runs.
    bool start(Job job);
    bool isRunning() const { return running_.load(); }
    // Asks the job to stop, serves its remaining calls and joins it.
    void shutdown();
    // Blocks the GUI thread until the job has ended by itself, serving its
    // calls meanwhile (tests and the command-line style callers).
    void waitForFinished();

    GuiCallQueue& queue() { return queue_; }

signals:
    // On the GUI thread, after every call the job made has run.
    void finished();

private:
    void serveUntilDone();

    generate::MainWindowView& guiView_;
    GuiCallQueue queue_;
    std::atomic<bool> running_{false};
    std::atomic<bool> done_{true};
    std::jthread thread_;
};

} // namespace corvanta::ui
