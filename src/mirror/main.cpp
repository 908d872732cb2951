// corvanta-mirror: the content and duplicate-name server, and its importer.
#include "app/program_info.h"
#include "mirror/config.h"
#include "mirror/importer.h"
#include "mirror/server.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <pthread.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace corvanta::mirror;

namespace {

constexpr const char* kUsage =
    "usage: corvanta-mirror serve [--config FILE] [--root DIR] [--db URL] [--listen ADDR:PORT]\n"
    "                             [--access-log FILE|-] [--max-rows N] [--latest VERSION]\n"
    "                             [--download URL] [--forced /V1/V2/] [--kang TEXT]\n"
    "       corvanta-mirror import [--config FILE] [--db URL] [--quiet] FILE...\n"
    "\n"
    "URL is sqlite:PATH (or a plain path) or a PostgreSQL connection string\n"
    "(postgresql://user@host/dbname). --listen with port 0 picks a free port;\n"
    "the address served is printed on the first line of standard output.\n";

int usage(const std::string& problem)
{
    if (!problem.empty()) std::cerr << "corvanta-mirror: " << problem << "\n";
    std::cerr << kUsage;
    return 2;
}

struct Args {
    std::map<std::string, std::string> options;
    std::vector<std::string> files;
    bool quiet = false;
    bool help = false;
};

// Options take one value each ("--db URL"); anything else is a file.
std::optional<Args> parseArgs(int argc, char** argv, int from, std::string& problem)
{
    static const std::vector<std::string> known = {"--config",     "--root",     "--db",     "--listen",
                                                   "--access-log", "--max-rows", "--latest", "--download",
                                                   "--forced",     "--kang"};
    Args a;
    for (int i = from; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quiet") {
            a.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            a.help = true;
        } else if (arg.starts_with("--")) {
            if (std::find(known.begin(), known.end(), arg) == known.end())
                return problem = "unknown option " + arg, std::nullopt;
            if (i + 1 >= argc) return problem = arg + " needs a value", std::nullopt;
            a.options[arg] = argv[++i];
        } else {
            a.files.push_back(arg);
        }
    }
    return a;
}

std::optional<ServerConfig> buildConfig(const Args& a, std::string& problem)
{
    ServerConfig c;
    c.accessLog = "-";
    if (auto it = a.options.find("--config"); it != a.options.end())
        if (auto err = loadConfigFile(it->second, c)) return problem = *err, std::nullopt;
    const auto get = [&](const char* name, std::string& out) {
        if (auto it = a.options.find(name); it != a.options.end()) out = it->second;
    };
    std::string root = c.root.string();
    get("--root", root);
    c.root = root;
    get("--db", c.db);
    get("--access-log", c.accessLog);
    get("--latest", c.version.latest);
    get("--download", c.version.download);
    get("--forced", c.version.forced);
    get("--kang", c.version.kang);
    if (auto it = a.options.find("--listen");
        it != a.options.end() && !parseListen(it->second, c.address, c.port))
        return problem = "--listen wants ADDR:PORT, not " + it->second, std::nullopt;
    if (auto it = a.options.find("--max-rows"); it != a.options.end()) {
        try {
            c.maxRows = std::stoul(it->second);
        } catch (const std::exception&) {
            return problem = "--max-rows wants a number", std::nullopt;
        }
    }
    return c;
}

int serve(const ServerConfig& config)
{
    if (config.root.empty()) return usage("serve needs --root DIR (or root= in the configuration)");
    // Signals are taken by sigwait below, not by the server's threads.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Each client connection is a descriptor; the usual soft limit of 1,024
    // is far below what the hard limit allows a server.
    if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    Server server(config);
    std::string error;
    if (!server.start(error)) {
        std::cerr << "corvanta-mirror: " << error << "\n";
        return 1;
    }
    std::cout << "corvanta-mirror: serving " << config.root.string() << " on http://"
              << (config.address.find(':') != std::string::npos ? "[" + config.address + "]" : config.address)
              << ":" << server.port() << "/" << std::endl;
    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}

int import(const Args& a, ServerConfig config)
{
    if (a.files.empty()) return usage("import needs at least one FILE");
    if (config.db.empty()) config.db = "names.db";
    try {
        auto store = openNameStore(config.db);
        const bool progress = !a.quiet && isatty(STDERR_FILENO);
        for (const auto& file : a.files) {
            std::ostringstream quiet;
            const ImportReport r = importNameFile(
                *store, file, a.quiet ? static_cast<std::ostream&>(quiet) : std::cerr, progress);
            std::cout << file << ": " << r.added << " names added, " << r.present << " already present, "
                      << r.skipped << " bad lines skipped\n";
        }
        return 0;
    } catch (const StoreError& e) {
        std::cerr << "corvanta-mirror: " << e.what() << "; nothing of that file was imported\n";
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) return usage({});
    const std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << "The Corvanta mirror: serves the content pages, the version file and the\n"
                     "duplicate company-name query over HTTP, and imports name lists into its\n"
                     "database.\n\n"
                  << kUsage
                  << "\nOptions:\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n"
                  << corvanta::app::helpFooter();
        return 0;
    }
    if (command == "--version" || command == "-V") {
        std::cout << corvanta::app::versionText("corvanta-mirror");
        return 0;
    }
    std::string problem;
    const auto args = parseArgs(argc, argv, 2, problem);
    if (!args) return usage(problem);
    if (args->help) {
        std::cout << kUsage;
        return 0;
    }
    auto config = buildConfig(*args, problem);
    if (!config) return usage(problem);
    if (command == "serve") {
        if (!args->files.empty()) return usage("serve takes no file arguments");
        return serve(*config);
    }
    if (command == "import") return import(*args, *config);
    return usage("unknown command " + command);
}
