#include "mirror/request_parser.h"

#include <boost/asio/buffer.hpp>

namespace corvanta::mirror {

http::status oversizedHeaderStatus(const RequestParser& parser)
{
    // The parser fills in the target once the request line is complete.
    return parser.get().target().empty() ? http::status::uri_too_long
                                         : http::status::request_header_fields_too_large;
}

ParsedRequest parseRequest(std::string_view bytes, const Limits& limits)
{
    RequestParser parser;
    parser.header_limit(static_cast<std::uint32_t>(limits.headerBytes));
    parser.eager(true);
    boost::beast::error_code ec;
    std::size_t used = 0;
    while (used < bytes.size() && !parser.is_done()) {
        const std::size_t n = parser.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        if (ec == http::error::need_more) break;
        if (ec == http::error::header_limit) return {std::nullopt, oversizedHeaderStatus(parser)};
        if (ec) return {std::nullopt, http::status::bad_request};
        if (n == 0) break;
        used += n;
    }
    if (!parser.is_done()) return {};
    Request req = parser.release();
    if (req.target().size() > limits.targetBytes) return {std::nullopt, http::status::uri_too_long};
    return {std::move(req), std::nullopt};
}

} // namespace corvanta::mirror
