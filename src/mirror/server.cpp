#include "mirror/server.h"

#include "mirror/access_log.h"
#include "mirror/client_key.h"
#include "mirror/rate_limit.h"
#include "mirror/request_parser.h"
#include "mirror/site.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <thread>
#include <unordered_map>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace corvanta::mirror {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

namespace {

// Counts per client key, with a ceiling; a Ticket gives its unit back.
class Counter {
public:
    class Ticket {
    public:
        Ticket() = default;
        Ticket(Counter* c, std::string key) : counter_(c), key_(std::move(key)) {}
        Ticket(Ticket&& o) noexcept : counter_(std::exchange(o.counter_, nullptr)), key_(std::move(o.key_)) {}
        Ticket& operator=(Ticket&& o) noexcept
        {
            if (this != &o) {
                release();
                counter_ = std::exchange(o.counter_, nullptr);
                key_ = std::move(o.key_);
            }
            return *this;
        }
        ~Ticket() { release(); }
        explicit operator bool() const { return counter_ != nullptr; }

    private:
        void release()
        {
            if (counter_) counter_->give(key_);
            counter_ = nullptr;
        }
        Counter* counter_ = nullptr;
        std::string key_;
    };

    // An empty ticket when `key` already holds `ceiling`.
    Ticket take(const std::string& key, std::size_t ceiling)
    {
        std::lock_guard lock(mutex_);
        std::size_t& n = counts_[key];
        if (n >= ceiling) {
            if (n == 0) counts_.erase(key);
            return {};
        }
        ++n;
        return {this, key};
    }

private:
    void give(const std::string& key)
    {
        std::lock_guard lock(mutex_);
        const auto it = counts_.find(key);
        if (it != counts_.end() && --it->second == 0) counts_.erase(it);
    }
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> counts_;
};

} // namespace

struct Server::Impl {
    ServerConfig config;
    Site site;
    RateLimiter limiter;
    AccessLog log;
    std::vector<asio::ip::address> trusted;
    std::atomic<std::size_t> connections{0};
    Counter perClient;
    Counter searchesPerClient;
    std::size_t searchShare = 1;
    asio::thread_pool searchPool;
    std::vector<std::thread> threads;
    std::mutex stopMutex;
    bool running = false;
    // Last members: destroyed first, taking pending handlers (and with them
    // the sessions) while everything they use still exists.
    asio::io_context ioc;
    // Connections are taken on a thread of their own: a client re-opening
    // thousands a second keeps that thread busy, not the one serving pages.
    asio::io_context acceptIoc{1};
    // Sessions come from that thread: the page threads wait for them.
    asio::executor_work_guard<asio::io_context::executor_type> pagesWork{ioc.get_executor()};
    std::thread acceptThread;
    tcp::acceptor acceptor{acceptIoc};
    asio::steady_timer acceptPause{acceptIoc};
    // Refused connections waiting for their reset, oldest first; touched on
    // the accept thread only.
    std::deque<std::pair<int, std::chrono::steady_clock::time_point>> refused;
    std::size_t refusedMax = 0;
    asio::steady_timer refusedTimer{acceptIoc};
    bool refusedTimerSet = false;
    std::chrono::milliseconds acceptBackOff{0};
    std::atomic<std::uint64_t> acceptFailures{0};

    Impl(ServerConfig c, std::shared_ptr<NameStore> store)
        : config(std::move(c)), site(config, store ? std::move(store) : openStore(config)),
          limiter(config.rate.perMinute, config.rate.burst), log(config.accessLog),
          // One client may hold half the search threads, never all of them.
          searchShare(std::max(1, config.searchThreads / 2)),
          searchPool(static_cast<std::size_t>(config.searchThreads)), ioc(config.ioThreads)
    {
    }

    static std::shared_ptr<NameStore> openStore(const ServerConfig& c)
    {
        if (c.db.empty()) return nullptr;
        return openNameStore(c.db, c.dbReadOnly, {c.dbConnectTimeout, c.dbStatementTimeout});
    }

    void accept();
    void acceptReady();
    void backOff();
    void admit(int fd, const tcp::endpoint& endpoint);
    void refuse(int fd);
    void resetWhenDue();
    ~Impl()
    {
        for (const auto& r : refused)
            reset(r.first);
    }
    static void reset(int fd)
    {
        // No closing handshake to walk through and no TIME_WAIT left behind
        // for a client that will only come straight back.
        const linger now{1, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
        ::close(fd);
    }
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, Server::Impl& server, asio::ip::address peer, Counter::Ticket slot)
        : stream_(std::move(socket)), server_(server), buffer_(server.config.limits.headerBytes * 2),
          peer_(std::move(peer)), slot_(std::move(slot))
    {
        client_ = peer_.to_string();
        ++server_.connections;
    }
    ~Session() { --server_.connections; }

    void run()
    {
        asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::read, shared_from_this()));
    }

private:
    // Waits for the first byte of the next request under the idle timeout,
    // then gives the whole request the read timeout.
    void read()
    {
        if (buffer_.size() > 0) return readRequest(); // pipelined
        stream_.expires_after(served_ == 0 ? server_.config.limits.firstRequestTimeout
                                           : server_.config.limits.keepAliveTimeout);
        stream_.async_read_some(buffer_.prepare(4096),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    if (ec) return self->close();
                                    self->buffer_.commit(n);
                                    self->readRequest();
                                });
    }

    void readRequest()
    {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.config.limits.headerBytes));
        // The whole request must arrive within the timeout, so a client
        // sending a byte at a time cannot hold the connection open.
        stream_.expires_after(server_.config.limits.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::onRead, shared_from_this()));
    }

    std::string clientOf(const Request& req) const
    {
        if (server_.trusted.empty()) return clientKey(peer_);
        return clientKey(forwardedClient(peer_, req["X-Forwarded-For"], server_.trusted));
    }

    void onRead(beast::error_code ec, std::size_t)
    {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::eof ||
            ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
            return close();
        if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
            return refuse(oversizedHeaderStatus(*parser_));
        if (ec) return refuse(http::status::bad_request);
        Request req = parser_->release();
        ++served_;
        if (req.target().size() > server_.config.limits.targetBytes)
            return refuse(http::status::uri_too_long);
        if (Site::isSearch(req.target()) &&
            (req.method() == http::verb::get || req.method() == http::verb::head))
            return search(std::move(req));
        send(req, server_.site.answer(req));
    }

    void search(Request req)
    {
        const std::string client = clientOf(req);
        if (!server_.limiter.allow(client))
            return send(
                req, Site::searchRefusal(http::status::too_many_requests, req.version(), req.keep_alive()));
        Counter::Ticket share = server_.searchesPerClient.take(client, server_.searchShare);
        if (!share)
            return send(
                req, Site::searchRefusal(http::status::too_many_requests, req.version(), req.keep_alive()));
        // A client that hangs up while its search runs cancels it.
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        watchForHangUp(cancelled);
        auto self = shared_from_this();
        // The deadline counts from arrival: time spent queued is part of it.
        const auto deadline = std::chrono::steady_clock::now() + server_.config.limits.searchDeadline;
        asio::post(server_.searchPool,
                   [self, req = std::move(req), cancelled, deadline,
                    share = std::make_shared<Counter::Ticket>(std::move(share))]() mutable {
                       SearchControl control;
                       control.deadline = deadline;
                       control.cancelled = cancelled.get();
                       Reply res = self->server_.site.answer(req, control);
                       share.reset();
                       asio::post(self->stream_.get_executor(),
                                  [self, req = std::move(req), res = std::move(res), cancelled]() mutable {
                                      beast::error_code ignored;
                                      self->stream_.socket().cancel(ignored); // the hang-up watch
                                      if (cancelled->load()) return self->close();
                                      self->send(req, std::move(res));
                                  });
                   });
    }

    void watchForHangUp(const std::shared_ptr<std::atomic<bool>>& cancelled)
    {
        stream_.socket().async_wait(tcp::socket::wait_read, [self = shared_from_this(),
                                                             cancelled](beast::error_code ec) {
            if (ec) return;
            char c;
            const ssize_t n = ::recv(self->stream_.socket().native_handle(), &c, 1, MSG_PEEK | MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) cancelled->store(true);
        });
    }

    void send(const Request& req, Reply reply)
    {
        server_.log.write(client_, req.method_string(), req.target(), req.version(), statusOf(reply),
                          static_cast<std::size_t>(bodyBytes(reply)));
        closeAfter_ = !keepsAlive(reply);
        stream_.expires_after(server_.config.limits.writeTimeout);
        const bool head = req.method() == http::verb::head;
        std::visit(
            [&](auto& res) {
                if (head) {
                    auto header = std::make_shared<http::response<http::empty_body>>(std::move(res.base()));
                    return write(header);
                }
                write(std::make_shared<std::decay_t<decltype(res)>>(std::move(res)));
            },
            reply);
    }

    template <class Message> void write(std::shared_ptr<Message> message)
    {
        http::async_write(
            stream_, *message,
            [self = shared_from_this(), message](beast::error_code e, std::size_t) { self->onWrite(e); });
    }

    void onWrite(beast::error_code ec)
    {
        if (ec) return close();
        if (closeAfter_) return lingeringClose();
        read();
    }

    // An answer to a request that could not be read whole; the connection
    // ends after it.
    void refuse(http::status status)
    {
        server_.log.write(client_, "-", "-", 11, static_cast<unsigned>(status), 0);
        closeAfter_ = true;
        stream_.expires_after(server_.config.limits.writeTimeout);
        write(std::make_shared<Response>(Site::errorPage(status, 11, false)));
    }

    // Closing with unread bytes would reset the connection and could take
    // the answer with it: stop sending, then read and drop what is still
    // coming, within a bound of time and bytes.
    void lingeringClose()
    {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ec);
        if (ec) return close();
        stream_.expires_after(std::chrono::seconds(3));
        drain();
    }

    void drain()
    {
        stream_.async_read_some(asio::buffer(scratch_),
                                [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                    self->drained_ += n;
                                    if (ec || self->drained_ > 4 * 1024 * 1024) return self->close();
                                    self->drain();
                                });
    }

    void close()
    {
        beast::error_code ec;
        stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
        stream_.close();
    }

    beast::tcp_stream stream_;
    Server::Impl& server_;
    beast::flat_buffer buffer_;
    std::optional<RequestParser> parser_;
    asio::ip::address peer_;
    Counter::Ticket slot_;
    std::string client_;
    std::size_t served_ = 0;
    bool closeAfter_ = false;
    std::array<char, 8192> scratch_{};
    std::size_t drained_ = 0;
};

} // namespace

// Connections are taken straight from the listening socket, a batch at a
// time, and a refused one is dropped before it becomes an Asio socket:
// one client re-opening thousands of connections a second costs a system
// call or two each, not a registration with epoll.
void Server::Impl::accept()
{
    acceptor.async_wait(tcp::acceptor::wait_read, [this](beast::error_code ec) {
        if (ec == asio::error::operation_aborted) return;
        acceptReady();
    });
}

void Server::Impl::acceptReady()
{
    constexpr int kBatch = 32;
    for (int i = 0; i < kBatch; ++i) {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        const int fd =
            ::accept4(acceptor.native_handle(), reinterpret_cast<sockaddr*>(&address), &length, SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return accept();
            if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
            return backOff();
        }
        acceptBackOff = std::chrono::milliseconds(0);
        tcp::endpoint endpoint;
        if (length > endpoint.capacity()) {
            ::close(fd);
            continue;
        }
        std::memcpy(endpoint.data(), &address, length);
        endpoint.resize(length);
        admit(fd, endpoint);
    }
    // More may be waiting: come back after the back-off timer had its turn.
    asio::post(acceptIoc, [this] { acceptReady(); });
}

// Out of descriptors or memory: retrying at once would only spin. Wait,
// doubling up to a second, and let connections end meanwhile.
void Server::Impl::backOff()
{
    ++acceptFailures;
    acceptBackOff = std::min<std::chrono::milliseconds>(
        std::chrono::milliseconds(1000),
        std::max<std::chrono::milliseconds>(std::chrono::milliseconds(10), acceptBackOff * 2));
    acceptPause.expires_after(acceptBackOff);
    acceptPause.async_wait([this](beast::error_code e) {
        if (!e) accept();
    });
}

void Server::Impl::admit(int fd, const tcp::endpoint& endpoint)
{
    if (connections.load() >= config.limits.maxConnections) return refuse(fd);
    const auto peer = endpoint.address();
    Counter::Ticket slot;
    // A trusted proxy carries many clients on its connections: it is not
    // held to one client's share.
    if (!isTrusted(peer, trusted)) {
        slot = perClient.take(clientKey(peer), config.limits.maxConnectionsPerClient);
        if (!slot) return refuse(fd);
    }
    tcp::socket socket(asio::make_strand(ioc));
    beast::error_code ec;
    socket.assign(endpoint.protocol(), fd, ec);
    if (ec) {
        ::close(fd);
        return;
    }
    std::make_shared<Session>(std::move(socket), *this, peer, std::move(slot))->run();
}

void Server::Impl::refuse(int fd)
{
    if (refusedMax == 0) return reset(fd);
    // Never read, so whatever the client sends meanwhile stays in the
    // kernel: keep that to a few kilobytes a connection.
    const int small = 2048;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    if (refused.size() >= refusedMax) {
        reset(refused.front().first);
        refused.pop_front();
    }
    refused.emplace_back(fd, std::chrono::steady_clock::now() + config.limits.refusedHold);
    if (!refusedTimerSet) resetWhenDue();
}

void Server::Impl::resetWhenDue()
{
    const auto now = std::chrono::steady_clock::now();
    while (!refused.empty() && refused.front().second <= now) {
        reset(refused.front().first);
        refused.pop_front();
    }
    if (refused.empty()) return;
    refusedTimerSet = true;
    refusedTimer.expires_at(refused.front().second);
    refusedTimer.async_wait([this](beast::error_code ec) {
        refusedTimerSet = false;
        if (!ec) resetWhenDue();
    });
}

Server::Server(ServerConfig config, std::shared_ptr<NameStore> store)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(store)))
{
}

Server::~Server()
{
    stop();
}

bool Server::start(std::string& error)
{
    beast::error_code ec;
    const auto address = asio::ip::make_address(impl_->config.address, ec);
    if (ec) {
        error = "not an address: " + impl_->config.address;
        return false;
    }
    impl_->trusted.clear();
    for (const auto& proxy : impl_->config.trustedProxies) {
        impl_->trusted.push_back(asio::ip::make_address(proxy, ec));
        if (ec) {
            error = "trusted proxy is not an address: " + proxy;
            return false;
        }
    }
    const tcp::endpoint endpoint(address, impl_->config.port);
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (!ec) a.non_blocking(true, ec);
    if (ec) {
        error = "cannot listen on " + impl_->config.address + ":" + std::to_string(impl_->config.port) +
                ": " + ec.message();
        return false;
    }
    // Descriptors for held refusals: what the connections and the files
    // they read leave over, never so many that a page cannot be opened.
    if (rlimit files{}; ::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
        const auto spare = static_cast<long long>(files.rlim_cur) -
                           2 * static_cast<long long>(impl_->config.limits.maxConnections) - 256;
        impl_->refusedMax =
            std::min(impl_->config.limits.refusedHeldMax, static_cast<std::size_t>(std::max(0LL, spare / 2)));
    } else {
        impl_->refusedMax = impl_->config.limits.refusedHeldMax;
    }
    impl_->running = true;
    impl_->accept();
    for (int i = 0; i < impl_->config.ioThreads; ++i)
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
    impl_->acceptThread = std::thread([this] { impl_->acceptIoc.run(); });
    return true;
}
unsigned short Server::port() const
{
    beast::error_code ec;
    const auto endpoint = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

std::uint64_t Server::acceptFailures() const
{
    return impl_->acceptFailures.load();
}

void Server::stop()
{
    {
        std::lock_guard lock(impl_->stopMutex);
        if (!impl_->running) return;
        impl_->running = false;
    }
    impl_->acceptIoc.stop();
    if (impl_->acceptThread.joinable()) impl_->acceptThread.join();
    impl_->pagesWork.reset();
    impl_->searchPool.join();
    impl_->ioc.stop();
    for (auto& t : impl_->threads)
        if (t.joinable()) t.join();
    impl_->threads.clear();
}

} // namespace corvanta::mirror
