#include "mirror/site.h"

#include "assess/html.h"
#include "charbase/gbk.h"
#include "mirror/dynamic_pages.h"
#include "mirror/request_text.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::mirror {

using namespace corvanta::literals;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHtml = "text/html; charset=GBK";
constexpr std::string_view kText = "text/plain; charset=GBK";
constexpr std::uintmax_t kMaxFileBytes = 64ull * 1024 * 1024;

bool equalsAsciiCaseless(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lx = static_cast<char>(x >= 'A' && x <= 'Z' ? x + 32 : x);
               const auto ly = static_cast<char>(y >= 'A' && y <= 'Z' ? y + 32 : y);
               return lx == ly;
           });
}

bool pathIs(const std::vector<std::string>& segments, std::initializer_list<std::string_view> want)
{
    return segments.size() == want.size() &&
           std::equal(segments.begin(), segments.end(), want.begin(),
                      [](const std::string& s, std::string_view w) { return equalsAsciiCaseless(s, w); });
}

std::string_view contentType(const fs::path& file)
{
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    static const std::pair<std::string_view, std::string_view> types[] = {
        {".htm", kHtml},
        {".html", kHtml},
        {".txt", kText},
        {".css", "text/css; charset=GBK"},
        {".js", "text/javascript; charset=GBK"},
        {".gif", "image/gif"},
        {".png", "image/png"},
        {".jpg", "image/jpeg"},
        {".jpeg", "image/jpeg"},
        {".ico", "image/x-icon"},
        {".svg", "image/svg+xml"},
        {".pdf", "application/pdf"},
        {".zip", "application/zip"},
        {".rtf", "application/rtf"},
        {".doc", "application/msword"},
        {".xls", "application/vnd.ms-excel"},
        {".docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {".xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {".odt", "application/vnd.oasis.opendocument.text"},
        {".ini", kText}};
    for (const auto& [e, t] : types)
        if (ext == e) return t;
    return "application/octet-stream";
}

// A whole GBK page; `title` and `body` are GBK, body already HTML.
std::string page(const std::string& title, const std::string& body)
{
    return "<!DOCTYPE html>\r\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=gbk\">"
           "<title>" +
           title + "</title></head>\r\n<body>\r\n" + body + "\r\n</body></html>\r\n";
}

Response make(http::status status, unsigned version, bool keepAlive, std::string_view type, std::string body)
{
    Response res{status, version};
    res.set(http::field::server, "corvanta-mirror");
    res.set(http::field::content_type, type);
    res.keep_alive(keepAlive);
    res.body() = std::move(body);
    res.prepare_payload();
    return res;
}

Response make(const Request& req, http::status status, std::string_view type, std::string body)
{
    return make(status, req.version(), req.keep_alive(), type, std::move(body));
}

// A part of a regular file. A FIFO or device planted in the root is refused
// at once instead of holding a server thread.
std::optional<std::string> readFile(const fs::path& file, std::uint64_t offset, std::uint64_t length)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::string data(static_cast<std::size_t>(length), '\0');
    std::size_t done = 0;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        while (done < data.size()) {
            const ssize_t n = ::pread(fd, data.data() + done, data.size() - done,
                                      static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    if (done != data.size()) return std::nullopt;
    return data;
}

std::optional<std::string> readWhole(const fs::path& file)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > kMaxFileBytes) return std::nullopt;
    return readFile(file, 0, size);
}

// "M月D日" as GBK: the month and the day, or nullopt.
std::optional<std::pair<int, int>> parseMonthDay(std::string_view key)
{
    const std::string month = "月"_gbk;
    const std::string day = "日"_gbk;
    const auto readInt = [](std::string_view s, int& out) {
        if (s.empty() || s.size() > 2) return false;
        out = 0;
        for (const char c : s) {
            if (c < '0' || c > '9') return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    const std::size_t m = key.find(month);
    if (m == std::string_view::npos || !key.ends_with(day)) return std::nullopt;
    int mo = 0;
    int d = 0;
    if (!readInt(key.substr(0, m), mo) || !readInt(key.substr(m + 2, key.size() - m - 4), d))
        return std::nullopt;
    static constexpr int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (mo < 1 || mo > 12 || d < 1 || d > days[mo - 1]) return std::nullopt;
    return std::pair{mo, d};
}

} // namespace

Site::Site(const ServerConfig& config, std::shared_ptr<NameStore> store, content::DynamicPages::Clock today)
    : versionText_(versionFileText(config.version)), store_(std::move(store)), maxRows_(config.maxRows),
      limits_(config.limits)
{
    std::error_code ec;
    root_ = fs::canonical(config.root, ec);
    if (ec || !fs::is_directory(root_, ec)) root_.clear();
    if (!root_.empty())
        dynamic_ = std::make_shared<const content::DynamicPages>(root_, today ? std::move(today)
                                                                              : content::beijingToday);
}

bool Site::isSearch(std::string_view target)
{
    const auto segments = normalisePath(splitTarget(target).path);
    return segments && pathIs(*segments, {"P20111229", "companyname_gs", "list.asp"});
}

Response Site::errorPage(http::status status, unsigned version, bool keepAlive)
{
    struct Text {
        http::status status;
        const char* title;
        const char* text;
    };
    static const Text texts[] = {
        {http::status::not_found, "404 页面不存在", "您要打开的页面不在这个镜像上。"},
        {http::status::method_not_allowed, "405 不支持的请求方法", "这个镜像只回答 GET 和 HEAD 请求。"},
        {http::status::uri_too_long, "414 地址太长", "请求的地址超过了镜像允许的长度。"},
        {http::status::request_header_fields_too_large, "431 请求头太大", "请求头超过了镜像允许的大小。"},
        {http::status::internal_server_error, "500 服务器内部错误", "镜像处理这个请求时出错。"},
        {http::status::service_unavailable, "503 服务暂时不可用", "镜像正忙，请稍后再试。"},
        {http::status::bad_request, "400 请求无效", "镜像无法理解这个请求。"},
    };
    const Text* t = &texts[std::size(texts) - 1];
    for (const auto& candidate : texts)
        if (candidate.status == status) t = &candidate;
    const std::string title = toGbk(t->title).value_or(std::string());
    const std::string text = toGbk(t->text).value_or(std::string());
    auto res =
        make(status, version, keepAlive, kHtml, page(title, "<h1>" + title + "</h1>\r\n<p>" + text + "</p>"));
    if (status == http::status::method_not_allowed) res.set(http::field::allow, "GET, HEAD");
    return res;
}

Response Site::searchRefusal(http::status status, unsigned version, bool keepAlive)
{
    std::string text;
    switch (status) {
    case http::status::too_many_requests:
        text = "查询过于频繁，请稍后再试。"_gbk;
        break;
    case http::status::service_unavailable:
        text = "重名查询服务暂时不可用。"_gbk;
        break;
    case http::status::uri_too_long:
        text = "查询文字太长。"_gbk;
        break;
    default:
        text = "查询文字不是有效的GBK文字。"_gbk;
    }
    auto res = make(status, version, keepAlive, kText, text);
    if (status == http::status::too_many_requests) res.set(http::field::retry_after, "3");
    return res;
}

Response Site::answer(const Request& req) const
{
    if (req.method() != http::verb::get && req.method() != http::verb::head)
        return errorPage(http::status::method_not_allowed, req.version(), req.keep_alive());
    try {
        return route(req);
    } catch (const std::exception&) {
        // A file that vanished under us, memory: one request fails, not the server.
        return errorPage(http::status::internal_server_error, req.version(), false);
    }
}

Response Site::route(const Request& req) const
{
    const Target target = splitTarget(req.target());
    const auto segments = normalisePath(target.path);
    if (!segments) return errorPage(http::status::bad_request, req.version(), req.keep_alive());
    if (pathIs(*segments, {"ver", "corv.txt"})) {
        auto res = make(req, http::status::ok, kText, versionText_);
        res.set(http::field::cache_control, "no-cache");
        return res;
    }
    if (pathIs(*segments, {"P20111229", "companyname_gs", "list.asp"}))
        return duplicateQuery(req, target.query);
    if (pathIs(*segments, {"P20111229", "doc", "list.asp"})) return documentList(req);
    if (dynamic_)
        if (auto res = dynamicPage(*dynamic_, req, *segments, target.query, limits_)) return std::move(*res);
    if (pathIs(*segments, {"today", "index.asp"})) return todayPage(req, target.query);
    return staticFile(req, *segments);
}

std::optional<fs::path> Site::resolve(const std::vector<std::string>& segments) const
{
    if (root_.empty()) return std::nullopt;
    fs::path p = root_;
    std::error_code ec;
    for (const auto& segment : segments) {
        // Hidden files (".git", ".htaccess") are never served.
        if (segment.front() == '.') return std::nullopt;
        fs::path next = p / segment;
        if (!fs::exists(fs::symlink_status(next, ec))) {
            // Page addresses were written for a server that ignores the
            // case of letters ("page_Gs" and "page_gs" are one folder).
            std::optional<fs::path> found;
            for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
                if (equalsAsciiCaseless(it->path().filename().string(), segment)) found = it->path();
            if (!found) return std::nullopt;
            next = *found;
        }
        p = next;
    }
    // Confinement: whatever links lie on the way, the file must be inside.
    const fs::path real = fs::canonical(p, ec);
    if (ec) return std::nullopt;
    const auto [rootEnd, realIt] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end()) return std::nullopt;
    return real;
}

Response Site::staticFile(const Request& req, const std::vector<std::string>& segments) const
{
    auto file = resolve(segments);
    std::error_code ec;
    if (file && fs::is_directory(*file, ec)) {
        if (!req.target().ends_with("/") && splitTarget(req.target()).query.empty()) {
            auto res = make(req, http::status::moved_permanently, kHtml, {});
            res.set(http::field::location, std::string(splitTarget(req.target()).path) + "/");
            return res;
        }
        const fs::path dir = *file;
        file.reset();
        for (const char* index : {"index.html", "index.htm"})
            if (fs::is_regular_file(dir / index, ec)) file = dir / index;
    }
    if (!file || !fs::is_regular_file(*file, ec))
        return errorPage(http::status::not_found, req.version(), req.keep_alive());
    const std::uintmax_t size = fs::file_size(*file, ec);
    if (ec || size > kMaxFileBytes)
        return errorPage(http::status::not_found, req.version(), req.keep_alive());
    const RangeAnswer range = parseRange(req[http::field::range], size);
    if (range.status == RangeStatus::unsatisfiable) {
        auto res = make(req, http::status::range_not_satisfiable, kHtml, {});
        res.set(http::field::content_range, "bytes */" + std::to_string(size));
        return res;
    }
    const bool partial = range.status == RangeStatus::partial;
    const std::uint64_t first = partial ? range.range.first : 0;
    const std::uint64_t length = partial ? range.range.last - range.range.first + 1 : size;
    auto data = readFile(*file, first, length);
    if (!data) return errorPage(http::status::not_found, req.version(), req.keep_alive());
    auto res = make(req, partial ? http::status::partial_content : http::status::ok, contentType(*file),
                    std::move(*data));
    res.set(http::field::accept_ranges, "bytes");
    if (partial)
        res.set(http::field::content_range, "bytes " + std::to_string(first) + "-" +
                                                std::to_string(first + length - 1) + "/" +
                                                std::to_string(size));
    return res;
}

Response Site::duplicateQuery(const Request& req, std::string_view query) const
{
    const DecodedKey key = decodeKey(query, "key", limits_.keyBytes);
    if (key.status == KeyStatus::tooLong)
        return searchRefusal(http::status::uri_too_long, req.version(), req.keep_alive());
    if (key.status != KeyStatus::ok)
        return searchRefusal(http::status::bad_request, req.version(), req.keep_alive());
    SearchQuery q;
    q.body = toUtf8(key.gbk);
    q.limit = maxRows_;
    for (auto [name, out] : {std::pair{"province", &q.province}, std::pair{"industry", &q.industry}}) {
        const DecodedKey extra = decodeKey(query, name, limits_.keyBytes);
        if (extra.status == KeyStatus::ok)
            *out = toUtf8(extra.gbk);
        else if (extra.status != KeyStatus::missing)
            return searchRefusal(http::status::bad_request, req.version(), req.keep_alive());
    }
    if (q.body.empty()) return make(req, http::status::ok, kHtml, {});
    if (!store_) return searchRefusal(http::status::service_unavailable, req.version(), req.keep_alive());
    std::vector<std::string> names;
    try {
        names = store_->search(q);
    } catch (const StoreError&) {
        return searchRefusal(http::status::service_unavailable, req.version(), req.keep_alive());
    }
    std::string body;
    for (const auto& name : names) {
        const auto gbk = toGbk(name);
        if (!gbk) continue;
        if (!body.empty()) body += "<br>";
        body += *gbk;
    }
    auto res = make(req, http::status::ok, kHtml, std::move(body));
    res.set(http::field::cache_control, "no-cache");
    return res;
}

Response Site::todayPage(const Request& req, std::string_view query) const
{
    const DecodedKey key = decodeKey(query, "key", limits_.keyBytes);
    const auto monthDay = key.status == KeyStatus::ok ? parseMonthDay(key.gbk) : std::nullopt;
    if (!monthDay) return errorPage(http::status::bad_request, req.version(), req.keep_alive());
    const auto [month, day] = *monthDay;
    const std::string name = std::to_string(month) + "-" + std::to_string(day) + ".html";
    if (const auto file = resolve({"today", name})) {
        if (auto data = readWhole(*file)) return make(req, http::status::ok, kHtml, std::move(*data));
    }
    const std::string title = "历史上的今天"_gbk + " " + key.gbk;
    return make(req, http::status::ok, kHtml,
                page(title, "<h1>" + title + "</h1>\r\n<p>" + "这一天还没有收录的内容。"_gbk + "</p>"));
}

Response Site::documentList(const Request& req) const
{
    if (const auto file = resolve({"P20111229", "doc", "list.html"})) {
        if (auto data = readWhole(*file)) return make(req, http::status::ok, kHtml, std::move(*data));
    }
    // Without a prepared page, list the folder's documents.
    std::vector<std::string> files;
    std::error_code ec;
    if (const auto dir = resolve({"P20111229", "doc"}))
        for (fs::directory_iterator it(*dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (it->is_regular_file(ec) && n.front() != '.' && !n.starts_with("index.")) files.push_back(n);
        }
    std::sort(files.begin(), files.end());
    std::string list = "<ul>\r\n";
    for (const auto& n : files)
        list += "<li><a href=\"" + assess::percentEncode(n) + "\">" +
                assess::htmlEscape(toGbk(n).value_or(assess::percentEncode(n))) + "</a></li>\r\n";
    list += "</ul>";
    const std::string title = "相关文档下载"_gbk;
    return make(req, http::status::ok, kHtml, page(title, "<h1>" + title + "</h1>\r\n" + list));
}

} // namespace corvanta::mirror
