#include "content/source.h"

#include "charbase/gbk.h"

#include <fstream>
#include <sstream>

namespace corvanta::content {

namespace {

// The first code point of `text` that GBK cannot hold, as "U+XXXX 'c'".
std::string describeUnwritable(std::string_view text)
{
    for (const std::string& ch : utf8Chars(text)) {
        if (toGbk(ch)) continue;
        char code[16];
        unsigned cp = 0;
        const auto* b = reinterpret_cast<const unsigned char*>(ch.data());
        if (ch.size() == 1) cp = b[0];
        else if (ch.size() == 2) cp = ((b[0] & 0x1Fu) << 6) | (b[1] & 0x3Fu);
        else if (ch.size() == 3) cp = ((b[0] & 0x0Fu) << 12) | ((b[1] & 0x3Fu) << 6) | (b[2] & 0x3Fu);
        else if (ch.size() == 4)
            cp = ((b[0] & 0x07u) << 18) | ((b[1] & 0x3Fu) << 12) | ((b[2] & 0x3Fu) << 6) | (b[3] & 0x3Fu);
        std::snprintf(code, sizeof code, "U+%04X", cp);
        return std::string(code) + " '" + ch + "'";
    }
    return "malformed UTF-8";
}

} // namespace

const std::string& TsvRow::at(std::size_t i) const
{
    static const std::string empty;
    return i < fields.size() ? fields[i] : empty;
}

std::string readSource(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(file.string() + ": cannot be read");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    for (int line = 1; start < text.size(); ++line) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string_view piece(text.data() + start, end - start);
        if (piece.ends_with('\r')) piece.remove_suffix(1);
        if (!toGbk(piece))
            throw ContentError(file.string() + ":" + std::to_string(line) + ": " + describeUnwritable(piece) +
                               " cannot be written in GBK");
        out.append(piece);
        out.push_back('\n');
        start = end + 1;
    }
    return out;
}

std::vector<TsvRow> readTsv(const std::filesystem::path& file)
{
    const std::string text = readSource(file);
    std::vector<TsvRow> rows;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') continue;
        TsvRow row{number, {}};
        std::size_t start = 0;
        for (;;) {
            const std::size_t tab = line.find('\t', start);
            row.fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string utf8ToGbk(std::string_view utf8, std::string_view where)
{
    if (auto gbk = toGbk(utf8)) return *gbk;
    throw ContentError(std::string(where) + ": " + describeUnwritable(utf8) + " cannot be written in GBK");
}

std::vector<std::string> utf8Chars(std::string_view text)
{
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::size_t hanziCount(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        // U+3400..U+9FFF are E3 90 80 .. E9 BF BF in UTF-8.
        if (b >= 0xE3 && b <= 0xE9) {
            const auto b1 = static_cast<unsigned char>(text[i + 1]);
            if (b > 0xE3 || b1 >= 0x90) ++count;
            i += 2;
        }
    }
    return count;
}

std::string escapeHtml(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

} // namespace corvanta::content
