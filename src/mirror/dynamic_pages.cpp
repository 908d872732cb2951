#include "mirror/dynamic_pages.h"

#include "charbase/gbk.h"
#include "mirror/request_text.h"

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <utility>

namespace corvanta::mirror {

namespace http = boost::beast::http;
using namespace corvanta::literals;

namespace {

bool caseless(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// A whole number of at most `digits` ASCII digits, or nullopt.
std::optional<int> number(std::string_view text, std::size_t digits)
{
    if (text.empty() || text.size() > digits) return std::nullopt;
    int n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

// A query number: nullopt when absent, -1 when present but no number.
std::optional<int> queryNumber(std::string_view query, std::string_view name)
{
    const auto value = queryValue(query, name);
    if (!value) return std::nullopt;
    return number(*value, 4).value_or(-1);
}

// "M月D日" in GBK.
std::optional<std::pair<int, int>> monthDayKey(std::string_view key)
{
    const std::string month = "月"_gbk;
    const std::string day = "日"_gbk;
    const std::size_t m = key.find(month);
    if (m == std::string_view::npos || !key.ends_with(day) || m + month.size() > key.size() - day.size())
        return std::nullopt;
    const auto mo = number(key.substr(0, m), 2);
    const auto d = number(key.substr(m + month.size(), key.size() - day.size() - m - month.size()), 2);
    if (!mo || !d) return std::nullopt;
    return std::pair{*mo, *d};
}

http::response<http::string_body> reply(const http::request<http::empty_body>& req, http::status status,
                                        std::string body)
{
    http::response<http::string_body> res{status, req.version()};
    res.set(http::field::server, "corvanta-mirror");
    res.set(http::field::content_type, "text/html; charset=GBK");
    // Computed for a date: a cache must ask again tomorrow.
    res.set(http::field::cache_control, "no-cache");
    res.keep_alive(req.keep_alive());
    res.body() = std::move(body);
    res.prepare_payload();
    return res;
}

http::response<http::string_body> outOfRange(const http::request<http::empty_body>& req)
{
    const std::string text = "万年历和开张吉日可查询的年份为1901年至2100年，月份为1至12月。"_gbk;
    return reply(
        req, http::status::bad_request,
        "<!DOCTYPE html>\r\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
        "</head>\r\n<body><p>" +
            text + "</p></body></html>\r\n");
}

} // namespace

std::optional<http::response<http::string_body>> dynamicPage(const content::DynamicPages& pages,
                                                             const http::request<http::empty_body>& req,
                                                             const std::vector<std::string>& segments,
                                                             std::string_view query, const Limits& limits)
{
    if (!pages.available() || segments.empty()) return std::nullopt;
    const content::Day today = pages.today();
    const auto year = queryNumber(query, "year");
    if (year && !content::DynamicPages::yearInRange(*year)) return outOfRange(req);
    const int askedYear = year.value_or(today.year);
    auto answer = [&](std::optional<std::string> page) -> std::optional<http::response<http::string_body>> {
        if (!page) return std::nullopt;
        return reply(req, http::status::ok, std::move(*page));
    };

    if (segments.size() == 2 && caseless(segments[0], "P20111229") && caseless(segments[1], "j2011.htm"))
        return answer(pages.openingDays(askedYear));

    if (caseless(segments[0], "today") && segments.size() == 2) {
        int month = 0, day = 0;
        if (caseless(segments[1], "index.asp")) {
            const DecodedKey key = decodeKey(query, "key", limits.keyBytes);
            const auto md = key.status == KeyStatus::ok ? monthDayKey(key.gbk) : std::nullopt;
            if (!md) return std::nullopt; // the plain handler explains a bad key
            std::tie(month, day) = *md;
        } else {
            char tail[8] = {};
            if (std::sscanf(segments[1].c_str(), "%2d-%2d.%5s", &month, &day, tail) != 3 ||
                !caseless(tail, "html"))
                return std::nullopt;
        }
        return answer(pages.dayPage(askedYear, month, day));
    }

    if (caseless(segments[0], "wnl2")) {
        const auto month = queryNumber(query, "month");
        if (month && (*month < 1 || *month > 12)) return outOfRange(req);
        const bool index = segments.size() == 1 ? splitTarget(req.target()).path.ends_with("/")
                                                : segments.size() == 2 && caseless(segments[1], "index.html");
        if (index) return answer(pages.calendarIndex(askedYear, month.value_or(year ? 1 : today.month)));
        if (segments.size() != 2) return std::nullopt;
        if (caseless(segments[1], "month.asp")) {
            if (!year || !month) return outOfRange(req);
            return answer(pages.calendarMonth(*year, *month));
        }
        int y = 0, m = 0;
        char tail[8] = {};
        if (std::sscanf(segments[1].c_str(), "%4d-%2d.%5s", &y, &m, tail) == 3 && caseless(tail, "html") &&
            segments[1].size() == 12) {
            if (!content::DynamicPages::yearInRange(y) || m < 1 || m > 12) return std::nullopt;
            return answer(pages.calendarMonth(y, m));
        }
    }
    return std::nullopt;
}

} // namespace corvanta::mirror
