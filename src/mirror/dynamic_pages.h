#pragma once
// The calendar pages the mirror computes for the year asked ("?year=",
// default: this year on the Beijing clock): 开张吉日 (P20111229/j2011.htm),
// the day pages (today/index.asp?key=M月D日, today/M-D.html) and the perpetual
// calendar (wnl2/, wnl2/YYYY-MM.html and wnl2/month.asp?year=&month= for
// 1901-2100). Everything else goes on to the files of the root.
#include "content/dynamic_pages.h"
#include "mirror/config.h"

#include <boost/beast/http.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::mirror {

// nullopt: not a computed page, or the root has no sources to compute from.
std::optional<boost::beast::http::response<boost::beast::http::string_body>>
dynamicPage(const content::DynamicPages& pages,
            const boost::beast::http::request<boost::beast::http::empty_body>& req,
            const std::vector<std::string>& segments, std::string_view query, const Limits& limits);

} // namespace corvanta::mirror
