#pragma once
// The project's own addresses and the outside sites the program links to,
// kept in one place so that a move of any of them is one edit.
#include <string_view>

namespace corvanta::online::links {

inline constexpr std::string_view kHomePage = "https://corvanta.org/";
inline constexpr std::string_view kIssueTracker = "https://github.com/corvanta/corvanta/issues";
inline constexpr std::string_view kLegalNotice = "https://corvanta.org/legal.html";
// Web search: the query text follows as percent-encoded UTF-8.
inline constexpr std::string_view kWebSearch = "https://www.baidu.com/s?ie=utf-8&wd=";
// The trademark office's public online query.
inline constexpr std::string_view kTrademarkQuery = "https://wcjs.sbj.cnipa.gov.cn/home";

} // namespace corvanta::online::links
