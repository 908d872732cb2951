#pragma once
// A real corvanta-mirror for the online tests, started on 127.0.0.1 with a
// free port and stopped (SIGTERM, then waited for) when the object goes.
// Tests skip with a message when the binary has not been built.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace corvanta::test {

inline std::string mirrorBinary()
{
    return CORVANTA_BINARY_DIR "/bin/corvanta-mirror";
}

inline bool mirrorAvailable()
{
    return ::access(mirrorBinary().c_str(), X_OK) == 0;
}

// Runs a program to its end; its exit status, -1 when it could not run.
inline int runProgram(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    std::vector<std::string> copy = args;
    for (auto& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class MirrorProcess {
public:
    struct Options {
        std::filesystem::path root;
        std::string latest = "8.0";
        std::string download = {}, forced = {}, kang = {};
        std::string db = {}; // "sqlite:PATH" or empty
    };

    explicit MirrorProcess(const std::filesystem::path& root) : MirrorProcess(Options{root}) {}
    explicit MirrorProcess(const Options& o)
    {
        std::vector<std::string> args = {mirrorBinary(), "serve",       "--root",       o.root.string(),
                                         "--listen",     "127.0.0.1:0", "--access-log", "",
                                         "--latest",     o.latest};
        const auto add = [&](const char* name, const std::string& v) {
            if (!v.empty()) args.insert(args.end(), {name, v});
        };
        add("--download", o.download);
        add("--forced", o.forced);
        add("--kang", o.kang);
        add("--db", o.db);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        int out[2];
        if (::pipe(out) != 0) return;
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&fa);
        ::close(out[1]);
        base_ = readBase(out[0]);
        ::close(out[0]);
    }
    ~MirrorProcess()
    {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }
    MirrorProcess(const MirrorProcess&) = delete;
    MirrorProcess& operator=(const MirrorProcess&) = delete;

    // "http://127.0.0.1:PORT/", empty when the server did not come up.
    const std::string& base() const { return base_; }
    pid_t pid() const { return pid_; }

private:
    // The first line names the address served; waits at most ~20 s for it.
    static std::string readBase(int fd)
    {
        std::string line;
        for (int waited = 0; waited < 200 && line.find('\n') == std::string::npos; ++waited) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
        const std::size_t at = line.find("http://");
        if (at == std::string::npos) return {};
        const std::size_t end = line.find_first_of(" \r\n", at);
        std::string base = line.substr(at, end - at);
        if (!base.ends_with("/")) base += "/";
        return base;
    }

    pid_t pid_ = 0;
    std::string base_;
};

} // namespace corvanta::test
