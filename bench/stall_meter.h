// Shared pieces of the window benchmarks: an offscreen QApplication and a
// meter for how long the GUI thread's event loop could not respond.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>

namespace corvanta::bench {

// Times every event the GUI thread handles from its event loop: the
// longest is the longest time the window could not answer the user.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        if (depth_ > 0) return QApplication::notify(receiver, event);
        ++depth_;
        QElapsedTimer clock;
        clock.start();
        const bool handled = QApplication::notify(receiver, event);
        longestNs_ = std::max(longestNs_, clock.nsecsElapsed());
        --depth_;
        return handled;
    }
    void resetLongestEvent() { longestNs_ = 0; }
    double longestEventMs() const { return static_cast<double>(longestNs_) / 1e6; }

private:
    int depth_ = 0;
    qint64 longestNs_ = 0;
};

// The one application of a window benchmark, made on first use. main()
// (bench_ui_main.cpp) destroys it after the benchmarks, while the rest of
// the program still stands: a static application would be destroyed after
// the web engine's own clean-up and crash on the way out.
inline std::unique_ptr<TimedApplication>& applicationSlot()
{
    static std::unique_ptr<TimedApplication> app;
    return app;
}

inline TimedApplication& application(const char* programName)
{
    static std::string name = programName;
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    auto& app = applicationSlot();
    if (!app) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<TimedApplication>(argc, argv);
    }
    return *app;
}

inline double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A 5 ms timer on the GUI thread; the longest gap between its ticks is how
// long the window could not respond. worstStallMs() is wall time,
// worstBusyMs() the GUI thread's own CPU time, which leaves out the time
// other processes held the cores. The worst values span all start/stop runs.
class StallMeter {
public:
    StallMeter()
    {
        tick_.setInterval(5);
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            worstStallMs_ = std::max(worstStallMs_, static_cast<double>(sinceTick_.restart()));
            const double cpu = threadCpuMs();
            worstBusyMs_ = std::max(worstBusyMs_, cpu - cpuAtTick_);
            cpuAtTick_ = cpu;
        });
    }

    void start()
    {
        sinceTick_.start();
        cpuAtTick_ = threadCpuMs();
        tick_.start();
    }
    void stop() { tick_.stop(); }

    double worstStallMs() const { return worstStallMs_; }
    double worstBusyMs() const { return worstBusyMs_; }

private:
    QTimer tick_;
    QElapsedTimer sinceTick_;
    double cpuAtTick_ = 0;
    double worstStallMs_ = 0;
    double worstBusyMs_ = 0;
};

} // namespace corvanta::bench
