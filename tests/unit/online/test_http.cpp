// The transport: bytes as sent, failures as empty bytes, the size cap on a
// chunked reply, the schemes it refuses, and GBK query text on the wire.
#include "loopback_server.h"
#include "online/http.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace corvanta;
using namespace corvanta::online;
using corvanta::test::G;
using corvanta::test::LoopbackServer;

namespace {

// Minimal 200 reply with an exact Content-Length and Connection: close.
void reply(int fd, const std::string& body)
{
    LoopbackServer::sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                    "\r\nConnection: close\r\n\r\n" + body);
}

} // namespace

TEST(HttpGet, ReturnsTheBodyBytesUnchangedWhateverTheStatus)
{
    // A NUL and a 0xFF byte in the body check that bytes come back unchanged rather than being
    // treated as text.
    const std::string gbk = G("澜鹭") + std::string("\0\xff", 2);
    LoopbackServer ok([&](int fd, const std::string&) { reply(fd, gbk); });
    EXPECT_EQ(httpGet(ok.base() + "x"), gbk);

    LoopbackServer missing([](int fd, const std::string&) {
        LoopbackServer::sendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope");
    });
    // A 404 body is still returned as is; the status itself is not reported.
    EXPECT_EQ(httpGet(missing.base() + "x"), "nope");
}

TEST(HttpGet, FailuresGiveEmptyBytes)
{
    // An unreachable port, a malformed URL and non-HTTP schemes all yield an empty string.
    EXPECT_EQ(httpGet(test::deadBase() + "ver/corv.txt"), "");
    EXPECT_EQ(httpGet("not a url"), "");
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/"})
        EXPECT_EQ(httpGet(url), "") << url;
}

TEST(HttpGet, RedirectToAnotherSchemeIsRefused)
{
    LoopbackServer server([](int fd, const std::string&) {
        LoopbackServer::sendAll(
            fd, "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n");
    });
    EXPECT_EQ(httpGet(server.base()), "");
}

TEST(HttpGet, ChunkedReplyOverTheCapIsAFailure)
{
    // Five chunks of 0x3e8 = 1000 bytes make a 5000-byte body. A cap of 4500 fails the whole fetch
    // rather than truncating it, while a cap of exactly 5000 passes.
    LoopbackServer server([](int fd, const std::string&) {
        LoopbackServer::sendAll(fd, "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n");
        const std::string chunk(1000, 'x');
        for (int i = 0; i < 5; ++i)
            LoopbackServer::sendAll(fd, "3e8\r\n" + chunk + "\r\n");
        LoopbackServer::sendAll(fd, "0\r\n\r\n");
    });
    HttpOptions capped;
    capped.maxBodyBytes = 4500;
    EXPECT_EQ(httpGet(server.base(), capped), "");
    capped.maxBodyBytes = 5000;
    EXPECT_EQ(httpGet(server.base(), capped).size(), 5000u);
}

TEST(HttpGet, TotalTimeoutEndsASilentServer)
{
    LoopbackServer server([](int fd, const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        reply(fd, "late");
    });
    // The server waits 1500 ms, far past the 300 ms total timeout.
    HttpOptions quick;
    quick.totalTimeoutMs = 300;
    EXPECT_EQ(httpGet(server.base(), quick), "");
}

TEST(HttpGet, StopRequestAbortsTheTransfer)
{
    LoopbackServer server([](int fd, const std::string&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        reply(fd, "late");
    });
    std::stop_source stop;
    HttpOptions options;
    options.stop = stop.get_token();
    // The stop comes 100 ms in, long before the 1500 ms reply; the jthread joins at scope exit,
    // after httpGet has returned.
    std::jthread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stop.request_stop();
    });
    EXPECT_EQ(httpGet(server.base(), options), "");
}

TEST(HttpGet, GbkQueryTextGoesOutPercentEncoded)
{
    std::string seen;
    LoopbackServer server([&](int fd, const std::string& request) {
        seen = request.substr(0, request.find("\r\n"));
        reply(fd, "ok");
    });
    EXPECT_EQ(httpGet(server.base() + "today/index.asp?key=" + G("12月13日")), "ok");
    // Only the GBK bytes are escaped, in upper-case hex; ASCII digits pass through.
    EXPECT_EQ(seen, "GET /today/index.asp?key=12%D4%C213%C8%D5 HTTP/1.1");
}

TEST(HttpGet, UrlEncodings)
{
    // wireUrl escapes spaces and non-ASCII bytes but keeps ?, &, = and # as they are.
    // percentEncode escapes everything but letters, digits and -_.~, so &, #, % and space are
    // escaped as well.
    EXPECT_EQ(wireUrl("http://h/a b?k=" + G("澜")), "http://h/a%20b?k=%C0%BD");
    EXPECT_EQ(wireUrl("http://h/?a=1&b=2#x"), "http://h/?a=1&b=2#x");
    EXPECT_EQ(percentEncode(G("澜鹭") + "&#% a-Z_.~"), "%C0%BD%F0%D8%26%23%25%20a-Z_.~");
}
