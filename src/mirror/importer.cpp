#include "mirror/importer.h"

#include "charbase/gbk.h"
#include "mirror/request_text.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <ostream>

namespace corvanta::mirror {

namespace {

constexpr std::size_t kMaxNameChars = 64;
constexpr std::size_t kMaxKeyChars = 32;

bool isValidUtf8(std::string_view s)
{
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// A file is GBK when more of its non-ASCII lines fail as UTF-8 than pass;
// one broken line in a UTF-8 file is then reported instead of garbling the
// rest. (Many GBK pairs are well-formed UTF-8 on their own, so a single
// line cannot tell.)
bool looksLikeGbk(std::string_view bytes)
{
    std::size_t utf8 = 0;
    std::size_t other = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) ++(isValidUtf8(line) ? utf8 : other);
    }
    return other > utf8;
}

std::size_t codePointCount(std::string_view s)
{
    std::size_t n = 0;
    for (const char c : s)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string trim(std::string_view s)
{
    constexpr std::string_view space = " \t\r";
    constexpr std::string_view ideographicSpace = "\xE3\x80\x80";
    for (bool again = true; again;) {
        again = false;
        while (!s.empty() && space.find(s.front()) != std::string_view::npos)
            s.remove_prefix(1), again = true;
        while (!s.empty() && space.find(s.back()) != std::string_view::npos)
            s.remove_suffix(1), again = true;
        if (s.starts_with(ideographicSpace)) s.remove_prefix(3), again = true;
        if (s.ends_with(ideographicSpace)) s.remove_suffix(3), again = true;
    }
    return std::string(s);
}

// RFC 4180 fields of one line; nullopt for an unterminated quote.
std::optional<std::vector<std::string>> csvFields(std::string_view line)
{
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"')
                fields.back().push_back('"'), ++i;
            else if (c == '"')
                quoted = false;
            else
                fields.back().push_back(c);
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else {
            fields.back().push_back(c);
        }
    }
    if (quoted) return std::nullopt;
    for (auto& f : fields)
        f = trim(f);
    return fields;
}

// Why a value cannot be stored, or empty when it can.
std::string problem(const std::string& value, std::size_t maxChars, const char* what)
{
    for (const char c : value) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F) return std::string(what) + " holds a control character";
        if (c == '<' || c == '>') return std::string(what) + " holds '<' or '>'";
    }
    if (codePointCount(value) > maxChars)
        return std::string(what) + " is longer than " + std::to_string(maxChars) + " characters";
    if (!toGbk(value)) return std::string(what) + " holds a character that GBK cannot write";
    return {};
}

bool isHeader(const std::vector<std::string>& f)
{
    const auto lower = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        return s;
    };
    return !f.empty() && (lower(f[0]) == "name" || f[0] == "名称" || f[0] == "公司名称");
}

std::optional<NameRecord> parseLine(const std::string& line, bool csv, std::string& why)
{
    NameRecord r;
    if (!csv) {
        r.name = trim(line);
    } else {
        const auto fields = csvFields(line);
        if (!fields) return why = "unterminated quote", std::nullopt;
        if (fields->size() > 3)
            return why = "more than three fields (name, province, industry)", std::nullopt;
        r.name = (*fields)[0];
        if (fields->size() > 1) r.province = (*fields)[1];
        if (fields->size() > 2) r.industry = (*fields)[2];
    }
    if (r.name.empty()) return why = "no name", std::nullopt;
    why = problem(r.name, kMaxNameChars, "the name");
    if (why.empty()) why = problem(r.province, kMaxKeyChars, "the province");
    if (why.empty()) why = problem(r.industry, kMaxKeyChars, "the industry");
    if (!why.empty()) return std::nullopt;
    return r;
}

void drawProgress(std::ostream& out, std::size_t done, std::size_t total, std::size_t lines)
{
    constexpr int width = 30;
    const int filled = total ? static_cast<int>(done * width / total) : width;
    const int percent = total ? static_cast<int>(done * 100 / total) : 100;
    out << "\rimporting [" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(width - filled), '-') << "] " << percent << "%  " << lines
        << " lines" << std::flush;
}

} // namespace

ParsedNames parseNameFile(std::string_view bytes, bool csv)
{
    ParsedNames out;
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    if (bom) bytes.remove_prefix(3);
    out.gbk = !bom && looksLikeGbk(bytes);
    std::size_t at = 0;
    bool firstLine = true; // the first line that is no blank or comment
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view raw = bytes.substr(at, end - at);
        at = end + 1;
        ++out.lines;
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        if (trim(raw).empty() || raw.starts_with('#')) continue;
        if (out.gbk ? !isValidGbk(raw) : !isValidUtf8(raw)) {
            out.bad.push_back({out.lines, out.gbk ? "not valid GBK" : "not valid UTF-8"});
            continue;
        }
        const std::string line = out.gbk ? toUtf8(raw) : std::string(raw);
        // Only the first line can be the header: a name such as 名称 later
        // on is a name.
        const bool first = firstLine;
        firstLine = false;
        if (csv && first) {
            const auto f = csvFields(line);
            if (f && isHeader(*f)) continue;
        }
        std::string why;
        if (auto r = parseLine(line, csv, why)) {
            out.records.push_back(std::move(*r));
            out.lineNumbers.push_back(out.lines);
        } else {
            out.bad.push_back({out.lines, why});
        }
    }
    return out;
}

ImportReport importNameFile(NameStore& store, const std::filesystem::path& file, std::ostream& messages,
                            bool progress)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw StoreError("cannot read " + file.string());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw StoreError("cannot read " + file.string());
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const ParsedNames parsed = parseNameFile(bytes, ext == ".csv");
    for (const auto& b : parsed.bad)
        messages << file.string() << ":" << b.number << ": " << b.reason << ", skipped\n";

    auto batch = store.beginImport();
    auto last = std::chrono::steady_clock::now();
    const std::size_t total = parsed.records.size();
    for (std::size_t i = 0; i < total; ++i) {
        batch->add(parsed.records[i]);
        if (progress && (i % 1024 == 0) &&
            std::chrono::steady_clock::now() - last > std::chrono::milliseconds(100)) {
            last = std::chrono::steady_clock::now();
            drawProgress(messages, i, total, parsed.lineNumbers[i]);
        }
    }
    ImportReport report;
    report.added = batch->commit();
    if (progress) {
        drawProgress(messages, total, total, parsed.lines);
        messages << "\n";
    }
    report.lines = parsed.lines;
    report.present = total - report.added;
    report.bad = parsed.bad;
    return report;
}

} // namespace corvanta::mirror
