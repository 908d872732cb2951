// The calendar pages computed when asked, for any year the mirror is asked
// about: the auspicious days of a year, the page of one day, one month of the
// perpetual calendar. They come from the same functions as the generated
// root, over the sources the build copies into the root's ".source/" folder,
// and are kept in memory once made. Pages are GBK, as the files are.
#pragma once

#include "content/pages.h"

#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace corvanta::content {

// Today's date on the Beijing civil clock.
Day beijingToday();

class DynamicPages {
public:
    using Clock = std::function<Day()>;

    // `root`: a generated content root. Without its ".source/" folder every
    // answer is nullopt and the files are served as they are.
    explicit DynamicPages(const std::filesystem::path& root, Clock today = beijingToday);

    bool available() const { return site_ != nullptr; }
    Day today() const { return today_(); }

    // nullopt when unavailable or the year lies outside kRequestFirstYear..kRequestLastYear.
    std::optional<std::string> openingDays(int year) const;
    std::optional<std::string> dayPage(int year, int month, int day) const;
    std::optional<std::string> calendarMonth(int year, int month) const;
    // The calendar's start page on the month given, today marked.
    std::optional<std::string> calendarIndex(int year, int month) const;

    static bool yearInRange(int year) { return year >= kRequestFirstYear && year <= kRequestLastYear; }

private:
    std::optional<std::string> cached(const std::string& key, const std::function<std::string()>& make) const;
    BuildContext contextFor(int year, int month, int day) const;

    Clock today_;
    std::unique_ptr<SiteWriter> site_;
    std::vector<Festival> festivals_;
    EventTable events_;

    // Bounded: a crawler walking every month of two centuries must not grow
    // the server without end; the oldest page goes first.
    static constexpr std::size_t kMaxCached = 1024;
    mutable std::mutex mutex_;
    mutable std::list<std::string> order_;
    mutable std::unordered_map<std::string, std::string> cache_;
};

} // namespace corvanta::content
