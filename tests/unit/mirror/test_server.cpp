// The server on a loopback port, spoken to with raw bytes.
#include "mirror/access_log.h"
#include "mirror/importer.h"
#include "mirror/rate_limit.h"
#include "mirror/server.h"
#include "mirror_test_support.h"
#include "support/gbk_test.h"
#include "support/mirror_process.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <fstream>
#include <sstream>
#include <thread>

using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
using corvanta::test::G;
namespace fs = std::filesystem;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

// Fixture tree of mirrored pages that every server below serves from.
const fs::path kRoot = fs::path(CORVANTA_FIXTURES_DIR) / "mirror-root";

// For the key 澜鹭 the expected replies list the four names containing it and never 蓝鹭, whose first
// character differs. Province and industry let the tests check filtering.
const std::vector<NameRecord> kNames = {{"澜鹭科技", "江苏", "软件"},
                                        {"北澜鹭", "江苏", "餐饮"},
                                        {"澜鹭", "浙江", "软件"},
                                        {"蓝鹭", "江苏", "软件"},
                                        {"大澜鹭集团", "浙江", "餐饮"}};

// Adds every record of kNames in one import batch and commits it, then returns the store as shared
// so the fixture and its server can both hold it.
std::shared_ptr<NameStore> loadedStore(std::unique_ptr<NameStore> store)
{
    auto batch = store->beginImport();
    for (const auto& r : kNames)
        batch->add(r);
    batch->commit();
    return store;
}

// Port 0 lets the system choose a free port; tests read the real one back through port().
ServerConfig baseConfig(const fs::path& root = kRoot)
{
    ServerConfig c;
    c.root = root;
    c.address = "127.0.0.1";
    c.port = 0;
    return c;
}

// Members are built in declaration order: dir_ first, so store_ can open its file inside it, and
// server_ last. Destruction runs in reverse, stopping the server before the store and directory
// go.
class ServerTest : public ::testing::Test {
protected:
    ServerTest()
        : store_(loadedStore(openSqliteStore((dir_.path() / "n.db").string(), false))),
          server_(baseConfig(), store_)
    {
    }
    // Sends one GET to this fixture's server; extra headers must each end in CRLF, as the Range
    // tests pass them.
    HttpReply get(const std::string& target, const std::string& headers = {})
    {
        return request(server_.port(), target, headers);
    }

    TempDir dir_;
    std::shared_ptr<NameStore> store_;
    RunningServer server_;
};

TEST_F(ServerTest, PagesAreGbkAndSayItTwice)
{
    const HttpReply r = get("/P20111229/html3/13183.html");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.header("content-type"), "text/html; charset=GBK");
    // The page declares its charset as lower-case gbk inside the body, unlike the header's GBK.
    EXPECT_NE(r.body.find("charset=gbk"), std::string::npos);
    EXPECT_NE(r.body.find(G("水")), std::string::npos);
    // Folders answer with their index page; the case of letters does not matter.
    EXPECT_EQ(get("/P20111229/html2").status, 301);
    // A folder path without its trailing slash is redirected to the same path with one.
    EXPECT_EQ(get("/P20111229/html2").header("location"), "/P20111229/html2/");
    EXPECT_NE(get("/P20111229/html2/").body.find(G("按拼音查字")), std::string::npos);
    EXPECT_EQ(get("/P20111229/page_Gs/zwzyjrjb.htm").status, 200);
    EXPECT_EQ(get("/wnl2/index.html").status, 200);
    EXPECT_EQ(get("/P20111229/j2011.htm").status, 200);
}

TEST_F(ServerTest, AMissingPageIsA404InGbk)
{
    const HttpReply r = get("/P20111229/html3/99999.html");
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.header("content-type"), "text/html; charset=GBK");
    EXPECT_NE(r.body.find(G("页面不存在")), std::string::npos);
    EXPECT_NE(r.body.find("charset=gbk"), std::string::npos);
}

TEST_F(ServerTest, RangesAndHead)
{
    const HttpReply part = get("/P20111229/doc/guide.txt", "Range: bytes=2-5\r\n");
    EXPECT_EQ(part.status, 206);
    // guide.txt is 1400 bytes, and the range 2-5 covers four bytes, which are two GBK characters.
    EXPECT_EQ(part.header("content-range"), "bytes 2-5/1400");
    EXPECT_EQ(part.body, G("司章")); // lines of "公司章程样本\r\n"
    const HttpReply tail = get("/P20111229/doc/guide.txt", "Range: bytes=-4\r\n");
    EXPECT_EQ(tail.body, G("本") + "\r\n");
    // A suffix of 4 bytes maps to 1396-1399, ending at length minus one.
    EXPECT_EQ(tail.header("content-range"), "bytes 1396-1399/1400");
    const HttpReply beyond = get("/P20111229/doc/guide.txt", "Range: bytes=5000-\r\n");
    EXPECT_EQ(beyond.status, 416);
    // An unsatisfiable range reports the full length with '*' in place of the span.
    EXPECT_EQ(beyond.header("content-range"), "bytes */1400");
    // HEAD goes through a raw exchange so the exact bytes are visible: Content-Length still gives
    // the full size, and nothing may follow the blank line.
    const std::string head = rawExchange(
        server_.port(), "HEAD /P20111229/doc/guide.txt HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_NE(head.find("Content-Length: 1400\r\n"), std::string::npos);
    EXPECT_TRUE(head.ends_with("\r\n\r\n")) << "HEAD sent a body";
}

TEST_F(ServerTest, DuplicateQueryTakesRawOrEncodedGbkAndAnswersWithBr)
{
    // The expected order puts the exact name first, then the longer names in order of length,
    // joined by <br> with no trailing separator.
    const std::string want = G("澜鹭<br>北澜鹭<br>澜鹭科技<br>大澜鹭集团");
    const HttpReply encoded = get("/P20111229/companyname_gs/list.asp?key=%C0%BD%F0%D8");
    EXPECT_EQ(encoded.status, 200);
    EXPECT_EQ(encoded.body, want);
    EXPECT_EQ(encoded.header("content-type"), "text/html; charset=GBK");
    EXPECT_EQ(get("/P20111229/companyname_gs/list.asp?key=" + G("澜鹭")).body, want);
    // A province parameter narrows the same key to that province's rows; adding industry narrows
    // it further.
    EXPECT_EQ(get("/P20111229/companyname_gs/list.asp?key=%C0%BD%F0%D8&province=" + G("浙江")).body,
              G("澜鹭<br>大澜鹭集团"));
    EXPECT_EQ(get("/P20111229/companyname_gs/list.asp?key=%C0%BD%F0%D8&province=" + G("江苏") +
                  "&industry=" + G("餐饮"))
                  .body,
              G("北澜鹭"));
    // An unknown key, or an empty one, gives 200 with an empty body rather than an error status.
    const HttpReply none = get("/P20111229/companyname_gs/list.asp?key=" + G("无此名"));
    EXPECT_EQ(none.status, 200);
    EXPECT_EQ(none.body, "");
    EXPECT_EQ(get("/P20111229/companyname_gs/list.asp?key=").body, "");
}

TEST_F(ServerTest, TodayAndDocumentPages)
{
    EXPECT_NE(get("/today/index.asp?key=1%D4%C21%C8%D5").body.find(G("元旦")), std::string::npos);
    // A day without a page of its own still answers, in GBK.
    const HttpReply other = get("/today/index.asp?key=" + G("12月13日"));
    EXPECT_EQ(other.status, 200);
    EXPECT_NE(other.body.find(G("历史上的今天 12月13日")), std::string::npos);
    // Impossible dates, month 13 or the 30th of February, are refused with 400.
    EXPECT_EQ(get("/today/index.asp?key=" + G("13月1日")).status, 400);
    EXPECT_EQ(get("/today/index.asp?key=" + G("2月30日")).status, 400);
    const HttpReply docs = get("/P20111229/doc/list.asp");
    EXPECT_EQ(docs.status, 200);
    // The document list links its files by relative href.
    EXPECT_NE(docs.body.find("href=\"guide.txt\""), std::string::npos);
}

TEST(ServerVersion, TheVersionFileComesFromTheConfiguration)
{
    ServerConfig c = baseConfig();
    // The four version fields are copied verbatim into the reply, which is converted to GBK with
    // CRLF line ends.
    c.version = {"8.01", "http://127.0.0.1:1/corvanta-8.01.tar.gz", "/7.5/8.0/", "澜-16/鹭-24/"};
    RunningServer server(c);
    const HttpReply r = request(server.port(), "/ver/corv.txt");
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, G("[Corvanta]\r\n软件=Corvanta\r\n最新版本号=8.01\r\n"
                        "最新版下载地址=http://127.0.0.1:1/corvanta-8.01.tar.gz\r\n"
                        "强制升级的版本号=/7.5/8.0/\r\nkang=澜-16/鹭-24/\r\n"));
}

TEST(ServerStore, WithoutADatabaseTheQueryIsRefusedPlainly)
{
    // No store is passed here, so the query page has no database and must refuse with a plain-text
    // GBK message.
    RunningServer server(baseConfig());
    const HttpReply r = request(server.port(), "/P20111229/companyname_gs/list.asp?key=%C0%BD%F0%D8");
    EXPECT_EQ(r.status, 503);
    EXPECT_EQ(r.header("content-type"), "text/plain; charset=GBK");
    EXPECT_EQ(r.body, G("重名查询服务暂时不可用。"));
}

TEST(ServerStore, PostgresAnswersAsSqliteDoes)
{
    std::string why;
    // shared() returns a cluster or sets why; a null cluster skips the test instead of failing it.
    PostgresCluster* cluster = PostgresCluster::shared(why);
    if (!cluster) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;
    TempDir dir;
    const auto file = dir.path() / "names.csv";
    {
        // One record per line as name,province,industry, with no header row and no quoting.
        std::ofstream out(file);
        for (const auto& r : kNames)
            out << r.name << "," << r.province << "," << r.industry << "\n";
    }
    ServerConfig lite = baseConfig();
    lite.db = "sqlite:" + (dir.path() / "n.db").string();
    ServerConfig pg = baseConfig();
    pg.db = cluster->freshDatabase();
    std::ostringstream messages;
    // Both stores are filled from the same file by the same importer, so any difference in replies
    // comes from the backend.
    for (const auto& url : {lite.db, pg.db})
        importNameFile(*openNameStore(url), file, messages, false);
    RunningServer a(lite);
    RunningServer b(pg);
    // Keys cover full and partial escapes, raw GBK, a key with no match, and a key with a province
    // filter appended, since the string becomes the tail of the query.
    for (const std::string& key :
         std::vector<std::string>{"%C0%BD%F0%D8", "%C0%BD", G("鹭"), G("集团"), G("无此名"),
                                  G("澜鹭") + "&province=" + G("浙江")}) {
        const std::string target = "/P20111229/companyname_gs/list.asp?key=" + key;
        const HttpReply fromSqlite = request(a.port(), target);
        EXPECT_EQ(fromSqlite.status, 200) << key;
        // The SQLite reply is the reference; the PostgreSQL body must match it byte for byte.
        EXPECT_EQ(request(b.port(), target).body, fromSqlite.body) << key;
    }
}

} // namespace

#include "mirror/embedded.h"

namespace {

TEST(Embedded, StartsOnceOnLoopbackAndOpensItsDatabaseOnlyWhenAsked)
{
    TempDir dir;
    const std::string db = (dir.path() / "absent.db").string();
    // The second start, with version 9.9, must return the same base URL. The later version reply
    // still carries 8.0, so the mirror starts once and later calls reuse it.
    const std::string base = startEmbeddedMirror({kRoot, db, "8.0"});
    ASSERT_TRUE(base.starts_with("http://127.0.0.1:")) << base;
    EXPECT_EQ(startEmbeddedMirror({kRoot, db, "9.9"}), base);
    const auto port = static_cast<unsigned short>(std::stoi(base.substr(17)));
    EXPECT_EQ(request(port, "/wnl2/index.html").status, 200);
    EXPECT_NE(request(port, "/ver/corv.txt").body.find(G("最新版本号=8.0")), std::string::npos);
    // The shipped database is opened read-only: a missing one is never created.
    EXPECT_EQ(request(port, "/P20111229/companyname_gs/list.asp?key=%C0%BD").status, 503);
    EXPECT_FALSE(fs::exists(db));
    // Stops the mirror that startEmbeddedMirror launched.
    stopEmbeddedMirror();
}

TEST(ShippedDatabase, HoldsTheCorpusAndTheJiebaOrganisations)
{
    // The database is a build output, so its absence fails the test rather than skipping it.
    const fs::path db = fs::path(CORVANTA_BINARY_DIR) / "share/corvanta/names.db";
    ASSERT_TRUE(fs::exists(db)) << "the build makes " << db;
    auto store = openSqliteStore(db.string(), true);
    // The first search result for an exact existing name is that name; front() needs at least one
    // result.
    EXPECT_EQ(store->search({"一汽大众", "", "", 5, {}}).front(), "一汽大众"); // jieba nt
    EXPECT_EQ(store->search({"阿左旗", "", "", 5, {}}).front(), "阿左旗");     // the corpus
    // The lower bound on size checks that the full data set went into the build.
    EXPECT_GT(store->size(), 270000u);
}

} // namespace

// The program itself: each command answers --help, and a server raises its
// own descriptor limit, since every client connection takes one.
TEST(MirrorProgram, CommandsAnswerHelp)
{
    if (!corvanta::test::mirrorAvailable()) GTEST_SKIP() << "corvanta-mirror is not built";
    // Every spelling of help must exit 0, mention the serve command and not report an unknown
    // option.
    for (const char* args : {"--help", "serve --help", "import --help", "serve -h"}) {
        FILE* out = ::popen((corvanta::test::mirrorBinary() + " " + args).c_str(), "r");
        ASSERT_NE(out, nullptr);
        std::string text;
        char buf[512];
        // Reads the child's output to EOF before pclose, which waits for the child and returns its
        // wait status.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, out)) > 0;)
            text.append(buf, n);
        const int status = ::pclose(out);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
        EXPECT_NE(text.find("corvanta-mirror serve"), std::string::npos) << args;
        EXPECT_EQ(text.find("unknown option"), std::string::npos) << args;
    }
}

TEST(MirrorProgram, ServerRaisesItsDescriptorLimitToTheHardLimit)
{
    if (!corvanta::test::mirrorAvailable()) GTEST_SKIP() << "corvanta-mirror is not built";
    // The test's own limits are saved and restored around the launch, so only the child inherits
    // the lowered soft limit.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // With a hard limit of 256 or less, a raise to the hard limit could not be told apart from
    // keeping 256.
    if (saved.rlim_max <= 256) GTEST_SKIP() << "the hard descriptor limit is too low to tell";
    // The child starts with the usual low soft limit.
    rlimit low = saved;
    low.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
    corvanta::test::MirrorProcess mirror(fs::path(CORVANTA_FIXTURES_DIR) / "mirror-root");
    ::setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_FALSE(mirror.base().empty());
    // The child's limits are read from /proc, so this check depends on Linux.
    std::ifstream limits("/proc/" + std::to_string(mirror.pid()) + "/limits");
    std::string line;
    while (std::getline(limits, line) && !line.starts_with("Max open files")) {
    }
    // After the label the first two fields are the soft and hard values. Equal values, with the
    // soft one no longer 256, show the raise.
    std::istringstream fields(line.substr(std::string("Max open files").size()));
    std::string soft, hard;
    fields >> soft >> hard;
    EXPECT_EQ(soft, hard) << line;
    EXPECT_NE(soft, "256") << line;
}
