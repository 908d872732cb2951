#include "mirror/client_key.h"

#include <algorithm>

namespace corvanta::mirror {

namespace ip = boost::asio::ip;

namespace {

ip::address plain(const ip::address& a)
{
    if (a.is_v6() && a.to_v6().is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, a.to_v6());
    return a;
}

std::string_view trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

} // namespace

std::string clientKey(const ip::address& address)
{
    const ip::address a = plain(address);
    if (a.is_v4()) return a.to_string();
    auto bytes = a.to_v6().to_bytes();
    std::fill(bytes.begin() + 8, bytes.end(), 0);
    return ip::address_v6(bytes).to_string() + "/64";
}

bool isTrusted(const ip::address& peer, const std::vector<ip::address>& trusted)
{
    const ip::address p = plain(peer);
    return std::any_of(trusted.begin(), trusted.end(), [&](const ip::address& t) { return plain(t) == p; });
}

ip::address forwardedClient(const ip::address& peer, std::string_view forwardedFor,
                            const std::vector<ip::address>& trusted)
{
    if (!isTrusted(peer, trusted)) return peer;
    ip::address client = peer;
    while (!forwardedFor.empty()) {
        const std::size_t comma = forwardedFor.rfind(',');
        const std::string_view item =
            trim(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
        forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
        boost::system::error_code ec;
        const ip::address a = ip::make_address(std::string(item), ec);
        if (ec) return client;
        client = a;
        if (!isTrusted(a, trusted)) return a;
    }
    return client;
}

} // namespace corvanta::mirror
