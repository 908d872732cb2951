#include "mirror/embedded.h"

#include "mirror/server.h"

#include <cstdio>
#include <memory>
#include <mutex>

namespace corvanta::mirror {

namespace {

struct Embedded {
    std::mutex mutex;
    std::unique_ptr<Server> server;
    std::string base;
    bool tried = false;
};

Embedded& embedded()
{
    static Embedded e;
    return e;
}

} // namespace

EmbeddedOptions defaultEmbeddedOptions(const std::filesystem::path& executableDir, std::string appVersion)
{
    const auto share = executableDir / ".." / "share" / "corvanta";
    return {share / "content", (share / "names.db").string(), std::move(appVersion)};
}

std::string startEmbeddedMirror(const EmbeddedOptions& options)
{
    auto& e = embedded();
    std::lock_guard lock(e.mutex);
    if (e.tried) return e.base;
    e.tried = true;
    ServerConfig config;
    config.root = options.root;
    config.db = options.db;
    config.dbReadOnly = true;
    config.address = "127.0.0.1";
    config.port = 0;
    config.version.latest = options.appVersion;
    config.ioThreads = 1;
    config.searchThreads = 1;
    auto server = std::make_unique<Server>(config);
    std::string error;
    if (!server->start(error)) {
        std::fprintf(stderr, "corvanta: the local mirror could not start: %s\n", error.c_str());
        return {};
    }
    e.base = "http://127.0.0.1:" + std::to_string(server->port()) + "/";
    e.server = std::move(server);
    return e.base;
}

void stopEmbeddedMirror()
{
    auto& e = embedded();
    std::lock_guard lock(e.mutex);
    if (e.server) e.server->stop();
}

} // namespace corvanta::mirror
