#pragma once
// One line per answered request, in the common log format with the time
// taken out: client, time, request line, status, body bytes. Bytes of the
// request that are not printable ASCII are written as \xHH, so a request can
// neither forge lines nor smuggle terminal controls into the log.
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace corvanta::mirror {

class AccessLog {
public:
    // A file to append to, "-" for standard error, empty for no log.
    explicit AccessLog(const std::string& where);
    ~AccessLog();
    AccessLog(const AccessLog&) = delete;
    AccessLog& operator=(const AccessLog&) = delete;

    bool enabled() const { return file_ != nullptr; }
    void write(std::string_view client, std::string_view method, std::string_view target, unsigned version,
               unsigned status, std::size_t bytes);

    static std::string line(std::string_view client, std::string_view method, std::string_view target,
                            unsigned version, unsigned status, std::size_t bytes, std::string_view time);

private:
    std::FILE* file_ = nullptr;
    bool own_ = false;
    std::mutex mutex_;
};

} // namespace corvanta::mirror
