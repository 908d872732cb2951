// Helpers of the mirror tests: a private PostgreSQL cluster, temporary
// folders, a raw HTTP client on loopback.
#pragma once

#include <utility> // before Asio: 1.74 uses std::exchange without it

#include "mirror/server.h"

#include <boost/asio.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace corvanta::mirror::test {

// A server over its own configuration, started on construction (throws
// when it cannot bind) and stopped with the object.
class RunningServer {
public:
    explicit RunningServer(ServerConfig config, std::shared_ptr<NameStore> store = nullptr)
        : server_(std::move(config), std::move(store))
    {
        std::string error;
        if (!server_.start(error)) throw std::runtime_error(error);
    }
    unsigned short port() const { return server_.port(); }
    const Server& server() const { return server_; }

private:
    Server server_;
};

// A folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs a program with an argument vector (no shell); its exit status, or -1.
int runProgram(const std::vector<std::string>& argv, bool quiet = true);

// A PostgreSQL 15 cluster of its own: initdb, pg_ctl start on a free port
// with its socket in a temporary folder, stopped and removed at the end.
// As root the server runs as the unprivileged "postgres" user.
class PostgresCluster {
public:
    // The running cluster, started once per test program, or nullptr with
    // `why` saying what is missing.
    static PostgresCluster* shared(std::string& why);
    // A connection string to a fresh, empty database.
    std::string freshDatabase();
    // Runs one SQL command with psql on the database of `conninfo`.
    bool runSql(const std::string& conninfo, const std::string& sql);
    ~PostgresCluster();

private:
    PostgresCluster() = default;
    bool start(std::string& why);
    std::vector<std::string> asServerUser(std::vector<std::string> argv) const;

    std::filesystem::path bin_;
    std::filesystem::path dir_;
    std::string user_;
    bool asRoot_ = false;
    int port_ = 0;
    int databases_ = 0;
    bool running_ = false;
};

// A free TCP port on 127.0.0.1 at the time of the call.
int freePort();

// One raw exchange: sends `bytes`, reads until the server closes or
// `timeoutMs` passes. The reply's bytes.
std::string rawExchange(unsigned short port, const std::string& bytes, int timeoutMs = 5000);

struct HttpReply {
    int status = 0;
    std::string headers; // the header block, lower-cased names
    std::string body;
    std::string header(const std::string& lowerName) const;
};
// Parses one reply (Content-Length bodies only).
HttpReply parseReply(const std::string& raw);
// GET (or another method) of `target` with "Connection: close".
HttpReply request(unsigned short port, const std::string& target, const std::string& extraHeaders = {},
                  const std::string& method = "GET");

} // namespace corvanta::mirror::test
