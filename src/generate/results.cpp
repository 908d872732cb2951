#include "generate/results.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"

#include <algorithm>

namespace corvanta::generate {

using namespace corvanta::literals;

namespace {

const std::string& crlf()
{
    static const std::string s = "\r\n";
    return s;
}

// Percentage rounded to the nearest whole number, halves up.
long long roundedPercent(long long step, long long total)
{
    if (total <= 0) return 0;
    return (200 * step + total) / (2 * total);
}

int truncatedPercent(long long step, long long total)
{
    if (total <= 0) return 0;
    return static_cast<int>(100 * step / total);
}

} // namespace

std::string endOfRunHint()
{
    static const std::string hint = "提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。"_gbk;
    return hint;
}

void ResultList::beginRunControls(MainWindowView& view, RunKind kind)
{
    if (kind == RunKind::Generation) view.setHelpVisible(false);
    view.setGenerateEnabled(false);
    view.setFollowUpButtonsVisible(false);
}

void ResultList::beginRunList(MainWindowView& view, RunKind kind)
{
    view.clearRows();
    {
        std::lock_guard lock(mutex_);
        bodies_.clear();
        bodyStarts_.clear();
        names_.clear();
        seen_.clear();
        counter_ = 0;
    }
    view.setProgressVisible(true);
    if (kind == RunKind::Generation) view.setListEnabled(false);
}

void ResultList::setAffixes(std::string_view prefix, std::string_view suffix)
{
    prefix_ = prefix;
    suffix_ = suffix;
    prefixAttrs_ = affixAttributes(prefix);
    suffixAttrs_ = affixAttributes(suffix);
}

NameCandidate ResultList::makeCandidateFor(std::string_view body, int number) const
{
    NameCandidate row;
    row.number = number;
    row.body = body;
    row.fullName.reserve(prefix_.size() + body.size() + suffix_.size());
    row.fullName.append(prefix_).append(body).append(suffix_);

    int simplified = 0;
    int kangxi = 0;
    std::string traditional;
    CharAttributes attrs;
    for (std::size_t i = 0; i + 2 <= body.size(); i += 2) {
        lookupCharAttributes(body.substr(i, 2),
                             kFieldSimplified | kFieldKangxi | kFieldTraditional | kFieldElement, attrs);
        simplified += attrs.simplifiedStrokes;
        traditional += attrs.traditional;
        kangxi += attrs.kangxiStrokes;
        row.fiveElements += attrs.element;
    }
    row.simplifiedTotal = prefixAttrs_.simplifiedTotal + simplified + suffixAttrs_.simplifiedTotal;
    row.traditionalText.reserve(prefixAttrs_.traditionalText.size() + traditional.size() +
                                suffixAttrs_.traditionalText.size());
    row.traditionalText.append(prefixAttrs_.traditionalText)
        .append(traditional)
        .append(suffixAttrs_.traditionalText);
    row.kangxiTotal = prefixAttrs_.kangxiTotal + kangxi + suffixAttrs_.kangxiTotal;
    row.score = scoreOf(row.kangxiTotal);
    return row;
}

ResultList::ResultList()
{
    for (auto& s : scores_)
        s.store(-1, std::memory_order_relaxed);
}

int ResultList::scoreOf(int kangxiTotal) const
{
    if (kangxiTotal < 0 || kangxiTotal >= kCachedScores) return luckScore(kangxiTotal);
    auto& cached = scores_[static_cast<std::size_t>(kangxiTotal)];
    int score = cached.load(std::memory_order_relaxed);
    if (score < 0) {
        score = luckScore(kangxiTotal);
        cached.store(score, std::memory_order_relaxed);
    }
    return score;
}

void ResultList::reserve(std::size_t rows, bool seenSetToo)
{
    std::lock_guard lock(mutex_);
    if (seenSetToo) seen_.reserve(rows);
    const std::size_t bodyBytes = 10;
    bodies_.reserve(rows * bodyBytes);
    bodyStarts_.reserve(rows);
    names_.reserve(rows * (bodyBytes + prefix_.size() + suffix_.size()));
}

NameCandidate ResultList::makeCandidate(std::string_view body) const
{
    int next = 0;
    {
        std::lock_guard lock(mutex_);
        next = counter_ + 1;
    }
    return makeCandidateFor(body, next);
}

void ResultList::append(MainWindowView& view, NameCandidate&& row)
{
    {
        std::lock_guard lock(mutex_);
        names_.append(row.fullName).append(crlf());
        bodyStarts_.push_back(bodies_.size());
        bodies_.append(row.body).append(crlf());
    }
    view.appendCandidateRow(row);
}

bool ResultList::addIfNew(MainWindowView& view, std::string_view body)
{
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        if (!seen_.insert(body)) return false;
        number = ++counter_;
    }
    append(view, makeCandidateFor(body, number));
    return true;
}

void ResultList::add(MainWindowView& view, std::string_view body)
{
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++counter_;
    }
    append(view, makeCandidateFor(body, number));
}

void ResultList::reportProgress(MainWindowView& view, long long step, long long total)
{
    view.setProgress(truncatedPercent(step, total));
    if (step % 10 == 0) view.setGenerateCaption("%" + std::to_string(roundedPercent(step, total)));
}

void ResultList::reportCombinationProgress(MainWindowView& view, long long accepted, long long total)
{
    if (accepted % 10 != 0) return;
    static const std::string label = "进度："_gbk;
    view.setGenerateCaption("%" + std::to_string(roundedPercent(accepted, total)));
    view.setStatusText(label + std::to_string(accepted) + "/" + std::to_string(total));
    view.setProgress(truncatedPercent(accepted, total));
}

void ResultList::endRun(MainWindowView& view, RunKind kind, const std::string& statusText)
{
    static const std::string caption = "生成"_gbk;
    view.setProgressVisible(false);
    view.setGenerateEnabled(true);
    view.setFollowUpButtonsVisible(true);
    view.setGenerateCaption(caption);
    if (kind == RunKind::Generation) {
        view.setListEnabled(true);
        view.setStatusText(statusText);
    }
}

std::string ResultList::resultBodies() const
{
    std::lock_guard lock(mutex_);
    return bodies_;
}

std::string ResultList::resultNames() const
{
    std::lock_guard lock(mutex_);
    return names_;
}

ResultList::BodySlice ResultList::bodiesSlice(std::size_t first, std::size_t count) const
{
    std::lock_guard lock(mutex_);
    BodySlice slice;
    slice.total = bodyStarts_.size();
    const std::size_t end = std::min(slice.total, first + count);
    for (std::size_t i = first; i < end; ++i) {
        const std::size_t from = bodyStarts_[i];
        const std::size_t to = (i + 1 < slice.total ? bodyStarts_[i + 1] : bodies_.size()) - crlf().size();
        slice.bodies.emplace_back(bodies_, from, to - from);
    }
    return slice;
}

int ResultList::rowCount() const
{
    std::lock_guard lock(mutex_);
    return counter_;
}

ResultList& sharedResults()
{
    static ResultList list;
    return list;
}

} // namespace corvanta::generate
