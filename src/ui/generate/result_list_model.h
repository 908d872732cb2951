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
        ColumnCount = 9,
    };

    explicit ResultListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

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
    std::string body(int row) const;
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
};

} // namespace corvanta::ui
