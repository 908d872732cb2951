// What the mirror reads from a client: the request bytes, the target's path,
// the duplicate-query key and the Range header. Any bytes get an answer or
// wait for more; a path that passes never climbs or carries a control byte;
// a key that passes is GBK within its limit and survives percent-encoding; a
// range that passes lies inside the resource.
#include "fuzz_support.h"
#include "mirror/request_parser.h"
#include "mirror/request_text.h"

#include <cstdio>

using namespace corvanta;

namespace {

std::string percentEncode(std::string_view bytes)
{
    std::string out;
    char hex[4];
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "%%%02X", c);
        out += hex;
    }
    return out;
}

void checkPath(std::string_view path)
{
    const auto segments = mirror::normalisePath(path);
    if (!segments) return;
    std::string joined;
    for (const std::string& s : *segments) {
        FUZZ_CHECK(!s.empty() && s != "." && s != "..");
        for (unsigned char c : s)
            FUZZ_CHECK(c >= 0x20 && c != 0x7F && c != '/' && c != '\\');
        joined += "/" + percentEncode(s);
    }
    // The decoded segments, encoded again, name the same file.
    const auto again = mirror::normalisePath(joined.empty() ? "/" : joined);
    FUZZ_CHECK(again && *again == *segments);
}

void checkKey(std::string_view query, std::size_t maxBytes)
{
    const mirror::DecodedKey key = mirror::decodeKey(query, "key", maxBytes);
    if (key.status != mirror::KeyStatus::ok) return;
    FUZZ_CHECK(mirror::isValidGbk(key.gbk));
    FUZZ_CHECK(key.gbk.size() <= maxBytes);
    const mirror::DecodedKey back = mirror::decodeKey("key=" + percentEncode(key.gbk), "key", maxBytes);
    FUZZ_CHECK(back.status == mirror::KeyStatus::ok && back.gbk == key.gbk);
}

void checkRange(std::string_view header, std::uint64_t size)
{
    const mirror::RangeAnswer answer = mirror::parseRange(header, size);
    if (answer.status != mirror::RangeStatus::partial) return;
    FUZZ_CHECK(answer.range.first <= answer.range.last);
    FUZZ_CHECK(answer.range.last < size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto f = fuzz::fields(data, size, 4);

    mirror::Limits limits;
    limits.headerBytes = 1024;
    limits.targetBytes = 256;
    const mirror::ParsedRequest parsed = mirror::parseRequest(f[3], limits);
    FUZZ_CHECK(!(parsed.request && parsed.refusal));
    if (parsed.request) {
        const std::string_view target = parsed.request->target();
        FUZZ_CHECK(target.size() <= limits.targetBytes);
        const mirror::Target split = mirror::splitTarget(target);
        checkPath(split.path);
        checkKey(split.query, limits.keyBytes);
    }

    checkPath(f[0]);
    checkKey(f[1], 16);
    const std::uint64_t resource = f[2].empty() ? 0 : static_cast<unsigned char>(f[2][0]) * 37u;
    checkRange(f[2], resource);
    return 0;
}
