// The attribute page (result names, 25 a page, with an add icon) and the
// shortlist page (with a remove icon), and the links that call back from them.
#pragma once

#include "app/file_io.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

enum class PageKind { Attributes, Shortlist };

inline constexpr int kNamesPerPage = 25;

// N div 25, plus one for a partial page; 0 for no names.
int pageCount(std::size_t nameCount);
// The names of page p (1-based; 0 counts as 1); empty past the last page.
std::vector<std::string> namesOfPage(const std::vector<std::string>& names, int page);

// One table row: character links, the add or remove link, pinyin, simplified
// and Kangxi strokes with their totals, traditional forms with their classes.
std::string attributeRow(std::string_view name, PageKind kind);
// The whole page around the rows of these names, in order.
std::string listPage(PageKind kind, const std::vector<std::string>& names);

// Link targets written into the pages. The value is percent-encoded GBK.
std::string shortlistLink(std::string_view name);
std::string dictionaryLink(std::string_view ch);

// What a navigation the page's browser is about to make means. The target
// must be given as the browser reports it, percent-encoding intact (for Qt,
// QUrl::toEncoded()); `text` is the decoded GBK name or character.
struct LinkAction {
    enum Kind { Proceed, Shortlist, Dictionary } kind = Proceed;
    std::string text;
};
LinkAction classifyLink(std::string_view target);

// "ok.htm", "zidian.htm", "arrow_200.gif", "button_prvs.gif", which the pages
// refer to by relative name.
void writePageSupportFiles(const std::filesystem::path& dataDir);
// "namelist.htm" or "namelist2.htm"; returns its path. A failed write sets
// `error` (the file then still holds an older page).
std::filesystem::path writeListPage(const std::filesystem::path& dataDir, PageKind kind,
                                    std::string_view page, app::FileError* error = nullptr);

} // namespace corvanta::assess
