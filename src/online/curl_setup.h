#pragma once
// What every transfer of the program shares (page fetches and the updater's
// downloads): http and https only, also after a redirect; no signals; a
// connect timeout; proxies from the environment, loopback never through one.
#include "app/lazy_library.h"

#include <curl/curl.h>

// libcurl and the TLS and Kerberos stacks behind it load on the first
// transfer; the core calls it only through this. Its ABI has kept this
// name since 7.16.
#define CORVANTA_CURL(fn) CORVANTA_LAZY("libcurl.so.4", fn)

namespace corvanta::online {

// curl_global_init, once per process, from any thread.
void initialiseCurl();
void applyTransferDefaults(CURL* handle, long connectTimeoutMs);

} // namespace corvanta::online
