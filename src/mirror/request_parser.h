#pragma once
// The bytes of one request read the way a connection reads them: the same
// parser and the same limits, as a plain function over a buffer.
#include "mirror/config.h"
#include "mirror/site.h"

#include <optional>
#include <string_view>

namespace corvanta::mirror {

struct ParsedRequest {
    std::optional<Request> request; // set when a whole request was read
    // Otherwise the answer a connection gives (400, 414, 431), or none when
    // the bytes end before the request does.
    std::optional<http::status> refusal;
};

using RequestParser = http::request_parser<http::empty_body>;

// Which limit a request over the header limit broke: the request line (a
// long address, 414) or the headers after it (431).
http::status oversizedHeaderStatus(const RequestParser& parser);

ParsedRequest parseRequest(std::string_view bytes, const Limits& limits);

} // namespace corvanta::mirror
