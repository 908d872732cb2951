#pragma once
// Where the content viewers go: the article menus' entries and the calendar,
// dictionary, knowledge and document pages on the mirror in use. Addresses
// and titles are GBK.
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::online {

// One entry of the article menus. Texts are UTF-8 (menu captions); `entry`
// is local name + "|" + remote name, the local name being the title + ".htm".
struct ArticleEntry {
    std::string_view menu;
    std::string_view submenu; // empty: the entry sits in the menu itself
    std::string_view caption;
    std::string_view entry;
    std::string_view folder; // "/page_gs/" or "/qtzs/"
};

// The 108 entries in menu order.
const std::vector<ArticleEntry>& articleEntries();

// The entry of a menu path ("[&Z]占卜算命/手相占卜": menu, then submenu) and
// caption, UTF-8; null when the menus have no such article.
const ArticleEntry* findArticleEntry(std::string_view menuPath, std::string_view caption);

// The local name's part before its first "." (GBK).
std::string articleTitle(std::string_view entryUtf8);
// baseUrl + "P20111229" + folder + remote name (GBK).
std::string articleUrl(std::string_view entryUtf8, std::string_view folder);

struct PageRequest {
    std::string title; // GBK
    std::string url;   // GBK
};

// The calendar pages name the year (and month) of the user's clock, so the
// mirror computes them for that date and not for its own or the build's.
// A year of 0 leaves it to the mirror.
PageRequest historyTodayPage(int month, int day, int year = 0);
PageRequest auspiciousDaysPage();
PageRequest perpetualCalendarPage(int year = 0, int month = 0);
PageRequest openingDaysPage(int year);

inline constexpr std::string_view kKnowledgeFolder = "page_Gs";
// The title of the knowledge viewer (its row is kept as app::SettingKey::Knowledge).
const std::string& knowledgeKey(); // "取名知识"

struct KnowledgeRow {
    std::string title; // GBK
    std::string page;
};
// The knowledge index (lines of "title|page" joined by CR LF) as rows.
std::vector<KnowledgeRow> knowledgeRows(std::string_view index);
std::string knowledgePageUrl(std::string_view page);

std::string dictionaryPinyinUrl();
std::string dictionaryRadicalUrl();
std::string documentListUrl();

} // namespace corvanta::online
