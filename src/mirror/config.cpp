#include "mirror/config.h"

#include "app/file_io.h"
#include "charbase/gbk.h"

#include <charconv>
#include <map>
#include <sstream>

namespace corvanta::mirror {

namespace {

// "[section]" and "key=value" lines; ";" and "#" start comments. Names are
// compared as written, values trimmed of spaces.
class Ini {
public:
    bool load(const std::filesystem::path& file)
    {
        // Never blocks on a FIFO or device given as the configuration.
        const app::FileRead read = app::readFile(file, std::size_t{1} << 20);
        if (!read.ok()) return false;
        std::istringstream in(read.bytes);
        std::string line;
        std::string section;
        while (std::getline(in, line)) {
            const std::string t = trim(line);
            if (t.empty() || t[0] == ';' || t[0] == '#') continue;
            if (t.front() == '[' && t.back() == ']') {
                section = trim(t.substr(1, t.size() - 2));
                continue;
            }
            const std::size_t eq = t.find('=');
            if (eq != std::string::npos)
                values_[section + "\n" + trim(t.substr(0, eq))] = trim(t.substr(eq + 1));
        }
        return true;
    }
    const char* GetValue(const char* section, const char* key) const
    {
        const auto it = values_.find(std::string(section) + "\n" + key);
        return it == values_.end() ? nullptr : it->second.c_str();
    }

private:
    static std::string trim(const std::string& s)
    {
        const std::size_t b = s.find_first_not_of(" \t\r");
        if (b == std::string::npos) return {};
        return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
    }
    std::map<std::string, std::string> values_;
};

template <typename T> bool number(const char* text, T& out)
{
    if (!text) return true;
    const std::string_view s(text);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool milliseconds(const char* text, std::chrono::milliseconds& out)
{
    long long ms = out.count();
    if (!number(text, ms) || ms <= 0) return false;
    out = std::chrono::milliseconds(ms);
    return true;
}

void text(const Ini& ini, const char* section, const char* key, std::string& out)
{
    if (const char* v = ini.GetValue(section, key)) out = v;
}

bool readServer(const Ini& ini, ServerConfig& c)
{
    if (const char* v = ini.GetValue("server", "root")) c.root = v;
    text(ini, "server", "db", c.db);
    text(ini, "server", "access_log", c.accessLog);
    if (const char* v = ini.GetValue("server", "listen"); v && !parseListen(v, c.address, c.port))
        return false;
    if (const char* v = ini.GetValue("server", "trusted_proxies")) {
        c.trustedProxies.clear();
        std::string item;
        for (const char* p = v;; ++p) {
            if (*p == ',' || *p == ' ' || *p == '\0') {
                if (!item.empty()) c.trustedProxies.push_back(item);
                item.clear();
                if (*p == '\0') break;
            } else {
                item += *p;
            }
        }
    }
    return number(ini.GetValue("server", "max_rows"), c.maxRows) &&
           number(ini.GetValue("server", "io_threads"), c.ioThreads) &&
           number(ini.GetValue("server", "search_threads"), c.searchThreads) &&
           number(ini.GetValue("limits", "header_bytes"), c.limits.headerBytes) &&
           number(ini.GetValue("limits", "target_bytes"), c.limits.targetBytes) &&
           number(ini.GetValue("limits", "key_bytes"), c.limits.keyBytes) &&
           number(ini.GetValue("limits", "max_connections"), c.limits.maxConnections) &&
           milliseconds(ini.GetValue("limits", "read_timeout_ms"), c.limits.readTimeout) &&
           milliseconds(ini.GetValue("limits", "write_timeout_ms"), c.limits.writeTimeout) &&
           milliseconds(ini.GetValue("limits", "first_request_timeout_ms"), c.limits.firstRequestTimeout) &&
           milliseconds(ini.GetValue("limits", "keep_alive_timeout_ms"), c.limits.keepAliveTimeout) &&
           number(ini.GetValue("limits", "max_connections_per_client"), c.limits.maxConnectionsPerClient) &&
           milliseconds(ini.GetValue("limits", "search_deadline_ms"), c.limits.searchDeadline) &&
           milliseconds(ini.GetValue("server", "db_connect_timeout_ms"), c.dbConnectTimeout) &&
           milliseconds(ini.GetValue("server", "db_statement_timeout_ms"), c.dbStatementTimeout) &&
           number(ini.GetValue("rate", "per_minute"), c.rate.perMinute) &&
           number(ini.GetValue("rate", "burst"), c.rate.burst);
}

} // namespace

std::optional<std::string> loadConfigFile(const std::filesystem::path& file, ServerConfig& config)
{
    Ini ini;
    if (!ini.load(file)) return "cannot read " + file.string();
    if (!readServer(ini, config))
        return file.string() + ": a value in [server], [limits] or [rate] is not valid";
    text(ini, "version", "latest", config.version.latest);
    text(ini, "version", "download", config.version.download);
    text(ini, "version", "forced", config.version.forced);
    text(ini, "version", "kang", config.version.kang);
    if (config.ioThreads < 1 || config.searchThreads < 1)
        return file.string() + ": thread counts must be at least 1";
    return std::nullopt;
}

bool parseListen(const std::string& text, std::string& address, unsigned short& port)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    unsigned value = 0;
    const std::string_view p = std::string_view(text).substr(colon + 1);
    auto [ptr, ec] = std::from_chars(p.data(), p.data() + p.size(), value);
    if (ec != std::errc() || ptr != p.data() + p.size() || value > 65535) return false;
    address = host.empty() ? "0.0.0.0" : host;
    port = static_cast<unsigned short>(value);
    return true;
}

std::string versionFileText(const VersionConfig& v)
{
    using namespace corvanta::literals;
    std::string out = "[Corvanta]\r\n";
    const auto line = [&out](std::string key, const std::string& utf8) {
        if (utf8.find_first_of("\r\n") != std::string::npos) return;
        const auto gbk = toGbk(utf8);
        if (!gbk) return;
        out += key + "=" + *gbk + "\r\n";
    };
    line("软件"_gbk, "Corvanta");
    line("最新版本号"_gbk, v.latest);
    line("最新版下载地址"_gbk, v.download);
    line("强制升级的版本号"_gbk, v.forced);
    line("kang", v.kang);
    return out;
}

} // namespace corvanta::mirror
