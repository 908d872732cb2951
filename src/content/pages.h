// The generated pages of the content root. Each function writes its pages
// through the SiteWriter and throws ContentError on bad sources.
#pragma once

#include "content/almanac.h"
#include "content/site_writer.h"

#include <string>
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
void writeCalendarPages(SiteWriter& site, const BuildContext& ctx);
// The body of the auspicious-days page of a year (one table row per day).
std::string openingDaysBody(int year);
void writeOpeningDays(SiteWriter& site, const BuildContext& ctx);
void writeSolarTermTable(SiteWriter& site, const BuildContext& ctx);
// today/<M>-<D>.html for the 366 days, and today/index.html.
void writeTodayPages(SiteWriter& site, const BuildContext& ctx);

void writeDictionary(SiteWriter& site);
// "character|page" lines joined by CR LF, GBK, from the dictionary pages.
std::string dictionaryIndexText(const SiteWriter& site);

void writeTablePages(SiteWriter& site, const BuildContext& ctx);
void writeArticles(SiteWriter& site);
void writeKnowledge(SiteWriter& site);
std::string knowledgeIndexText(const SiteWriter& site);
void writeDocuments(SiteWriter& site);
void writeSiteMap(SiteWriter& site);

// Builds the whole root; returns the number of pages written.
std::size_t buildSite(SiteWriter& site, const BuildContext& ctx);

} // namespace corvanta::content
