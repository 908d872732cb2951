#include "content/pages.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "content/source.h"
#include "generate/data.h"

#include <algorithm>
#include <map>
#include <sstream>

namespace corvanta::content {

namespace {

struct DictChar {
    std::string ch;         // UTF-8
    std::string gbk;
    std::vector<std::string> readings;
    int radical = 0;
    int residual = 0;
    std::string definition;
    std::string words;
    int page = 0;
};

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
        const auto it = std::find_if(chars.begin(), chars.end(), [&](const DictChar& c) { return c.ch == ch; });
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
            throw ContentError("dictionary: too many characters between pages " + std::to_string(p0) + " and " +
                               std::to_string(p1));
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
        std::sscanf(row.at(2).c_str(), "%d.%d", &c.radical, &c.residual);
        c.definition = row.at(3);
        c.words = row.at(4);
        chars.push_back(std::move(c));
    }
    std::stable_sort(chars.begin(), chars.end(), [](const DictChar& a, const DictChar& b) {
        return std::tie(a.radical, a.residual, a.gbk) < std::tie(b.radical, b.residual, b.gbk);
    });
    numberPages(chars);
    return chars;
}

std::map<int, std::string> loadRadicals(const SiteWriter& site)
{
    std::map<int, std::string> radicals;
    for (const TsvRow& row : readTsv(site.sourceDir() / "dictionary" / "radicals.tsv"))
        radicals[std::stoi(row.at(0))] = row.at(1);
    return radicals;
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
    for (std::size_t i = 0; i < in.size(); ++i) text += (i ? "、" : "") + in[i];
    return text + "中";
}

std::string characterBody(const DictChar& c, const std::map<int, std::string>& radicals)
{
    CharAttributes a;
    lookupCharAttributes(c.gbk, kFieldAll, a);
    const std::string traditional = toUtf8(traditionalForm(c.gbk));
    std::ostringstream body;
    body << "<p class=\"char\">" << c.ch << "</p>\n<table class=\"grid\">\n<tr><th>读音</th><td>";
    for (std::size_t i = 0; i < c.readings.size(); ++i) body << (i ? "，" : "") << escapeHtml(c.readings[i]);
    if (c.readings.empty()) body << "（未收录）";
    body << "</td></tr>\n<tr><th>部首</th><td>";
    if (auto r = radicals.find(c.radical); r != radicals.end())
        body << "<a href=\"../html/" << c.radical << ".html\">" << r->second << "</a>部，部外" << c.residual << "画";
    body << "</td></tr>\n<tr><th>简体笔画</th><td>" << (a.simplifiedStrokes >= 0 ? std::to_string(a.simplifiedStrokes) : "")
         << "</td></tr>\n<tr><th>康熙笔画</th><td>" << (a.kangxiStrokes > 0 ? std::to_string(a.kangxiStrokes) : "")
         << "</td></tr>\n<tr><th>繁体</th><td>" << (traditional == c.ch ? std::string("（同简体）") : traditional)
         << "</td></tr>\n<tr><th>五行</th><td>" << toUtf8(a.element) << "</td></tr>\n<tr><th>英文释义</th><td>"
         << escapeHtml(c.definition) << "</td></tr>\n<tr><th>常用词语</th><td>" << escapeHtml(c.words)
         << "</td></tr>\n<tr><th>起名字库</th><td>" << poolMembership(c.gbk) << "</td></tr>\n</table>\n";
    body << "<p class=\"note\">读音、部首与英文释义取自 Unicode 汉字数据库 Unihan 15.0（Unicode 许可）；"
            "常用词语取自 jieba 分词词典（MIT 许可），按词频排列；笔画、五行、繁体取自本软件的字库。"
            "五行属性是民间起名的传统说法，仅供参考。</p>\n"
            "<p class=\"nav\"><a href=\"../html2/index.html\">按拼音查字</a><a href=\"../html/index.html\">按部首查字</a></p>\n";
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
        const auto it = std::find_if(marks.begin(), marks.end(), [&](const auto& m) { return m.first == ch; });
        if (it != marks.end()) out.push_back(it->second);
        else if (ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z') out += ch;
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
    index << "<p>按读音的首字母找到音节，点击音节查看该读音的全部汉字。多音字在它的每个读音下都能找到。</p>\n";
    char initial = 0;
    for (const auto& [syllable, list] : bySyllable) {
        if (syllable[0] != initial) {
            index << (initial ? "</p>\n" : "") << "<h2>" << static_cast<char>(syllable[0] - 'a' + 'A')
                  << "</h2>\n<p class=\"nav\">";
            initial = syllable[0];
        }
        index << "<a href=\"" << syllable << ".html\">" << syllable << "</a> ";
        std::string body = "<p class=\"chars\">";
        for (const DictChar* c : list) body += charLink(*c) + " ";
        body += "</p>\n<p class=\"nav\"><a href=\"index.html\">返回拼音索引</a></p>\n";
        site.write(std::string(kSite) + "html2/" + syllable + ".html",
                   site.page("读音 " + syllable + " 的汉字（" + std::to_string(list.size()) + "个）", body));
    }
    index << "</p>\n<p class=\"nav\"><a href=\"../html/index.html\">按部首查字</a></p>\n";
    site.write(std::string(kSite) + "html2/index.html", site.page("按拼音查字", index.str()));
}

void writeRadicalIndex(SiteWriter& site, const std::vector<DictChar>& chars, const std::map<int, std::string>& radicals)
{
    std::map<int, std::map<int, std::vector<const DictChar*>>> byRadical;
    for (const DictChar& c : chars) byRadical[c.radical][c.residual].push_back(&c);
    std::ostringstream index;
    index << "<p>康熙字典的214个部首，按部首笔画排列。点击部首查看该部首下的汉字（按部外笔画排列）。</p>\n<p class=\"chars\">";
    for (const auto& [number, byResidual] : byRadical) {
        const auto name = radicals.find(number);
        if (name == radicals.end()) continue;
        index << "<a href=\"" << number << ".html\">" << name->second << "</a> ";
        std::ostringstream body;
        for (const auto& [residual, list] : byResidual) {
            body << "<h2>部外" << residual << "画</h2>\n<p class=\"chars\">";
            for (const DictChar* c : list) body << charLink(*c) << " ";
            body << "</p>\n";
        }
        body << "<p class=\"nav\"><a href=\"index.html\">返回部首索引</a></p>\n";
        site.write(std::string(kSite) + "html/" + std::to_string(number) + ".html",
                   site.page(name->second + "部（第" + std::to_string(number) + "部首）", body.str()));
    }
    index << "</p>\n<p class=\"nav\"><a href=\"../html2/index.html\">按拼音查字</a></p>\n";
    site.write(std::string(kSite) + "html/index.html", site.page("按部首查字", index.str()));
}

} // namespace

void writeDictionary(SiteWriter& site)
{
    const auto chars = loadCharacters(site);
    const auto radicals = loadRadicals(site);
    for (const DictChar& c : chars)
        site.write(std::string(kSite) + "html3/" + std::to_string(c.page) + ".html",
                   site.page("汉字 " + c.ch, characterBody(c, radicals)));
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
