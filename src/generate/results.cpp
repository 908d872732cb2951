#include "generate/results.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"
#include "charbase/luck.h"

#include <algorithm>
#include <charconv>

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
        seen_.clear();
        counter_ = 0;
    }
    rows_.clear();
    view.setProgressVisible(true);
    if (kind == RunKind::Generation) view.setListEnabled(false);
}

void ResultList::setAffixes(std::string_view prefix, std::string_view suffix)
{
    // A new run looks its characters up afresh (the Kangxi override may
    // have changed in between).
    units_.clear();
    auto affixes = std::make_shared<RowAffixes>();
    affixes->prefix = prefix;
    affixes->suffix = suffix;
    affixes->prefixAttrs = affixAttributes(prefix);
    affixes->suffixAttrs = affixAttributes(suffix);
    affixes_ = std::move(affixes);
    rows_.setAffixes(affixes_);
}

void ResultList::fillRecord(RowRecord& r, const BodyUnit* const* units, std::size_t count) const
{
    const RowAffixes& a = *affixes_;
    int simplified = a.prefixAttrs.simplifiedTotal + a.suffixAttrs.simplifiedTotal;
    int kangxi = a.prefixAttrs.kangxiTotal + a.suffixAttrs.kangxiTotal;
    std::uint16_t elements = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const BodyUnit& u = *units[k];
        simplified += u.simplified;
        kangxi += u.kangxi;
        elements = static_cast<std::uint16_t>(elements | (u.element << (3 * k)));
        r.body[2 * k] = u.bytes[0];
        r.body[2 * k + 1] = u.bytes[1];
        r.traditional[2 * k] = u.traditional[0];
        r.traditional[2 * k + 1] = u.traditional[1];
    }
    r.bodyBytes = static_cast<std::uint8_t>(2 * count);
    r.elements = elements;
    r.simplifiedTotal = simplified;
    r.kangxiTotal = kangxi;
    r.score = scoreOf(kangxi);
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

void ResultList::reserve(std::size_t rows)
{
    std::lock_guard lock(mutex_);
    seen_.reserve(rows);
}

NameCandidate ResultList::makeCandidate(std::string_view body) const
{
    int next = 0;
    {
        std::lock_guard lock(mutex_);
        next = counter_ + 1;
    }
    // The same arithmetic as a stored row, without touching the list.
    NameCandidate row;
    row.number = next;
    row.body = body;
    row.fullName.append(affixes_->prefix).append(body).append(affixes_->suffix);
    row.traditionalText = affixes_->prefixAttrs.traditionalText;
    row.simplifiedTotal = affixes_->prefixAttrs.simplifiedTotal + affixes_->suffixAttrs.simplifiedTotal;
    row.kangxiTotal = affixes_->prefixAttrs.kangxiTotal + affixes_->suffixAttrs.kangxiTotal;
    for (std::size_t i = 0; i + 2 <= body.size(); i += 2) {
        const BodyUnit u = bodyUnit(body.substr(i, 2));
        row.simplifiedTotal += u.simplified;
        row.kangxiTotal += u.kangxi;
        row.traditionalText.append(u.traditional, 2);
        row.fiveElements += elementText(u.element); // 5 reads as "未"
    }
    row.traditionalText += affixes_->suffixAttrs.traditionalText;
    row.score = scoreOf(row.kangxiTotal);
    return row;
}

void ResultList::append(MainWindowView& view, std::string_view body, int number)
{
    const std::size_t units = body.size() / 2;
    if (body.size() <= kCompactBodyBytes) {
        // Looked up first, pointed to after: a lookup may grow the table.
        for (std::size_t k = 0; k < units; ++k)
            units_.get(body.substr(2 * k, 2), bodyUnit);
        const BodyUnit* parts[kCompactBodyBytes / 2];
        for (std::size_t k = 0; k < units; ++k)
            parts[k] = &units_.get(body.substr(2 * k, 2), bodyUnit);
        RowRecord& r = rows_.appendRecord();
        fillRecord(r, parts, units);
        // An odd byte at the end belongs to the body but to no unit.
        if (body.size() % 2) r.body[2 * units] = body.back();
        r.bodyBytes = static_cast<std::uint8_t>(body.size());
        r.number = number;
    } else {
        NameCandidate row = makeCandidate(body);
        row.number = number;
        rows_.appendSpelledOut(row);
    }
    publishRows(view);
}

bool ResultList::addIfNew(MainWindowView& view, std::string_view body)
{
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        if (!seen_.insert(body)) return false;
        number = ++counter_;
    }
    append(view, body, number);
    return true;
}

void ResultList::add(MainWindowView& view, std::string_view body)
{
    int number = 0;
    {
        std::lock_guard lock(mutex_);
        number = ++counter_;
    }
    append(view, body, number);
}

void ResultList::addUnits(const BodyUnit* const* units, std::size_t count)
{
    RowRecord& r = rows_.appendRecord();
    fillRecord(r, units, count);
    // Only this run's writer moves the counter while it runs.
    r.number = static_cast<int>(rows_.size());
}

void ResultList::publishRows(MainWindowView& view)
{
    rows_.publish([&](RowSpan span) { view.appendCandidateRows(span); });
    std::lock_guard lock(mutex_);
    counter_ = static_cast<int>(rows_.size());
}

namespace {

void appendNumber(std::string& out, long long value)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, static_cast<std::size_t>(end - digits));
}

// The caption "%" + the rounded percentage. Progress is written every tenth
// row of a run that may make 117,600, so the texts are built in buffers the
// writing thread keeps rather than allocated each time.
const std::string& percentCaption(long long step, long long total)
{
    thread_local std::string caption;
    caption.assign(1, '%');
    appendNumber(caption, roundedPercent(step, total));
    return caption;
}

} // namespace

void ResultList::reportProgress(MainWindowView& view, long long step, long long total)
{
    view.setProgress(truncatedPercent(step, total));
    if (step % 10 == 0) view.setGenerateCaption(percentCaption(step, total));
}

void ResultList::reportCombinationProgress(MainWindowView& view, long long accepted, long long total)
{
    if (accepted % 10 != 0) return;
    static const std::string label = "进度："_gbk;
    thread_local std::string status;
    view.setGenerateCaption(percentCaption(accepted, total));
    status.assign(label);
    appendNumber(status, accepted);
    status += '/';
    appendNumber(status, total);
    view.setStatusText(status);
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
    std::string out;
    forEachBody([&](std::string_view body) { out.append(body).append(crlf()); });
    return out;
}

std::string ResultList::resultNames() const
{
    const RowStore::Snapshot s = rows_.snapshot();
    std::string out;
    RowTexts t;
    for (std::size_t c = 0; c < s.chunks.size(); ++c)
        for (std::uint32_t i = 0; i < s.counts[c]; ++i) {
            s.chunks[c]->texts(i, t);
            for (const auto piece : t.fullName)
                out.append(piece);
            out.append(crlf());
        }
    return out;
}

ResultList::BodySlice ResultList::bodiesSlice(std::size_t first, std::size_t count) const
{
    const RowStore::Snapshot s = rows_.snapshot();
    BodySlice slice;
    for (const std::uint32_t n : s.counts)
        slice.total += n;
    const std::size_t end = std::min(slice.total, first + count);
    std::size_t start = 0; // first row of chunk c
    RowTexts t;
    for (std::size_t c = 0; c < s.chunks.size() && start < end; start += s.counts[c], ++c) {
        for (std::size_t row = std::max(first, start); row < end && row < start + s.counts[c]; ++row) {
            s.chunks[c]->texts(static_cast<std::uint32_t>(row - start), t);
            slice.bodies.emplace_back(t.body);
        }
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
