// Our code and the limit of the same work, timed alternately in one
// benchmark iteration so that a busy machine slows both alike. The figure
// is the ratio of their times (the thread's CPU time), with the budget it
// must stay under beside it.
#pragma once

#include <benchmark/benchmark.h>

#include <ctime>

namespace corvanta::bench {

inline double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

class SideBySide {
public:
    template <class F> void ours(F&& f) { ours_ += timed(f); }
    template <class F> void limit(F&& f) { limit_ += timed(f); }

    // Counters: both times per iteration in ms, the ratio and its budget.
    void report(benchmark::State& state, double budget) const
    {
        const auto n = static_cast<double>(state.iterations());
        state.counters["ours_ms"] = 1e3 * ours_ / n;
        state.counters["limit_ms"] = 1e3 * limit_ / n;
        state.counters["ratio"] = limit_ > 0 ? ours_ / limit_ : 0;
        state.counters["budget"] = budget;
    }

private:
    template <class F> static double timed(F& f)
    {
        const double start = threadCpuSeconds();
        f();
        return threadCpuSeconds() - start;
    }

    double ours_ = 0;
    double limit_ = 0;
};

} // namespace corvanta::bench
