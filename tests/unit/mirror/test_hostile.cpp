// Requests meant to hurt: each gets a sound answer, or a closed connection,
// and the server keeps serving everyone else.
#include "mirror/access_log.h"
#include "mirror/client_key.h"
#include "mirror/rate_limit.h"
#include "mirror/server.h"
#include "mirror_test_support.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <sys/stat.h>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
using corvanta::test::G;
namespace fs = std::filesystem;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

const fs::path kRoot = fs::path(CORVANTA_FIXTURES_DIR) / "mirror-root";

ServerConfig configFor(const fs::path& root)
{
    ServerConfig c;
    c.root = root;
    c.port = 0;
    return c;
}

// A connection from a chosen loopback address (127.0.0.0/8 is all local).
tcp::socket connectFrom(asio::io_context& ioc, const std::string& from, unsigned short port)
{
    tcp::socket s(ioc);
    s.open(tcp::v4());
    s.bind(tcp::endpoint(asio::ip::make_address(from), 0));
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    return s;
}

// One GET on an open connection, kept alive; the reply's status (0 when the
// server closed instead).
int getOn(tcp::socket& s, const std::string& target, const std::string& headers = {})
{
    boost::system::error_code ec;
    asio::write(s, asio::buffer("GET " + target + " HTTP/1.1\r\nHost: x\r\n" + headers + "\r\n"), ec);
    if (ec) return 0;
    std::string got;
    char b[4096];
    while (true) {
        const std::size_t end = got.find("\r\n\r\n");
        if (end != std::string::npos) {
            const HttpReply r = parseReply(got);
            const std::size_t length =
                std::stoul(r.header("content-length").empty() ? "0" : r.header("content-length"));
            if (got.size() >= end + 4 + length) return r.status;
        }
        const std::size_t n = s.read_some(asio::buffer(b), ec);
        if (ec) return 0;
        got.append(b, n);
    }
}

// Whether the server has closed `s` (reads EOF) within `ms`.
bool closedWithin(tcp::socket& s, int ms)
{
    s.non_blocking(true);
    for (int i = 0; i < ms / 10; ++i) {
        char b[64];
        boost::system::error_code ec;
        s.read_some(asio::buffer(b), ec);
        if (ec && ec != asio::error::would_block) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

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
        // The raw exchanges read until the server closes.
        c.limits.firstRequestTimeout = std::chrono::milliseconds(500);
        c.limits.keepAliveTimeout = std::chrono::milliseconds(500);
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

// A folder's index file is confined like any other file: a link from it to
// a file outside the root, or to a hidden file inside, is not served.
TEST(HostileRoot, IndexFilesAndVisibleLinksToHiddenFilesStayConfined)
{
    TempDir outside;
    TempDir root;
    std::ofstream(outside.path() / "secret.html") << "secret";
    fs::create_directories(root.path() / "out");
    fs::create_symlink(outside.path() / "secret.html", root.path() / "out" / "index.htm");
    fs::create_directories(root.path() / "hidden" / ".private");
    std::ofstream(root.path() / "hidden" / ".private" / "key.html") << "private";
    std::ofstream(root.path() / ".htpasswd") << "private";
    fs::create_symlink(root.path() / "hidden" / ".private" / "key.html",
                       root.path() / "hidden" / "index.html");
    fs::create_symlink(root.path() / ".htpasswd", root.path() / "visible.html");
    fs::create_directories(root.path() / "fine");
    std::ofstream(root.path() / "fine" / "page.html") << "inside";
    fs::create_symlink("page.html", root.path() / "fine" / "index.html");
    RunningServer server(configFor(root.path()));
    for (const char* target : {"/out/", "/hidden/", "/visible.html", "/OUT/index.htm"}) {
        const HttpReply r = request(server.port(), target);
        EXPECT_EQ(r.status, 404) << target;
        EXPECT_EQ(r.body.find("secret"), std::string::npos) << target;
        EXPECT_EQ(r.body.find("private"), std::string::npos) << target;
    }
    EXPECT_EQ(request(server.port(), "/fine/").body, "inside");
}

// "//today" must not become a Location of "//today/", which a browser reads
// as another host.
TEST_F(Hostile, FolderRedirectsStayOnThisHost)
{
    for (const char* target : {"//today", "///today", "/./today", "//P20111229//html2"}) {
        const HttpReply r = parseReply(
            rawExchange(server_.port(), std::string("GET ") + target + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        EXPECT_EQ(r.status, 301) << target;
        const std::string location = r.header("location");
        EXPECT_TRUE(location.starts_with("/") && !location.starts_with("//")) << target << " -> " << location;
    }
    EXPECT_EQ(
        parseReply(rawExchange(server_.port(), "GET //today HTTP/1.1\r\nHost: x\r\n\r\n")).header("location"),
        "/today/");
}

// Leaves this process without a free descriptor until it goes: the limit is
// set to the lowest free number, and anything freed later is taken too.
class DescriptorsUsedUp {
public:
    DescriptorsUsedUp()
    {
        // A server closes a page's file after its reply is out; wait for
        // that, or its descriptor would be free again under the limit.
        const auto openCount = [] {
            return std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator());
        };
        for (auto [last, steady] = std::pair{openCount(), 0}; steady < 5;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            const auto now = openCount();
            steady = now == last ? steady + 1 : 0;
            last = now;
        }
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        const int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit tight = saved_;
        tight.rlim_cur = static_cast<rlim_t>(lowestFree);
        ok_ = ::setrlimit(RLIMIT_NOFILE, &tight) == 0;
        for (int fd = ::dup(0); fd >= 0; fd = ::dup(0))
            held_.push_back(fd);
    }
    ~DescriptorsUsedUp() { release(); }
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;
    bool ok() const { return ok_; }
    void release()
    {
        for (int fd : held_)
            ::close(fd);
        held_.clear();
        if (ok_) ::setrlimit(RLIMIT_NOFILE, &saved_);
        ok_ = false;
    }

private:
    rlimit saved_{};
    bool ok_ = false;
    std::vector<int> held_;
};

// Out of descriptors, a page that exists is not "not found": the client is
// told to come back.
TEST(HostileResources, AFileThatCannotBeOpenedIsA503NotA404)
{
    RunningServer server(configFor(kRoot));
    asio::io_context ioc;
    tcp::socket s = connectFrom(ioc, "127.0.0.1", server.port());
    ASSERT_EQ(getOn(s, "/wnl2/index.html"), 200);
    DescriptorsUsedUp used;
    ASSERT_TRUE(used.ok());
    const int status = getOn(s, "/wnl2/index.html");
    const int missing = getOn(s, "/wnl2/nothing.html");
    used.release();
    EXPECT_EQ(status, 503);
    EXPECT_EQ(missing, 404);
    EXPECT_EQ(getOn(s, "/wnl2/index.html"), 200);
}

// A connection the system cannot hand over for want of descriptors stays
// queued; the server waits, doubling its pause, instead of asking again at
// once thousands of times a second, and takes the connection once
// descriptors are back.
TEST(HostileResources, AcceptFailuresBackOff)
{
    RunningServer server(configFor(kRoot));
    asio::io_context ioc;
    tcp::socket s(ioc);
    s.open(tcp::v4()); // the client's own descriptor, before none are left
    DescriptorsUsedUp used;
    ASSERT_TRUE(used.ok());
    s.connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), server.port()));
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    const std::uint64_t failures = server.server().acceptFailures();
    used.release();
    EXPECT_GE(failures, 1u);
    // Pauses of 10, 20, 40 ... ms fit about six tries into 600 ms; a busy
    // retry makes thousands.
    EXPECT_LE(failures, 12u);
    EXPECT_EQ(getOn(s, "/wnl2/index.html"), 200);
}

// Names are found whatever their ASCII case, through an index that follows
// the files as they come and go.
TEST(HostileRoot, CaseBlindLookupsFollowTheFolder)
{
    TempDir root;
    fs::create_directories(root.path() / "P20111229" / "page_gs");
    std::ofstream(root.path() / "P20111229" / "page_gs" / "a.htm") << "a";
    RunningServer server(configFor(root.path()));
    EXPECT_EQ(request(server.port(), "/p20111229/PAGE_Gs/A.HTM").body, "a");
    EXPECT_EQ(request(server.port(), "/P20111229/page_gs/b.htm").status, 404);
    // The folder's time stamp moves with the new file, whatever the clock's grain.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ofstream(root.path() / "P20111229" / "page_gs" / "b.htm") << "b";
    fs::create_directories(root.path() / "P20111229" / "New");
    std::ofstream(root.path() / "P20111229" / "New" / "c.htm") << "c";
    EXPECT_EQ(request(server.port(), "/P20111229/page_gs/B.htm").body, "b");
    EXPECT_EQ(request(server.port(), "/p20111229/new/C.htm").body, "c");
    fs::remove(root.path() / "P20111229" / "page_gs" / "a.htm");
    EXPECT_EQ(request(server.port(), "/P20111229/page_gs/a.htm").status, 404);
}

// A file far larger than any buffer goes out whole and in ranges.
TEST(HostileFiles, LargeFilesAreSentWholeAndInRanges)
{
    TempDir root;
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
    std::ofstream(root.path() / "big.zip", std::ios::binary) << big;
    RunningServer server(configFor(root.path()));
    const HttpReply whole = request(server.port(), "/big.zip");
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(whole.header("content-type"), "application/zip");
    EXPECT_TRUE(whole.body == big) << whole.body.size();
    const HttpReply middle = request(server.port(), "/big.zip", "Range: bytes=1048570-2097160\r\n");
    EXPECT_EQ(middle.status, 206);
    EXPECT_TRUE(middle.body == big.substr(1048570, 2097160 - 1048570 + 1)) << middle.body.size();
}

// One address holding its share of connections does not lock others out.
TEST(HostileConnections, OneClientCannotTakeEveryConnection)
{
    ServerConfig c = configFor(kRoot);
    c.limits.maxConnectionsPerClient = 8;
    c.limits.firstRequestTimeout = std::chrono::seconds(10);
    // Refusals are held a while before their reset, at most 16 of them: a
    // client re-opening what is closed cannot spin the server.
    c.limits.refusedHold = std::chrono::milliseconds(1500);
    c.limits.refusedHeldMax = 16;
    RunningServer server(c);
    asio::io_context ioc;
    std::vector<tcp::socket> hog;
    for (int i = 0; i < 40; ++i)
        hog.push_back(connectFrom(ioc, "127.0.0.3", server.port()));
    // In the order they came: the share stays open, the 16 refused first
    // went at once to make room for the 16 held after them.
    std::string state;
    for (auto& s : hog)
        state += closedWithin(s, 20) ? 'x' : 'o';
    EXPECT_EQ(state, std::string(8, 'o') + std::string(16, 'x') + std::string(16, 'o'));
    tcp::socket other = connectFrom(ioc, "127.0.0.4", server.port());
    EXPECT_EQ(getOn(other, "/wnl2/index.html"), 200);
    for (std::size_t i = 24; i < hog.size(); ++i)
        EXPECT_TRUE(closedWithin(hog[i], 3000)) << i;
}

// An idle new connection goes after the short timeout; a kept-alive one
// may wait longer between requests.
TEST(HostileConnections, IdleTimeoutsBeforeAndBetweenRequests)
{
    ServerConfig c = configFor(kRoot);
    c.limits.firstRequestTimeout = std::chrono::milliseconds(200);
    c.limits.keepAliveTimeout = std::chrono::milliseconds(3000);
    RunningServer server(c);
    asio::io_context ioc;
    tcp::socket idle = connectFrom(ioc, "127.0.0.1", server.port());
    EXPECT_TRUE(closedWithin(idle, 2000));
    tcp::socket kept = connectFrom(ioc, "127.0.0.1", server.port());
    ASSERT_EQ(getOn(kept, "/wnl2/index.html"), 200);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(getOn(kept, "/wnl2/index.html"), 200);
}

// A search that would run long stops at its deadline with what it has,
// and stops at once when its client hangs up.
class StallingStore : public NameStore {
public:
    std::vector<std::string> search(const SearchQuery& q) override
    {
        ++running;
        while (!q.control.over())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        --running;
        if (q.control.cancelled && q.control.cancelled->load()) ++cancelled;
        return {"\xE6\xBE\x9C\xE9\xB9\xAD"}; // 澜鹭, found before the deadline
    }
    std::unique_ptr<ImportBatch> beginImport() override { return nullptr; }
    std::size_t size() override { return 0; }
    std::atomic<int> running{0};
    std::atomic<int> cancelled{0};
};

TEST(HostileSearch, DeadlineCancellationAndAShareOfTheThreadsPerClient)
{
    auto store = std::make_shared<StallingStore>();
    ServerConfig c = configFor(kRoot);
    c.searchThreads = 2;
    c.limits.searchDeadline = std::chrono::milliseconds(300);
    c.rate = {600, 100};
    RunningServer server(c, store);
    const std::string query = "/P20111229/companyname_gs/list.asp?key=%C0%BD%F0%D8";
    const HttpReply answered = request(server.port(), query);
    EXPECT_EQ(answered.status, 200);
    EXPECT_EQ(answered.body, G("澜鹭"));

    asio::io_context ioc;
    {
        // One client's search occupies its share; its second waits its turn
        // with a 429, while another client still gets a thread.
        tcp::socket first = connectFrom(ioc, "127.0.0.5", server.port());
        asio::write(first, asio::buffer("GET " + query + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        for (int i = 0; i < 200 && store->running.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        tcp::socket second = connectFrom(ioc, "127.0.0.5", server.port());
        EXPECT_EQ(getOn(second, query), 429);
        tcp::socket other = connectFrom(ioc, "127.0.0.6", server.port());
        EXPECT_EQ(getOn(other, query), 200);
    }

    ServerConfig slow = c;
    slow.limits.searchDeadline = std::chrono::seconds(30);
    auto stalling = std::make_shared<StallingStore>();
    RunningServer patient(slow, stalling);
    {
        tcp::socket leaving = connectFrom(ioc, "127.0.0.7", patient.port());
        asio::write(leaving, asio::buffer("GET " + query + " HTTP/1.1\r\nHost: x\r\n\r\n"));
        for (int i = 0; i < 200 && stalling->running.load() == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 500 && stalling->cancelled.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(stalling->cancelled.load(), 1) << "the search went on after its client left";
}

TEST(ClientKey, IPv4ByAddressIPv6ByNetwork)
{
    const auto key = [](const char* a) { return clientKey(asio::ip::make_address(a)); };
    EXPECT_EQ(key("192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(key("::ffff:192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(key("2001:db8:1:2:aaaa::1"), key("2001:db8:1:2:bbbb::9"));
    EXPECT_NE(key("2001:db8:1:2::1"), key("2001:db8:1:3::1"));
}

TEST(ClientKey, ForwardedForOnlyFromTrustedProxies)
{
    const auto a = [](const char* s) { return asio::ip::make_address(s); };
    const std::vector<asio::ip::address> trusted = {a("10.0.0.1"), a("10.0.0.2")};
    const struct {
        const char* peer;
        const char* header;
        const char* client;
    } cases[] = {
        {"192.0.2.1", "198.51.100.9", "192.0.2.1"},             // not a proxy: header ignored
        {"10.0.0.1", "198.51.100.9", "198.51.100.9"},           // the proxy's client
        {"10.0.0.1", "6.6.6.6, 198.51.100.9", "198.51.100.9"},  // the left part is the client's own
        {"10.0.0.1", "198.51.100.9, 10.0.0.2", "198.51.100.9"}, // proxies in a chain
        {"10.0.0.1", "", "10.0.0.1"},                           // nothing forwarded
        {"10.0.0.1", "garbage", "10.0.0.1"},                    // not an address
        {"::ffff:10.0.0.1", "2001:db8::5", "2001:db8::5"},      // a mapped proxy address
    };
    for (const auto& c : cases)
        EXPECT_EQ(forwardedClient(a(c.peer), c.header, trusted), a(c.client)) << c.peer << " / " << c.header;
}

TEST(HostileRate, BehindATrustedProxyEachForwardedClientHasItsBucket)
{
    ServerConfig c = configFor(kRoot);
    c.rate = {1.0, 1.0};
    c.trustedProxies = {"127.0.0.1"};
    RunningServer server(c);
    const std::string target = "/P20111229/companyname_gs/list.asp?key=%C0%BD";
    const auto from = [&](const std::string& client) {
        return request(server.port(), target, "X-Forwarded-For: " + client + "\r\n").status;
    };
    EXPECT_EQ(from("198.51.100.1"), 503); // no database here: got through
    EXPECT_EQ(from("198.51.100.1"), 429);
    EXPECT_EQ(from("198.51.100.2"), 503);
    ServerConfig direct = configFor(kRoot);
    direct.rate = {1.0, 1.0};
    RunningServer untrusting(direct);
    EXPECT_EQ(request(untrusting.port(), target, "X-Forwarded-For: 198.51.100.1\r\n").status, 503);
    EXPECT_EQ(request(untrusting.port(), target, "X-Forwarded-For: 198.51.100.2\r\n").status, 429);
}

// A client that sends its request a byte at a time is cut off by the read
// timeout, and while it and 64 idle connections hang on, others are served.
TEST_F(Hostile, SlowAndIdleClientsStallNobody)
{
    asio::io_context ioc;
    std::vector<tcp::socket> idle;
    for (int i = 0; i < 64; ++i)
        idle.push_back(connectFrom(ioc, "127.0.0.2", server_.port()));
    tcp::socket slow = connectFrom(ioc, "127.0.0.8", server_.port());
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
