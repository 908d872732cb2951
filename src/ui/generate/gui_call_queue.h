// Carries calls from worker threads to the GUI thread, strictly in the order
// they were made. The GUI thread runs them in short slices and yields to the
// event loop between slices, so a worker that produces faster than the
// widgets consume never freezes the window.
#pragma once

#include <QObject>

#include <atomic>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stop_token>
#include <type_traits>

namespace corvanta::ui {

class GuiCallQueue : public QObject {
    Q_OBJECT
public:
    // Create on the GUI thread; its calls run on the thread it lives in.
    explicit GuiCallQueue(QObject* parent = nullptr);
    ~GuiCallQueue() override;

    // Any thread: queue `fn` after every call queued before it.
    void post(std::function<void()> fn);

    // Worker thread: queue `fn` and wait for its result (a round trip that
    // blocks the caller, never the GUI thread). On the GUI thread itself the
    // earlier calls are run first and then `fn`, directly.
    //
    // The wait ends early with `fallback` once `stop` is requested: a GUI
    // thread that is shutting down may never come back to this call (it can
    // be inside a modal box's loop). A call that throws on the GUI thread
    // rethrows here. `fn` is copied and may run after the caller has left,
    // so it must not refer to the caller's locals.
    template <class F, class R = std::invoke_result_t<F&>>
    R call(F fn, std::stop_token stop = {}, R fallback = R{})
    {
        if (onGuiThread()) {
            drainAll();
            return fn();
        }
        if (stop.stop_requested()) return fallback;
        auto reply = std::make_shared<Reply<R>>();
        std::future<R> result = reply->promise.get_future();
        post([reply, fn = std::move(fn)]() mutable {
            if (reply->answered.load()) return; // nobody waits for it any more
            try {
                R value = fn();
                if (reply->claim()) reply->promise.set_value(std::move(value));
            } catch (...) {
                if (reply->claim()) reply->promise.set_exception(std::current_exception());
            }
        });
        std::stop_callback cancel(stop, [reply, &fallback] {
            if (reply->claim()) reply->promise.set_value(fallback);
        });
        return result.get();
    }

    // Any thread: queue a call that may be dropped by dropPendingWrites().
    void postWrite(std::function<void()> fn);
    // Removes every queued write that has not run yet; other calls stay.
    void dropPendingWrites();

    // GUI thread: run every queued call now (shutdown, end of a run, tests).
    void drainAll();
    // Longest time one slice runs before the event loop gets a turn.
    void setSliceMilliseconds(int ms) { sliceMs_ = ms; }
    bool onGuiThread() const;

private:
    void scheduleLocked();
    void runSlice();
    bool runOne();
    void enqueue(std::function<void()> fn, bool droppable);

    template <class R> struct Reply {
        std::promise<R> promise;
        std::atomic<bool> answered{false};
        // True for the one side (GUI answer or cancellation) that may answer.
        bool claim() { return !answered.exchange(true); }
    };
    struct Entry {
        std::function<void()> fn;
        bool droppable = false;
    };

    std::mutex mutex_;
    std::deque<Entry> calls_;
    bool scheduled_ = false;
    bool running_ = false;
    // Half a 60 Hz frame, so that a slice and the call that ends it stay
    // within one frame.
    int sliceMs_ = 8;
};

} // namespace corvanta::ui
