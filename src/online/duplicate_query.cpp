#include "online/duplicate_query.h"

#include "charbase/gbk.h"
#include "online/http.h"
#include "online/project_links.h"
#include "online/site.h"

#include <chrono>

namespace corvanta::online {

using namespace corvanta::literals;

namespace {
bool paused = false;
std::chrono::steady_clock::time_point pauseEnd;
} // namespace

std::string cleanQueryText(std::string_view gbk)
{
    std::string text(gbk);
    for (const char c : kQueryStripList)
        text = removeAsciiCaseless(text, c);
    return text;
}

std::string duplicateQueryUrl(std::string_view cleanedGbk)
{
    return baseUrl() + std::string(siteFolder) + "/companyname_gs/list.asp?key=" + percentEncode(cleanedGbk);
}

std::string duplicateAnswerText(std::string_view body)
{
    std::string text;
    text.reserve(body.size());
    for (std::size_t i = 0; i < body.size();) {
        if (body.substr(i, 4) == "<br>") {
            text += "\r\n";
            i += 4;
        } else {
            text += body[i++];
        }
    }
    return text.empty() ? "未查到重名"_gbk : text;
}

std::string queryDuplicateNames(std::string_view cleanedGbk, std::stop_token stop)
{
    HttpOptions options;
    options.stop = std::move(stop);
    return duplicateAnswerText(httpGet(duplicateQueryUrl(cleanedGbk), options));
}

bool queryPaused()
{
    return paused && std::chrono::steady_clock::now() < pauseEnd;
}

void startQueryPause()
{
    paused = true;
    pauseEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryPauseMs);
}

void endQueryPause()
{
    paused = false;
}

std::string webSearchUrl(std::string_view fullNameGbk)
{
    return std::string(links::kWebSearch) + percentEncode(toUtf8(fullNameGbk));
}

std::string trademarkQueryUrl()
{
    return std::string(links::kTrademarkQuery);
}

std::string homePageUrl()
{
    return std::string(links::kHomePage);
}

std::string legalNoticeUrl()
{
    return std::string(links::kLegalNotice);
}

} // namespace corvanta::online
