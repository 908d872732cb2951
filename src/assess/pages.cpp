#include "assess/pages.h"

#include "app/file_io.h"
#include "assess/html.h"
#include "assess/name_attributes.h"
#include "assess/resources.h"
#include "charbase/gbk.h"
#include "rating/rating.h"

#include <algorithm>
#include <cctype>

namespace corvanta::assess {

using namespace literals;

int pageCount(std::size_t nameCount)
{
    return static_cast<int>(nameCount / kNamesPerPage + (nameCount % kNamesPerPage != 0 ? 1 : 0));
}

std::vector<std::string> namesOfPage(const std::vector<std::string>& names, int page)
{
    const std::size_t p = static_cast<std::size_t>(std::max(page, 1));
    const std::size_t first = (p - 1) * kNamesPerPage;
    if (first >= names.size()) return {};
    const std::size_t last = std::min(p * kNamesPerPage, names.size());
    return {names.begin() + static_cast<std::ptrdiff_t>(first),
            names.begin() + static_cast<std::ptrdiff_t>(last)};
}

std::string shortlistLink(std::string_view name)
{
    return "ok.htm?name=" + percentEncode(name);
}
std::string dictionaryLink(std::string_view ch)
{
    return "zidian.htm?word=" + percentEncode(ch);
}

namespace {

// The shortlist's "推荐度" cell: the rating, the taken mark, the reasons on hover.
std::string ratingCell(std::string_view body)
{
    const rating::Rating r = rating::rate(body);
    std::string cell = "<span title=\"" + htmlEscape(rating::reasonsText(r, "；"_gbk)) + "\">" +
                       std::to_string(r.score);
    if (r.taken) cell += " <font color=\"#b36b00\">" + rating::takenMark() + "</font>";
    return cell + "</span>";
}

} // namespace

std::string attributeRow(std::string_view name, PageKind kind)
{
    static const std::string k1 = "替换1"_gbk, kA = "替换A"_gbk, k2 = "替换2"_gbk, k3 = "替换3"_gbk,
                             k4 = "替换4"_gbk, k5 = "替换5"_gbk, k6 = "替换6"_gbk, k7 = "替换7"_gbk,
                             k8 = "替换8"_gbk;
    const NameAttributeTexts t = nameAttributeTexts(name);
    std::string links;
    for (const std::string& c : t.units) {
        links +=
            "<a href='" + dictionaryLink(c) + "'><font color='#0099CC'>" + htmlEscape(c) + "</font></a> ";
    }
    const std::string linkValue = percentEncode(name);
    const std::string pinyin = htmlEscape(t.pinyin);
    const std::string simplified = htmlEscape(t.simplified);
    const std::string kangxi = htmlEscape(t.kangxi);
    const std::string elements = htmlEscape(t.elements);
    const std::string simplifiedTotal = std::to_string(t.simplifiedTotal);
    const std::string kangxiTotal = std::to_string(t.kangxiTotal);
    const std::string_view tmpl =
        kind == PageKind::Attributes ? resources::attributeRowTemplate() : resources::shortlistRowTemplate();
    return fillTemplate(tmpl, {{k1, links},
                               {kA, linkValue},
                               {k2, pinyin},
                               {k3, simplified},
                               {k4, kangxi},
                               {k5, elements},
                               {k6, simplifiedTotal},
                               {k7, kangxiTotal},
                               {k8, kind == PageKind::Shortlist ? ratingCell(name) : std::string()}});
}

std::string listPage(PageKind kind, const std::vector<std::string>& names)
{
    static const std::string kRows = "表格一行"_gbk;
    std::string rows;
    for (const std::string& name : names)
        rows += attributeRow(name, kind);
    const std::string_view tmpl = kind == PageKind::Attributes ? resources::attributePageTemplate()
                                                               : resources::shortlistPageTemplate();
    return fillTemplate(tmpl, {{kRows, rows}});
}

namespace {

std::size_t findCaseless(std::string_view text, std::string_view needle)
{
    const auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it == text.end() ? kNotFound : static_cast<std::size_t>(it - text.begin());
}

std::string valueAfter(std::string_view target, std::string_view key)
{
    const std::size_t at = target.find(key);
    return at == std::string_view::npos ? std::string() : percentDecode(target.substr(at + key.size()));
}

} // namespace

LinkAction classifyLink(std::string_view target)
{
    if (findCaseless(target, "ok.htm") != kNotFound)
        return {LinkAction::Shortlist, valueAfter(target, "name=")};
    if (findCaseless(target, "zidian.htm") != kNotFound)
        return {LinkAction::Dictionary, valueAfter(target, "word=")};
    return {LinkAction::Proceed, {}};
}

void writePageSupportFiles(const std::filesystem::path& dataDir)
{
    app::writeFileAtomic(app::diskPath(dataDir, "ok.htm"), resources::okPage());
    app::writeFileAtomic(app::diskPath(dataDir, "zidian.htm"), resources::dictionaryStubPage());
    app::writeFileAtomic(app::diskPath(dataDir, "arrow_200.gif"), resources::addIconGif());
    app::writeFileAtomic(app::diskPath(dataDir, "button_prvs.gif"), resources::removeIconGif());
}

std::filesystem::path writeListPage(const std::filesystem::path& dataDir, PageKind kind,
                                    std::string_view page, app::FileError* error)
{
    const std::filesystem::path file =
        app::diskPath(dataDir, kind == PageKind::Attributes ? "namelist.htm" : "namelist2.htm");
    const app::FileError written = app::writeFileAtomic(file, page);
    if (error) *error = written;
    return file;
}

} // namespace corvanta::assess
