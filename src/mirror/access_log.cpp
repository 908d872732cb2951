#include "mirror/access_log.h"

#include <ctime>

namespace corvanta::mirror {

namespace {

void appendEscaped(std::string& out, std::string_view text, std::size_t max)
{
    static constexpr char digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size() && i < max; ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x20 || b >= 0x7F || b == '"' || b == '\\') {
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out.push_back(static_cast<char>(b));
        }
    }
    if (text.size() > max) out += "...";
}

} // namespace

AccessLog::AccessLog(const std::string& where)
{
    if (where == "-") {
        file_ = stderr;
    } else if (!where.empty()) {
        file_ = std::fopen(where.c_str(), "a");
        own_ = file_ != nullptr;
        if (!file_) std::fprintf(stderr, "corvanta-mirror: cannot open the access log %s\n", where.c_str());
    }
}

AccessLog::~AccessLog()
{
    if (own_) std::fclose(file_);
}

std::string AccessLog::line(std::string_view client, std::string_view method, std::string_view target,
                            unsigned version, unsigned status, std::size_t bytes, std::string_view time)
{
    std::string out;
    appendEscaped(out, client, 64);
    out += " - - [";
    out += time;
    out += "] \"";
    appendEscaped(out, method, 16);
    out += ' ';
    appendEscaped(out, target, 2048);
    out += " HTTP/" + std::to_string(version / 10) + "." + std::to_string(version % 10) + "\" ";
    out += std::to_string(status) + " " + std::to_string(bytes) + "\n";
    return out;
}

void AccessLog::write(std::string_view client, std::string_view method, std::string_view target,
                      unsigned version, unsigned status, std::size_t bytes)
{
    if (!file_) return;
    char time[64];
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    std::strftime(time, sizeof time, "%d/%b/%Y:%H:%M:%S +0000", &tm);
    const std::string text = line(client, method, target, version, status, bytes, time);
    std::lock_guard lock(mutex_);
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

} // namespace corvanta::mirror
