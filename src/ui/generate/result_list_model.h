// The rows of the result list "超级列表框1": eight columns, the last ("主体",
// the body) hidden by applyColumnLayout but still readable.
//
// Rows are queued with appendCandidate() and inserted in batches (when the
// buffer reaches batchSize() rows or when the batch timer fires), so a run of
// 117,600 rows costs a few hundred insertions instead of one per row. The
// readers see inserted rows only: call flush() before reading after a run.
// GUI thread only.
#pragma once

#include "generate/candidate.h"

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
        ColumnCount = 8,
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

    // Queues one row; it becomes visible with the next batch.
    void appendCandidate(const generate::NameCandidate& candidate);
    // Inserts every queued row now.
    void flush();
    // Removes every row, queued ones included.
    void clear();

    int batchSize() const { return batchSize_; }
    void setBatchSize(int rows) { batchSize_ = rows > 0 ? rows : 1; }
    void setBatchInterval(int ms) { timer_.setInterval(ms); }

    // Readers of inserted rows; GBK as the core wants them.
    const generate::NameCandidate& candidate(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    std::string fullName(int row) const { return candidate(row).fullName; }
    std::string body(int row) const { return candidate(row).body; }
    int pendingCount() const { return static_cast<int>(pending_.size()); }

private:
    std::vector<generate::NameCandidate> rows_;
    std::vector<generate::NameCandidate> pending_;
    QTimer timer_;
    QIcon icon_;
    int batchSize_ = 4096;
};

} // namespace corvanta::ui
