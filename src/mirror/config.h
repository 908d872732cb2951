#pragma once
// What a mirror serves and how: read from a UTF-8 INI file ("mirror.ini") and
// command-line options, or filled in by the desktop application.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace corvanta::mirror {

// The version file's values (UTF-8; served as GBK).
struct VersionConfig {
    std::string latest = "8.0";
    std::string download;
    std::string forced;
    std::string kang;
};

struct Limits {
    std::size_t headerBytes = 8 * 1024;            // request line and headers together
    std::size_t targetBytes = 4 * 1024;            // the request line's target
    std::size_t keyBytes = 256;                    // a decoded query key
    std::chrono::milliseconds readTimeout{15000};  // a whole request, once its first byte came
    std::chrono::milliseconds writeTimeout{30000}; // a whole answer
    // Idle before the first byte: short on a new connection, longer between
    // the requests of a kept-alive one.
    std::chrono::milliseconds firstRequestTimeout{3000};
    std::chrono::milliseconds keepAliveTimeout{15000};
    std::size_t maxConnections = 1024;
    std::size_t maxConnectionsPerClient = 32; // IPv6 clients counted per /64
    // A refused connection is held this long, unread, before its reset: a
    // client that re-opens whatever is closed then comes back at this pace,
    // not as fast as it can. At most refusedHeldMax are held (fewer when
    // descriptors are short); past that the oldest goes at once.
    std::chrono::milliseconds refusedHold{2000};
    std::size_t refusedHeldMax = 4096;
    std::chrono::milliseconds searchDeadline{500};
};

struct RateConfig {
    double perMinute = 30; // sustained duplicate queries per client
    double burst = 10;
};

struct ServerConfig {
    std::filesystem::path root;
    std::string db; // store URL; empty: duplicate queries answer 503
    bool dbReadOnly = false;
    std::chrono::milliseconds dbConnectTimeout{5000};   // PostgreSQL
    std::chrono::milliseconds dbStatementTimeout{2000}; // PostgreSQL
    std::string address = "127.0.0.1";
    unsigned short port = 8080;
    VersionConfig version;
    std::size_t maxRows = 50;
    int ioThreads = 1;
    int searchThreads = 2;
    Limits limits;
    RateConfig rate;
    std::string accessLog; // a file, "-" for standard error, empty for none
    // Reverse proxies whose X-Forwarded-For names the client; from anyone
    // else the header is ignored.
    std::vector<std::string> trustedProxies;
};

// Reads `file` over the values already in `config`. nullopt and a message
// naming the line on a bad file.
std::optional<std::string> loadConfigFile(const std::filesystem::path& file, ServerConfig& config);

// "ADDR:PORT", "[v6]:PORT" or ":PORT".
bool parseListen(const std::string& text, std::string& address, unsigned short& port);

// The version file, GBK with CR LF, section "Corvanta". Values that are not
// GBK or span lines are left out rather than breaking the file.
std::string versionFileText(const VersionConfig& version);

} // namespace corvanta::mirror
