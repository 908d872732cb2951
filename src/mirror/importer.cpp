#include "mirror/importer.h"

#include "charbase/gbk.h"
#include "mirror/request_text.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <istream>
#include <ostream>

namespace corvanta::mirror {

namespace {

constexpr std::size_t kMaxNameChars = 64;
constexpr std::size_t kMaxKeyChars = 32;
constexpr std::size_t kKeptBadLines = 1000;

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
struct EncodingVote {
    std::size_t utf8 = 0;
    std::size_t other = 0;
    void add(std::string_view line)
    {
        const bool ascii = std::all_of(line.begin(), line.end(),
                                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (!ascii) ++(isValidUtf8(line) ? utf8 : other);
    }
    bool gbk() const { return other > utf8; }
};

bool looksLikeGbk(std::string_view bytes)
{
    EncodingVote vote;
    for (std::size_t at = 0; at < bytes.size();) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        vote.add(bytes.substr(at, end - at));
        at = end + 1;
    }
    return vote.gbk();
}

// The lines of a file, read in blocks: memory stays bounded whatever the
// file's size, and a line longer than a block is cut off and marked.
class LineReader {
public:
    explicit LineReader(std::istream& in) : in_(in) {}
    // False at the end of the file.
    bool next(std::string& line, bool& overlong)
    {
        line.clear();
        overlong = false;
        while (true) {
            const std::size_t nl = std::string_view(buffer_).find('\n', at_);
            if (nl != std::string::npos) {
                append(line, overlong, std::string_view(buffer_).substr(at_, nl - at_));
                at_ = nl + 1;
                return true;
            }
            append(line, overlong, std::string_view(buffer_).substr(at_));
            buffer_.resize(kBlock);
            in_.read(buffer_.data(), static_cast<std::streamsize>(kBlock));
            buffer_.resize(static_cast<std::size_t>(in_.gcount()));
            at_ = 0;
            consumed_ += buffer_.size();
            if (buffer_.empty()) return !line.empty() || overlong;
        }
    }
    std::uint64_t consumed() const { return consumed_; }

private:
    static constexpr std::size_t kBlock = 64 * 1024;
    static void append(std::string& line, bool& overlong, std::string_view part)
    {
        if (line.size() + part.size() > kBlock) {
            overlong = true;
            return;
        }
        line += part;
    }
    std::istream& in_;
    std::string buffer_;
    std::size_t at_ = 0;
    std::uint64_t consumed_ = 0;
};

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

// Bytes read of the file's total, and names a second so far.
void drawProgress(std::ostream& out, std::uint64_t done, std::uint64_t total, std::size_t lines,
                  std::size_t names, double seconds)
{
    constexpr int width = 30;
    done = std::min(done, total);
    const int filled = total ? static_cast<int>(done * width / total) : width;
    const int percent = total ? static_cast<int>(done * 100 / total) : 100;
    const auto rate = seconds > 0 ? static_cast<std::uint64_t>(static_cast<double>(names) / seconds) : 0;
    out << "\rimporting [" << std::string(static_cast<std::size_t>(filled), '#')
        << std::string(static_cast<std::size_t>(width - filled), '-') << "] " << percent << "%  " << lines
        << " lines, " << rate << " names/s   " << std::flush;
}

} // namespace

namespace {

// What parseNameFile and the import do with each line.
struct LineParser {
    bool csv = false;
    bool gbk = false;
    std::size_t lines = 0;
    bool seenContent = false; // a header is only ever the first line with content

    enum class Kind { record, bad, skip };
    Kind feed(std::string_view raw, bool overlong, NameRecord& record, std::string& why)
    {
        ++lines;
        if (overlong) {
            why = "the line is too long";
            seenContent = true;
            return Kind::bad;
        }
        if (raw.ends_with('\r')) raw.remove_suffix(1);
        if (trim(raw).empty() || raw.starts_with('#')) return Kind::skip;
        const bool first = !seenContent;
        seenContent = true;
        if (gbk ? !isValidGbk(raw) : !isValidUtf8(raw)) {
            why = gbk ? "not valid GBK" : "not valid UTF-8";
            return Kind::bad;
        }
        const std::string line = gbk ? toUtf8(raw) : std::string(raw);
        if (csv && first) {
            const auto f = csvFields(line);
            if (f && isHeader(*f)) return Kind::skip;
        }
        if (auto r = parseLine(line, csv, why)) {
            record = std::move(*r);
            return Kind::record;
        }
        return Kind::bad;
    }
};

constexpr std::string_view kBom = "\xEF\xBB\xBF";

} // namespace

ParsedNames parseNameFile(std::string_view bytes, bool csv)
{
    ParsedNames out;
    const bool bom = bytes.starts_with(kBom);
    if (bom) bytes.remove_prefix(3);
    out.gbk = !bom && looksLikeGbk(bytes);
    LineParser parser{csv, out.gbk};
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos) end = bytes.size();
        const std::string_view raw = bytes.substr(at, end - at);
        at = end + 1;
        NameRecord record;
        std::string why;
        switch (parser.feed(raw, false, record, why)) {
        case LineParser::Kind::record:
            out.records.push_back(std::move(record));
            out.lineNumbers.push_back(parser.lines);
            break;
        case LineParser::Kind::bad:
            out.bad.push_back({parser.lines, why});
            break;
        case LineParser::Kind::skip:
            break;
        }
    }
    out.lines = parser.lines;
    return out;
}

ImportReport importNameFile(NameStore& store, const std::filesystem::path& file, std::ostream& messages,
                            bool progress)
{
    std::string ext = file.extension().string();
    for (char& c : ext)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    const bool csv = ext == ".csv";
    const auto open = [&file](std::ifstream& in) {
        in.open(file, std::ios::binary);
        if (!in) throw StoreError("cannot read " + file.string());
    };
    // First pass: the encoding, decided by the whole file, and its size.
    bool bom = false;
    EncodingVote vote;
    std::uint64_t total = 0;
    {
        std::ifstream in;
        open(in);
        LineReader reader(in);
        std::string line;
        bool overlong = false;
        for (bool first = true; reader.next(line, overlong); first = false) {
            if (first && line.starts_with(kBom)) {
                bom = true;
                line.erase(0, 3);
            }
            if (!overlong) vote.add(line);
        }
        if (in.bad()) throw StoreError("cannot read " + file.string());
        total = reader.consumed();
    }
    // Second pass: names go to the store as they are read, in one
    // transaction, so memory does not grow with the file.
    std::ifstream in;
    open(in);
    LineReader reader(in);
    LineParser parser{csv, !bom && vote.gbk()};
    ImportReport report;
    auto batch = store.beginImport();
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    std::size_t records = 0;
    std::string line;
    bool overlong = false;
    for (bool first = true; reader.next(line, overlong); first = false) {
        if (first && bom && line.starts_with(kBom)) line.erase(0, 3);
        NameRecord record;
        std::string why;
        switch (parser.feed(line, overlong, record, why)) {
        case LineParser::Kind::record:
            batch->add(record);
            ++records;
            break;
        case LineParser::Kind::bad:
            messages << file.string() << ":" << parser.lines << ": " << why << ", skipped\n";
            ++report.skipped;
            if (report.bad.size() < kKeptBadLines) report.bad.push_back({parser.lines, why});
            break;
        case LineParser::Kind::skip:
            break;
        }
        if (progress && (records % 1024 == 0)) {
            const auto now = std::chrono::steady_clock::now();
            if (now - last > std::chrono::milliseconds(200)) {
                last = now;
                drawProgress(messages, reader.consumed(), total, parser.lines, records,
                             std::chrono::duration<double>(now - start).count());
            }
        }
    }
    if (in.bad()) throw StoreError("cannot read " + file.string());
    report.added = batch->commit();
    if (progress) {
        drawProgress(messages, total, total, parser.lines, records,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        messages << "\n";
    }
    report.lines = parser.lines;
    report.present = records - report.added;
    return report;
}

} // namespace corvanta::mirror
