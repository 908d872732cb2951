/*
 * Unit tests for the mirror's pure text helpers: decoding a query key to GBK bytes, normalising a
 * target path, splitting path from query, parsing a single byte range, and parsing a whole request
 * head against size limits. Each test walks a table of inputs and expected outcomes, and streams
 * the input into every failure message so a failing row names itself. No sockets or files are
 * touched. G turns literal text into GBK bytes for the expected values.
 */
#include "mirror/request_text.h"
#include "support/gbk_test.h"

#include <gtest/gtest.h>

using namespace corvanta::mirror;
using corvanta::test::G;

namespace {

TEST(QueryKey, RawAndPercentEncodedGbkDecodeAlike)
{
    // The first four rows must all yield these same bytes: escapes in upper-case hex, escapes in
    // lower-case hex, and the raw unescaped bytes, alone or among other parameters.
    const std::string lanlu = G("澜鹭"); // C0BD F0D8
    // The rows pin down several edge rules. A bare or empty key is ok with empty bytes. '+'
    // becomes a space while %2B stays a plus. A malformed escape such as %zz is kept literally. A
    // parameter that only starts with "key" counts as missing. Lone lead bytes, bad lead or trail
    // bytes, NUL and line breaks are notGbk.
    const struct {
        std::string query;
        KeyStatus status;
        std::string gbk;
    } cases[] = {
        {"key=%C0%BD%F0%D8", KeyStatus::ok, lanlu},
        {"key=%c0%bd%f0%d8", KeyStatus::ok, lanlu},
        {"key=" + lanlu, KeyStatus::ok, lanlu},
        {"a=1&key=" + lanlu + "&b=2", KeyStatus::ok, lanlu},
        {"key=", KeyStatus::ok, ""},
        {"key", KeyStatus::ok, ""},
        {"key=A+B%2B", KeyStatus::ok, "A B+"},
        {"key=%zz", KeyStatus::ok, "%zz"},
        {"keys=1", KeyStatus::missing, ""},
        {"", KeyStatus::missing, ""},
        {"key=%C0", KeyStatus::notGbk, ""},    // a lead byte alone
        {"key=%80%80", KeyStatus::notGbk, ""}, // 0x80 is no lead byte
        {"key=%C0%7F", KeyStatus::notGbk, ""}, // 0x7F is no trail byte
        {"key=%FF%A1", KeyStatus::notGbk, ""},
        {"key=%00", KeyStatus::notGbk, ""},    // NUL
        {"key=%0D%0A", KeyStatus::notGbk, ""}, // line breaks
        {"key=" + std::string(300, 'a'), KeyStatus::tooLong, ""},
    };
    for (const auto& c : cases) {
        // The third argument is the length cap, so 300 bytes against 256 gives tooLong. The table
        // expects empty gbk for every status but ok, so the decoder must leave no partial output
        // on failure.
        const DecodedKey k = decodeKey(c.query, "key", 256);
        EXPECT_EQ(k.status, c.status) << c.query;
        EXPECT_EQ(k.gbk, c.gbk) << c.query;
    }
}

TEST(TargetPath, NormalisedOrRefused)
{
    using Segments = std::vector<std::string>;
    // An engaged optional holds the segments and std::nullopt means the path is refused. Empty
    // segments and "." are dropped. Escapes are decoded before splitting, so %2F splits and %2E%2E
    // becomes a refused ".." segment. A "..." segment is only an ordinary name.
    const struct {
        std::string path;
        std::optional<Segments> segments;
    } cases[] = {
        {"/", Segments{}},
        {"/P20111229/html3/13183.html", Segments{"P20111229", "html3", "13183.html"}},
        {"//P20111229/./html3//13183.html", Segments{"P20111229", "html3", "13183.html"}},
        {"/wnl2/index%2Ehtml", Segments{"wnl2", "index.html"}},
        {"/a/../etc/passwd", std::nullopt},
        {"/..", std::nullopt},
        {"/%2e%2e/etc/passwd", std::nullopt},
        {"/%2E%2E%2Fetc%2Fpasswd", std::nullopt}, // an encoded slash still splits
        {"/a%5C..%5Cb", std::nullopt},            // backslash
        {"/a%00.html", std::nullopt},
        {"/a%0Ab", std::nullopt},
        {"relative", std::nullopt},
        {"", std::nullopt},
        {"/...", Segments{"..."}},
    };
    // Optionals are compared whole: a refused path must give nullopt, which differs from the empty
    // vector that "/" gives.
    for (const auto& c : cases)
        EXPECT_EQ(normalisePath(c.path), c.segments) << c.path;
}

TEST(TargetPath, QueryIsSplitOffAtTheFirstQuestionMark)
{
    // Only the first '?' separates path from query; later ones stay in the query, and a target
    // without one gets an empty query.
    const Target t = splitTarget("/today/index.asp?key=1?2");
    EXPECT_EQ(t.path, "/today/index.asp");
    EXPECT_EQ(t.query, "key=1?2");
    EXPECT_EQ(splitTarget("/x").query, "");
}

TEST(RangeHeader, SingleRangesOfA1000ByteFile)
{
    // Against a length of 1000 the last index is 999. Open or over-long ends clamp to 999, -10
    // covers 990-999 and -5000 the whole file. A start at or past the length, or a zero suffix, is
    // unsatisfiable. Reversed, multi-range, non-bytes, malformed and overflowing headers all fall
    // back to whole, so the header is ignored.
    const struct {
        std::string header;
        RangeStatus status;
        std::uint64_t first, last;
    } cases[] = {
        {"", RangeStatus::whole, 0, 0},
        {"bytes=0-9", RangeStatus::partial, 0, 9},
        {"bytes=990-", RangeStatus::partial, 990, 999},
        {"bytes=-10", RangeStatus::partial, 990, 999},
        {"bytes=-5000", RangeStatus::partial, 0, 999},
        {"bytes=500-5000", RangeStatus::partial, 500, 999},
        {"bytes=1000-", RangeStatus::unsatisfiable, 0, 0},
        {"bytes=-0", RangeStatus::unsatisfiable, 0, 0},
        {"bytes=9-0", RangeStatus::whole, 0, 0},
        {"bytes=0-1,5-6", RangeStatus::whole, 0, 0},
        {"items=0-9", RangeStatus::whole, 0, 0},
        {"bytes=x-9", RangeStatus::whole, 0, 0},
        {"bytes=99999999999999999999-", RangeStatus::whole, 0, 0},
    };
    for (const auto& c : cases) {
        const RangeAnswer a = parseRange(c.header, 1000);
        EXPECT_EQ(a.status, c.status) << c.header;
        // first and last are checked only for partial answers; for whole or unsatisfiable they
        // carry nothing the test relies on.
        if (a.status == RangeStatus::partial) {
            EXPECT_EQ(a.range.first, c.first) << c.header;
            EXPECT_EQ(a.range.last, c.last) << c.header;
        }
    }
}

} // namespace

#include "mirror/request_parser.h"

namespace {

TEST(RequestParser, WholeRequestsAndTheRefusalsOfTheRest)
{
    const Limits limits; // 8 KiB of header, 4 KiB of target
    // parsed false with no refusal means more bytes are needed, as for a cut-short or empty
    // buffer. parsed false with a status means the request is refused with it. A 5000-byte target
    // breaks only the 4 KiB target limit, while 9000 bytes breaks both limits yet still reports
    // uri_too_long. A Content-Length body on GET is refused.
    const struct {
        const char* what;
        std::string bytes;
        bool parsed;
        std::optional<http::status> refusal;
    } cases[] = {
        {"plain GET", "GET /a?key=" + G("澜鹭") + " HTTP/1.1\r\nHost: x\r\n\r\n", true, std::nullopt},
        {"HTTP/1.0", "HEAD / HTTP/1.0\r\n\r\n", true, std::nullopt},
        {"cut short", "GET / HTTP/1.1\r\nHost:", false, std::nullopt},
        {"empty", "", false, std::nullopt},
        {"space in target", "GET /a b HTTP/1.1\r\n\r\n", false, http::status::bad_request},
        {"bad version", "GET / HTTP/9\r\n\r\n", false, http::status::bad_request},
        {"control byte", std::string("GET /\x01 HTTP/1.1\r\n\r\n"), false, http::status::bad_request},
        {"body on GET", "GET / HTTP/1.1\r\nContent-Length: 2\r\n\r\nab", false, http::status::bad_request},
        {"long target", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", false,
         http::status::uri_too_long},
        {"target over its own limit", "GET /" + std::string(5000, 'a') + " HTTP/1.1\r\n\r\n", false,
         http::status::uri_too_long},
        {"big header", "GET / HTTP/1.1\r\nX: " + std::string(9000, 'a') + "\r\n\r\n", false,
         http::status::request_header_fields_too_large},
    };
    for (const auto& c : cases) {
        const ParsedRequest p = parseRequest(c.bytes, limits);
        EXPECT_EQ(p.request.has_value(), c.parsed) << c.what;
        EXPECT_EQ(p.refusal, c.refusal) << c.what;
    }
    // Raw GBK bytes in the target pass the parser unescaped: target() returns them exactly as
    // sent.
    const ParsedRequest raw = parseRequest("GET /a?key=" + G("澜鹭") + " HTTP/1.1\r\n\r\n", limits);
    ASSERT_TRUE(raw.request);
    EXPECT_EQ(raw.request->target(), "/a?key=" + G("澜鹭"));
}

} // namespace
