#pragma once
// The network side of the mirror: Boost.Beast over one io_context, the
// duplicate-name queries on a pool of their own so that a slow database
// never holds up pages, and limits on every connection.
#include "mirror/config.h"
#include "mirror/name_store.h"

#include <cstdint>
#include <memory>
#include <string>

namespace corvanta::mirror {

class Server {
public:
    // `store` may be null: then the one named by config.db is opened (lazily).
    explicit Server(ServerConfig config, std::shared_ptr<NameStore> store = nullptr);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // Binds and starts serving on threads of its own. False, with a message,
    // when the address cannot be bound.
    bool start(std::string& error);
    // The bound port (the free one picked for port 0).
    unsigned short port() const;
    // Stops accepting, closes every connection and joins the threads.
    void stop();
    // Connections the system would not hand over (out of descriptors or
    // memory) since start: a figure worth watching on a busy server.
    std::uint64_t acceptFailures() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace corvanta::mirror
