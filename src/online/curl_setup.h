#pragma once
// What every transfer of the program shares (page fetches and the updater's
// downloads): http and https only, also after a redirect; no signals; a
// connect timeout; proxies from the environment, loopback never through one.
#include <curl/curl.h>

namespace corvanta::online {

// curl_global_init, once per process, from any thread.
void initialiseCurl();
void applyTransferDefaults(CURL* handle, long connectTimeoutMs);

} // namespace corvanta::online
