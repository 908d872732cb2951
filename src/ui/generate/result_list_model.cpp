#include "ui/generate/result_list_model.h"

#include "ui/charbase/gbk_text.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

#include <array>

namespace corvanta::ui {

namespace {

struct ColumnInfo {
    const char16_t* title;
    int width;
};

constexpr std::array<ColumnInfo, ResultListModel::ColumnCount> kColumns{{
    {u"编号", 55},
    {u"公司名", 180},
    {u"简体笔画", 75},
    {u"繁体字", 180},
    {u"康熙笔画", 75},
    {u"五行属性", 80},
    {u"评分", 60},
    {u"主体", 0},
}};

QIcon makeRowIcon()
{
    // A small list glyph: a framed sheet with three ruled lines.
    QPixmap pix(16, 16);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setPen(QColor(0x4a, 0x6f, 0xa5));
    p.setBrush(QColor(0xf4, 0xf7, 0xfc));
    p.drawRect(1, 1, 13, 13);
    p.setPen(QColor(0x4a, 0x6f, 0xa5));
    for (int y : {4, 7, 10}) {
        p.drawPoint(3, y);
        p.drawLine(5, y, 12, y);
    }
    p.end();
    return QIcon(pix);
}

} // namespace

ResultListModel::ResultListModel(QObject* parent) : QAbstractTableModel(parent), icon_(makeRowIcon())
{
    timer_.setSingleShot(true);
    timer_.setInterval(40);
    connect(&timer_, &QTimer::timeout, this, &ResultListModel::flush);
}

int ResultListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const generate::NameCandidate& c = candidate(index.row());
    if (role == Qt::DecorationRole) return index.column() == NumberColumn ? QVariant(icon_) : QVariant();
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    switch (index.column()) {
    case NumberColumn:
        return QString::number(c.number);
    case FullNameColumn:
        return fromGbk(c.fullName);
    case SimplifiedColumn:
        return QString::number(c.simplifiedTotal);
    case TraditionalColumn:
        return fromGbk(c.traditionalText);
    case KangxiColumn:
        return QString::number(c.kangxiTotal);
    case ElementsColumn:
        return fromGbk(c.fiveElements);
    case ScoreColumn:
        return QString::number(c.score);
    case BodyColumn:
        return fromGbk(c.body);
    default:
        return {};
    }
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount) return {};
    if (role == Qt::DisplayRole) return QString::fromUtf16(kColumns[static_cast<std::size_t>(section)].title);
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
    for (int c = 0; c < ColumnCount; ++c)
        if (columnWidth(c) > 0) header->resizeSection(c, columnWidth(c));
    header->setSectionHidden(BodyColumn, true);
}

void ResultListModel::appendCandidate(const generate::NameCandidate& candidate)
{
    pending_.push_back(candidate);
    if (static_cast<int>(pending_.size()) >= batchSize_)
        flush();
    else if (!timer_.isActive())
        timer_.start();
}

void ResultListModel::flush()
{
    timer_.stop();
    if (pending_.empty()) return;
    const int first = rowCount();
    const int last = first + static_cast<int>(pending_.size()) - 1;
    beginInsertRows(QModelIndex(), first, last);
    if (rows_.empty()) {
        rows_.swap(pending_);
    } else {
        rows_.insert(rows_.end(), std::make_move_iterator(pending_.begin()),
                     std::make_move_iterator(pending_.end()));
        pending_.clear();
    }
    endInsertRows();
}

void ResultListModel::clear()
{
    timer_.stop();
    pending_.clear();
    if (rows_.empty()) return;
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    endResetModel();
}

} // namespace corvanta::ui
