#include "content/pages.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "content/source.h"
#include "generate/data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

namespace corvanta::content {

namespace {

struct DictChar {
    std::string ch; // UTF-8
    std::string gbk;
    std::vector<std::string> readings;                              // current ones, most frequent first
    std::vector<std::pair<std::string, std::string>> otherReadings; // reading, note ("旧读", "台湾读音")
    int radical = 0;
    bool simplifiedRadical = false; // indexed under the simplified form (门, 讠, 纟)
    int residual = 0;
    int strokes = 0; // Unihan kTotalStrokes; 0 when unknown
    std::string definition;
    std::string words;
    int page = 0;
};

// A radical as radicals.tsv names it: the Kangxi number and whether it is the
// simplified form ("169'" is 门, "169" is 門).
struct RadicalKey {
    int number = 0;
    bool simplified = false;
    auto operator<=>(const RadicalKey&) const = default;
    std::string file() const { return std::to_string(number) + (simplified ? "s" : "") + ".html"; }
};

// "169'.3" or "85.0"; false when malformed.
bool parseRadical(const std::string& field, int& number, bool& simplified, int& residual)
{
    int used = 0;
    if (std::sscanf(field.c_str(), "%d%n", &number, &used) != 1) return false;
    simplified =
        field.size() > static_cast<std::size_t>(used) && field[static_cast<std::size_t>(used)] == '\'';
    const std::size_t dot = field.find('.');
    return dot != std::string::npos && std::sscanf(field.c_str() + dot + 1, "%d", &residual) == 1;
}

std::vector<std::string> split(const std::string& text, char sep)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        const std::size_t end = text.find(sep, start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Fixed page numbers that the program's own examples quote; the others are
// spread between them in radical and stroke order.
constexpr int kFirstPage = 1604;
constexpr int kLastPage = 25700;
const std::vector<std::pair<std::string, int>>& pageAnchors()
{
    static const std::vector<std::pair<std::string, int>> anchors = {{"天", 4932}, {"水", 13183}};
    return anchors;
}

void numberPages(std::vector<DictChar>& chars)
{
    std::vector<std::pair<std::size_t, int>> points{{0, kFirstPage}};
    for (const auto& [ch, page] : pageAnchors()) {
        const auto it =
            std::find_if(chars.begin(), chars.end(), [&ch = ch](const DictChar& c) { return c.ch == ch; });
        if (it == chars.end()) throw ContentError("dictionary: the anchor character " + ch + " is missing");
        points.emplace_back(static_cast<std::size_t>(it - chars.begin()), page);
    }
    // The tail runs to kLastPage, or on one page per character when it holds more.
    const auto [lastRank, lastAnchor] = points.back();
    points.emplace_back(chars.size() - 1,
                        std::max(kLastPage, lastAnchor + static_cast<int>(chars.size() - 1 - lastRank)));
    for (std::size_t s = 0; s + 1 < points.size(); ++s) {
        const auto [r0, p0] = points[s];
        const auto [r1, p1] = points[s + 1];
        if (r1 <= r0 || static_cast<std::size_t>(p1 - p0) < r1 - r0)
            throw ContentError("dictionary: too many characters between pages " + std::to_string(p0) +
                               " and " + std::to_string(p1));
        for (std::size_t r = r0; r <= r1; ++r)
            chars[r].page = p0 + static_cast<int>((r - r0) * static_cast<std::size_t>(p1 - p0) / (r1 - r0));
    }
}

std::vector<DictChar> loadCharacters(const SiteWriter& site)
{
    std::vector<DictChar> chars;
    for (const TsvRow& row : readTsv(site.sourceDir() / "dictionary" / "chars.tsv")) {
        DictChar c;
        c.ch = row.at(0);
        c.gbk = utf8ToGbk(c.ch, "dictionary/chars.tsv:" + std::to_string(row.line));
        c.readings = split(row.at(1), ',');
        // A page needs something to say: a reading or a meaning.
        if (c.gbk.size() != 2 || (c.readings.empty() && row.at(3).empty())) continue;
        parseRadical(row.at(2), c.radical, c.simplifiedRadical, c.residual);
        c.definition = row.at(3);
        c.words = row.at(4);
        c.strokes = std::atoi(row.at(5).c_str());
        for (const std::string& other : split(row.at(6), ',')) {
            const std::size_t colon = other.find(':');
            if (colon != std::string::npos)
                c.otherReadings.emplace_back(other.substr(0, colon), other.substr(colon + 1));
        }
        chars.push_back(std::move(c));
    }
    std::stable_sort(chars.begin(), chars.end(), [](const DictChar& a, const DictChar& b) {
        return std::tie(a.radical, a.residual, a.gbk) < std::tie(b.radical, b.residual, b.gbk);
    });
    numberPages(chars);
    return chars;
}

using RadicalNames = std::map<RadicalKey, std::string>;

RadicalNames loadRadicals(const SiteWriter& site)
{
    RadicalNames radicals;
    for (const TsvRow& row : readTsv(site.sourceDir() / "dictionary" / "radicals.tsv")) {
        RadicalKey key;
        key.number = std::atoi(row.at(0).c_str());
        key.simplified = row.at(0).ends_with('\'');
        radicals[key] = row.at(1);
    }
    return radicals;
}

// content/dictionary/glosses.tsv: "char<TAB>gloss" lines and the "# source:"
// comment the pages quote. Missing file: no glosses.
struct Glosses {
    std::map<std::string, std::string> byChar;
    std::string source;
};

Glosses loadGlosses(const SiteWriter& site)
{
    Glosses glosses;
    const auto file = site.sourceDir() / "dictionary" / "glosses.tsv";
    if (!std::filesystem::exists(file)) return glosses;
    std::istringstream lines(readSource(file));
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("# source:")) {
            glosses.source = line.substr(9);
            glosses.source.erase(0, glosses.source.find_first_not_of(' '));
        }
    }
    for (const TsvRow& row : readTsv(file)) {
        if (row.at(0).empty() || row.at(1).empty() || utf8Chars(row.at(0)).size() != 1)
            throw ContentError(file.string() + ":" + std::to_string(row.line) + ": expected char<TAB>gloss");
        glosses.byChar[row.at(0)] = row.at(1);
    }
    if (!glosses.byChar.empty() && glosses.source.empty())
        throw ContentError(file.string() + ": the file must name its source in a \"# source:\" line");
    return glosses;
}

std::string poolMembership(const std::string& gbk)
{
    static const generate::GenerationData data = generate::embeddedGenerationData();
    std::vector<std::string> in;
    if (containsAligned(data.twoCharPool, gbk)) in.push_back("二字名字库");
    if (containsAligned(data.longPool, gbk)) in.push_back("多字名字库");
    if (containsAligned(data.wordList, gbk)) in.push_back("词语库");
    if (in.empty()) return "不在本软件的起名字库中";
    std::string text = "在本软件的";
    for (std::size_t i = 0; i < in.size(); ++i)
        text += (i ? "、" : "") + in[i];
    return text + "中";
}

std::string characterBody(const DictChar& c, const RadicalNames& radicals, const Glosses& glosses)
{
    CharAttributes a;
    lookupCharAttributes(c.gbk, kFieldAll, a);
    const std::string traditional = toUtf8(traditionalForm(c.gbk));
    const std::string element = toUtf8(a.element);
    // The program's own count where it has one, Unihan's total otherwise.
    const int strokes = a.simplifiedStrokes >= 0 ? a.simplifiedStrokes : c.strokes;
    std::ostringstream body;
    body << "<p class=\"char\">" << c.ch
         << "</p>\n<table class=\"grid\">\n<tr><th>读音</th><td class=\"pinyin\">";
    for (std::size_t i = 0; i < c.readings.size(); ++i)
        body << (i ? "，" : "") << escapeHtml(c.readings[i]);
    if (c.readings.empty()) body << "（暂无现代读音）";
    body << "</td></tr>\n";
    if (!c.otherReadings.empty()) {
        body << "<tr><th>其他读音</th><td class=\"pinyin\">";
        for (std::size_t i = 0; i < c.otherReadings.size(); ++i)
            body << (i ? "，" : "") << escapeHtml(c.otherReadings[i].first) << "（"
                 << escapeHtml(c.otherReadings[i].second) << "）";
        body << "</td></tr>\n";
    }
    body << "<tr><th>部首</th><td>";
    const RadicalKey key{c.radical, c.simplifiedRadical};
    if (auto r = radicals.find(key); r != radicals.end())
        body << "<a href=\"../html/" << key.file() << "\">" << r->second << "</a>部，部外" << c.residual
             << "画";
    body << "</td></tr>\n<tr><th>笔画</th><td class=\"strokes\">"
         << (strokes > 0 ? std::to_string(strokes) : "") << "</td></tr>\n<tr><th>康熙笔画</th><td>"
         << (a.kangxiStrokes > 0 ? std::to_string(a.kangxiStrokes) : "")
         << "</td></tr>\n<tr><th>繁体</th><td>"
         << (traditional == c.ch ? std::string("（同简体）") : traditional) << "</td></tr>\n";
    // Only the five classes are facts of the table; "未" would read as the character 未.
    if (element == "金" || element == "木" || element == "水" || element == "火" || element == "土")
        body << "<tr><th>五行</th><td>" << element << "</td></tr>\n";
    const auto gloss = glosses.byChar.find(c.ch);
    if (gloss != glosses.byChar.end())
        body << "<tr><th>释义</th><td>" << escapeHtml(gloss->second) << "</td></tr>\n";
    if (!c.definition.empty())
        body << "<tr><th>英文释义</th><td>" << escapeHtml(c.definition) << "</td></tr>\n";
    body << "<tr><th>常用词语</th><td>" << escapeHtml(c.words) << "</td></tr>\n<tr><th>起名字库</th><td>"
         << poolMembership(c.gbk) << "</td></tr>\n</table>\n";
    body << "<p class=\"note\">读音按现代使用频率排列，取自开源拼音库 pinyin-pro 3.29.5（MIT 许可），"
            "并以 Unicode 汉字数据库 Unihan 15.0 "
            "所收《通用规范汉字字典》的注音补充；“旧读”是《现代汉语词典》1983年版"
            "等旧标准的读音，“台湾读音”是台湾地区的习惯读音。部首、笔画总数与英文释义取自 Unihan "
            "15.0（Unicode 许可）；";
    if (gloss != glosses.byChar.end()) body << "中文释义：" << escapeHtml(glosses.source) << "；";
    body << "常用词语取自 jieba 分词词典（MIT 许可），按词频排列；康熙笔画、五行、繁体取自本软件的字库。"
            "五行属性是民间起名的传统说法，仅供参考，字库未定五行的字不列此项。</p>\n"
            "<p class=\"nav\"><a href=\"../html2/index.html\">按拼音查字</a><a "
            "href=\"../html/index.html\">按部首查字</a>"
            "<a href=\"../html/jianti.html\">按简化字部首查字</a></p>\n";
    return body.str();
}

} // namespace

} // namespace corvanta::content

namespace corvanta::content {

namespace {

// A reading without its tone mark, as the index pages group it ("lv" for lü).
std::string plainSyllable(const std::string& reading)
{
    static const std::vector<std::pair<std::string, char>> marks = {
        {"ā", 'a'}, {"á", 'a'}, {"ǎ", 'a'}, {"à", 'a'}, {"ē", 'e'}, {"é", 'e'}, {"ě", 'e'}, {"è", 'e'},
        {"ê", 'e'}, {"ī", 'i'}, {"í", 'i'}, {"ǐ", 'i'}, {"ì", 'i'}, {"ō", 'o'}, {"ó", 'o'}, {"ǒ", 'o'},
        {"ò", 'o'}, {"ū", 'u'}, {"ú", 'u'}, {"ǔ", 'u'}, {"ù", 'u'}, {"ǖ", 'v'}, {"ǘ", 'v'}, {"ǚ", 'v'},
        {"ǜ", 'v'}, {"ü", 'v'}, {"ń", 'n'}, {"ň", 'n'}, {"ǹ", 'n'}, {"ḿ", 'm'}};
    std::string out;
    for (const std::string& ch : utf8Chars(reading)) {
        const auto it =
            std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == ch; });
        if (it != marks.end())
            out.push_back(it->second);
        else if (ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z')
            out += ch;
    }
    return out;
}

std::string charLink(const DictChar& c)
{
    return "<a href=\"../html3/" + std::to_string(c.page) + ".html\">" + c.ch + "</a>";
}

void writePinyinIndex(SiteWriter& site, const std::vector<DictChar>& chars)
{
    std::map<std::string, std::vector<const DictChar*>> bySyllable;
    for (const DictChar& c : chars) {
        std::vector<std::string> seen;
        for (const std::string& r : c.readings) {
            const std::string s = plainSyllable(r);
            if (s.empty() || std::find(seen.begin(), seen.end(), s) != seen.end()) continue;
            seen.push_back(s);
            bySyllable[s].push_back(&c);
        }
    }
    std::ostringstream index;
    index
        << "<p>按读音的首字母找到音节，点击音节查看该读音的全部汉字。多音字在它的每个读音下都能找到。</p>\n";
    char initial = 0;
    for (const auto& [syllable, list] : bySyllable) {
        if (syllable[0] != initial) {
            index << (initial ? "</p>\n" : "") << "<h2>" << static_cast<char>(syllable[0] - 'a' + 'A')
                  << "</h2>\n<p class=\"nav\">";
            initial = syllable[0];
        }
        index << "<a href=\"" << syllable << ".html\">" << syllable << "</a> ";
        std::string body = "<p class=\"chars\">";
        for (const DictChar* c : list)
            body += charLink(*c) + " ";
        body += "</p>\n<p class=\"nav\"><a href=\"index.html\">返回拼音索引</a></p>\n";
        site.write(std::string(kSite) + "html2/" + syllable + ".html",
                   site.page("读音 " + syllable + " 的汉字（" + std::to_string(list.size()) + "个）", body));
    }
    index << "</p>\n<p class=\"nav\"><a href=\"../html/index.html\">按部首查字</a></p>\n";
    site.write(std::string(kSite) + "html2/index.html", site.page("按拼音查字", index.str()));
}

void writeRadicalPage(SiteWriter& site, const std::string& file, const std::string& title,
                      const std::map<int, std::vector<const DictChar*>>& byResidual, const char* back)
{
    std::ostringstream body;
    for (const auto& [residual, list] : byResidual) {
        body << "<h2>部外" << residual << "画</h2>\n<p class=\"chars\">";
        for (const DictChar* c : list)
            body << charLink(*c) << " ";
        body << "</p>\n";
    }
    body << "<p class=\"nav\"><a href=\"" << back << "\">返回部首索引</a></p>\n";
    site.write(std::string(kSite) + "html/" + file, site.page(title, body.str()));
}

// The Kangxi index (both forms of a radical on its page, as the Kangxi
// dictionary counts them) and the simplified one, where 门 讠 纟 and the other
// simplified forms lead to the characters written with them.
void writeRadicalIndex(SiteWriter& site, const std::vector<DictChar>& chars, const RadicalNames& radicals)
{
    std::map<int, std::map<int, std::vector<const DictChar*>>> byRadical;
    std::map<RadicalKey, std::map<int, std::vector<const DictChar*>>> byForm;
    for (const DictChar& c : chars) {
        byRadical[c.radical][c.residual].push_back(&c);
        byForm[{c.radical, c.simplifiedRadical}][c.residual].push_back(&c);
    }
    std::ostringstream index;
    index << "<p>康熙字典的214个部首，按部首笔画排列。点击部首查看该部首下的汉字（按部外笔画排列）。"
             "简化字的偏旁（如门、讠、纟）另见<a href=\"jianti.html\">简化字部首索引</a>。</p>\n<p "
             "class=\"chars\">";
    for (const auto& [number, byResidual] : byRadical) {
        const auto name = radicals.find({number, false});
        if (name == radicals.end()) continue;
        index << "<a href=\"" << number << ".html\">" << name->second << "</a> ";
        writeRadicalPage(site, std::to_string(number) + ".html",
                         name->second + "部（第" + std::to_string(number) + "部首）", byResidual,
                         "index.html");
    }
    index << "</p>\n<p class=\"nav\"><a href=\"jianti.html\">简化字部首索引</a><a "
             "href=\"../html2/index.html\">按拼音查字</a></p>\n";
    site.write(std::string(kSite) + "html/index.html", site.page("按部首查字", index.str()));

    std::ostringstream simplified;
    simplified << "<p>按简化字的写法查部首：简化偏旁（门、讠、纟、钅、饣、贝、页等）单列，"
                  "只收以这种写法为部首的字；其余部首与康熙部首相同。部首依康熙部首的次序排列。</p>\n<p "
                  "class=\"chars\">";
    for (const auto& [key, byResidual] : byForm) {
        const auto name = radicals.find(key);
        if (name == radicals.end()) continue;
        if (key.simplified) {
            writeRadicalPage(site, key.file(),
                             name->second + "部（简化字部首，康熙第" + std::to_string(key.number) + "部首）",
                             byResidual, "jianti.html");
            simplified << "<a href=\"" << key.file() << "\">" << name->second << "</a> ";
        } else {
            simplified << "<a href=\"" << key.file() << "\">" << name->second << "</a> ";
        }
    }
    simplified << "</p>\n<p class=\"nav\"><a href=\"index.html\">康熙部首索引</a><a "
                  "href=\"../html2/index.html\">按拼音查字</a></p>\n";
    site.write(std::string(kSite) + "html/jianti.html", site.page("按简化字部首查字", simplified.str()));
}

} // namespace

void writeDictionary(SiteWriter& site)
{
    const auto chars = loadCharacters(site);
    const auto radicals = loadRadicals(site);
    const auto glosses = loadGlosses(site);
    for (const DictChar& c : chars)
        site.write(std::string(kSite) + "html3/" + std::to_string(c.page) + ".html",
                   site.page("汉字 " + c.ch, characterBody(c, radicals, glosses)));
    writePinyinIndex(site, chars);
    writeRadicalIndex(site, chars, radicals);
}

std::string dictionaryIndexText(const SiteWriter& site)
{
    std::string text;
    for (const DictChar& c : loadCharacters(site)) {
        if (!text.empty()) text += "\r\n";
        text += c.gbk + "|" + std::to_string(c.page);
    }
    return text;
}

} // namespace corvanta::content
