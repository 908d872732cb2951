// The generated pages of the content root. Each function writes its pages
// through the SiteWriter and throws ContentError on bad sources.
#pragma once

#include "content/almanac.h"
#include "content/site_writer.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace corvanta::content {

struct BuildContext {
    int year = 0;  // "this year" of the calendars
    int month = 0; // the month wnl2/index.html opens on
    int day = 0;
    std::vector<Festival> festivals;
};

std::vector<Festival> loadFestivals(const SiteWriter& site);

// wnl2/index.html and wnl2/<YYYY>-<MM>.html for every month of the range.
inline constexpr int kCalendarFirstYear = 1949;
inline constexpr int kCalendarLastYear = 2048;
// The years the mirror computes calendars for on request.
inline constexpr int kRequestFirstYear = 1901;
inline constexpr int kRequestLastYear = 2100;
void writeCalendarPages(SiteWriter& site, const BuildContext& ctx);
// One month (whole page, UTF-8); its navigation stays within the years given.
std::string calendarMonthPage(const SiteWriter& site, const BuildContext& ctx, int year, int month,
                              int firstYear, int lastYear);
// The month of ctx with the year list and the any-month form. `withScript`:
// the static copy, which moves to the reader's month by script.
std::string calendarIndexPage(const SiteWriter& site, const BuildContext& ctx, bool withScript);
// The body of the auspicious-days page of a year (one table row per day).
std::string openingDaysBody(int year);
std::string openingDaysPage(const SiteWriter& site, int year);
void writeOpeningDays(SiteWriter& site, const BuildContext& ctx);
void writeSolarTermTable(SiteWriter& site, const BuildContext& ctx);

struct HistoryEvent {
    int year = 0;
    std::string text;
};
// today/events.tsv by (month, day), each day in file order.
using EventTable = std::map<std::pair<int, int>, std::vector<HistoryEvent>>;
EventTable loadEvents(const SiteWriter& site);
// The page of one day of ctx.year (whole page, UTF-8).
std::string todayPage(const SiteWriter& site, const BuildContext& ctx, const EventTable& events, int month,
                      int day);
// today/<M>-<D>.html for the 366 days, and today/index.html.
void writeTodayPages(SiteWriter& site, const BuildContext& ctx);

void writeDictionary(SiteWriter& site);
// "character|page" lines joined by CR LF, GBK, from the dictionary pages.
std::string dictionaryIndexText(const SiteWriter& site);

void writeTablePages(SiteWriter& site, const BuildContext& ctx);
void writeArticles(SiteWriter& site);
// The full texts of content/classics/ under P20111229/gxjd/.
void writeClassics(SiteWriter& site);
void writeKnowledge(SiteWriter& site);
std::string knowledgeIndexText(const SiteWriter& site);
void writeDocuments(SiteWriter& site);
void writeSiteMap(SiteWriter& site);

// Copies the sources the mirror renders pages from on request into the
// hidden folder ".source/" of the root (never served).
inline constexpr std::string_view kRootSources = ".source";
void writeRootSources(SiteWriter& site);

// Builds the whole root; returns the number of pages written.
std::size_t buildSite(SiteWriter& site, const BuildContext& ctx);

} // namespace corvanta::content
