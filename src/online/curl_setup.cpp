#include "online/curl_setup.h"

#include <cstdlib>
#include <mutex>
#include <string>

namespace corvanta::online {

namespace {

// The environment's no_proxy list with loopback added: setting the option
// replaces the environment's value, so both are kept.
std::string noProxyList()
{
    std::string list = "localhost,127.0.0.1,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        if (const char* v = std::getenv(name); v != nullptr && *v != '\0') {
            list += ',';
            list += v;
            break;
        }
    }
    return list;
}

} // namespace

void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { CORVANTA_CURL(curl_global_init)(CURL_GLOBAL_DEFAULT); });
}

void applyTransferDefaults(CURL* c, long connectTimeoutMs)
{
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_PROTOCOLS_STR, "http,https");
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_FOLLOWLOCATION, 1L);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_MAXREDIRS, 5L);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_NOSIGNAL, 1L);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
    // libcurl keeps its own copy of the text.
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_NOPROXY, noProxyList().c_str());
}

} // namespace corvanta::online
