// The rows of the result list "超级列表框1": the eight columns of the list, the
// eighth ("主体", the body) hidden by applyColumnLayout but still readable, and
// "提示": whether the name may fail registration or sounds like something bad,
// with the reasons as its tooltip.
//
// Rows are queued with appendRows() (spans of the core's flat row storage,
// kept as they are: nothing is copied) or appendCandidate(), and inserted in
// batches (when batchSize() rows are queued or when the batch timer fires),
// so a run of 117,600 rows costs a few dozen insertions, each the same work
// whatever the length of the list. Cells are formatted when the view asks.
// The readers see inserted rows only: call flush() before reading after a
// run. GUI thread only.
#pragma once

#include "generate/candidate.h"
#include "generate/rows.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QTimer>

#include <string>
#include <thread>
#include <vector>

class QHeaderView;

namespace corvanta::ui {

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        NumberColumn = 0,
        FullNameColumn = 1,
        SimplifiedColumn = 2,
        TraditionalColumn = 3,
        KangxiColumn = 4,
        ElementsColumn = 5,
        ScoreColumn = 6,
        BodyColumn = 7,
        HintColumn = 8,
        RatingColumn = 9, // "推荐度": stars, the score and reasons in the tooltip
        ColumnCount = 10,
    };

    explicit ResultListModel(QObject* parent = nullptr);
    // Waits for a text sort still being worked out.
    ~ResultListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Orders the inserted rows by a column; a negative column restores the
    // order of the run. Numbers sort numerically, texts by their GBK bytes
    // (pinyin order for the common characters, as elsewhere in the program).
    // The rating and the hint columns are sorted once every row is rated or
    // checked, which happens in slices between events, so the GUI thread
    // never stalls.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Every column of the list.
    static bool isSortable(int column);
    // The rows' order: sorted by a column (true) or as the run made them.
    bool isSorted() const { return !order_.empty(); }
    // Calls f(chunk, index in chunk) for every inserted row, in the order shown.
    template <class F> void forEachShownRow(F&& f) const
    {
        for (int row = 0; row < rowCount_; ++row) {
            const int r = stored(row);
            if (const Segment* s = locate(r)) f(s->chunk, s->first + static_cast<std::uint32_t>(r - s->row));
        }
    }

    // Titles' widths as the list is created (column 7 is 0 wide and hidden).
    static int columnWidth(int column);
    // Applies the widths and hides the body column on a view's header.
    static void applyColumnLayout(QHeaderView* header);
    // Our own 16 x 16 glyph shown in column 0 of every row.
    QIcon rowIcon() const { return icon_; }

    // Queues rows; they become visible with the next batch.
    void appendRows(const generate::RowSpan& rows);
    void appendCandidate(const generate::NameCandidate& candidate);
    // Inserts every queued row now.
    void flush();
    // Removes every row, queued ones included.
    void clear();

    int batchSize() const { return batchSize_; }
    void setBatchSize(int rows) { batchSize_ = rows > 0 ? rows : 1; }
    void setBatchInterval(int ms) { timer_.setInterval(ms); }

    // Readers of inserted rows; GBK as the core wants them. A row outside the
    // list (-1 when nothing is selected) reads as an empty row.
    generate::NameCandidate candidate(int row) const;
    std::string fullName(int row) const;
    std::string body(int row, bool storedRow = false) const;
    int pendingCount() const { return pendingCount_; }

private:
    // Consecutive rows of one chunk, the first of them at model row `row`.
    struct Segment {
        std::shared_ptr<const generate::RowChunk> chunk;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        int row = 0;
    };
    static void appendSegment(std::vector<Segment>& to, const Segment& s);
    // The segment holding an inserted row, or null.
    const Segment* locate(int row) const;
    // The stored row shown at list row `row`.
    int stored(int row) const;
    QVariant ratingCell(int storedRow, int role) const;
    // Rates up to `budget` more stored rows; true when all are rated.
    bool rateSome(int budget);
    // Checks up to `budget` more stored rows for the hint column; true when all are.
    bool hintSome(int budget);
    // The hint mark of a stored row: 0 none, 1 "不合规", 2 "注意" (their GBK order).
    std::int8_t hintKey(int storedRow) const;
    // Each stored row's rank in the GBK order of a text column (equal texts,
    // equal ranks); reads only the chunks, so it may run on a worker.
    static std::vector<int> textRanks(const std::vector<Segment>& rows, int column);
    static bool isTextColumn(int column);
    // Works the ranks of the sort column out on a worker; the sort is
    // applied when they arrive, if the rows and the column are still the same.
    void startTextRanks();
    void rateInSlices();
    void applySort();
    // The number each stored row is ordered by in `column`.
    std::vector<int> sortKeys(int column) const;
    QVariant hint(const Segment& s, std::uint32_t i, int role) const;
    QVariant cell(const Segment& s, std::uint32_t i, int column) const;

    std::vector<Segment> rows_;
    std::vector<Segment> pending_;
    int rowCount_ = 0;
    int pendingCount_ = 0;
    generate::RowStore own_; // rows handed in one at a time
    QTimer timer_;
    QIcon icon_;
    int batchSize_ = 4096;
    // Ratings of stored rows (-1 not yet rated) and the list order when sorted.
    mutable std::vector<std::int8_t> ratings_;
    std::vector<int> order_;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    bool sortPending_ = false;
    int rateCursor_ = 0;             // stored rows before it are rated
    std::vector<std::int8_t> hints_; // hintKey of stored rows, -1 not yet checked
    // Ranks of the stored rows in textColumn_, from the worker; rowsVersion_
    // changes whenever rows come or go, so late ranks of other rows are dropped.
    std::vector<int> textRanks_;
    int textColumn_ = -1;
    unsigned rowsVersion_ = 0;
    unsigned textRanksVersion_ = 0;
    std::jthread textJob_;
    int hintCursor_ = 0; // stored rows before it are checked
    bool waitedForModel_ = false;
    QTimer rateTimer_;
};

} // namespace corvanta::ui
