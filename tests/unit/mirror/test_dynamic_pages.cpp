// The calendar pages the mirror computes for the year asked: a root with the
// copied sources, a site whose clock the test sets.
#include "mirror/server.h"
#include "mirror/site.h"
#include "mirror_test_support.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

using namespace corvanta;
using namespace corvanta::mirror;
using namespace corvanta::mirror::test;
using corvanta::test::G;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = fs::path(CORVANTA_SOURCE_DIR) / "content";

// A content root holding only what the computed pages are made from.
void layRoot(const fs::path& root)
{
    const fs::path src = root / ".source";
    fs::create_directories(src / "templates");
    fs::create_directories(src / "tables");
    fs::create_directories(src / "today");
    fs::copy_file(kSource / "templates/page.html", src / "templates/page.tmpl");
    fs::copy_file(kSource / "tables/festivals.tsv", src / "tables/festivals.tsv");
    fs::copy_file(kSource / "today/events.tsv", src / "today/events.tsv");
    fs::create_directories(root / "wnl2");
    std::ofstream(root / "wnl2/2030-01.html") << "static";
}

struct Answer {
    int status = 0;
    std::string body; // UTF-8
};

Answer get(const Site& site, const std::string& target)
{
    Request req{http::verb::get, target, 11};
    const Reply reply = site.answer(req);
    if (const auto* file = std::get_if<FileResponse>(&reply)) {
        const auto& body = file->body();
        std::string bytes(static_cast<std::size_t>(body.length), '\0');
        const ssize_t n = ::pread(body.file.get(), bytes.data(), bytes.size(), static_cast<off_t>(body.offset));
        bytes.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
        return {static_cast<int>(file->result_int()), toUtf8(bytes)};
    }
    const auto& res = std::get<Response>(reply);
    return {static_cast<int>(res.result_int()), toUtf8(res.body())};
}

ServerConfig configFor(const fs::path& root)
{
    ServerConfig c;
    c.root = root;
    c.address = "127.0.0.1";
    c.port = 0;
    return c;
}

bool has(const Answer& a, const std::string& text)
{
    return a.body.find(text) != std::string::npos;
}

} // namespace

TEST(DynamicPages, OpeningDaysFollowTheDateAskedOnAndTheYearAskedFor)
{
    TempDir dir;
    layRoot(dir.path());
    const Site on2027(configFor(dir.path()), nullptr, [] { return content::Day{2027, 3, 1}; });
    struct Case {
        const char* target;
        const char* title;
        const char* row;
    };
    const Case cases[] = {
        {"/P20111229/j2011.htm", "2027年新公司开张吉日", "id=\"d2027-12-31\""},
        {"/P20111229/j2011.htm?year=2026", "2026年新公司开张吉日", "id=\"d2026-02-05\""},
        {"/p20111229/J2011.htm?year=2100", "2100年新公司开张吉日", "id=\"d2100-01-01\""},
    };
    for (const Case& c : cases) {
        const Answer a = get(on2027, c.target);
        EXPECT_EQ(a.status, 200) << c.target;
        EXPECT_TRUE(has(a, c.title)) << c.target;
        EXPECT_TRUE(has(a, c.row)) << c.target;
    }
    // The same site asked again a year later answers for that year.
    const Site on2026(configFor(dir.path()), nullptr, [] { return content::Day{2026, 12, 31}; });
    EXPECT_TRUE(has(get(on2026, "/P20111229/j2011.htm"), "2026年新公司开张吉日"));
    for (const char* bad : {"/P20111229/j2011.htm?year=1900", "/P20111229/j2011.htm?year=2101",
                            "/P20111229/j2011.htm?year=20x6", "/P20111229/j2011.htm?year=%00"})
        EXPECT_EQ(get(on2027, bad).status, 400) << bad;
}

TEST(DynamicPages, DayPagesShowTheWeekdayOfTheYearAsked)
{
    TempDir dir;
    layRoot(dir.path());
    const Site site(configFor(dir.path()), nullptr, [] { return content::Day{2027, 1, 1}; });
    // 2026-01-01 was a Thursday, 2027-01-01 a Friday; 2028 is a leap year.
    EXPECT_TRUE(has(get(site, "/today/index.asp?key=1" + G("月") + "1" + G("日")), "2027年的这一天"));
    EXPECT_TRUE(has(get(site, "/today/index.asp?key=1%D4%C21%C8%D5"), "星期五"));
    EXPECT_TRUE(has(get(site, "/today/index.asp?key=1%D4%C21%C8%D5&year=2026"), "星期四"));
    EXPECT_TRUE(has(get(site, "/today/1-1.html?year=2026"), "星期四"));
    EXPECT_TRUE(has(get(site, "/today/2-29.html"), "2027年不是闰年"));
    EXPECT_TRUE(has(get(site, "/today/2-29.html?year=2028"), "2028年的这一天"));
    // A bad key still gets the plain handler's answer.
    EXPECT_EQ(get(site, "/today/index.asp?key=13" + G("月") + "1" + G("日")).status, 400);
}

TEST(DynamicPages, PerpetualCalendarAnswersAnyMonthOfTheRange)
{
    TempDir dir;
    layRoot(dir.path());
    const Site site(configFor(dir.path()), nullptr, [] { return content::Day{2027, 3, 15}; });
    // The index is laid out as the month pages are: same title, lunar line and note.
    const Answer index = get(site, "/wnl2/");
    const Answer march = get(site, "/wnl2/2027-03.html");
    for (const char* part : {"<title>2027年3月 万年历", "<p>农历", "class=\"note\"", "查看其他月份"}) {
        EXPECT_TRUE(has(index, part)) << part;
        EXPECT_TRUE(has(march, part)) << part;
    }
    EXPECT_TRUE(has(get(site, "/wnl2/index.html?year=2100&month=12"), "2100年12月 万年历"));
    EXPECT_TRUE(has(get(site, "/wnl2/month.asp?year=1901&month=1"), "1901年1月 万年历"));
    EXPECT_TRUE(has(get(site, "/wnl2/2099-07.html"), "2099年7月 万年历"));
    // A month with a static file is computed too: today is marked in it.
    EXPECT_TRUE(has(get(site, "/wnl2/2030-01.html"), "2030年1月 万年历"));
    EXPECT_EQ(get(site, "/wnl2/month.asp?year=2101&month=1").status, 400);
    EXPECT_EQ(get(site, "/wnl2/month.asp?year=2000&month=13").status, 400);
    EXPECT_EQ(get(site, "/wnl2/month.asp?year=2000").status, 400);
    // Festivals appear from the year they were first kept.
    EXPECT_FALSE(has(get(site, "/wnl2/1960-12.html"), "澳门回归纪念日"));
    EXPECT_TRUE(has(get(site, "/wnl2/1999-12.html"), "澳门回归纪念日"));
    EXPECT_FALSE(has(get(site, "/wnl2/1950-09.html"), "教师节"));
    EXPECT_TRUE(has(get(site, "/wnl2/1985-09.html"), "教师节"));
}

TEST(DynamicPages, ARootWithoutSourcesServesItsFiles)
{
    TempDir dir;
    fs::create_directories(dir.path() / "wnl2");
    std::ofstream(dir.path() / "wnl2/2030-01.html") << "static";
    const Site site(configFor(dir.path()), nullptr, [] { return content::Day{2027, 3, 15}; });
    EXPECT_EQ(get(site, "/wnl2/2030-01.html").body, "static");
    EXPECT_EQ(get(site, "/wnl2/2031-01.html").status, 404);
}

TEST(DynamicPages, TheRunningServerComputesForTheYearInTheQuery)
{
    TempDir dir;
    layRoot(dir.path());
    Server server(configFor(dir.path()));
    std::string error;
    ASSERT_TRUE(server.start(error)) << error;
    const HttpReply reply = request(server.port(), "/P20111229/j2011.htm?year=2026");
    EXPECT_EQ(reply.status, 200);
    EXPECT_NE(toUtf8(reply.body).find("2026年新公司开张吉日"), std::string::npos);
    EXPECT_EQ(reply.header("cache-control"), "no-cache");
}
