#include "assess/html.h"

#include "charbase/gbk.h"

namespace corvanta::assess {

std::string htmlEscape(std::string_view gbk)
{
    std::string out;
    out.reserve(gbk.size());
    for (std::size_t i = 0; i < gbk.size();) {
        if (startsGbkPair(gbk, i)) {
            out.append(gbk.substr(i, 2));
            i += 2;
            continue;
        }
        switch (gbk[i]) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out.push_back(gbk[i]);
        }
        ++i;
    }
    return out;
}

std::string fillTemplate(std::string_view tmpl,
                         const std::vector<std::pair<std::string_view, std::string_view>>& values)
{
    std::string out;
    out.reserve(tmpl.size() + 256);
    for (std::size_t i = 0; i < tmpl.size();) {
        bool replaced = false;
        for (const auto& [key, value] : values) {
            if (!key.empty() && tmpl.compare(i, key.size(), key) == 0) {
                out.append(value);
                i += key.size();
                replaced = true;
                break;
            }
        }
        if (replaced) continue;
        const std::size_t n = isLeadByte(static_cast<unsigned char>(tmpl[i])) ? 2 : 1;
        out.append(tmpl.substr(i, n));
        i += n;
    }
    return out;
}

std::string percentEncode(std::string_view bytes)
{
    static const char* const hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '.' || b == '_' || b == '~';
        if (unreserved) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[b >> 4]);
            out.push_back(hex[b & 0x0F]);
        }
    }
    return out;
}

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

std::string percentDecode(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace corvanta::assess
