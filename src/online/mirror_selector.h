#pragma once
// Picks the mirror of this run: the one remembered in the settings
// (app::SettingKey::MirrorSite) first, then mirrors 1, 2 and 3 strictly in
// that order; the first that answers with a valid version file wins. A 10 ms poll on the GUI thread notices
// the choice; the completion action runs exactly once, on a thread of its own.
#include "app/settings_store.h"
#include "online/http.h"
#include "online/mirror_list.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace corvanta::online {

class MirrorSelector {
public:
    struct Config {
        std::string sectionName = "Corvanta"; // section of the version file
        std::string versionFileName = "corv.txt";
        app::SettingsStore settings;
        MirrorList mirrors;
        HttpOptions http;
    };
    struct Result {
        std::string chosenBase;  // never empty once selected
        std::string versionText; // GBK; empty when every mirror failed
        std::array<std::string, 3> bases;
        std::string sectionName;
    };
    // `stop` is requested when the selector is destroyed (program shutdown).
    using OnSelected = std::function<void(const Result&, std::stop_token stop)>;

    explicit MirrorSelector(Config config);
    // Stops the selection (an unfinished fetch is aborted) and waits for it
    // and for the completion action.
    ~MirrorSelector();
    MirrorSelector(const MirrorSelector&) = delete;
    MirrorSelector& operator=(const MirrorSelector&) = delete;

    // Resolves mirror 1 (it is also the fallback base of every address) and
    // starts the selection thread. Call once; then call poll() every 10 ms.
    void start(OnSelected onSelected);

    // GUI thread, from the poll timer. Returns true once the timer is to stop.
    bool poll();

    bool completed() const { return completed_.load(); }
    std::string chosenBase() const;
    // Whether mirror n (1..3) was asked for its version file this run.
    bool contacted(int n) const;

    // The resolved bases of mirrors 1..3 ("local" becomes the in-process base).
    std::array<std::string, 3> bases() const;

private:
    void run(std::stop_token stop);
    bool trySaved(const std::string& saved, const std::stop_token& stop);
    void testMirror(std::size_t i, const std::stop_token& stop);
    std::string fetchVersion(const std::string& base, const std::stop_token& stop) const;
    bool claim() { return !completed_.exchange(true); }
    void launch(std::string versionText);

    Config config_;
    OnSelected onSelected_;

    mutable std::mutex mutex_; // guards everything below except the atomics
    std::array<std::string, 3> mirrorText_;
    std::array<bool, 3> mirrorFailed_{};
    std::array<bool, 3> contacted_{};
    std::string chosenBase_;

    std::atomic<bool> completed_{false};
    std::jthread completion_;
    std::jthread selection_;
};

} // namespace corvanta::online
