#include "check/characters.h"

#include "charbase/gbk.h"
#include "check/word_lists.h"
#include "embedded/check.h"

#include <unordered_map>
#include <unordered_set>

namespace corvanta::check {

namespace {

struct Tables {
    std::unordered_set<std::string> standard;                 // GBK
    std::unordered_map<std::string, std::string> traditional; // GBK -> GBK
};

// The code point of a UTF-8 character, 0 for anything malformed.
char32_t codePoint(std::string_view u)
{
    if (u.empty()) return 0;
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(u[i]); };
    if (b(0) < 0x80) return b(0);
    if (b(0) >= 0xE0 && b(0) < 0xF0 && u.size() >= 3)
        return static_cast<char32_t>(((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F));
    if (b(0) >= 0xC0 && b(0) < 0xE0 && u.size() >= 2)
        return static_cast<char32_t>(((b(0) & 0x1F) << 6) | (b(1) & 0x3F));
    if (b(0) >= 0xF0 && u.size() >= 4)
        return static_cast<char32_t>(((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                                     (b(3) & 0x3F));
    return 0;
}

bool isHan(char32_t c)
{
    return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0x20000 && c <= 0x3FFFF);
}

const Tables& tables()
{
    static const Tables t = [] {
        Tables out;
        forEachLine(embedded::checkStandard(), [&](std::string_view line) {
            if (line.empty() || line.front() == '#') return;
            // One UTF-8 character after another; GBK lacks a few of them.
            for (std::size_t i = 0; i < line.size();) {
                const auto lead = static_cast<unsigned char>(line[i]);
                const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                if (auto g = toGbk(line.substr(i, len)); g && g->size() == 2) out.standard.insert(*g);
                i += len;
            }
        });
        forEachLine(embedded::checkTraditional(), [&](std::string_view line) {
            const std::size_t tab = line.find('\t');
            if (line.empty() || line.front() == '#' || tab == std::string_view::npos) return;
            auto trad = toGbk(line.substr(0, tab));
            auto simp = toGbk(line.substr(tab + 1));
            if (trad && simp) out.traditional.emplace(std::move(*trad), std::move(*simp));
        });
        return out;
    }();
    return t;
}

} // namespace

CharKind classifyCharacter(std::string_view gbkUnit, std::string* simplified)
{
    if (gbkUnit.size() != 2 || !startsGbkPair(gbkUnit, 0)) return CharKind::Symbol;
    const Tables& t = tables();
    const std::string unit(gbkUnit);
    if (t.standard.contains(unit)) return CharKind::Standard;
    if (const auto it = t.traditional.find(unit); it != t.traditional.end()) {
        if (simplified) *simplified = it->second;
        return CharKind::Traditional;
    }
    return isHan(codePoint(toUtf8(unit))) ? CharKind::OtherHan : CharKind::Symbol;
}

} // namespace corvanta::check
