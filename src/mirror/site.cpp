#include "mirror/site.h"

#include "assess/html.h"
#include "charbase/gbk.h"
#include "mirror/dynamic_pages.h"
#include "mirror/request_text.h"

#include <algorithm>
#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::mirror {

using namespace corvanta::literals;
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHtml = "text/html; charset=GBK";
constexpr std::string_view kText = "text/plain; charset=GBK";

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

// A path for a Location header: each segment percent-encoded, so that no
// segment can turn the address into another host ("//host").
std::string encodedPath(const std::vector<std::string>& segments)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (const auto& segment : segments) {
        out += '/';
        for (const char c : segment) {
            const auto b = static_cast<unsigned char>(c);
            if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' ||
                c == '_' || c == '.' || c == '~') {
                out += c;
            } else {
                out += '%';
                out += digits[b >> 4];
                out += digits[b & 15];
            }
        }
    }
    return out + "/";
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

unsigned statusOf(const Reply& reply)
{
    return std::visit([](const auto& r) { return static_cast<unsigned>(r.result_int()); }, reply);
}

std::uint64_t bodyBytes(const Reply& reply)
{
    return std::visit([](const auto& r) -> std::uint64_t { return r.payload_size().value_or(0); }, reply);
}

bool keepsAlive(const Reply& reply)
{
    return std::visit([](const auto& r) { return r.keep_alive(); }, reply);
}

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
    index_ = std::make_unique<ContentIndex>(root_);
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

Reply Site::answer(const Request& req, const SearchControl& control) const
{
    if (req.method() != http::verb::get && req.method() != http::verb::head)
        return errorPage(http::status::method_not_allowed, req.version(), req.keep_alive());
    try {
        return route(req, control);
    } catch (const std::exception&) {
        // A file that vanished under us, memory: one request fails, not the server.
        return errorPage(http::status::internal_server_error, req.version(), false);
    }
}

Reply Site::route(const Request& req, const SearchControl& control) const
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
        return duplicateQuery(req, target.query, control);
    if (pathIs(*segments, {"P20111229", "doc", "list.asp"})) return documentList(req);
    if (dynamic_)
        if (auto res = dynamicPage(*dynamic_, req, *segments, target.query, limits_)) return std::move(*res);
    if (pathIs(*segments, {"today", "index.asp"})) return todayPage(req, target.query);
    return staticFile(req, *segments);
}

Site::Opened Site::open(const std::vector<std::string>& segments) const
{
    using Status = ContentIndex::Status;
    Opened o;
    const ContentIndex::Found found = index_->find(segments);
    o.status = found.status;
    if (found.status != Status::found) return o;
    const auto missing = [](int err) { return err == ENOENT || err == ENOTDIR || err == ELOOP; };
    std::error_code ec;
    const fs::path real = fs::canonical(found.path, ec);
    if (ec) {
        o.status = missing(ec.value()) ? Status::missing : Status::unavailable;
        return o;
    }
    // Confinement: whatever links lie on the way, the file must be inside,
    // and a visible link must not lead into a hidden folder or file.
    o.status = Status::missing;
    const auto [rootEnd, rest] = std::mismatch(root_.begin(), root_.end(), real.begin(), real.end());
    if (rootEnd != root_.end()) return o;
    for (auto it = rest; it != real.end(); ++it)
        if (it->native().starts_with('.')) return o;
    // The checked path holds no link; one swapped in since is not followed.
    // Non-blocking, so that a FIFO placed in the root cannot hang the thread.
    const int fd = ::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        o.status = missing(errno) ? Status::missing : Status::unavailable;
        return o;
    }
    FileHandle file(fd);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        o.status = Status::unavailable;
        return o;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return o;
    o.status = Status::found;
    o.folder = S_ISDIR(st.st_mode);
    o.size = static_cast<std::uint64_t>(st.st_size);
    o.file = std::move(file);
    return o;
}

Reply Site::sendFile(const Request& req, Opened&& file, std::string_view type) const
{
    const std::uint64_t size = file.size;
    const RangeAnswer range = parseRange(req[http::field::range], size);
    if (range.status == RangeStatus::unsatisfiable) {
        auto res = make(req, http::status::range_not_satisfiable, kHtml, {});
        res.set(http::field::content_range, "bytes */" + std::to_string(size));
        return res;
    }
    const bool partial = range.status == RangeStatus::partial;
    const std::uint64_t first = partial ? range.range.first : 0;
    const std::uint64_t length = partial ? range.range.last - range.range.first + 1 : size;
    FileResponse res{partial ? http::status::partial_content : http::status::ok, req.version()};
    res.set(http::field::server, "corvanta-mirror");
    res.set(http::field::content_type, type);
    res.set(http::field::accept_ranges, "bytes");
    if (partial)
        res.set(http::field::content_range, "bytes " + std::to_string(first) + "-" +
                                                std::to_string(first + length - 1) + "/" +
                                                std::to_string(size));
    res.keep_alive(req.keep_alive());
    res.body().file = std::move(file.file);
    res.body().offset = first;
    res.body().length = length;
    res.prepare_payload();
    return res;
}

Reply Site::staticFile(const Request& req, const std::vector<std::string>& segments) const
{
    Opened file = open(segments);
    std::string served = segments.empty() ? std::string() : segments.back();
    if (file.status == ContentIndex::Status::found && file.folder) {
        if (!req.target().ends_with("/") && splitTarget(req.target()).query.empty()) {
            auto res = make(req, http::status::moved_permanently, kHtml, {});
            res.set(http::field::location, encodedPath(segments));
            return res;
        }
        // The index page goes through the same checks as any other file:
        // a folder's index.html may be a link too.
        std::vector<std::string> index = segments;
        index.emplace_back();
        for (const char* name : {"index.html", "index.htm"}) {
            index.back() = name;
            file = open(index);
            if (file.status != ContentIndex::Status::missing) break;
        }
        if (file.folder) file.status = ContentIndex::Status::missing;
        served = index.back();
    }
    if (file.status == ContentIndex::Status::unavailable) {
        auto res = errorPage(http::status::service_unavailable, req.version(), req.keep_alive());
        res.set(http::field::retry_after, "5");
        return res;
    }
    if (file.status != ContentIndex::Status::found || file.folder)
        return errorPage(http::status::not_found, req.version(), req.keep_alive());
    return sendFile(req, std::move(file), contentType(fs::path(served)));
}

Response Site::duplicateQuery(const Request& req, std::string_view query, const SearchControl& control) const
{
    const DecodedKey key = decodeKey(query, "key", limits_.keyBytes);
    if (key.status == KeyStatus::tooLong)
        return searchRefusal(http::status::uri_too_long, req.version(), req.keep_alive());
    if (key.status != KeyStatus::ok)
        return searchRefusal(http::status::bad_request, req.version(), req.keep_alive());
    SearchQuery q;
    q.body = toUtf8(key.gbk);
    q.limit = maxRows_;
    q.control = control;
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

Reply Site::todayPage(const Request& req, std::string_view query) const
{
    const DecodedKey key = decodeKey(query, "key", limits_.keyBytes);
    const auto monthDay = key.status == KeyStatus::ok ? parseMonthDay(key.gbk) : std::nullopt;
    if (!monthDay) return errorPage(http::status::bad_request, req.version(), req.keep_alive());
    const auto [month, day] = *monthDay;
    const std::string name = std::to_string(month) + "-" + std::to_string(day) + ".html";
    if (Opened file = open({"today", name}); file.status == ContentIndex::Status::found && !file.folder)
        return sendFile(req, std::move(file), kHtml);
    const std::string title = "历史上的今天"_gbk + " " + key.gbk;
    return make(req, http::status::ok, kHtml,
                page(title, "<h1>" + title + "</h1>\r\n<p>" + "这一天还没有收录的内容。"_gbk + "</p>"));
}

Reply Site::documentList(const Request& req) const
{
    if (Opened file = open({"P20111229", "doc", "list.html"});
        file.status == ContentIndex::Status::found && !file.folder)
        return sendFile(req, std::move(file), kHtml);
    // Without a prepared page, list the folder's documents.
    std::vector<std::string> files;
    Opened dir = open({"P20111229", "doc"});
    if (dir.status == ContentIndex::Status::found && dir.folder) {
        // Listed through the checked descriptor, not the path again.
        if (DIR* d = ::fdopendir(::dup(dir.file.get()))) {
            while (const dirent* e = ::readdir(d)) {
                const std::string n = e->d_name;
                struct stat st {};
                if (n.front() != '.' && !n.starts_with("index.") &&
                    ::fstatat(::dirfd(d), n.c_str(), &st, 0) == 0 && S_ISREG(st.st_mode))
                    files.push_back(n);
            }
            ::closedir(d);
        }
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
