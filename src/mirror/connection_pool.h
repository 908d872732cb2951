#pragma once
// Database connections opened on first use, one per concurrent caller, and
// kept for the next one.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace corvanta::mirror {

template <class Connection> class ConnectionPool {
public:
    using Opener = std::function<std::unique_ptr<Connection>()>;
    explicit ConnectionPool(Opener open) : open_(std::move(open)) {}

    std::unique_ptr<Connection> acquire()
    {
        {
            std::lock_guard lock(mutex_);
            if (!idle_.empty()) {
                auto c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
        }
        return open_();
    }

    void release(std::unique_ptr<Connection> c)
    {
        std::lock_guard lock(mutex_);
        idle_.push_back(std::move(c));
    }

private:
    Opener open_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

} // namespace corvanta::mirror
