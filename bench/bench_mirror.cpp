// corvanta-mirror under load: a static page and the duplicate query over
// 1,000,000 names (the shipped list scaled up with suffixes, for this bench
// only), SQLite against PostgreSQL, with 64 idle connections held open on
// each server. Figures: requests/s, p50 and p99 latency, and p99 as a share
// of the 50 ms budget. BM_RawLoopback is the limit of the same work: a
// blocking loopback server that answers a fixed reply of the page's size.
#include "charbase/gbk.h"
#include "mirror/importer.h"
#include "mirror/server.h"
#include "mirror_test_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <thread>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;
namespace fs = std::filesystem;

namespace {

constexpr std::size_t kNames = 1'000'000;
constexpr double kBudgetMs = 50.0;

std::vector<std::string> baseNames()
{
    std::ifstream in(fs::path(CORVANTA_SOURCE_DIR) / "data/mirror/company-names.txt");
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

void fill(NameStore& store, const std::vector<std::string>& base)
{
    static const char* suffixes[] = {"", "科技", "实业", "集团", "商贸"};
    auto batch = store.beginImport();
    for (std::size_t n = 0; n < kNames; ++n)
        batch->add({base[n % base.size()] + suffixes[(n / base.size()) % std::size(suffixes)], "", ""});
    batch->commit();
}

// Two-character keys cut from real names, spread over the list, sent as
// percent-encoded GBK.
std::vector<std::string> keys(const std::vector<std::string>& base)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::vector<std::string> out;
    for (std::size_t i = 0; out.size() < 512 && i < base.size(); i += 97) {
        const std::string& n = base[i];
        if (n.size() < 6 || static_cast<unsigned char>(n[0]) < 0xE0 ||
            static_cast<unsigned char>(n[3]) < 0xE0)
            continue;
        const auto gbk = corvanta::toGbk(n.substr(0, 6));
        if (!gbk) continue;
        std::string k;
        for (const unsigned char c : *gbk) {
            k += '%';
            k += digits[c >> 4];
            k += digits[c & 15];
        }
        out.push_back(k);
    }
    return out;
}

struct World {
    TempDir dir;
    std::vector<std::string> base = baseNames();
    std::vector<std::string> queryKeys;
    std::unique_ptr<Server> lite;
    std::unique_ptr<Server> pg;
    std::string pgSkipped;
    asio::io_context ioc;
    std::vector<tcp::socket> idle;

    World()
    {
        const fs::path root = fs::path(CORVANTA_SOURCE_DIR) / "tests/fixtures/mirror-root";
        ServerConfig c;
        c.root = root;
        c.port = 0;
        c.rate = {1e9, 1e9};
        c.db = "sqlite:" + (dir.path() / "names.db").string();
        std::cerr << "bench_mirror: loading " << kNames << " names into SQLite\n";
        fill(*openNameStore(c.db), base);
        lite = start(c);
        if (PostgresCluster* cluster = PostgresCluster::shared(pgSkipped)) {
            c.db = cluster->freshDatabase();
            std::cerr << "bench_mirror: loading " << kNames << " names into PostgreSQL\n";
            fill(*openNameStore(c.db), base);
            pg = start(c);
        }
        for (const auto& k : keys(base))
            queryKeys.push_back(k);
    }

    std::unique_ptr<Server> start(const ServerConfig& c)
    {
        auto s = std::make_unique<Server>(c);
        std::string error;
        if (!s->start(error)) throw std::runtime_error(error);
        for (int i = 0; i < 64; ++i) {
            idle.emplace_back(ioc);
            idle.back().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), s->port()));
        }
        return s;
    }
};

World& world()
{
    static World w;
    return w;
}

// A keep-alive client reading Content-Length replies.
class Client {
public:
    explicit Client(unsigned short port) : socket_(ioc_)
    {
        socket_.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
        socket_.set_option(tcp::no_delay(true));
    }
    std::size_t get(const std::string& target)
    {
        const std::string req = "GET " + target + " HTTP/1.1\r\nHost: b\r\n\r\n";
        asio::write(socket_, asio::buffer(req));
        std::size_t headerEnd;
        while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
            readMore();
        const std::size_t at = buffer_.find("Content-Length: ");
        const std::size_t length = std::stoul(buffer_.substr(at + 16));
        while (buffer_.size() < headerEnd + 4 + length)
            readMore();
        buffer_.erase(0, headerEnd + 4 + length);
        return length;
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

template <class Target> void measure(benchmark::State& state, unsigned short port, Target target)
{
    Client client(port);
    std::vector<double> ms;
    std::size_t i = 0;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        bytes += client.get(target(i++));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    const auto pct = [&](double p) {
        return ms.empty() ? 0.0
                          : ms[std::min(ms.size() - 1,
                                        static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    };
    state.counters["req/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["p50_ms"] = pct(0.50);
    state.counters["p99_ms"] = pct(0.99);
    state.counters["p99/budget"] = pct(0.99) / kBudgetMs;
    state.counters["bytes/req"] =
        ms.empty() ? 0.0 : static_cast<double>(bytes) / static_cast<double>(ms.size());
}

void BM_StaticPage(benchmark::State& state)
{
    measure(state, world().lite->port(),
            [](std::size_t) { return std::string("/P20111229/html3/13183.html"); });
}

void listAsp(benchmark::State& state, Server* server)
{
    auto& w = world();
    if (!server) return state.SkipWithError(("PostgreSQL skipped: " + w.pgSkipped).c_str());
    measure(state, server->port(), [&](std::size_t i) {
        return "/P20111229/companyname_gs/list.asp?key=" + w.queryKeys[i % w.queryKeys.size()];
    });
}

void BM_ListAsp_Sqlite(benchmark::State& state)
{
    listAsp(state, world().lite.get());
}
void BM_ListAsp_Postgres(benchmark::State& state)
{
    listAsp(state, world().pg.get());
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

} // namespace

BENCHMARK(BM_RawLoopback)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_StaticPage)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Sqlite)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ListAsp_Postgres)->UseRealTime()->MinTime(2.0);
