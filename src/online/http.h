#pragma once
// Plain HTTP GET for every online feature. Callers get the body bytes exactly
// as sent, or empty bytes when the request failed; they convert text themselves.
#include <cstddef>
#include <stop_token>
#include <string>
#include <string_view>

namespace corvanta::online {

struct HttpOptions {
    long connectTimeoutMs = 8000;
    long totalTimeoutMs = 30000;
    // A reply larger than this is a failure: nothing the program fetches is
    // near it, and a runaway or hostile server must not fill the memory.
    std::size_t maxBodyBytes = std::size_t{8} << 20;
    // A stop request aborts the transfer within about a second.
    std::stop_token stop;
};

// Blocks until the reply is complete or the request failed. Only http and
// https are fetched (also after a redirect); proxies come from the
// environment (http_proxy, https_proxy, no_proxy), loopback never goes
// through one. Bytes of 0x80 and above, spaces and control characters in
// the URL are sent percent-encoded, so GBK query text arrives as GBK bytes.
std::string httpGet(std::string_view url, const HttpOptions& options = {});

// The URL as it goes on the wire: every byte of 0x80 and above, every space
// and control character as %XX; everything else as it is.
std::string wireUrl(std::string_view url);

// Percent-encodes every byte except A-Z a-z 0-9 - _ . ~, for user text placed
// into a URL (the query key of the duplicate-name lookup and the like).
std::string percentEncode(std::string_view bytes);

} // namespace corvanta::online
