#include "mirror/rate_limit.h"

#include <algorithm>

namespace corvanta::mirror {

bool RateLimiter::allow(const std::string& client, Clock::time_point now)
{
    std::lock_guard lock(mutex_);
    // Forget clients whose buckets are full again, so the table stays small.
    if (buckets_.size() > 10000) {
        std::erase_if(buckets_, [&](const auto& kv) {
            const double idle = std::chrono::duration<double>(now - kv.second.last).count();
            return kv.second.tokens + idle * perSecond_ >= burst_;
        });
    }
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        const double elapsed = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, elapsed) * perSecond_);
        b.last = std::max(b.last, now);
    }
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

} // namespace corvanta::mirror
