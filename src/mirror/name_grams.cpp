#include "mirror/name_store.h"

#include <algorithm>

namespace corvanta::mirror {

namespace {

// Code points of well-formed UTF-8; a stray byte counts as one unit.
std::vector<std::string_view> codePoints(std::string_view s)
{
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        n = std::min(n, s.size() - i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

} // namespace

std::vector<std::string> nameGrams(std::string_view utf8)
{
    const auto cps = codePoints(utf8);
    std::vector<std::string> out;
    out.reserve(cps.size() * 2);
    for (std::size_t i = 0; i < cps.size(); ++i) {
        out.emplace_back(cps[i]);
        if (i + 1 < cps.size()) out.push_back(std::string(cps[i]) + std::string(cps[i + 1]));
    }
    return out;
}

std::vector<std::string> queryGrams(std::string_view utf8)
{
    const auto cps = codePoints(utf8);
    std::vector<std::string> out;
    if (cps.size() == 1) out.emplace_back(cps[0]);
    for (std::size_t i = 0; i + 1 < cps.size(); ++i) {
        std::string g = std::string(cps[i]) + std::string(cps[i + 1]);
        if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(std::move(g));
    }
    return out;
}

void orderNames(std::vector<std::string>& names)
{
    const auto length = [](const std::string& s) {
        return std::count_if(s.begin(), s.end(),
                             [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const auto la = length(a);
        const auto lb = length(b);
        return la != lb ? la < lb : a < b;
    });
}

bool isPostgresUrl(std::string_view url)
{
    return url.starts_with("postgresql://") || url.starts_with("postgres://") ||
           url.find("dbname=") != std::string_view::npos || url.find("host=") != std::string_view::npos;
}

std::unique_ptr<NameStore> openNameStore(const std::string& url, bool readOnly, PostgresOptions postgres)
{
    if (isPostgresUrl(url)) return openPostgresStore(url, postgres);
    constexpr std::string_view scheme = "sqlite:";
    std::string path = url.starts_with(scheme) ? url.substr(scheme.size()) : url;
    // sqlite:///abs/path as well as sqlite:/abs/path and sqlite:rel/path
    if (path.starts_with("//")) path.erase(0, 2);
    return openSqliteStore(path, readOnly);
}

} // namespace corvanta::mirror
