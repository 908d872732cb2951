#include "ui/generate/filter_window.h"

#include "generate/filter.h"
#include "generate/filter_controls.h"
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
#include <QTimer>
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

namespace controls = generate::filter_controls;

// Enabled as the window is created: the first character's and the whole
// body's conditions; the creation handler enables the rest by body length.
bool enabledAtCreation(std::string_view box)
{
    for (const char* name : controls::kPositionBoxes[0])
        if (box == name) return true;
    return box == controls::kElementMustHave.box || box == controls::kElementMustNot.box ||
           box == controls::kStrokeTotal.box || box == controls::kPinyinAny.box;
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

// Whether two looks at the list see the same rows: a run or a rebuild in
// between replaces every chunk.
bool sameRows(const generate::RowStore::Snapshot& a, const generate::RowStore::Snapshot& b)
{
    return a.chunks == b.chunks && a.counts == b.counts;
}

} // namespace

FilterWindow::FilterWindow(int bodyLength, const std::array<std::string, 4>& restrictedTexts,
                           const generate::ResultList& results, QWidget* parent)
    : QWidget(parent, Qt::Window), results_(results)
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

    auto* clean = new QCheckBox(nameOf(controls::kCleanOnlyCaption));
    clean->setObjectName(nameOf(controls::kCleanOnlyBox));
    progressPoll_ = new QTimer(this);
    progressPoll_->setInterval(50);
    connect(progressPoll_, &QTimer::timeout, this, [this] { setProgress(threadPercent_.load()); });

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(progress_, 1);
    bottom->addStretch(0);
    bottom->addWidget(ok_);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addWidget(clean, 0, Qt::AlignLeft);
    layout->addLayout(bottom);

    connect(ok_, &QPushButton::clicked, this, &FilterWindow::pressOk);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);

    generate::onFilterWindowCreated(*this, bodyLength, restrictedTexts);
}

FilterWindow::~FilterWindow()
{
    stopFiltering();
}

// The check box that switches one condition row on and off, in column 0.
void FilterWindow::addConditionBox(QGridLayout* grid, int row, const char* name, const char* caption)
{
    auto* box = new QCheckBox(nameOf(caption));
    box->setObjectName(nameOf(name));
    box->setEnabled(enabledAtCreation(name));
    grid->addWidget(box, row, 0, Qt::AlignLeft);
    const std::string boxName = name;
    connect(box, &QCheckBox::clicked, this,
            [this, boxName] { generate::onFilterConditionClicked(*this, boxName); });
}

QWidget* FilterWindow::buildElementPage()
{
    const controls::ElementRow rows[] = {controls::kElementChar[0],  controls::kElementChar[1],
                                         controls::kElementChar[2],  controls::kElementChar[3],
                                         controls::kElementMustHave, controls::kElementMustNot};
    auto* grid = new QGridLayout;
    int row = 0;
    for (const controls::ElementRow& r : rows) {
        addConditionBox(grid, row, r.box, r.caption);
        for (int e = 0; e < 5; ++e) {
            auto* element = new QCheckBox(nameOf(controls::kElementCaptions[e]));
            element->setObjectName(nameOf(r.elementBoxes[e]));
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
    simplified->setObjectName(nameOf(controls::kSimplifiedRadio));
    simplified->setChecked(true);
    auto* kangxi = new QRadioButton(u"康熙笔画"_s);
    kangxi->setObjectName(nameOf(controls::kKangxiRadio));
    kinds->addWidget(simplified);
    kinds->addWidget(kangxi);
    kinds->addStretch(1);

    auto* grid = new QGridLayout;
    int row = 0;
    const controls::RangeRow rows[] = {controls::kStrokeChar[0], controls::kStrokeChar[1],
                                       controls::kStrokeChar[2], controls::kStrokeChar[3],
                                       controls::kStrokeTotal};
    for (const controls::RangeRow& r : rows) {
        addConditionBox(grid, row, r.box, r.caption);
        auto makeCombo = [&r](const char* name) {
            auto* combo = new QComboBox;
            combo->setObjectName(nameOf(name));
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
    const controls::PinyinRow rows[] = {controls::kPinyinChar[0], controls::kPinyinChar[1],
                                        controls::kPinyinChar[2], controls::kPinyinChar[3],
                                        controls::kPinyinAny};
    for (const controls::PinyinRow& r : rows) {
        addConditionBox(grid, row, r.box, r.caption);
        auto* edit = new QLineEdit;
        edit->setObjectName(nameOf(r.edit));
        edit->setVisible(false);
        auto* hint = new QLabel(u"请输入拼音"_s);
        hint->setObjectName(nameOf(r.hint));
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
    edit->setObjectName(nameOf(controls::kTextEdit));
    line->addWidget(edit, 1);
    line->addWidget(new QLabel(u"请输入指定的字"_s));
    return conditionPage({line});
}

void FilterWindow::pressOk()
{
    if (isFiltering()) return;
    const generate::FilterConditions conditions = generate::beginApplyFilter(*this);
    // The page's tests take a few milliseconds for a combination run's
    // 117,600 rows, more on a busy machine; the registration check takes
    // seconds. Only a small batch's page tests are done here, without moving
    // a bar nobody would see (each step repaints it).
    constexpr int kRowsTestedHere = 20000;
    if (conditions.cleanOnly || results_.rowCount() > kRowsTestedHere) {
        filterOnThread(conditions);
        return;
    }
    processEvents(); // the disabled button shows while the rows are tested
    std::string kept = generate::filterRows(conditions, results_);
    processEvents();
    finishOk(std::move(kept));
}

void FilterWindow::filterOnThread(const generate::FilterConditions& conditions)
{
    filteredRows_ = results_.rowsShown();
    threadPercent_ = 0;
    progressPoll_->start();
    const int job = ++jobNumber_;
    job_ = std::jthread([this, conditions, job](std::stop_token stop) {
        std::string kept = generate::filterRows(
            conditions, filteredRows_, [this](int percent) { threadPercent_ = percent; }, stop);
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            this, [this, job, kept = std::move(kept)]() mutable { threadDone(job, std::move(kept)); },
            Qt::QueuedConnection);
    });
}

void FilterWindow::threadDone(int job, std::string kept)
{
    if (job != jobNumber_ || !job_.joinable()) return; // stopped meanwhile
    job_.join();
    progressPoll_->stop();
    if (!sameRows(filteredRows_, results_.rowsShown())) {
        // Rebuilding from the rows tested would replace the newer list.
        generate::endApplyFilter(*this);
        showInformation(this, u"提示"_s, u"筛选期间结果列表已经改变，请重新点“确定”。"_s);
        ok_->setEnabled(true);
        return;
    }
    finishOk(std::move(kept));
}

void FilterWindow::stopFiltering()
{
    if (!job_.joinable()) return;
    job_.request_stop();
    job_.join();
    progressPoll_->stop();
    progress_->setVisible(false);
    ok_->setEnabled(true);
}

void FilterWindow::closeEvent(QCloseEvent* event)
{
    stopFiltering();
    QWidget::closeEvent(event);
}

void FilterWindow::finishOk(std::string kept)
{
    kept_ = std::move(kept);
    generate::endApplyFilter(*this);
    emit filtered();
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
