#include "ui/generate/filter_window.h"

#include "generate/filter.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/worker_bridge.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

constexpr QStringView kPageHint = u"提示:筛选针对的是公司主体,比如『苏州澜鹭软件有限公司』的『澜鹭』";

QString nameOf(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

struct ElementRow {
    QStringView box;
    QStringView caption;
    int firstElement; // "选择框N" .. "选择框N+4"
};
constexpr ElementRow kElementRows[] = {
    {u"选择框33", u"第一个字五行限定", 34},   {u"选择框4", u"第二个字五行限定", 8},
    {u"选择框5", u"第三个字五行限定", 13},    {u"选择框39", u"第四个字五行限定", 40},
    {u"选择框19", u"所有的字必须带五行", 20}, {u"选择框25", u"所有的字不能带五行", 26},
};

struct StrokeRow {
    QStringView box;
    QStringView caption;
    QStringView from;
    QStringView to;
    int items;
};
constexpr StrokeRow kStrokeRows[] = {
    {u"选择框51", u"第一个字笔画数范围", u"组合框7", u"组合框8", 30},
    {u"选择框2", u"第二个字笔画数范围", u"组合框4", u"组合框3", 30},
    {u"选择框3", u"第三个字笔画数范围", u"组合框6", u"组合框5", 30},
    {u"选择框52", u"第四个字笔画数范围", u"组合框9", u"组合框10", 30},
    {u"选择框1", u"名称总笔画数范围", u"组合框2", u"组合框1", 60},
};

struct PinyinRow {
    QStringView box;
    QStringView caption;
    QStringView edit;
    QStringView hint;
};
constexpr PinyinRow kPinyinRows[] = {
    {u"选择框54", u"第一个字拼音限定", u"编辑框7", u"透明标签19"},
    {u"选择框6", u"第二个字拼音限定", u"编辑框2", u"透明标签1"},
    {u"选择框7", u"第三个字拼音限定", u"编辑框3", u"透明标签2"},
    {u"选择框55", u"第四个字拼音限定", u"编辑框8", u"透明标签20"},
    {u"选择框18", u"所有的字含拼音", u"编辑框4", u"透明标签21"},
};

// Enabled as the window is created: the first character's and the whole
// body's conditions; the creation handler enables the rest by body length.
bool enabledAtCreation(QStringView box)
{
    static const QStringList initially{u"选择框33"_s, u"选择框51"_s, u"选择框54"_s, u"选择框19"_s,
                                       u"选择框25"_s, u"选择框1"_s,  u"选择框18"_s};
    return initially.contains(box);
}

QLabel* pageHint()
{
    auto* hint = new QLabel(kPageHint.toString());
    hint->setWordWrap(true);
    return hint;
}

// A condition page: the given layouts top to bottom, the hint at the foot.
QWidget* conditionPage(std::initializer_list<QLayout*> parts)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    for (QLayout* part : parts)
        layout->addLayout(part);
    layout->addStretch(1);
    layout->addWidget(pageHint());
    return page;
}

} // namespace

FilterWindow::FilterWindow(int bodyLength, const std::array<std::string, 4>& restrictedTexts,
                           BodiesSource resultBodies, QWidget* parent)
    : QWidget(parent, Qt::Window), bodies_(std::move(resultBodies))
{
    setObjectName(u"设置筛选条件"_s);
    setWindowTitle(u"设置筛选条件"_s);
    resize(540, 360);

    tabs_ = new QTabWidget;
    tabs_->setObjectName(u"选择夹1"_s);
    tabs_->addTab(buildElementPage(), u"根据五行筛选"_s);
    tabs_->addTab(buildStrokePage(), u"根据笔画数筛选"_s);
    tabs_->addTab(buildPinyinPage(), u"根据拼音筛选"_s);
    tabs_->addTab(buildTextPage(), u"根据文字筛选"_s);

    progress_ = new QProgressBar;
    progress_->setObjectName(u"进度条1"_s);
    progress_->setRange(0, 100);
    progress_->setVisible(false);
    ok_ = new QPushButton(u"确定"_s);
    ok_->setObjectName(u"按钮1"_s);
    auto* cancel = new QPushButton(u"取消"_s);
    cancel->setObjectName(u"按钮2"_s);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progress_, 1);
    bottom->addStretch(0);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &FilterWindow::pressOk);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    generate::onFilterWindowCreated(*this, bodyLength, restrictedTexts);
}

// The check box that switches one condition row on and off, in column 0.
void FilterWindow::addConditionBox(QGridLayout* grid, int row, QStringView name, QStringView caption)
{
    auto* box = new QCheckBox(caption.toString());
    box->setObjectName(name.toString());
    box->setEnabled(enabledAtCreation(name));
    grid->addWidget(box, row, 0, Qt::AlignLeft);
    const QString boxName = name.toString();
    connect(box, &QCheckBox::clicked, this,
            [this, boxName] { generate::onFilterConditionClicked(*this, boxName.toUtf8().toStdString()); });
}

QWidget* FilterWindow::buildElementPage()
{
    static constexpr QStringView kElements[] = {u"金", u"木", u"水", u"火", u"土"};
    auto* grid = new QGridLayout;
    int row = 0;
    for (const ElementRow& r : kElementRows) {
        addConditionBox(grid, row, r.box, r.caption);
        for (int e = 0; e < 5; ++e) {
            auto* element = new QCheckBox(kElements[e].toString());
            element->setObjectName(u"选择框"_s + QString::number(r.firstElement + e));
            element->setEnabled(false);
            grid->addWidget(element, row, 1 + e);
        }
        ++row;
    }
    grid->setColumnStretch(grid->columnCount(), 1);
    return conditionPage({grid});
}

QWidget* FilterWindow::buildStrokePage()
{
    auto* kinds = new QHBoxLayout;
    auto* simplified = new QRadioButton(u"简体笔画"_s);
    simplified->setObjectName(u"单选框1"_s);
    simplified->setChecked(true);
    auto* kangxi = new QRadioButton(u"康熙笔画"_s);
    kangxi->setObjectName(u"单选框2"_s);
    kinds->addWidget(simplified);
    kinds->addWidget(kangxi);
    kinds->addStretch(1);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const StrokeRow& r : kStrokeRows) {
        addConditionBox(grid, row, r.box, r.caption);
        auto makeCombo = [&r](QStringView name) {
            auto* combo = new QComboBox;
            combo->setObjectName(name.toString());
            for (int n = 1; n <= r.items; ++n)
                combo->addItem(QString::number(n));
            combo->setEnabled(false);
            return combo;
        };
        grid->addWidget(makeCombo(r.from), row, 1);
        grid->addWidget(new QLabel(u"到"_s), row, 2);
        grid->addWidget(makeCombo(r.to), row, 3);
        grid->addWidget(new QLabel(u"之间"_s), row, 4);
        ++row;
    }
    return conditionPage({kinds, grid});
}

QWidget* FilterWindow::buildPinyinPage()
{
    auto* grid = new QGridLayout;
    int row = 0;
    for (const PinyinRow& r : kPinyinRows) {
        addConditionBox(grid, row, r.box, r.caption);
        auto* edit = new QLineEdit;
        edit->setObjectName(r.edit.toString());
        edit->setVisible(false);
        auto* hint = new QLabel(u"请输入拼音"_s);
        hint->setObjectName(r.hint.toString());
        hint->setVisible(false);
        grid->addWidget(edit, row, 1);
        grid->addWidget(hint, row, 2);
        ++row;
    }
    grid->setColumnStretch(grid->columnCount(), 1);
    return conditionPage({grid});
}

QWidget* FilterWindow::buildTextPage()
{
    auto* line = new QHBoxLayout;
    line->addWidget(new QLabel(u"名称里必须含某个字"_s));
    auto* edit = new QLineEdit;
    edit->setObjectName(u"编辑框1"_s);
    line->addWidget(edit, 1);
    line->addWidget(new QLabel(u"请输入指定的字"_s));
    return conditionPage({line});
}

void FilterWindow::pressOk()
{
    kept_ = generate::applyFilter(*this, bodies_ ? bodies_() : std::string());
    if (starter_ && !starter_(kept_)) {
        showInformation(this, u"提示"_s, u"正在生成名字，请等生成结束后再筛选。"_s);
        ok_->setEnabled(true);
        return;
    }
    QCoreApplication::processEvents();
    close();
}

QWidget* FilterWindow::control(std::string_view name) const
{
    return findChild<QWidget*>(nameOf(name));
}

int FilterWindow::currentPage()
{
    return tabs_->currentIndex();
}

bool FilterWindow::isChecked(std::string_view name)
{
    auto* button = qobject_cast<QAbstractButton*>(control(name));
    return button && button->isChecked();
}

int FilterWindow::comboNumber(std::string_view name)
{
    auto* combo = qobject_cast<QComboBox*>(control(name));
    return combo ? combo->currentText().trimmed().toInt() : 0;
}

void FilterWindow::selectComboEdge(std::string_view name, bool last)
{
    if (auto* combo = qobject_cast<QComboBox*>(control(name)))
        combo->setCurrentIndex(last ? combo->count() - 1 : 0);
}

std::string FilterWindow::editText(std::string_view name)
{
    auto* edit = qobject_cast<QLineEdit*>(control(name));
    return edit ? toGbkLossy(edit->text()) : std::string();
}

void FilterWindow::setControlEnabled(std::string_view name, bool enabled)
{
    if (QWidget* w = control(name)) w->setEnabled(enabled);
}

void FilterWindow::setControlVisible(std::string_view name, bool visible)
{
    if (QWidget* w = control(name)) w->setVisible(visible);
}

void FilterWindow::focusControl(std::string_view name)
{
    if (QWidget* w = control(name)) w->setFocus();
}

void FilterWindow::setOkEnabled(bool enabled)
{
    ok_->setEnabled(enabled);
}

void FilterWindow::setProgressVisible(bool visible)
{
    progress_->setVisible(visible);
}

void FilterWindow::setProgress(int position)
{
    progress_->setValue(position);
}

void FilterWindow::processEvents()
{
    QCoreApplication::processEvents();
}

bool startFilterRebuild(WorkerBridge& bridge, generate::ResultList& results, const std::string& keptBodies)
{
    return bridge.start([&results, keptBodies](generate::MainWindowView& view, std::stop_token stop) {
        generate::rebuildResults(view, results, keptBodies, stop);
    });
}

} // namespace corvanta::ui
