// corvanta-mirror under load.
//
// Searches: names shaped like registered ones (region + trade name +
// industry + legal form, e.g. 苏州澜鹭科技有限公司), 1,000,000 of them by
// default (CORVANTA_BENCH_NAMES sets another count), in SQLite and in
// PostgreSQL. Keys are of two kinds: the most common bigrams of such names
// (有限, 公司, 科技, 有限公司 ...) and ordinary trade-name keys. Figures:
// p50 and p99 latency, and p99 as a share of the 50 ms budget; the ordinary
// keys are also timed while other clients send common keys all along. The
// budget itself is stated at 64 connections: 64 clients, each with one
// request in flight, for a few seconds (the *_64Connections figures).
// CORVANTA_BENCH_SQLITE (a file) and CORVANTA_BENCH_PG (a libpq connection
// string) keep the stores between runs: a store that already holds names
// is used as it is, so 10 M names are loaded once.
//
// Soak: a second client fetches a page while one address holds 2,000 idle
// connections (re-opening those the server drops), another asks for 40
// missing files a second in a folder of 20,000, and 40 clients read a 32 MB
// file as slowly as they can. The figure is that client's p99 under attack
// as a ratio to its p99 with no attack, measured in the same run (budget 3).
//
// BM_RawLoopback is the limit of a page fetch: a blocking loopback server
// that answers a fixed reply of the page's size.
#include "charbase/gbk.h"
#include "mirror/server.h"
#include "mirror_test_support.h"

#include <benchmark/benchmark.h>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <thread>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
namespace fs = std::filesystem;

namespace {

constexpr double kBudgetMs = 50.0;
constexpr double kSoakBudget = 3.0;
constexpr double kSoakSeconds = 6.0;

std::size_t nameCount()
{
    const char* v = std::getenv("CORVANTA_BENCH_NAMES");
    return v ? std::strtoull(v, nullptr, 10) : 1'000'000;
}

void raiseDescriptorLimit()
{
    rlimit r{};
    if (::getrlimit(RLIMIT_NOFILE, &r) == 0 && r.rlim_cur < r.rlim_max) {
        r.rlim_cur = r.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &r);
    }
}

std::vector<std::string> tradeNames()
{
    std::ifstream in(fs::path(CORVANTA_SOURCE_DIR) / "data/mirror/company-names.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (line.size() >= 6 && line.size() <= 12) out.push_back(line);
    return out;
}

// Region + trade name + industry + legal form, in the proportions of a
// register: most are 有限公司, many 科技 or 贸易.
class NameMaker {
public:
    explicit NameMaker(const std::vector<std::string>& trades) : trades_(trades) {}
    std::string operator()()
    {
        static const char* regions[] = {"北京", "上海", "天津", "重庆", "广州", "深圳", "苏州", "杭州",
                                        "南京", "武汉", "成都", "西安", "长沙", "郑州", "济南", "青岛",
                                        "厦门", "福州", "合肥", "南昌", "昆明", "贵阳", "南宁", "沈阳",
                                        "大连", "长春", "宁波", "无锡", "佛山", "东莞", "温州", "常州"};
        static const char* industries[] = {"科技",     "科技",     "信息技术",   "贸易",     "贸易",
                                           "实业",     "建筑工程", "餐饮管理",   "文化传媒", "电子商务",
                                           "物流",     "医药",     "房地产开发", "咨询服务", "网络科技",
                                           "机械设备", "环保科技", "新能源",     "农业发展", "食品"};
        static const char* forms[] = {"有限公司", "有限公司", "有限公司",     "有限公司",     "有限公司",
                                      "有限公司", "有限公司", "股份有限公司", "有限责任公司", "集团有限公司"};
        std::string n = regions[gen_() % std::size(regions)];
        n += trades_[gen_() % trades_.size()];
        n += industries[gen_() % std::size(industries)];
        n += forms[gen_() % std::size(forms)];
        return n;
    }

private:
    const std::vector<std::string>& trades_;
    std::mt19937_64 gen_{20261214};
};

std::string percentGbk(const std::string& utf8)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string k;
    for (const unsigned char c : corvanta::toGbk(utf8).value_or(std::string()))
        k += {'%', digits[c >> 4], digits[c & 15]};
    return k;
}

void fill(NameStore& store, const std::vector<std::string>& trades, std::size_t count)
{
    // Kept from an earlier run (a count would outlast PostgreSQL's time limit).
    if (!store.search({"有限", "", "", 1, {}}).empty()) return;
    NameMaker make(trades);
    auto batch = store.beginImport();
    for (std::size_t n = 0; n < count; ++n)
        batch->add({make(), "", ""});
    batch->commit();
}

ServerConfig benchConfig(const fs::path& root)
{
    ServerConfig c;
    c.root = root;
    c.port = 0;
    c.rate = {1e9, 1e9};
    return c;
}

struct SearchWorld {
    TempDir dir;
    std::vector<std::string> trades = tradeNames();
    std::vector<std::string> common;
    std::vector<std::string> ordinary;
    std::unique_ptr<Server> lite;
    std::unique_ptr<Server> pg;
    std::string pgSkipped;

    SearchWorld()
    {
        raiseDescriptorLimit();
        const std::size_t count = nameCount();
        ServerConfig c = benchConfig(fs::path(CORVANTA_SOURCE_DIR) / "tests/fixtures/mirror-root");
        c.searchThreads = 2;
        const char* keptLite = std::getenv("CORVANTA_BENCH_SQLITE");
        c.db = "sqlite:" + (keptLite ? fs::path(keptLite) : dir.path() / "names.db").string();
        auto t0 = std::chrono::steady_clock::now();
        std::cerr << "bench_mirror: loading " << count << " names into SQLite\n";
        fill(*openNameStore(c.db), trades, count);
        std::cerr << "bench_mirror: SQLite import "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() << " s\n";
        lite = start(c);
        const char* keptPg = std::getenv("CORVANTA_BENCH_PG");
        PostgresCluster* cluster = keptPg ? nullptr : PostgresCluster::shared(pgSkipped);
        if (keptPg || cluster) {
            c.db = keptPg ? std::string(keptPg) : cluster->freshDatabase();
            t0 = std::chrono::steady_clock::now();
            std::cerr << "bench_mirror: loading " << count << " names into PostgreSQL\n";
            fill(*openNameStore(c.db), trades, count);
            std::cerr << "bench_mirror: PostgreSQL import "
                      << std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count()
                      << " s\n";
            pg = start(c);
        }
        for (const char* k :
             {"有限公司", "有限", "公司", "科技", "科技有限公司", "股份有限", "贸易有限", "技有"})
            common.push_back(percentGbk(k));
        // Ordinary keys: trade names, each in some hundreds of names at most.
        std::mt19937 gen(7);
        for (int i = 0; i < 512; ++i)
            ordinary.push_back(percentGbk(trades[gen() % trades.size()]));
    }

    static std::unique_ptr<Server> start(const ServerConfig& c)
    {
        auto s = std::make_unique<Server>(c);
        std::string error;
        if (!s->start(error)) throw std::runtime_error(error);
        return s;
    }
};

SearchWorld& searchWorld()
{
    static SearchWorld w;
    return w;
}

// A keep-alive client reading Content-Length replies, from a loopback
// address of its own (each address is one client to the server's limits).
class Client {
public:
    Client(unsigned short port, const std::string& from = "127.0.0.1") : socket_(ioc_)
    {
        socket_.open(tcp::v4());
        socket_.bind(tcp::endpoint(asio::ip::make_address(from), 0));
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        socket_.set_option(tcp::no_delay(true));
    }
    // The status; the body's length in `bytes`.
    int get(const std::string& target, std::size_t* bytes = nullptr)
    {
        const std::string req = "GET " + target + " HTTP/1.1\r\nHost: b\r\n\r\n";
        asio::write(socket_, asio::buffer(req));
        std::size_t headerEnd;
        while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
            readMore();
        const std::size_t at = buffer_.find("Content-Length: ");
        const std::size_t length = std::stoul(buffer_.substr(at + 16));
        const int status = std::stoi(buffer_.substr(9, 3));
        while (buffer_.size() < headerEnd + 4 + length)
            readMore();
        buffer_.erase(0, headerEnd + 4 + length);
        if (bytes) *bytes = length;
        return status;
    }

private:
    void readMore()
    {
        char b[16384];
        const std::size_t n = socket_.read_some(asio::buffer(b));
        buffer_.append(b, n);
    }
    asio::io_context ioc_;
    tcp::socket socket_;
    std::string buffer_;
};

double percentile(std::vector<double> ms, double p)
{
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
}

template <class Target>
void measure(benchmark::State& state, unsigned short port, Target target,
             const std::string& from = "127.0.0.1")
{
    Client client(port, from);
    std::vector<double> ms;
    std::size_t i = 0;
    std::size_t bytes = 0;
    std::size_t refused = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        std::size_t n = 0;
        refused += client.get(target(i++), &n) != 200;
        bytes += n;
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["req/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = percentile(ms, 0.50);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["p99/budget"] = percentile(ms, 0.99) / kBudgetMs;
    state.counters["bytes/req"] =
        ms.empty() ? 0.0 : static_cast<double>(bytes) / static_cast<double>(ms.size());
    state.counters["not_200"] = static_cast<double>(refused);
}

std::string listAsp(const std::string& key)
{
    return "/P20111229/companyname_gs/list.asp?key=" + key;
}

void searches(benchmark::State& state, bool postgres, bool commonKeys)
{
    auto& w = searchWorld();
    Server* server = postgres ? w.pg.get() : w.lite.get();
    if (!server) return state.SkipWithError(("PostgreSQL skipped: " + w.pgSkipped).c_str());
    const auto& keys = commonKeys ? w.common : w.ordinary;
    measure(state, server->port(), [&](std::size_t i) { return listAsp(keys[i % keys.size()]); });
}

// Ordinary keys while two other clients send nothing but common keys.
void searchesUnderCommonLoad(benchmark::State& state, bool postgres)
{
    auto& w = searchWorld();
    Server* server = postgres ? w.pg.get() : w.lite.get();
    if (!server) return state.SkipWithError(("PostgreSQL skipped: " + w.pgSkipped).c_str());
    std::atomic<bool> done{false};
    std::vector<std::thread> loaders;
    for (int t = 0; t < 2; ++t)
        loaders.emplace_back([&, t] {
            Client c(server->port(), "127.0.2." + std::to_string(t + 1));
            for (std::size_t i = 0; !done.load(); ++i)
                c.get(listAsp(w.common[i % w.common.size()]));
        });
    measure(
        state, server->port(), [&](std::size_t i) { return listAsp(w.ordinary[i % w.ordinary.size()]); },
        "127.0.3.1");
    done = true;
    for (auto& t : loaders)
        t.join();
}

// 64 keep-alive connections, each from an address of its own and each
// with one request in flight at all times, for `seconds`; the latency of
// every answer in ms. One thread drives them all, so the clients take
// little of the CPU the server needs.
struct LoadFigures {
    std::vector<double> ms;
    std::size_t notOk = 0;
};

LoadFigures loadAt64(unsigned short port, const std::vector<std::string>& targets, double seconds)
{
    namespace beast = boost::beast;
    namespace http = beast::http;
    constexpr int kConnections = 64;
    struct Conn {
        explicit Conn(asio::io_context& ioc) : socket(ioc) {}
        tcp::socket socket;
        beast::flat_buffer buffer;
        http::request<http::empty_body> req;
        http::response<http::string_body> res;
        std::chrono::steady_clock::time_point sent;
        std::size_t next = 0;
    };
    asio::io_context ioc;
    LoadFigures out;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::unique_ptr<Conn>> conns;
    std::function<void(Conn&)> send = [&](Conn& c) {
        if (std::chrono::steady_clock::now() >= end) return;
        c.req = {http::verb::get, targets[c.next++ % targets.size()], 11};
        c.req.set(http::field::host, "b");
        c.res = {};
        c.sent = std::chrono::steady_clock::now();
        http::async_write(c.socket, c.req, [&](beast::error_code ec, std::size_t) {
            if (ec) return;
            http::async_read(c.socket, c.buffer, c.res, [&](beast::error_code e, std::size_t) {
                if (e) return;
                out.ms.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - c.sent)
                        .count());
                out.notOk += c.res.result() != http::status::ok;
                send(c);
            });
        });
    };
    for (int i = 0; i < kConnections; ++i) {
        auto c = std::make_unique<Conn>(ioc);
        c->socket.open(tcp::v4());
        c->socket.bind(tcp::endpoint(asio::ip::make_address("127.0.5." + std::to_string(i + 1)), 0));
        c->socket.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        c->socket.set_option(tcp::no_delay(true));
        c->next = static_cast<std::size_t>(i) * 7;
        conns.push_back(std::move(c));
    }
    for (auto& c : conns)
        send(*c);
    ioc.run();
    return out;
}

void searchesAt64(benchmark::State& state, bool postgres, bool commonKeys)
{
    auto& w = searchWorld();
    Server* server = postgres ? w.pg.get() : w.lite.get();
    if (!server) return state.SkipWithError(("PostgreSQL skipped: " + w.pgSkipped).c_str());
    std::vector<std::string> targets;
    for (const auto& k : commonKeys ? w.common : w.ordinary)
        targets.push_back(listAsp(k));
    loadAt64(server->port(), targets, 3.0); // warm: every key once at least
    std::vector<double> p99s;
    double throughput = 0;
    std::size_t notOk = 0;
    for (auto _ : state) {
        const auto f = loadAt64(server->port(), targets, 5.0);
        p99s.push_back(percentile(f.ms, 0.99) / kBudgetMs);
        throughput += static_cast<double>(f.ms.size()) / 5.0;
        notOk += f.notOk;
        state.counters["p50_ms"] = percentile(f.ms, 0.50);
    }
    std::sort(p99s.begin(), p99s.end());
    state.counters["p99/budget_median"] = p99s[p99s.size() / 2];
    state.counters["p99/budget_min"] = p99s.front();
    state.counters["p99/budget_max"] = p99s.back();
    state.counters["req/s"] = throughput / static_cast<double>(p99s.size());
    state.counters["not_200"] = static_cast<double>(notOk);
}

void BM_ListAsp_Sqlite_Ordinary(benchmark::State& state)
{
    searches(state, false, false);
}
void BM_ListAsp_Sqlite_CommonBigrams(benchmark::State& state)
{
    searches(state, false, true);
}
void BM_ListAsp_Sqlite_OrdinaryWhileCommonRun(benchmark::State& state)
{
    searchesUnderCommonLoad(state, false);
}
void BM_ListAsp_Sqlite_Ordinary_64Connections(benchmark::State& state)
{
    searchesAt64(state, false, false);
}
void BM_ListAsp_Sqlite_CommonBigrams_64Connections(benchmark::State& state)
{
    searchesAt64(state, false, true);
}
void BM_ListAsp_Postgres_Ordinary(benchmark::State& state)
{
    searches(state, true, false);
}
void BM_ListAsp_Postgres_CommonBigrams(benchmark::State& state)
{
    searches(state, true, true);
}
void BM_ListAsp_Postgres_OrdinaryWhileCommonRun(benchmark::State& state)
{
    searchesUnderCommonLoad(state, true);
}

void BM_ListAsp_Postgres_Ordinary_64Connections(benchmark::State& state)
{
    searchesAt64(state, true, false);
}
void BM_ListAsp_Postgres_CommonBigrams_64Connections(benchmark::State& state)
{
    searchesAt64(state, true, true);
}

// The limit: the same request and a reply of the page's size, answered by
// a blocking loop that parses nothing.
void BM_RawLoopback(benchmark::State& state)
{
    asio::io_context ioc;
    tcp::acceptor acceptor(ioc, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    const std::string body(196, 'x');
    const std::string reply =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
    std::thread server([&] {
        tcp::socket s(ioc);
        acceptor.accept(s);
        s.set_option(tcp::no_delay(true));
        std::string in;
        char b[4096];
        boost::system::error_code ec;
        for (;;) {
            const std::size_t n = s.read_some(asio::buffer(b), ec);
            if (ec) return;
            in.append(b, n);
            for (std::size_t at; (at = in.find("\r\n\r\n")) != std::string::npos;) {
                in.erase(0, at + 4);
                asio::write(s, asio::buffer(reply), ec);
            }
        }
    });
    {
        measure(state, acceptor.local_endpoint().port(),
                [](std::size_t) { return std::string("/P20111229/html3/13183.html"); });
    }
    server.join();
}

// --- soak ---

struct SoakRoot {
    TempDir dir;
    SoakRoot()
    {
        const fs::path html3 = dir.path() / "P20111229" / "html3";
        fs::create_directories(html3);
        const std::string page = std::string(2000, 'x');
        for (int i = 0; i < 20000; ++i)
            std::ofstream(html3 / (std::to_string(10000 + i) + ".html")) << page;
        std::ofstream big(dir.path() / "big.zip", std::ios::binary);
        const std::string block(1 << 20, 'z');
        for (int i = 0; i < 32; ++i)
            big << block;
    }
};

// Times one client's page fetches for `seconds`; the latencies in ms. Long
// enough to span several rounds of the attack (refused connections are
// reset and re-opened every couple of seconds).
std::vector<double> pageLatencies(unsigned short port, double seconds)
{
    Client c(port, "127.0.0.2");
    std::vector<double> ms;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (int i = 0; std::chrono::steady_clock::now() < end; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        c.get("/P20111229/html3/" + std::to_string(10000 + (i * 37) % 20000) + ".html");
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return ms;
}

class Attack {
public:
    explicit Attack(unsigned short port) : port_(port)
    {
        threads_.emplace_back([this] { holdIdle(); });
        threads_.emplace_back([this] { miss(); });
        threads_.emplace_back([this] { readSlowly(); });
    }
    ~Attack()
    {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
    }
    std::size_t idleHeld() const { return idleOpen_.load(); }
    std::size_t reopened() const { return reopened_.load(); }

private:
    tcp::socket connect(asio::io_context& ioc, const std::string& from, int rcvbuf = 0)
    {
        tcp::socket s(ioc);
        s.open(tcp::v4());
        if (rcvbuf > 0) s.set_option(asio::socket_base::receive_buffer_size(rcvbuf));
        s.bind(tcp::endpoint(asio::ip::make_address(from), 0));
        boost::system::error_code ec;
        s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port_), ec);
        return s;
    }

    // 2,000 connections from one address that never send a byte; those the
    // server closes are opened again at once.
    void holdIdle()
    {
        asio::io_context ioc;
        std::vector<tcp::socket> idle;
        for (int i = 0; i < 2000 && !stop_; ++i) {
            idle.push_back(connect(ioc, "127.0.0.3"));
            idle.back().non_blocking(true);
        }
        while (!stop_) {
            std::size_t open = 0;
            for (auto& s : idle) {
                char b[16];
                boost::system::error_code ec;
                s.read_some(asio::buffer(b), ec);
                if (ec == asio::error::would_block) {
                    ++open;
                    continue;
                }
                s.close(ec);
                ++reopened_;
                s = connect(ioc, "127.0.0.3");
                s.non_blocking(true);
            }
            idleOpen_ = open;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // 40 requests a second for files that are not there.
    void miss()
    {
        Client c(port_, "127.0.0.4");
        for (int i = 0; !stop_; ++i) {
            c.get("/P20111229/html3/missing" + std::to_string(i) + ".HTML");
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    }

    // 40 clients asking for the 32 MB file and reading a few bytes a second.
    void readSlowly()
    {
        asio::io_context ioc;
        std::vector<tcp::socket> readers;
        for (int i = 0; i < 40; ++i) {
            readers.push_back(connect(ioc, "127.0.1." + std::to_string(1 + i % 4), 4096));
            boost::system::error_code ec;
            asio::write(readers.back(), asio::buffer(std::string("GET /big.zip HTTP/1.1\r\nHost: b\r\n\r\n")),
                        ec);
            readers.back().non_blocking(true);
        }
        while (!stop_) {
            for (auto& s : readers) {
                char b[64];
                boost::system::error_code ec;
                s.read_some(asio::buffer(b), ec);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    }

    unsigned short port_;
    std::atomic<bool> stop_{false};
    std::atomic<std::size_t> idleOpen_{0};
    std::atomic<std::size_t> reopened_{0};
    std::vector<std::thread> threads_;
};

// The attack from a process of its own (this program, started again with
// kAttackerVariable set), so that the attacker's threads are not threads of
// the process whose latency is measured. It runs until its input closes,
// then prints how many idle connections it held and how many it re-opened.
constexpr const char* kAttackerVariable = "CORVANTA_SOAK_ATTACK_PORT";

int runAttacker(const char* port)
{
    raiseDescriptorLimit();
    const auto t0 = std::chrono::steady_clock::now();
    std::size_t held = 0;
    std::size_t reopened = 0;
    {
        Attack attack(static_cast<unsigned short>(std::strtoul(port, nullptr, 10)));
        char b[64];
        while (::read(0, b, sizeof b) > 0) {
        }
        held = attack.idleHeld();
        reopened = attack.reopened();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%zu %f\n", held, static_cast<double>(reopened) / seconds);
    return 0;
}

class AttackProcess {
public:
    explicit AttackProcess(unsigned short port)
    {
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        env.push_back(std::string(kAttackerVariable) + "=" + std::to_string(port));
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        char self[] = "/proc/self/exe";
        char* argv[] = {self, nullptr};
        if (posix_spawn(&pid_, self, &actions, nullptr, argv, envp.data()) != 0)
            throw std::runtime_error("cannot start the attacker");
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        toChild_ = in[1];
        fromChild_ = out[0];
    }
    // Ends the attack; idle connections held and re-opened a second.
    std::pair<double, double> stop()
    {
        ::close(std::exchange(toChild_, -1));
        std::string text;
        char b[256];
        for (ssize_t n; (n = ::read(fromChild_, b, sizeof b)) > 0;)
            text.append(b, static_cast<std::size_t>(n));
        ::close(std::exchange(fromChild_, -1));
        ::waitpid(pid_, nullptr, 0);
        double held = 0, reopened = 0;
        std::sscanf(text.c_str(), "%lf %lf", &held, &reopened);
        return {held, reopened};
    }
    ~AttackProcess()
    {
        if (toChild_ >= 0) stop();
    }

private:
    pid_t pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
};

void BM_Soak(benchmark::State& state)
{
    raiseDescriptorLimit();
    SoakRoot root;
    const auto server = SearchWorld::start(benchConfig(root.dir.path()));
    std::vector<double> ratios;
    double calmP99 = 0;
    double attackedP99 = 0;
    std::pair<double, double> attackFigures;
    for (auto _ : state) {
        pageLatencies(server->port(), 0.2); // warm
        const auto calm = pageLatencies(server->port(), kSoakSeconds);
        std::vector<double> attacked;
        {
            AttackProcess attack(server->port());
            std::this_thread::sleep_for(std::chrono::seconds(2)); // in full swing
            attacked = pageLatencies(server->port(), kSoakSeconds);
            attackFigures = attack.stop();
        }
        calmP99 = percentile(calm, 0.99);
        attackedP99 = percentile(attacked, 0.99);
        ratios.push_back(attackedP99 / calmP99);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["calm_p99_ms"] = calmP99;
    state.counters["attacked_p99_ms"] = attackedP99;
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_min"] = ratios.front();
    state.counters["ratio_max"] = ratios.back();
    state.counters["budget"] = kSoakBudget;
    state.counters["idle_held_by_attacker"] = attackFigures.first;
    state.counters["attacker_reopened/s"] = attackFigures.second;
}

} // namespace

int main(int argc, char** argv)
{
    if (const char* port = std::getenv(kAttackerVariable)) return runAttacker(port);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

BENCHMARK(BM_RawLoopback)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Soak)->UseRealTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_ListAsp_Sqlite_Ordinary)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Sqlite_CommonBigrams)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Sqlite_OrdinaryWhileCommonRun)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Postgres_Ordinary)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Postgres_CommonBigrams)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Postgres_OrdinaryWhileCommonRun)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Sqlite_Ordinary_64Connections)->UseRealTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_ListAsp_Sqlite_CommonBigrams_64Connections)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_ListAsp_Postgres_Ordinary_64Connections)->UseRealTime()->Iterations(3)->Unit(benchmark::kSecond);
BENCHMARK(BM_ListAsp_Postgres_CommonBigrams_64Connections)
    ->UseRealTime()
    ->Iterations(3)
    ->Unit(benchmark::kSecond);
