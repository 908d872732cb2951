// Carries calls from worker threads to the GUI thread, strictly in the order
// they were made. The GUI thread runs them in short slices and yields to the
// event loop between slices, so a worker that produces faster than the
// widgets consume never freezes the window.
#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <future>
#include <mutex>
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
    template <class F> auto call(F&& fn) -> std::invoke_result_t<F&>
    {
        using R = std::invoke_result_t<F&>;
        if (onGuiThread()) {
            drainAll();
            return fn();
        }
        std::promise<R> promise;
        std::future<R> result = promise.get_future();
        post([&promise, &fn] {
            if constexpr (std::is_void_v<R>) {
                fn();
                promise.set_value();
            } else {
                promise.set_value(fn());
            }
        });
        return result.get();
    }

    // GUI thread: run every queued call now (shutdown, end of a run, tests).
    void drainAll();
    // Longest time one slice runs before the event loop gets a turn.
    void setSliceMilliseconds(int ms) { sliceMs_ = ms; }
    bool onGuiThread() const;

private:
    void scheduleLocked();
    void runSlice();
    bool runOne();

    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
    bool scheduled_ = false;
    bool running_ = false;
    int sliceMs_ = 15;
};

} // namespace corvanta::ui
