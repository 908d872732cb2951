// The result list's content: rows, the shared texts resultBodies and
// resultNames, the per-run seen set and counter. The view only displays.
#pragma once

#include "generate/candidate.h"
#include "generate/main_view.h"
#include "generate/rows.h"
#include "generate/seen_set.h"
#include "generate/settings.h"

#include <array>
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::generate {

// A generation run disables the list and hides the help button; the filter's
// rebuild leaves both alone and keeps the status bar.
enum class RunKind { Generation, Rebuild };

// The end-of-run status-bar hint (GBK).
std::string endOfRunHint();

class ResultList {
public:
    ResultList();
    // beginRun, first half: hide "按钮4" (generation only), disable "按钮1",
    // hide "按钮2" and "按钮3".
    void beginRunControls(MainWindowView& view, RunKind kind);
    // beginRun, second half (after the cleaning): delete the rows, empty both
    // shared texts, the seen set and the counter, show "进度条4", and for a
    // generation disable the list.
    void beginRunList(MainWindowView& view, RunKind kind);

    // The prefix and suffix of the rows to come; their attributes are
    // computed once here, and the characters of the rows are looked up once
    // each from here on.
    void setAffixes(std::string_view prefix, std::string_view suffix);
    // Room in the seen set for the rows a run expects (a hint).
    void reserve(std::size_t rows);

    // The complete row for a body with the next number (state unchanged).
    NameCandidate makeCandidate(std::string_view body) const;
    // Generators: a body already seen in this run is dropped (false);
    // otherwise the row is appended and written to the view.
    bool addIfNew(MainWindowView& view, std::string_view body);
    // The rebuild: every body gets a row.
    void add(MainWindowView& view, std::string_view body);

    // The combination run's way: a body of `count` units looked up once,
    // without a seen-set test, stored but not yet shown. publishRows hands
    // every stored row not yet shown to the view, in order; call it before
    // anything else is written to the view.
    void addUnits(const BodyUnit* const* units, std::size_t count);
    void publishRows(MainWindowView& view);

    // "进度条4" at floor(100*step/total); every tenth step the caption of
    // "按钮1" becomes "%" + the rounded percentage (halves up).
    static void reportProgress(MainWindowView& view, long long step, long long total);
    // The combination variant, written only when accepted is a multiple of
    // ten: caption, "进度：accepted/total" in the status bar, progress bar.
    static void reportCombinationProgress(MainWindowView& view, long long accepted, long long total);

    // Hide "进度条4", enable "按钮1", show "按钮2"/"按钮3", caption "生成";
    // a generation also enables the list and writes the given status text
    // (the end-of-run hint unless a run has something else to say).
    void endRun(MainWindowView& view, RunKind kind, const std::string& statusText = endOfRunHint());

    // Readers for the other windows (safe to call from any thread). They see
    // the rows shown so far.
    std::string resultBodies() const; // each body followed by CR LF
    std::string resultNames() const;  // each full name followed by CR LF
    int rowCount() const;
    // The bodies first .. first+count-1 of resultBodies and how many there
    // are, at a cost that does not grow with the list (the attribute pages).
    struct BodySlice {
        std::size_t total = 0;
        std::vector<std::string> bodies;
    };
    BodySlice bodiesSlice(std::size_t first, std::size_t count) const;
    // false: rows go to the view and are not kept (RowStore::setKeepPublished);
    // the readers below then see only the latest few. For a caller that
    // streams the rows.
    void keepShownRows(bool keep) { rows_.setKeepPublished(keep); }
    // The rows shown so far, to be read in place (from any thread).
    RowStore::Snapshot rowsShown() const { return rows_.snapshot(); }
    // Calls f(body) for every row shown so far, in order, without copying.
    template <class F> void forEachBody(F&& f) const
    {
        const RowStore::Snapshot s = rows_.snapshot();
        RowTexts t;
        for (std::size_t c = 0; c < s.chunks.size(); ++c)
            for (std::uint32_t i = 0; i < s.counts[c]; ++i) {
                s.chunks[c]->texts(i, t);
                f(t.body);
            }
    }

private:
    void fillRecord(RowRecord& r, const BodyUnit* const* units, std::size_t count) const;
    void append(MainWindowView& view, std::string_view body, int number);
    int scoreOf(int kangxiTotal) const;

    mutable std::mutex mutex_; // guards the counter and the seen set
    int counter_ = 0;
    SeenSet seen_;
    RowStore rows_;
    std::shared_ptr<const RowAffixes> affixes_ = std::make_shared<const RowAffixes>();
    PerCodeCache<BodyUnit> units_; // the run's characters, each looked up once
    // Luck scores of the Kangxi totals met so far (-1: not yet looked up);
    // a run meets few distinct totals and many rows.
    static constexpr int kCachedScores = 1024;
    mutable std::array<std::atomic<int>, kCachedScores> scores_;
};

// The program's one result list (the main window's), read by the evaluation,
// the attribute pages and the export.
ResultList& sharedResults();

} // namespace corvanta::generate
