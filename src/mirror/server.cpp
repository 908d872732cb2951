#include "mirror/server.h"

#include "mirror/access_log.h"
#include "mirror/rate_limit.h"
#include "mirror/request_parser.h"
#include "mirror/site.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <thread>

namespace corvanta::mirror {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

struct Server::Impl {
    ServerConfig config;
    Site site;
    RateLimiter limiter;
    AccessLog log;
    std::atomic<std::size_t> connections{0};
    asio::thread_pool searchPool;
    std::vector<std::thread> threads;
    std::mutex stopMutex;
    bool running = false;
    // Last member: destroyed first, taking pending handlers (and with them
    // the sessions) while everything they use still exists.
    asio::io_context ioc;
    tcp::acceptor acceptor{ioc};

    Impl(ServerConfig c, std::shared_ptr<NameStore> store)
        : config(std::move(c)), site(config, store ? std::move(store) : openStore(config)),
          limiter(config.rate.perMinute, config.rate.burst), log(config.accessLog),
          searchPool(static_cast<std::size_t>(config.searchThreads)), ioc(config.ioThreads)
    {
    }

    static std::shared_ptr<NameStore> openStore(const ServerConfig& c)
    {
        if (c.db.empty()) return nullptr;
        return openNameStore(c.db, c.dbReadOnly);
    }

    void accept();
};

namespace {

class Session : public std::enable_shared_from_this<Session> {
public:
    Session(tcp::socket&& socket, Server::Impl& server)
        : stream_(std::move(socket)), server_(server), buffer_(server.config.limits.headerBytes * 2)
    {
        beast::error_code ec;
        const auto endpoint = stream_.socket().remote_endpoint(ec);
        client_ = ec ? std::string("-") : endpoint.address().to_string();
        ++server_.connections;
    }
    ~Session() { --server_.connections; }

    void run()
    {
        asio::dispatch(stream_.get_executor(), beast::bind_front_handler(&Session::read, shared_from_this()));
    }

private:
    void read()
    {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.config.limits.headerBytes));
        // The whole request must arrive within the timeout, so a client
        // sending a byte at a time cannot hold the connection open.
        stream_.expires_after(server_.config.limits.readTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         beast::bind_front_handler(&Session::onRead, shared_from_this()));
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
        if (req.target().size() > server_.config.limits.targetBytes)
            return refuse(http::status::uri_too_long);
        if (Site::isSearch(req.target()) &&
            (req.method() == http::verb::get || req.method() == http::verb::head)) {
            if (!server_.limiter.allow(client_))
                return send(req, Site::searchRefusal(http::status::too_many_requests, req.version(),
                                                     req.keep_alive()));
            auto self = shared_from_this();
            asio::post(server_.searchPool, [self, req = std::move(req)]() mutable {
                Response res = self->server_.site.answer(req);
                asio::post(self->stream_.get_executor(),
                           [self, req = std::move(req), res = std::move(res)]() mutable {
                               self->send(req, std::move(res));
                           });
            });
            return;
        }
        send(req, server_.site.answer(req));
    }

    void send(const Request& req, Response res)
    {
        server_.log.write(client_, req.method_string(), req.target(), req.version(),
                          static_cast<unsigned>(res.result_int()), res.body().size());
        closeAfter_ = !res.keep_alive();
        stream_.expires_after(server_.config.limits.writeTimeout);
        if (req.method() == http::verb::head) {
            auto head = std::make_shared<http::response<http::empty_body>>(std::move(res.base()));
            return http::async_write(
                stream_, *head,
                [self = shared_from_this(), head](beast::error_code e, std::size_t) { self->onWrite(e); });
        }
        auto full = std::make_shared<Response>(std::move(res));
        http::async_write(
            stream_, *full,
            [self = shared_from_this(), full](beast::error_code e, std::size_t) { self->onWrite(e); });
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
        auto res = std::make_shared<Response>(Site::errorPage(status, 11, false));
        stream_.expires_after(server_.config.limits.writeTimeout);
        http::async_write(stream_, *res, [self = shared_from_this(), res](beast::error_code e, std::size_t) {
            self->onWrite(e);
        });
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
    std::string client_;
    bool closeAfter_ = false;
    std::array<char, 8192> scratch_{};
    std::size_t drained_ = 0;
};

} // namespace

void Server::Impl::accept()
{
    acceptor.async_accept(asio::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec) {
            if (connections.load() >= config.limits.maxConnections) {
                socket.close(ec);
            } else {
                std::make_shared<Session>(std::move(socket), *this)->run();
            }
        }
        accept();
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
    const tcp::endpoint endpoint(address, impl_->config.port);
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        error = "cannot listen on " + impl_->config.address + ":" + std::to_string(impl_->config.port) +
                ": " + ec.message();
        return false;
    }
    impl_->running = true;
    impl_->accept();
    for (int i = 0; i < impl_->config.ioThreads; ++i)
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
    return true;
}

unsigned short Server::port() const
{
    beast::error_code ec;
    const auto endpoint = impl_->acceptor.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

void Server::stop()
{
    {
        std::lock_guard lock(impl_->stopMutex);
        if (!impl_->running) return;
        impl_->running = false;
    }
    impl_->searchPool.join();
    impl_->ioc.stop();
    for (auto& t : impl_->threads)
        if (t.joinable()) t.join();
    impl_->threads.clear();
}

} // namespace corvanta::mirror
