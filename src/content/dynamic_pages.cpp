#include "content/dynamic_pages.h"

#include "chart/calendar.h"
#include "content/source.h"

#include <chrono>

namespace corvanta::content {

Day beijingToday()
{
    using namespace std::chrono;
    const auto now = floor<days>(system_clock::now() + hours(8));
    const year_month_day ymd{now};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

DynamicPages::DynamicPages(const std::filesystem::path& root, Clock today) : today_(std::move(today))
{
    const auto sources = root / kRootSources;
    std::error_code ec;
    if (!std::filesystem::is_directory(sources, ec)) return;
    try {
        auto site = std::make_unique<SiteWriter>(sources, std::filesystem::path());
        festivals_ = loadFestivals(*site);
        events_ = loadEvents(*site);
        site_ = std::move(site);
    } catch (const ContentError&) {
        // A damaged copy: the files of the root are served as they are.
        site_.reset();
    }
}

BuildContext DynamicPages::contextFor(int year, int month, int day) const
{
    return {year, month, day, festivals_};
}

std::optional<std::string> DynamicPages::cached(const std::string& key,
                                                const std::function<std::string()>& make) const
{
    if (!site_) return std::nullopt;
    {
        const std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end()) return it->second;
    }
    // Made outside the lock: two first askers may both compute, which is
    // cheaper than making every reader wait on a computation.
    std::string page;
    try {
        page = make();
    } catch (const ContentError&) {
        return std::nullopt;
    }
    const std::lock_guard lock(mutex_);
    if (cache_.emplace(key, page).second) {
        order_.push_back(key);
        if (order_.size() > kMaxCached) {
            cache_.erase(order_.front());
            order_.pop_front();
        }
    }
    return page;
}

std::optional<std::string> DynamicPages::openingDays(int year) const
{
    if (!yearInRange(year)) return std::nullopt;
    return cached("j" + std::to_string(year), [&] {
        return site_->render(std::string(kSite) + "j2011.htm", openingDaysPage(*site_, year));
    });
}

std::optional<std::string> DynamicPages::dayPage(int year, int month, int day) const
{
    if (!yearInRange(year) || month < 1 || month > 12 || day < 1 || day > daysInMonth(2000, month))
        return std::nullopt;
    const std::string file = std::to_string(month) + "-" + std::to_string(day) + ".html";
    return cached("d" + std::to_string(year) + "-" + file, [&] {
        return site_->render("today/" + file,
                             todayPage(*site_, contextFor(year, month, day), events_, month, day));
    });
}

std::optional<std::string> DynamicPages::calendarMonth(int year, int month) const
{
    if (!yearInRange(year) || month < 1 || month > 12) return std::nullopt;
    // Today is marked in its month's grid, so the date is part of the key.
    const Day now = today();
    const std::string file =
        std::to_string(year) + "-" + (month < 10 ? "0" : "") + std::to_string(month) + ".html";
    const std::string key = "m" + file + "@" + std::to_string(now.year) + "-" + std::to_string(now.month) +
                            "-" + std::to_string(now.day);
    return cached(key, [&] {
        return site_->render("wnl2/" + file,
                             calendarMonthPage(*site_, contextFor(now.year, now.month, now.day), year, month,
                                               kRequestFirstYear, kRequestLastYear));
    });
}

std::optional<std::string> DynamicPages::calendarIndex(int year, int month) const
{
    if (!yearInRange(year) || month < 1 || month > 12) return std::nullopt;
    const Day now = today();
    const std::string key = "i" + std::to_string(year) + "-" + std::to_string(month) + "@" +
                            std::to_string(now.year) + "-" + std::to_string(now.month) + "-" +
                            std::to_string(now.day);
    return cached(key, [&] {
        // The start page shows the month asked; today is marked when it is in it.
        BuildContext ctx = contextFor(year, month, year == now.year && month == now.month ? now.day : 0);
        return site_->render("wnl2/index.html", calendarIndexPage(*site_, ctx, false));
    });
}

} // namespace corvanta::content
