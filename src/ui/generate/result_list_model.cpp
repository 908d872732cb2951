#include "ui/generate/result_list_model.h"

#include "charbase/gbk.h"
#include "check/name_check.h"
#include "ui/charbase/gbk_text.h"

#include <QHeaderView>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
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
    {u"提示", 60},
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
    return parent.isValid() ? 0 : rowCount_;
}

int ResultListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) return {};
    if (role == Qt::DecorationRole) return index.column() == NumberColumn ? QVariant(icon_) : QVariant();
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
    const Segment* s = locate(index.row());
    if (!s) return {};
    if (index.column() == HintColumn)
        return hint(*s, s->first + static_cast<std::uint32_t>(index.row() - s->row), role);
    return cell(*s, s->first + static_cast<std::uint32_t>(index.row() - s->row), index.column());
}

QVariant ResultListModel::cell(const Segment& s, std::uint32_t i, int column) const
{
    const generate::RowRecord& r = s.chunk->record(i);
    generate::RowTexts t;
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

const ResultListModel::Segment* ResultListModel::locate(int row) const
{
    if (row < 0 || row >= rowCount_) return nullptr;
    auto it = std::upper_bound(rows_.begin(), rows_.end(), row,
                               [](int r, const Segment& s) { return r < s.row; });
    return it == rows_.begin() ? nullptr : &*(it - 1);
}

generate::NameCandidate ResultListModel::candidate(int row) const
{
    const Segment* s = locate(row);
    if (!s) return {};
    return s->chunk->candidate(s->first + static_cast<std::uint32_t>(row - s->row));
}

std::string ResultListModel::fullName(int row) const
{
    return candidate(row).fullName;
}

std::string ResultListModel::body(int row) const
{
    const Segment* s = locate(row);
    if (!s) return {};
    generate::RowTexts t;
    s->chunk->texts(s->first + static_cast<std::uint32_t>(row - s->row), t);
    return std::string(t.body);
}

void ResultListModel::appendSegment(std::vector<Segment>& to, const Segment& s)
{
    if (!to.empty() && to.back().chunk == s.chunk && to.back().last == s.first) {
        to.back().last = s.last;
        return;
    }
    to.push_back(s);
}

void ResultListModel::appendRows(const generate::RowSpan& rows)
{
    if (rows.last <= rows.first) return;
    appendSegment(pending_, Segment{rows.chunk, rows.first, rows.last, rowCount_ + pendingCount_});
    pendingCount_ += static_cast<int>(rows.size());
    if (pendingCount_ >= batchSize_)
        flush();
    else if (!timer_.isActive())
        timer_.start();
}

void ResultListModel::appendCandidate(const generate::NameCandidate& candidate)
{
    own_.appendSpelledOut(candidate);
    own_.publish([this](const generate::RowSpan& span) { appendRows(span); });
}

void ResultListModel::flush()
{
    timer_.stop();
    if (pending_.empty()) return;
    beginInsertRows(QModelIndex(), rowCount_, rowCount_ + pendingCount_ - 1);
    for (const Segment& s : pending_)
        appendSegment(rows_, s);
    pending_.clear();
    rowCount_ += pendingCount_;
    pendingCount_ = 0;
    endInsertRows();
}

void ResultListModel::clear()
{
    timer_.stop();
    pending_.clear();
    pendingCount_ = 0;
    own_.clear();
    if (rowCount_ == 0) return;
    beginResetModel();
    rows_.clear();
    rows_.shrink_to_fit();
    rowCount_ = 0;
    endResetModel();
}

} // namespace corvanta::ui
