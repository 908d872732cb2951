#pragma once
// A token bucket per client address: `burst` queries at once, then
// `perMinute` a minute. The desktop client pauses three seconds between
// queries on its own; this keeps a script from hammering a shared mirror.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace corvanta::mirror {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(double perMinute, double burst) : perSecond_(perMinute / 60.0), burst_(burst) {}

    bool allow(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    double perSecond_;
    double burst_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

} // namespace corvanta::mirror
