#pragma once
// The duplicate company-name lookup: cleaning the typed body, the request,
// the answer as lines, and the program-wide three-second pause.
#include <stop_token>
#include <string>
#include <string_view>

namespace corvanta::online {

// The 57 ASCII characters removed from the query text (any case).
inline constexpr std::string_view kQueryStripList =
    "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+='";

// Removes every character of the strip list, in order, ignoring ASCII case.
std::string cleanQueryText(std::string_view gbk);

// baseUrl + "P20111229/companyname_gs/list.asp?key=" + the key, the key
// percent-encoded as GBK bytes so that no typed character can change the
// request.
std::string duplicateQueryUrl(std::string_view cleanedGbk);

// The server's answer with every "<br>" turned into CR LF; empty answers
// become "未查到重名" (GBK).
std::string duplicateAnswerText(std::string_view body);

// Fetches and formats the answer for an already cleaned, non-empty body.
std::string queryDuplicateNames(std::string_view cleanedGbk, std::stop_token stop = {});

// Program-wide: a query starts a three-second pause that holds even when
// the window is closed and opened again. The window's timer ends it on
// time; without the window it runs out by itself. GUI thread only.
inline constexpr int kQueryPauseMs = 3000;
bool queryPaused();
void startQueryPause();
void endQueryPause();

// The outside links (UTF-8 URLs ready for the desktop's browser).
std::string webSearchUrl(std::string_view fullNameGbk);
std::string trademarkQueryUrl();
std::string homePageUrl();
std::string legalNoticeUrl();

} // namespace corvanta::online
