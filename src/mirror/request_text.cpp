#include "mirror/request_text.h"

#include "assess/html.h"

#include <algorithm>
#include <charconv>

namespace corvanta::mirror {

namespace {

bool parseNumber(std::string_view text, std::uint64_t& out)
{
    if (text.empty() || text.size() > 19) return false;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string percentDecode(std::string_view text, bool plusIsSpace)
{
    if (!plusIsSpace) return assess::percentDecode(text);
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return assess::percentDecode(spaced);
}

bool isValidGbk(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (b < 0x20 || b == 0x7F) return false;
            continue;
        }
        if (b == 0x80 || b == 0xFF || i + 1 >= text.size()) return false;
        const auto t = static_cast<unsigned char>(text[i + 1]);
        if (t < 0x40 || t == 0x7F || t == 0xFF) return false;
        ++i;
    }
    return true;
}

std::optional<std::string> queryValue(std::string_view query, std::string_view name)
{
    std::size_t at = 0;
    while (at <= query.size()) {
        std::size_t end = query.find('&', at);
        if (end == std::string_view::npos) end = query.size();
        const std::string_view pair = query.substr(at, end - at);
        const std::size_t eq = pair.find('=');
        const std::string_view key = pair.substr(0, eq);
        if (percentDecode(key, true) == name)
            return eq == std::string_view::npos ? std::string() : percentDecode(pair.substr(eq + 1), true);
        at = end + 1;
    }
    return std::nullopt;
}

DecodedKey decodeKey(std::string_view query, std::string_view name, std::size_t maxBytes)
{
    auto value = queryValue(query, name);
    if (!value) return {KeyStatus::missing, {}};
    if (value->size() > maxBytes) return {KeyStatus::tooLong, {}};
    if (!isValidGbk(*value)) return {KeyStatus::notGbk, {}};
    return {KeyStatus::ok, std::move(*value)};
}

Target splitTarget(std::string_view target)
{
    const std::size_t q = target.find('?');
    if (q == std::string_view::npos) return {target, {}};
    return {target.substr(0, q), target.substr(q + 1)};
}

std::optional<std::vector<std::string>> normalisePath(std::string_view path)
{
    if (path.empty() || path.front() != '/') return std::nullopt;
    const std::string decoded = percentDecode(path, false);
    std::vector<std::string> segments;
    std::size_t at = 1;
    while (at <= decoded.size()) {
        std::size_t end = decoded.find('/', at);
        if (end == std::string::npos) end = decoded.size();
        std::string segment = decoded.substr(at, end - at);
        at = end + 1;
        for (const char c : segment) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x20 || b == 0x7F || c == '\\') return std::nullopt;
        }
        if (segment.empty() || segment == ".") continue;
        if (segment == "..") return std::nullopt;
        segments.push_back(std::move(segment));
    }
    return segments;
}

RangeAnswer parseRange(std::string_view header, std::uint64_t size)
{
    constexpr std::string_view unit = "bytes=";
    if (header.substr(0, unit.size()) != unit) return {};
    const std::string_view spec = header.substr(unit.size());
    if (spec.find(',') != std::string_view::npos) return {};
    const std::size_t dash = spec.find('-');
    if (dash == std::string_view::npos) return {};
    const std::string_view a = spec.substr(0, dash);
    const std::string_view b = spec.substr(dash + 1);
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    if (a.empty()) {
        // The last n bytes.
        if (!parseNumber(b, last)) return {};
        if (last == 0 || size == 0) return {RangeStatus::unsatisfiable, {}};
        return {RangeStatus::partial, {last >= size ? 0 : size - last, size - 1}};
    }
    if (!parseNumber(a, first)) return {};
    if (b.empty()) {
        last = size == 0 ? 0 : size - 1;
    } else if (!parseNumber(b, last) || last < first) {
        return {};
    }
    if (first >= size) return {RangeStatus::unsatisfiable, {}};
    if (last >= size) last = size - 1;
    return {RangeStatus::partial, {first, last}};
}

} // namespace corvanta::mirror
