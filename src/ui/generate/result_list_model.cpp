/*
 * Shows generated name rows as a ten-column Qt table and sorts them without holding the window.
 * Rows arrive as spans of chunk records through appendRows and wait in pending_. flush inserts
 * them in one batch, either when batchSize_ is reached or 40 ms after the first pending span, and
 * adds them to rows_, a list of segments ordered by starting row. A view row maps through order_
 * to a stored row, and locate then finds that row's segment and record. Ratings and hint keys are
 * cached per stored row, with -1 meaning not yet known, and rateTimer_ fills them in slices. A
 * sort that needs those caches, or text ranks worked out on textJob_, stays pending until they are
 * complete; applySort then rebuilds order_ and moves the persistent indexes.
 */
#include "ui/generate/result_list_model.h"

#include "charbase/gbk.h"
#include "check/name_check.h"
#include "rating/rating.h"
#include "ui/charbase/gbk_text.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QThreadPool>

#include <algorithm>
#include <array>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

// A header title and a default width; a width of 0 leaves that section at the header's own size.
struct ColumnInfo {
    const char16_t* title;
    int width;
};

// headerData and columnWidth index this by column number, so the entries must follow the order of
// the column constants.
constexpr std::array<ColumnInfo, ResultListModel::ColumnCount> kColumns{{
    {u"编号", 55},
    {u"公司名", 180},
    {u"简体笔画", 75},
    {u"繁体字", 180},
    {u"康熙笔画", 75},
    {u"五行属性", 80},
    {u"评分", 60},
    {u"主体", 0},
    {u"提示", 60},
    {u"推荐度", 110},
}};

// Rows rated per slice between events: a few milliseconds of work.
constexpr int kRatingSlice = 4096;
// How often the slices look whether the rating model has been read.
constexpr int kModelWaitMs = 25;
// Rows checked for the hint column per slice: a check costs some
// microseconds, a slice stays well inside a frame.
constexpr int kHintSlice = 512;
// Longer lists are put in the order of a text column on a worker: sorting
// 117,600 texts would hold the window for several frames.
constexpr int kTextSortOnThread = 20000;

// Drawn once in the constructor; every number cell shows this same icon as its decoration.
QIcon makeRowIcon()
{
    // A small list glyph: a framed sheet with three ruled lines.
    QPixmap pix(16, 16);
    // A new QPixmap's contents are undefined, so it is cleared first and only the painted strokes
    // show.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(0x4a, 0x6f, 0xa5));
    p.setBrush(QColor(0xf4, 0xf7, 0xfc));
    p.drawRect(1, 1, 13, 13);
    p.setPen(QColor(0x4a, 0x6f, 0xa5));
    // Three ruled lines at y 4, 7 and 10, each a dot at x 3 followed by a line from x 5 to x 12.
    for (int y : {4, 7, 10}) {
        p.drawPoint(3, y);
        p.drawLine(5, y, 12, y);
    }
    p.end();
    return QIcon(pix);
}

} // namespace

ResultListModel::~ResultListModel()
{
    // The thread captured `this`, so it is joined in the body, before any member is destroyed.
    if (textJob_.joinable()) textJob_.join();
}

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent), icon_(makeRowIcon())
{
    // timer_ batches small appends into one insert; rateTimer_ runs at interval 0 so that each
    // rating slice starts as soon as the event loop is idle.
    timer_.setSingleShot(true);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &ResultListModel::flush);
    rateTimer_.setSingleShot(true);
    rateTimer_.setInterval(0);
    connect(&rateTimer_, &QTimer::timeout, this, &ResultListModel::rateInSlices);
    // Reading the model takes a few hundred milliseconds: never on the GUI
    // thread, and done long before the first batch asks for a rating.
    QThreadPool::globalInstance()->start([] { rating::preload(); });
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    // Only flushed rows count; rows still in pending_ stay invisible until flush.
    return parent.isValid() ? 0 : rowCount_;
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    // Only the number column carries the icon.
    if (role == Qt::DecorationRole) return index.column() == NumberColumn ? QVariant(icon_) : QVariant();
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    // From here on `row` is a stored row, not the row the view shows.
    const int row = stored(index.row());
    if (index.column() == RatingColumn) return ratingCell(row, role);
    const Segment* s = locate(row);
    if (!s) return {};
    if (index.column() == HintColumn)
        return hint(*s, s->first + static_cast<std::uint32_t>(row - s->row), role);
    return cell(*s, s->first + static_cast<std::uint32_t>(row - s->row), index.column());
}

int ResultListModel::stored(int row) const
{
    // When order_ is empty (no sort, or the sort was cleared), a row is its own stored row. Rows
    // flushed after a sort lie beyond order_'s end, so they show unsorted below the sorted part
    // until the next sort.
    return row >= 0 && row < static_cast<int>(order_.size()) ? order_[static_cast<std::size_t>(row)] : row;
}

QVariant ResultListModel::ratingCell(int r, int role) const
{
    if (r < 0 || r >= rowCount_) return {};
    // Shown once the model is in (it loads on a pool thread at start).
    if (!rating::ready()) return {};
    // Takes a stored row. The tooltip rates the text in full every time, while the shown text uses
    // only the cached score.
    auto& cached = ratings_[static_cast<std::size_t>(r)];
    const std::string text = body(r, true);
    if (role == Qt::ToolTipRole) {
        const rating::Rating full = rating::rate(text);
        QString tip = u"推荐度 %1/100"_s.arg(full.score);
        if (full.taken) tip += u"\n"_s + fromGbk(rating::takenMark());
        for (const auto& reason : full.reasons)
            tip += u"\n"_s + fromGbk(reason);
        return tip;
    }
    if (cached < 0) cached = static_cast<std::int8_t>(rating::rating(text));
    // Five stars, a half step each ten points, and the number.
    const int stars = (cached + 10) / 20;
    const QString shown =
        QString(stars, QChar(0x2605)) + QString(5 - stars, QChar(0x2606)) + u" "_s + QString::number(cached);
    return shown;
}

QVariant ResultListModel::cell(const Segment& s, std::uint32_t i, int column) const
{
    // The number columns need only the fixed record; the first switch returns them before the row
    // texts are fetched.
    const generate::RowRecord& r = s.chunk->record(i);
    generate::RowTexts t;
    // The three GBK pieces are joined first and converted to UTF-16 once.
    auto joined = [](const std::array<std::string_view, 3>& pieces) {
        std::string text;
        for (const auto piece : pieces)
            text.append(piece);
        return fromGbk(text);
    };
    switch (column) {
    case NumberColumn:
        return QString::number(r.number);
    case SimplifiedColumn:
        return QString::number(r.simplifiedTotal);
    case KangxiColumn:
        return QString::number(r.kangxiTotal);
    case ScoreColumn:
        return QString::number(r.score);
    default:
        break;
    }
    s.chunk->texts(i, t);
    switch (column) {
    case FullNameColumn:
        return joined(t.fullName);
    case TraditionalColumn:
        return joined(t.traditional);
    case ElementsColumn:
        return fromGbk(std::string(t.fiveElements));
    case BodyColumn:
        return fromGbk(std::string(t.body));
    default:
        return {};
    }
}

QVariant ResultListModel::hint(const Segment& s, std::uint32_t i, int role) const
{
    generate::RowTexts t;
    s.chunk->texts(i, t);
    // The affixes normally come from the first and third pieces of the full name.
    std::string_view prefix = t.fullName[0];
    std::string_view suffix = t.fullName[2];
    if (t.fullName[1].empty()) {
        // A row kept whole: its affixes are what stands around the body.
        const std::size_t at = findAligned(t.fullName[0], t.body);
        prefix = at == kNotFound ? std::string_view() : t.fullName[0].substr(0, at);
        suffix = at == kNotFound ? std::string_view() : t.fullName[0].substr(at + t.body.size());
    }
    // Checked when the view asks, so only the rows on screen cost anything.
    const auto h = check::hintFor(prefix, t.body, suffix);
    return fromGbk(role == Qt::ToolTipRole ? h.reasons : h.mark);
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf16(kColumns[static_cast<std::size_t>(section)].title);
    // The size hint uses the table's default width for the column and a height of 20.
    if (role == Qt::SizeHintRole) return QSize(columnWidth(section), 20);
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

int ResultListModel::columnWidth(int column)
{
    return column >= 0 && column < ColumnCount ? kColumns[static_cast<std::size_t>(column)].width : 0;
}

void ResultListModel::applyColumnLayout(QHeaderView* header)
{
    // Columns with width 0 keep the header's default width.
    for (int c = 0; c < ColumnCount; ++c)
        if (columnWidth(c) > 0) header->resizeSection(c, columnWidth(c));
    header->setSectionHidden(BodyColumn, true);
}

// Depends on the segments covering 0..rowCount_ with no gaps, in row order, which flush keeps.
const ResultListModel::Segment* ResultListModel::locate(int row) const
{
    if (row < 0 || row >= rowCount_) return nullptr;
    // With segments starting at 0, 500 and 900, row 650 gives upper_bound at the segment starting
    // at 900, so the segment before it, starting at 500, holds the row.
    auto it =
        std::upper_bound(rows_.begin(), rows_.end(), row, [](int r, const Segment& s) { return r < s.row; });
    return it == rows_.begin() ? nullptr : &*(it - 1);
}

generate::NameCandidate ResultListModel::candidate(int row) const
{
    // Takes a view row and converts it to a stored row.
    const Segment* s = locate(row = stored(row));
    if (!s) return {};
    return s->chunk->candidate(s->first + static_cast<std::uint32_t>(row - s->row));
}

std::string ResultListModel::fullName(int row) const
{
    return candidate(row).fullName;
}

std::string ResultListModel::body(int row, bool storedRow) const
{
    // ratingCell and rateSome already hold stored rows and pass true.
    if (!storedRow) row = stored(row);
    const Segment* s = locate(row);
    if (!s) return {};
    generate::RowTexts t;
    s->chunk->texts(s->first + static_cast<std::uint32_t>(row - s->row), t);
    return std::string(t.body);
}

void ResultListModel::appendSegment(std::vector<Segment>& to, const Segment& s)
{
    // A span that goes on in the same chunk right after the last segment's final record widens
    // that segment. For example, {A, 0..100, row 0} followed by {A, 100..150} becomes {A, 0..150,
    // row 0}.
    if (!to.empty() && to.back().chunk == s.chunk && to.back().last == s.first) {
        to.back().last = s.last;
        return;
    }
    to.push_back(s);
}

void ResultListModel::appendRows(const generate::RowSpan& rows)
{
    // Empty and reversed spans are ignored.
    if (rows.last <= rows.first) return;
    // The new span's first row follows both the flushed rows and the rows still pending.
    appendSegment(pending_, Segment{rows.chunk, rows.first, rows.last, rowCount_ + pendingCount_});
    pendingCount_ += static_cast<int>(rows.size());
    // The timer is not restarted while it is already running, so a steady stream still flushes at
    // most 40 ms after its first span.
    if (pendingCount_ >= batchSize_)
        flush();
    else if (!timer_.isActive())
        timer_.start();
}

void ResultListModel::appendCandidate(const generate::NameCandidate& candidate)
{
    own_.appendSpelledOut(candidate);
    // A single candidate goes through the model's own store; publish hands the new rows back as
    // spans, which then take the same path as worker output.
    own_.publish([this](const generate::RowSpan& span) { appendRows(span); });
}

void ResultListModel::flush()
{
    timer_.stop();
    if (pending_.empty()) return;
    // The inserted range is rowCount_ .. rowCount_ + pendingCount_ - 1, i.e. every pending row at
    // once.
    beginInsertRows(QModelIndex(), rowCount_, rowCount_ + pendingCount_ - 1);
    for (const Segment& s : pending_)
        appendSegment(rows_, s);
    pending_.clear();
    rowCount_ += pendingCount_;
    pendingCount_ = 0;
    // New rows start as -1 (not yet rated or checked), which is what rateSome and hintSome look
    // for.
    ratings_.resize(static_cast<std::size_t>(rowCount_), -1);
    hints_.resize(static_cast<std::size_t>(rowCount_), -1);
    // Text ranks made for an older version no longer match the rows.
    ++rowsVersion_;
    endInsertRows();
    // Rated ahead, so that a sort by rating after the run is instant.
    if (!rateTimer_.isActive()) rateTimer_.start();
}

bool ResultListModel::rateSome(int budget)
{
    // The budget counts only rows actually rated; rows that ratingCell already cached are passed
    // over at no cost.
    for (; rateCursor_ < rowCount_ && budget > 0; ++rateCursor_) {
        auto& cached = ratings_[static_cast<std::size_t>(rateCursor_)];
        if (cached >= 0) continue;
        cached = static_cast<std::int8_t>(rating::rating(body(rateCursor_, true)));
        --budget;
    }
    // With a budget of 0 nothing is rated, so sort uses rateSome(0) only to ask whether every row
    // has a rating.
    return rateCursor_ >= rowCount_;
}

void ResultListModel::rateInSlices()
{
    // Until the model is loaded, the timer polls every 25 ms, and the rating cells stay empty
    // meanwhile.
    if (!rating::ready()) {
        rateTimer_.start(kModelWaitMs);
        waitedForModel_ = true;
        return;
    }
    // start(ms) changes the timer's interval for good, so it is set back to 0 for the slices.
    rateTimer_.setInterval(0);
    if (waitedForModel_ && rowCount_ > 0) {
        waitedForModel_ = false;
        // Repaints the rating column once, because its cells were shown empty while the model
        // loaded.
        emit dataChanged(index(0, RatingColumn), index(rowCount_ - 1, RatingColumn));
    }
    if (!rateSome(kRatingSlice)) {
        rateTimer_.start();
        return;
    }
    // Hint keys are filled only when a hint sort is waiting for them, and only after every rating
    // is done.
    if (sortPending_ && sortColumn_ == HintColumn && !hintSome(kHintSlice)) {
        rateTimer_.start();
        return;
    }
    if (sortPending_) {
        sortPending_ = false;
        applySort();
    }
}

void ResultListModel::sort(int column, Qt::SortOrder order)
{
    // An unsortable column becomes -1, and applySort then clears order_, which brings back the
    // stored order.
    sortColumn_ = isSortable(column) ? column : -1;
    sortOrder_ = order;
    // Large text sorts first get their ranks from the worker; its answer calls sort again.
    if (isTextColumn(sortColumn_) && rowCount_ > kTextSortOnThread &&
        (textColumn_ != sortColumn_ || textRanksVersion_ != rowsVersion_)) {
        sortPending_ = true;
        startTextRanks();
        return;
    }
    // A rating or hint sort waits until rateInSlices has filled every row, and that function then
    // calls applySort.
    if ((sortColumn_ == RatingColumn && !rateSome(0)) || (sortColumn_ == HintColumn && !hintSome(0))) {
        sortPending_ = true;
        if (!rateTimer_.isActive()) rateTimer_.start();
        return;
    }
    sortPending_ = false;
    applySort();
}

bool ResultListModel::isSortable(int column)
{
    return column >= 0 && column < ColumnCount;
}

std::int8_t ResultListModel::hintKey(int storedRow) const
{
    const Segment* s = locate(storedRow);
    if (!s) return 0;
    const QString mark =
        hint(*s, s->first + static_cast<std::uint32_t>(storedRow - s->row), Qt::DisplayRole).toString();
    // 0 for no mark, 1 for "不合规", 2 for any other mark, so an ascending sort puts unmarked rows
    // first.
    return mark.isEmpty() ? 0 : mark == u"不合规"_s ? 1 : 2;
}

bool ResultListModel::hintSome(int budget)
{
    // Works the same way as rateSome, with its own cursor and cache.
    for (; hintCursor_ < rowCount_ && budget > 0; ++hintCursor_) {
        auto& cached = hints_[static_cast<std::size_t>(hintCursor_)];
        if (cached >= 0) continue;
        cached = hintKey(hintCursor_);
        --budget;
    }
    return hintCursor_ >= rowCount_;
}

bool ResultListModel::isTextColumn(int column)
{
    return column == FullNameColumn || column == TraditionalColumn || column == ElementsColumn ||
           column == BodyColumn;
}

void ResultListModel::startTextRanks()
{
    // One job at a time: the one under way hands its ranks in, and sort
    // starts the next if they are no longer the ones wanted.
    if (textJob_.joinable()) return;
    // rows_ is copied so the worker never reads the vector that flush keeps growing. The column
    // and rowsVersion_ are captured so the answer can be checked when it arrives.
    textJob_ = std::jthread([this, rows = rows_, column = sortColumn_, version = rowsVersion_] {
        std::vector<int> ranks = textRanks(rows, column);
        QMetaObject::invokeMethod(
            this,
            [this, column, version, ranks = std::move(ranks)]() mutable {
                // Runs on the GUI thread. Joining the finished worker makes textJob_ free for the
                // next job.
                if (textJob_.joinable()) textJob_.join();
                // Ranks of a list that changed meanwhile (flush or clear) are thrown away.
                if (version == rowsVersion_) {
                    textRanks_ = std::move(ranks);
                    textColumn_ = column;
                    textRanksVersion_ = version;
                }
                // If the wanted column changed while the worker ran, this sort call starts the
                // next job.
                if (sortPending_ && isTextColumn(sortColumn_)) sort(sortColumn_, sortOrder_);
            },
            Qt::QueuedConnection);
    });
}

std::vector<int> ResultListModel::textRanks(const std::vector<Segment>& rows, int column)
{
    // The cells' GBK bytes side by side, then their order: first by the
    // first eight bytes packed into a number (cheap to compare), ties by the
    // whole text.
    std::string bytes;
    // One span per stored row, in segment order, so span r belongs to stored row r.
    std::vector<std::pair<std::size_t, std::size_t>> spans; // offset, size per stored row
    generate::RowTexts t;
    for (const Segment& s : rows)
        for (std::uint32_t i = s.first; i < s.last; ++i) {
            s.chunk->texts(i, t);
            const std::size_t from = bytes.size();
            switch (column) {
            case FullNameColumn:
                for (const auto piece : t.fullName)
                    bytes.append(piece);
                break;
            case TraditionalColumn:
                for (const auto piece : t.traditional)
                    bytes.append(piece);
                break;
            case ElementsColumn:
                bytes.append(t.fiveElements);
                break;
            default:
                bytes.append(t.body);
                break;
            }
            spans.emplace_back(from, bytes.size() - from);
        }
    const auto text = [&](int r) {
        const auto& [from, size] = spans[static_cast<std::size_t>(r)];
        return std::string_view(bytes).substr(from, size);
    };
    std::vector<std::pair<std::uint64_t, int>> keyed(spans.size());
    for (std::size_t r = 0; r < spans.size(); ++r) {
        std::uint64_t k = 0;
        const std::string_view v = text(static_cast<int>(r));
        // The first eight bytes are packed big-endian and short texts are padded with zero bytes,
        // so comparing keys compares those bytes as unsigned values.
        for (std::size_t b = 0; b < 8; ++b)
            k = (k << 8) | (b < v.size() ? static_cast<unsigned char>(v[b]) : 0u);
        keyed[r] = {k, static_cast<int>(r)};
    }
    std::sort(keyed.begin(), keyed.end());
    for (std::size_t from = 0; from < keyed.size();) {
        std::size_t to = from + 1;
        while (to < keyed.size() && keyed[to].first == keyed[from].first)
            ++to;
        // Only runs of equal keys need the full comparison of their texts.
        if (to - from > 1)
            std::sort(keyed.begin() + static_cast<long>(from), keyed.begin() + static_cast<long>(to),
                      [&](const auto& a, const auto& b) { return text(a.second) < text(b.second); });
        from = to;
    }
    std::vector<int> ranks(keyed.size());
    int rank = 0;
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        // Dense ranks: equal texts share a rank. For texts "b", "a", "b" the ranks are 1, 0, 1.
        // Because the ranks never exceed the row count, applySort can use its counting sort.
        if (k > 0 && text(keyed[k].second) != text(keyed[k - 1].second)) ++rank;
        ranks[static_cast<std::size_t>(keyed[k].second)] = rank;
    }
    return ranks;
}

std::vector<int> ResultListModel::sortKeys(int column) const
{
    std::vector<int> keys;
    keys.reserve(static_cast<std::size_t>(rowCount_));
    // By the time a sort gets here, every cached rating and hint key has been filled.
    if (column == RatingColumn) {
        keys.assign(ratings_.begin(), ratings_.begin() + rowCount_);
        return keys;
    }
    if (column == HintColumn) {
        keys.assign(hints_.begin(), hints_.begin() + rowCount_);
        return keys;
    }
    if (isTextColumn(column)) {
        // Cached ranks are used only if they were made for this column and this version and cover
        // every row. Otherwise, for lists of at most 20,000 rows, they are worked out here on the
        // GUI thread.
        if (textColumn_ == column && textRanksVersion_ == rowsVersion_ &&
            textRanks_.size() == static_cast<std::size_t>(rowCount_))
            return textRanks_;
        return textRanks(rows_, column);
    }
    // Segment by segment: no search per row.
    for (const Segment& s : rows_)
        for (std::uint32_t i = s.first; i < s.last; ++i) {
            const generate::RowRecord& r = s.chunk->record(i);
            // Any other column, such as the number column, sorts by row number.
            keys.push_back(column == SimplifiedColumn ? r.simplifiedTotal
                           : column == KangxiColumn   ? r.kangxiTotal
                           : column == ScoreColumn    ? r.score
                                                      : r.number);
        }
    return keys;
}

void ResultListModel::applySort()
{
    // The stored row behind each persistent index is noted before order_ changes.
    const QModelIndexList persistent = persistentIndexList();
    std::vector<int> storedRows;
    storedRows.reserve(static_cast<std::size_t>(persistent.size()));
    for (const QModelIndex& i : persistent)
        storedRows.push_back(stored(i.row()));

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> order;
    if (sortColumn_ >= 0) {
        // The keys are small integers (ratings, strokes, scores, row
        // numbers): a counting sort, stable and linear, keeps 117,600 rows
        // well inside one frame.
        const std::vector<int> keys = sortKeys(sortColumn_);
        const bool down = sortOrder_ == Qt::DescendingOrder;
        const auto [lo, hi] = keys.empty() ? std::pair<int, int>{0, 0}
                                           : std::pair<int, int>{*std::min_element(keys.begin(), keys.end()),
                                                                 *std::max_element(keys.begin(), keys.end())};
        // A descending sort maps key k to hi - k, so equal keys still keep their stored order in
        // both directions.
        const auto bucket = [&](int key) { return static_cast<std::size_t>(down ? hi - key : key - lo); };
        order.resize(keys.size());
        // The key range is computed in long long so a wide range cannot overflow int. The counting
        // sort is used only while its bucket table stays near four times the row count. For
        // example, keys 3, 1, 3 give buckets 2, 0, 2 and the order 1, 0, 2.
        if (static_cast<long long>(hi) - lo <= 4ll * static_cast<long long>(keys.size()) + 1024) {
            std::vector<int> starts(static_cast<std::size_t>(hi - lo) + 2);
            for (const int k : keys)
                ++starts[bucket(k) + 1];
            for (std::size_t b = 1; b < starts.size(); ++b)
                starts[b] += starts[b - 1];
            for (std::size_t r = 0; r < keys.size(); ++r)
                order[static_cast<std::size_t>(starts[bucket(keys[r])]++)] = static_cast<int>(r);
        } else {
            for (std::size_t r = 0; r < keys.size(); ++r)
                order[r] = static_cast<int>(r);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return bucket(keys[static_cast<std::size_t>(a)]) < bucket(keys[static_cast<std::size_t>(b)]);
            });
        }
    }
    order_ = std::move(order);
    // The inverse of order_: the view row at which each stored row now appears.
    std::vector<int> shownAt(static_cast<std::size_t>(rowCount_));
    for (int row = 0; row < rowCount_; ++row)
        shownAt[static_cast<std::size_t>(stored(row))] = row;
    QModelIndexList to;
    for (qsizetype k = 0; k < persistent.size(); ++k)
        to.push_back(index(shownAt[static_cast<std::size_t>(storedRows[static_cast<std::size_t>(k)])],
                           persistent[k].column()));
    changePersistentIndexList(persistent, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultListModel::clear()
{
    // Timers and pending spans are dropped even when no rows are shown; a reset is sent only when
    // rows exist.
    timer_.stop();
    pending_.clear();
    pendingCount_ = 0;
    own_.clear();
    rateTimer_.stop();
    sortPending_ = false;
    rateCursor_ = 0;
    hintCursor_ = 0;
    if (rowCount_ == 0) return;
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    ratings_.clear();
    hints_.clear();
    order_.clear();
    // A text job still running hands in ranks for the old version, and those ranks are discarded.
    ++rowsVersion_;
    rowCount_ = 0;
    endResetModel();
}

} // namespace corvanta::ui
