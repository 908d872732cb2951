#include "mirror_test_support.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <random>

extern char** environ;

namespace corvanta::mirror::test {

namespace fs = std::filesystem;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

TempDir::TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "corvanta-mirror-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

int runProgram(const std::vector<std::string>& argv, bool quiet)
{
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int freePort()
{
    asio::io_context ioc;
    tcp::acceptor a(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    return a.local_endpoint().port();
}

PostgresCluster* PostgresCluster::shared(std::string& why)
{
    static std::unique_ptr<PostgresCluster> cluster;
    static std::string failure;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::unique_ptr<PostgresCluster> c(new PostgresCluster());
        if (c->start(failure)) cluster = std::move(c);
    }
    why = failure;
    return cluster.get();
}

std::vector<std::string> PostgresCluster::asServerUser(std::vector<std::string> argv) const
{
    if (!asRoot_) return argv;
    argv.insert(argv.begin(), {"runuser", "-u", user_, "--"});
    return argv;
}

bool PostgresCluster::start(std::string& why)
{
    for (const auto& version : {"15", "16", "17"}) {
        const fs::path candidate = fs::path("/usr/lib/postgresql") / version / "bin";
        if (fs::exists(candidate / "initdb") && fs::exists(candidate / "pg_ctl")) bin_ = candidate;
    }
    if (bin_.empty())
        return why = "initdb and pg_ctl not found under /usr/lib/postgresql (package postgresql)", false;
    asRoot_ = geteuid() == 0;
    if (asRoot_) {
        const passwd* pw = getpwnam("postgres");
        if (!pw)
            return why = "running as root and there is no unprivileged user \"postgres\" to run the server",
                   false;
        user_ = "postgres";
    } else {
        const passwd* pw = getpwuid(geteuid());
        user_ = pw ? pw->pw_name : "postgres";
    }
    std::string pattern = (fs::temp_directory_path() / "corvanta-pg-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return why = "cannot create a temporary folder", false;
    dir_ = pattern;
    if (asRoot_ && runProgram({"chown", user_, dir_.string()}) != 0)
        return why = "cannot hand the folder to postgres", false;
    port_ = freePort();
    const std::string data = (dir_ / "data").string();
    if (runProgram(asServerUser({(bin_ / "initdb").string(), "-D", data, "-U", user_, "-E", "UTF8",
                                 "--locale=C", "-A", "trust"})) != 0)
        return why = "initdb failed", false;
    const std::string options = "-p " + std::to_string(port_) + " -k " + dir_.string() +
                                " -c listen_addresses=''" + " -c fsync=off -c full_page_writes=off";
    if (runProgram(asServerUser({(bin_ / "pg_ctl").string(), "-D", data, "-o", options, "-l",
                                 (dir_ / "log").string(), "-w", "-t", "60", "start"})) != 0)
        return why = "pg_ctl start failed (see its log)", false;
    running_ = true;
    return true;
}

std::string PostgresCluster::freshDatabase()
{
    const std::string name = "corvanta_test_" + std::to_string(++databases_);
    runProgram(asServerUser(
        {(bin_ / "createdb").string(), "-h", dir_.string(), "-p", std::to_string(port_), "-U", user_, name}));
    return "host=" + dir_.string() + " port=" + std::to_string(port_) + " user=" + user_ + " dbname=" + name;
}

bool PostgresCluster::runSql(const std::string& conninfo, const std::string& sql)
{
    return runProgram(asServerUser(
               {(bin_ / "psql").string(), "-q", "-v", "ON_ERROR_STOP=1", "-d", conninfo, "-c", sql})) == 0;
}

PostgresCluster::~PostgresCluster()
{
    if (running_)
        runProgram(asServerUser(
            {(bin_ / "pg_ctl").string(), "-D", (dir_ / "data").string(), "-m", "immediate", "-w", "stop"}));
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

std::string rawExchange(unsigned short port, const std::string& bytes, int timeoutMs)
{
    asio::io_context ioc;
    tcp::socket s(ioc);
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    const timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    setsockopt(s.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    boost::system::error_code ec;
    asio::write(s, asio::buffer(bytes), ec);
    std::string out;
    char buf[8192];
    for (;;) {
        const std::size_t n = s.read_some(asio::buffer(buf), ec);
        out.append(buf, n);
        if (ec) break;
    }
    return out;
}

std::string HttpReply::header(const std::string& lowerName) const
{
    const std::string key = "\r\n" + lowerName + ": ";
    std::string lowered = headers;
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::size_t at = lowered.find(key);
    if (at == std::string::npos) return {};
    const std::size_t begin = at + key.size();
    return headers.substr(begin, headers.find("\r\n", begin) - begin);
}

HttpReply parseReply(const std::string& raw)
{
    HttpReply r;
    const std::size_t end = raw.find("\r\n\r\n");
    if (raw.size() < 12 || end == std::string::npos) return r;
    r.status = std::atoi(raw.substr(9, 3).c_str());
    r.headers = raw.substr(0, end + 2);
    r.body = raw.substr(end + 4);
    const std::string length = r.header("content-length");
    if (!length.empty()) r.body = r.body.substr(0, std::stoul(length));
    return r;
}

HttpReply request(unsigned short port, const std::string& target, const std::string& extraHeaders,
                  const std::string& method)
{
    return parseReply(rawExchange(port, method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                            extraHeaders + "Connection: close\r\n\r\n"));
}

} // namespace corvanta::mirror::test
