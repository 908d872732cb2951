#pragma once
// Who a request comes from, for the per-client limits: an IPv4 address, or
// the /64 network of an IPv6 one (a single host is handed a whole /64, so
// counting /128s would give it billions of buckets). Behind a trusted
// reverse proxy, the client it names in X-Forwarded-For.
#include <utility> // before Asio: 1.74 uses std::exchange without it

#include <boost/asio/ip/address.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::mirror {

std::string clientKey(const boost::asio::ip::address& address);

// `peer` unless it is one of `trusted`; then the right-most address of the
// X-Forwarded-For list that is not itself a trusted proxy (the left part of
// the list is whatever the client chose to send). A malformed entry leaves
// the peer, so a proxy's own clients cannot pick their bucket.
boost::asio::ip::address forwardedClient(const boost::asio::ip::address& peer, std::string_view forwardedFor,
                                         const std::vector<boost::asio::ip::address>& trusted);

bool isTrusted(const boost::asio::ip::address& peer, const std::vector<boost::asio::ip::address>& trusted);

} // namespace corvanta::mirror
