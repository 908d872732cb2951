// Requests meant to hurt: each gets a sound answer, or a closed connection,
// and the server keeps serving everyone else.
#include "mirror/access_log.h"
#include "mirror/rate_limit.h"
#include "mirror/server.h"
#include "mirror_test_support.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
using corvanta::test::G;
namespace fs = std::filesystem;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

const fs::path kRoot = fs::path(CORVANTA_FIXTURES_DIR) / "mirror-root";

class Hostile : public ::testing::Test {
protected:
    Hostile() : server_(config())
    {
        std::string error;
        if (!server_.start(error)) throw std::runtime_error(error);
    }
    static ServerConfig config()
    {
        ServerConfig c;
        c.root = kRoot;
        c.port = 0;
        c.db = ""; // queries that get through answer 503
        c.limits.readTimeout = std::chrono::milliseconds(500);
        return c;
    }
    int statusOf(const std::string& raw) { return parseReply(rawExchange(server_.port(), raw)).status; }
    bool stillServes() { return request(server_.port(), "/wnl2/index.html").status == 200; }

    Server server_;
};

TEST_F(Hostile, EachBadRequestGetsItsAnswer)
{
    const std::string bigKey = std::string(1024 * 1024, 'A');
    const struct {
        const char* what;
        std::string raw;
        int status;
    } cases[] = {
        {"traversal", "GET /../../etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"encoded traversal", "GET /%2e%2e/%2e%2e/etc/passwd HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"encoded slash traversal", "GET /P20111229/..%2F..%2Fetc%2Fpasswd HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"backslash traversal", "GET /P20111229/..%5C..%5Cetc HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"NUL in the path", "GET /wnl2/index.html%00.txt HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"hidden file", "GET /.git/config HTTP/1.1\r\nHost: x\r\n\r\n", 404},
        {"absolute-form target", "GET http://evil/ HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"POST", "POST /wnl2/index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n", 405},
        {"unknown method", "BREW /wnl2/index.html HTTP/1.1\r\nHost: x\r\n\r\n", 405},
        {"GET with a body", "GET /wnl2/index.html HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\n\r\nhello",
         400},
        {"not HTTP", std::string("\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 15), 400},
        {"bad GBK key", "GET /P20111229/companyname_gs/list.asp?key=%C0%7F HTTP/1.1\r\nHost: x\r\n\r\n", 400},
        {"lone lead byte", "GET /P20111229/companyname_gs/list.asp?key=\xC0 HTTP/1.1\r\nHost: x\r\n\r\n",
         400},
        {"key of 1 MB",
         "GET /P20111229/companyname_gs/list.asp?key=" + bigKey + " HTTP/1.1\r\nHost: x\r\n\r\n", 414},
        {"long encoded key",
         "GET /P20111229/companyname_gs/list.asp?key=" + std::string(1000, 'A') +
             " HTTP/1.1\r\nHost: x\r\n\r\n",
         414},
        {"huge header", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(64 * 1024, 'b') + "\r\n\r\n",
         431},
        {"many headers",
         "GET / HTTP/1.1\r\nHost: x\r\n" +
             [] {
                 std::string h;
                 for (int i = 0; i < 2000; ++i)
                     h += "X-" + std::to_string(i) + ": y\r\n";
                 return h;
             }() +
             "\r\n",
         431},
    };
    for (const auto& c : cases)
        EXPECT_EQ(statusOf(c.raw), c.status) << c.what;
    EXPECT_TRUE(stillServes());
}

TEST_F(Hostile, ErrorAnswersAreGbkPages)
{
    const HttpReply r = parseReply(rawExchange(server_.port(), "GET /%2e%2e/x HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(r.header("content-type"), "text/html; charset=GBK");
    EXPECT_NE(r.body.find(G("请求无效")), std::string::npos);
    const HttpReply q = parseReply(rawExchange(
        server_.port(), "GET /P20111229/companyname_gs/list.asp?key=%80 HTTP/1.1\r\nHost: x\r\n\r\n"));
    EXPECT_EQ(q.body, G("查询文字不是有效的GBK文字。"));
}

TEST(HostileRoot, SymbolicLinksCannotLeaveTheRoot)
{
    TempDir outside;
    TempDir root;
    std::ofstream(outside.path() / "secret.html") << "secret";
    fs::create_directories(root.path() / "P20111229");
    std::ofstream(root.path() / "P20111229" / "page.html") << "inside";
    fs::create_directory_symlink(outside.path(), root.path() / "escape");
    fs::create_symlink(outside.path() / "secret.html", root.path() / "P20111229" / "secret.html");
    fs::create_symlink(root.path() / "P20111229" / "page.html", root.path() / "alias.html");
    ServerConfig c;
    c.root = root.path();
    c.port = 0;
    Server server(c);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    EXPECT_EQ(request(server.port(), "/escape/secret.html").status, 404);
    EXPECT_EQ(request(server.port(), "/P20111229/secret.html").status, 404);
    EXPECT_EQ(request(server.port(), "/alias.html").body, "inside"); // a link that stays inside is fine
}

// A client that sends its request a byte at a time is cut off by the read
// timeout, and while it and 64 idle connections hang on, others are served.
TEST_F(Hostile, SlowAndIdleClientsStallNobody)
{
    asio::io_context ioc;
    const tcp::endpoint at(asio::ip::make_address("127.0.0.1"), server_.port());
    std::vector<tcp::socket> idle;
    for (int i = 0; i < 64; ++i) {
        idle.emplace_back(ioc);
        idle.back().connect(at);
    }
    tcp::socket slow(ioc);
    slow.connect(at);
    asio::write(slow, asio::buffer(std::string("GET /wnl2/index.html HTTP/1.1\r\n")));
    EXPECT_TRUE(stillServes());

    bool closed = false;
    boost::system::error_code ec;
    slow.non_blocking(true);
    for (int i = 0; i < 100 && !closed; ++i) { // at most 10 s of trickling
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        slow.write_some(asio::buffer(std::string("X")), ec);
        if (ec && ec != asio::error::would_block) closed = true;
        char b[256];
        slow.read_some(asio::buffer(b), ec);
        if (ec != asio::error::would_block) closed = true;
    }
    EXPECT_TRUE(closed) << "the slow client was never cut off";
    EXPECT_TRUE(stillServes());
}

TEST(HostileRate, DuplicateQueriesAreRateLimitedPerClient)
{
    ServerConfig c;
    c.root = kRoot;
    c.port = 0;
    c.rate = {1.0, 3.0}; // three at once, then one a minute
    Server server(c);
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    const std::string target = "/P20111229/companyname_gs/list.asp?key=%C0%BD";
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(request(server.port(), target).status, 503) << i; // no database here
    const HttpReply refused = request(server.port(), target);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body, G("查询过于频繁，请稍后再试。"));
    EXPECT_EQ(request(server.port(), "/wnl2/index.html").status, 200); // pages are not limited
}

TEST(RateLimiter, BucketsRefillAtTheirRate)
{
    RateLimiter limiter(60.0, 2.0); // one a second, two at once
    const auto t0 = RateLimiter::Clock::time_point{};
    EXPECT_TRUE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("a", t0));
    EXPECT_FALSE(limiter.allow("a", t0));
    EXPECT_TRUE(limiter.allow("b", t0)); // each client has its own bucket
    EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(900)));
    EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::milliseconds(1100)));
    EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::milliseconds(1200)));
    EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::seconds(60)));
    EXPECT_TRUE(limiter.allow("a", t0 + std::chrono::seconds(60)));
    EXPECT_FALSE(limiter.allow("a", t0 + std::chrono::seconds(60)));
}

TEST(AccessLogLine, RequestBytesCannotForgeLines)
{
    EXPECT_EQ(AccessLog::line("127.0.0.1", "GET", "/list.asp?key=\xC0\xBD\r\nfake \"line\"", 11, 200, 26,
                              "13/Dec/2026:17:00:00 +0000"),
              "127.0.0.1 - - [13/Dec/2026:17:00:00 +0000] \"GET /list.asp?key=\\xc0\\xbd\\x0d\\x0afake "
              "\\x22line\\x22 "
              "HTTP/1.1\" 200 26\n");
}

TEST(AccessLogFile, OneLinePerAnswer)
{
    TempDir dir;
    const auto log = dir.path() / "access.log";
    {
        ServerConfig c;
        c.root = kRoot;
        c.port = 0;
        c.accessLog = log.string();
        Server server(c);
        std::string error;
        ASSERT_TRUE(server.start(error)) << error;
        request(server.port(), "/wnl2/index.html");
        request(server.port(), "/nothing");
    }
    std::ifstream in(log);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_NE(first.find("\"GET /wnl2/index.html HTTP/1.1\" 200 "), std::string::npos) << first;
    EXPECT_NE(second.find("\"GET /nothing HTTP/1.1\" 404 "), std::string::npos) << second;
}

} // namespace
