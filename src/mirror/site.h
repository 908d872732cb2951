#pragma once
// What the mirror answers to one request, as a plain function of the
// request: the version file, the content root's files, the dynamic pages and
// the duplicate-name query. The network side (server.h) adds limits,
// timeouts, the rate limit and the access log around it.
#include "content/dynamic_pages.h"
#include "mirror/config.h"
#include "mirror/name_store.h"

#include <boost/beast/http.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace corvanta::mirror {

namespace http = boost::beast::http;
using Request = http::request<http::empty_body>;
using Response = http::response<http::string_body>;

class Site {
public:
    // `today`: the date the calendar pages are computed for when no year is
    // asked (default: the Beijing clock).
    Site(const ServerConfig& config, std::shared_ptr<NameStore> store,
         content::DynamicPages::Clock today = {});

    Response answer(const Request& request) const;

    // Whether the request is a duplicate-name query: the server runs those
    // off its network threads and under the per-client rate limit.
    static bool isSearch(std::string_view target);

    // The GBK answers the server gives for its own refusals.
    static Response errorPage(http::status status, unsigned version, bool keepAlive);
    static Response searchRefusal(http::status status, unsigned version, bool keepAlive);

private:
    Response route(const Request& request) const;
    Response staticFile(const Request& request, const std::vector<std::string>& segments) const;
    Response duplicateQuery(const Request& request, std::string_view query) const;
    Response todayPage(const Request& request, std::string_view query) const;
    Response documentList(const Request& request) const;
    std::optional<std::filesystem::path> resolve(const std::vector<std::string>& segments) const;

    std::filesystem::path root_; // canonical, or empty when the root is missing
    std::string versionText_;
    std::shared_ptr<NameStore> store_;
    std::size_t maxRows_;
    Limits limits_;
    std::shared_ptr<const content::DynamicPages> dynamic_; // the calendar pages computed on request
};

} // namespace corvanta::mirror
