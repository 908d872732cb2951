#include "online/mirror_selector.h"

#include "app/settings_keys.h"
#include "online/site.h"
#include "online/version.h"

namespace corvanta::online {

MirrorSelector::MirrorSelector(Config config) : config_(std::move(config))
{
}

MirrorSelector::~MirrorSelector()
{
    // The selection thread is declared last, so it stops and ends before the
    // completion thread it may have started is joined.
    selection_.request_stop();
    if (selection_.joinable()) selection_.join();
    completion_.request_stop();
    if (completion_.joinable()) completion_.join();
}

std::array<std::string, 3> MirrorSelector::bases() const
{
    std::array<std::string, 3> out;
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = resolveMirror(config_.mirrors.entries[i]);
    return out;
}

std::string MirrorSelector::chosenBase() const
{
    std::lock_guard lock(mutex_);
    return chosenBase_;
}

bool MirrorSelector::contacted(int n) const
{
    std::lock_guard lock(mutex_);
    return n >= 1 && n <= 3 && contacted_[static_cast<std::size_t>(n - 1)];
}

void MirrorSelector::start(OnSelected onSelected)
{
    onSelected_ = std::move(onSelected);
    setMirror1Base(resolveMirror(config_.mirrors.entries[0]));
    setChosenBase({});
    selection_ = std::jthread([this](std::stop_token stop) { run(stop); });
}

std::string MirrorSelector::fetchVersion(const std::string& base, const std::stop_token& stop) const
{
    if (base.empty()) return {};
    HttpOptions options = config_.http;
    options.stop = stop;
    return httpGet(base + "ver/" + config_.versionFileName, options);
}

void MirrorSelector::run(std::stop_token stop)
{
    const std::string saved = app::readKey(config_.settings, app::SettingKey::MirrorSite);
    if (!saved.empty()) {
        if (trySaved(saved, stop)) return;
        app::writeKey(config_.settings, app::SettingKey::MirrorSite, std::string_view{});
    }
    for (std::size_t i = 0; i < 3 && !stop.stop_requested(); ++i) {
        testMirror(i, stop);
        std::lock_guard lock(mutex_);
        if (!mirrorFailed_[i]) break;
    }
}

bool MirrorSelector::trySaved(const std::string& saved, const std::stop_token& stop)
{
    std::string text = fetchVersion(resolveMirror(saved), stop);
    if (!isValidVersionFile(text)) return false;
    // Claimed before chosenBase is published, so the poll never completes
    // (or rewrites the setting) a second time.
    if (!claim()) return true;
    {
        std::lock_guard lock(mutex_);
        chosenBase_ = resolveMirror(saved);
    }
    launch(std::move(text));
    return true;
}

void MirrorSelector::testMirror(std::size_t i, const std::stop_token& stop)
{
    const std::string base = resolveMirror(config_.mirrors.entries[i]);
    {
        std::lock_guard lock(mutex_);
        contacted_[i] = true;
    }
    std::string text = fetchVersion(base, stop);
    const bool valid = isValidVersionFile(text);
    std::lock_guard lock(mutex_);
    // The text and the flag are in place before chosenBase names the mirror.
    mirrorText_[i] = valid ? std::move(text) : std::string();
    mirrorFailed_[i] = !valid;
    if (valid && chosenBase_.empty()) chosenBase_ = base;
}

bool MirrorSelector::poll()
{
    if (completed_.load()) return true;
    std::string chosen, text, entry;
    bool allFailed = false;
    {
        std::lock_guard lock(mutex_);
        chosen = chosenBase_;
        allFailed = mirrorFailed_[0] && mirrorFailed_[1] && mirrorFailed_[2];
    }
    if (!chosen.empty()) {
        const auto b = bases();
        for (std::size_t i = 0; i < 3; ++i) {
            if (b[i] != chosen) continue;
            std::lock_guard lock(mutex_);
            text = mirrorText_[i];
            entry = config_.mirrors.entries[i];
            break;
        }
        if (!claim()) return true;
        // The entry is kept as configured, so "local" still names the
        // in-process mirror at the next start, whatever port it gets then.
        app::writeKey(config_.settings, app::SettingKey::MirrorSite, entry);
        launch(std::move(text));
        return true;
    }
    if (allFailed) {
        if (!claim()) return true;
        {
            std::lock_guard lock(mutex_);
            chosenBase_ = resolveMirror(config_.mirrors.entries[0]);
        }
        launch({});
        return true;
    }
    return false;
}

void MirrorSelector::launch(std::string versionText)
{
    Result r;
    r.bases = bases();
    {
        std::lock_guard lock(mutex_);
        r.chosenBase = chosenBase_;
    }
    r.versionText = std::move(versionText);
    r.sectionName = config_.sectionName;
    setChosenBase(r.chosenBase);
    if (onSelected_)
        completion_ =
            std::jthread([fn = onSelected_, r = std::move(r)](std::stop_token stop) { fn(r, stop); });
}

} // namespace corvanta::online
