#pragma once
// What the mirror answers to one request, as a plain function of the
// request: the version file, the content root's files, the dynamic pages and
// the duplicate-name query. The network side (server.h) adds limits,
// timeouts, the rate limit and the access log around it.
#include "content/dynamic_pages.h"
#include "mirror/config.h"
#include "mirror/content_index.h"
#include "mirror/file_body.h"
#include "mirror/name_store.h"

#include <boost/beast/http.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>

namespace corvanta::mirror {

namespace http = boost::beast::http;
using Request = http::request<http::empty_body>;
using Response = http::response<http::string_body>;
// A file of the content root, sent in chunks as the client reads.
using FileResponse = http::response<FileRangeBody>;
using Reply = std::variant<Response, FileResponse>;

unsigned statusOf(const Reply& reply);
std::uint64_t bodyBytes(const Reply& reply);
bool keepsAlive(const Reply& reply);

class Site {
public:
    // `today`: the date the calendar pages are computed for when no year is
    // asked (default: the Beijing clock).
    Site(const ServerConfig& config, std::shared_ptr<NameStore> store,
         content::DynamicPages::Clock today = {});

    Reply answer(const Request& request, const SearchControl& control = {}) const;

    // Whether the request is a duplicate-name query: the server runs those
    // off its network threads and under the per-client rate limit.
    static bool isSearch(std::string_view target);

    // The GBK answers the server gives for its own refusals.
    static Response errorPage(http::status status, unsigned version, bool keepAlive);
    static Response searchRefusal(http::status status, unsigned version, bool keepAlive);

private:
    // A file of the root, opened: its status says whether it is missing or
    // could not be read for another reason (which is not the client's fault).
    struct Opened {
        ContentIndex::Status status = ContentIndex::Status::missing;
        FileHandle file;
        std::uint64_t size = 0;
        bool folder = false;
    };

    // Dynamic paths first, then the files of the root; a new generated page
    // is one more branch here.
    Reply route(const Request& request, const SearchControl& control) const;
    Reply staticFile(const Request& request, const std::vector<std::string>& segments) const;
    Response duplicateQuery(const Request& request, std::string_view query,
                            const SearchControl& control) const;
    Reply todayPage(const Request& request, std::string_view query) const;
    Reply documentList(const Request& request) const;
    // Resolved through the index and every link on the way; found only
    // inside the root and outside hidden folders, and opened without
    // following a link that appears after the check.
    Opened open(const std::vector<std::string>& segments) const;
    Reply sendFile(const Request& request, Opened&& file, std::string_view type) const;

    std::filesystem::path root_; // canonical, or empty when the root is missing
    std::unique_ptr<ContentIndex> index_;
    std::string versionText_;
    std::shared_ptr<NameStore> store_;
    std::size_t maxRows_;
    Limits limits_;
    std::shared_ptr<const content::DynamicPages> dynamic_; // the calendar pages computed on request
};

} // namespace corvanta::mirror
