#pragma once
// Plain functions over the bytes of a request: the query key decoder, the
// path normaliser and the Range header. They take untrusted input and never
// throw, so the fuzz targets call them directly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::mirror {

// %XX escapes turned into bytes; "+" into a space when plusIsSpace (query
// values). A "%" not followed by two hex digits stays as it is.
std::string percentDecode(std::string_view text, bool plusIsSpace);

// ASCII without control characters, and GBK pairs (lead 0x81..0xFE, trail
// 0x40..0xFE but not 0x7F). Anything else, 0x80 and 0xFF alone included, is
// not GBK.
bool isValidGbk(std::string_view text);

// The value of the first `name=` parameter of a query string, decoded. A key
// arrives either as raw GBK bytes or percent-encoded GBK; both decode the same.
std::optional<std::string> queryValue(std::string_view query, std::string_view name);

enum class KeyStatus { ok, missing, notGbk, tooLong };
struct DecodedKey {
    KeyStatus status = KeyStatus::missing;
    std::string gbk; // set when ok
};
// A query key checked for GBK and for its length in bytes.
DecodedKey decodeKey(std::string_view query, std::string_view name, std::size_t maxBytes);

// A request target split into its path and its query (without the "?").
struct Target {
    std::string_view path;
    std::string_view query;
};
Target splitTarget(std::string_view target);

// The decoded segments of a path, with "." and empty segments dropped.
// nullopt when the path does not start with "/", climbs with "..", or holds
// a NUL, a backslash or another control character once decoded.
std::optional<std::vector<std::string>> normalisePath(std::string_view path);

// A single byte range of a resource of `size` bytes, both ends inclusive.
struct ByteRange {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};
enum class RangeStatus { whole, partial, unsatisfiable };
struct RangeAnswer {
    RangeStatus status = RangeStatus::whole;
    ByteRange range;
};
// "bytes=a-b", "bytes=a-" and "bytes=-n". Several ranges or another unit
// are answered with the whole resource, which a server may always do.
RangeAnswer parseRange(std::string_view header, std::uint64_t size);

} // namespace corvanta::mirror
