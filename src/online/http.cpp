#include "online/http.h"

#include "online/curl_setup.h"

#include <memory>

namespace corvanta::online {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void appendEscaped(std::string& out, unsigned char b)
{
    out += '%';
    out += kHex[b >> 4];
    out += kHex[b & 0x0F];
}

struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool overflow = false;
    std::stop_token stop;
};

std::size_t onData(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The size option does not stop a chunked reply; the cap holds here.
    if (t->body.size() + n > t->cap) {
        t->overflow = true;
        return 0;
    }
    t->body.append(data, n);
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* c) const { CORVANTA_CURL(curl_easy_cleanup)(c); }
};

} // namespace

std::string wireUrl(std::string_view url)
{
    std::string out;
    out.reserve(url.size());
    for (const char ch : url) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 || b <= 0x20 || b == 0x7F)
            appendEscaped(out, b);
        else
            out += ch;
    }
    return out;
}

std::string percentEncode(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        const bool plain = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                           b == '-' || b == '_' || b == '.' || b == '~';
        if (plain)
            out += ch;
        else
            appendEscaped(out, b);
    }
    return out;
}

std::string httpGet(std::string_view url, const HttpOptions& options)
{
    initialiseCurl();
    std::unique_ptr<CURL, CurlDeleter> handle(CORVANTA_CURL(curl_easy_init)());
    if (!handle) return {};
    CURL* c = handle.get();
    const std::string wire = wireUrl(url);
    Transfer t;
    t.cap = options.maxBodyBytes;
    t.stop = options.stop;

    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_URL, wire.c_str());
    applyTransferDefaults(c, options.connectTimeoutMs);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_ACCEPT_ENCODING, "");
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_WRITEFUNCTION, &onData);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_WRITEDATA, &t);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_XFERINFODATA, &t);
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_NOPROGRESS, 0L);

    curl_slist* headers = nullptr;
    headers = CORVANTA_CURL(curl_slist_append)(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = CORVANTA_CURL(curl_slist_append)(headers, "Connection: close");
    CORVANTA_CURL(curl_easy_setopt)(c, CURLOPT_HTTPHEADER, headers);

    const CURLcode rc = CORVANTA_CURL(curl_easy_perform)(c);
    CORVANTA_CURL(curl_slist_free_all)(headers);
    if (rc != CURLE_OK || t.overflow) return {};
    return std::move(t.body);
}

} // namespace corvanta::online
