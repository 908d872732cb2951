#include "ui/app/main_window.h"

#include "ui/app/main_window_view.h"

#include "app/settings_keys.h"
#include "generate/filter.h"
#include "generate/generators.h"
#include "generate/random.h"
#include "generate/results.h"
#include "ui/app/child_window.h"
#include "ui/app/control_anchor.h"
#include "ui/app/pictures.h"
#include "ui/app/region_picker.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/combination_window.h"
#include "ui/generate/filter_window.h"
#include "ui/generate/result_list_model.h"
#include "ui/generate/worker_bridge.h"
#include "ui/online/online_session.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

// Mode index 0, 1, 2 = auto mode 1, auto mode 2, combination (the order of
// the mode selectors).
constexpr app::GenerationMode kModes[] = {app::GenerationMode::Auto1, app::GenerationMode::Auto2,
                                          app::GenerationMode::Combination};

// Small enough for a small screen, large enough that the mode selectors
// never reach the filter button and the list keeps several rows.
constexpr QSize kMinimumSize(720, 460);

// The cell width the view needs for "999999" with the row's picture.
int numberColumnWidth(const QTableView* list)
{
    QStyleOptionViewItem opt;
    opt.initFrom(list);
    opt.text = u"999999"_s;
    opt.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    opt.decorationSize = QSize(icon, icon);
    return list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), list).width() + 4;
}

} // namespace

MainWindow::MainWindow(app::AppPaths paths, QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)), store_(paths_.settingsFile)
{
    setObjectName(u"Corvanta"_s);
    setWindowTitle(QString::fromStdString(app::windowCaption()));
    setWindowIcon(appIcon());
    data_ = generate::loadGenerationData(dataDir());

    model_ = new ResultListModel(this);
    view_ = std::make_unique<GuiView>(*this);
    bridge_ = std::make_unique<WorkerBridge>(*view_);
    connect(bridge_.get(), &WorkerBridge::finished, this, &MainWindow::onRunFinished);

    ui_.setupUi(this);
    ui_.regionPicker->setSettings(&store_);
    wireControls();
    wireResultList();
    buildMenus();

    // The menu bar and status bar now have their final heights: lay the
    // window out at its design size so that anchoring measures real distances.
    resize(app::kDesignWidth, app::kDesignHeight);
    layout()->activate();
    ui_.progress->move(7, 441);
    attachAnchors();
    setMinimumSize(kMinimumSize);
    restoreSettings();
    applyBodyLengthLayout();
    if (ui_.region->text().isEmpty()) ui_.region->setFocus();
    updatePlaceholder();
}

MainWindow::~MainWindow()
{
    // The worker may still be calling into the view; it is stopped first.
    bridge_->shutdown();
    // A window destroyed without a close event (the application quitting)
    // still keeps its inputs.
    if (!settingsSaved_) saveAllSettings();
}

void MainWindow::wireControls()
{
    connect(ui_.generateButton, &QPushButton::clicked, this, &MainWindow::generate);
    connect(ui_.helpButton, &QPushButton::clicked, this, &MainWindow::showHelpText);
    connect(ui_.logoButton, &QPushButton::clicked, this, &MainWindow::showHelpText);
    connect(ui_.filterButton, &QPushButton::clicked, this, [this] { dispatcher_.run(Command::OpenFilter); });
    connect(ui_.attributesButton, &QPushButton::clicked, this,
            [this] { dispatcher_.run(Command::OpenAttributePages); });
    connect(ui_.lengthButton, &QPushButton::clicked, this, &MainWindow::cycleBodyLength);
    connect(ui_.genderButton, &QPushButton::clicked, this, &MainWindow::toggleGender);
    for (std::size_t i = 0; i < std::size(kModes); ++i)
        connect(ui_.modeButtons[i], &QPushButton::clicked, this, [this, i] { selectMode(kModes[i]); });
    for (int i = 0; i < 4; ++i)
        connect(ui_.restricted[i], &QLineEdit::textChanged, this, &MainWindow::hideFollowUpButtons);
    connect(ui_.surname, &QLineEdit::editingFinished, this, &MainWindow::saveOwnerSettings);
    connect(ui_.givenName, &QLineEdit::editingFinished, this, &MainWindow::saveOwnerSettings);
    for (QComboBox* box : ui_.birth)
        connect(box, &QComboBox::activated, this, &MainWindow::saveOwnerSettings);
    connect(ui_.regionPicker, &RegionPicker::regionPicked, ui_.region, &QLineEdit::setText);

    // Clicks on these reach eventFilter: the region box opens the picker,
    // the rest hide it; "透明标签4" and "图片框1" act on a click.
    for (QWidget* w : std::initializer_list<QWidget*>{ui_.client, ui_.region, ui_.suffix, ui_.maximizeLabel,
                                                      ui_.balancePicture, ui_.list->viewport()})
        w->installEventFilter(this);
    for (QWidget* w : ui_.hints)
        w->installEventFilter(this);
    for (QWidget* w : ui_.restricted)
        w->installEventFilter(this);

    endTimer_ = new QTimer(this);
    endTimer_->setObjectName(u"结束时钟"_s);
    endTimer_->setInterval(1000);
    connect(endTimer_, &QTimer::timeout, this, &QWidget::close);

    ui_.modeRadios[0]->setChecked(true);
    selectMode(app::GenerationMode::Auto1);
    ui_.logoButton->setIcon(QIcon(logoPicture(ui_.logoButton->iconSize() - QSize(2, 2))));
    ui_.balancePicture->setPixmap(balancePicture(QSize(24, 24)));
    ui_.placeholder->setPixmap(placeholderPicture(ui_.placeholder->size()));
}

void MainWindow::wireResultList()
{
    QTableView* list = ui_.list;
    list->setModel(model_);
    ResultListModel::applyColumnLayout(list->horizontalHeader());
    // "编号" shows six digits whole beside the row's picture.
    list->horizontalHeader()->resizeSection(
        0, std::max(list->horizontalHeader()->sectionSize(0), numberColumnWidth(list)));
    // The control table's column order: "繁体字" last, whatever columns follow it.
    QHeaderView* header = list->horizontalHeader();
    header->moveSection(header->visualIndex(ResultListModel::TraditionalColumn), header->count() - 1);
    connect(list, &QTableView::customContextMenuRequested, this, [this, list](const QPoint& pos) {
        const QModelIndex index = list->indexAt(pos);
        if (!index.isValid()) return;
        list->selectRow(index.row());
        if (prepareContextMenu(index.row())) contextMenu_->popup(list->viewport()->mapToGlobal(pos));
    });
    connect(list, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { onResultDoubleClicked(index.row()); });
    connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, list] {
        if (list->selectionModel()->hasSelection()) showStatus(fromGbk(app::texts::listHint()));
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &MainWindow::updatePlaceholder);
    connect(model_, &QAbstractItemModel::modelReset, this, &MainWindow::updatePlaceholder);
    // Sorted on a header click; until then the rows keep the run's order.
    list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    list->setSortingEnabled(true);
    ui_.sortByRating->setChecked(app::readKey(store_, app::SettingKey::RatingSort, 0) != 0);
    connect(ui_.sortByRating, &QCheckBox::toggled, this, [this](bool on) {
        app::writeKey(store_, app::SettingKey::RatingSort, on ? 1 : 0);
        if (on && ui_.list->isEnabled()) sortByRatingIfAsked();
    });
}

void MainWindow::clearList()
{
    model_->clear();
    // A new batch starts in the order of its run.
    ui_.list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

void MainWindow::sortByRatingIfAsked()
{
    if (ui_.sortByRating->isChecked())
        ui_.list->sortByColumn(ResultListModel::RatingColumn, Qt::DescendingOrder);
}

void MainWindow::buildMenus()
{
    dispatcher_.setFallback([this](const CommandArgs&) {
        ui::showInformation(this, u"提示"_s, fromGbk(app::texts::laterVersion()));
    });
    online_ = new OnlineSession(this, paths_);
    registerMainCommands(*this);
    buildMainMenus(menuBar(), dispatcher_);
    // The four checkable route entries, in order, keep their check marks
    // through the session.
    std::array<QAction*, 4> routes{};
    for (const MenuGroup& g : mainMenuGroups())
        if (g.command == Command::ChooseRoute)
            for (std::size_t i = 0; i < std::min(routes.size(), g.captions.size()); ++i)
                routes[i] = menuBar()->findChild<QAction*>(g.captions[i].toString());
    online_->setRouteActions(routes);
    buildToolbar(ui_.toolbar, dispatcher_);
    contextMenu_ = new QMenu(this);
    contextMenu_->setObjectName(u"隐藏菜单"_s);
    buildContextMenu(contextMenu_, dispatcher_);
}

void MainWindow::attachAnchors()
{
    anchorControl(ui_.list, true, true, true, true);
    anchorControl(ui_.placeholder, true, true, true, true);
    for (QWidget* b : {ui_.generateButton, ui_.filterButton, ui_.attributesButton, ui_.helpButton})
        anchorControl(b, false, false, true, true);
    anchorControl(ui_.bars[1], true, true, false, true); // 进度条2
    anchorControl(ui_.bars[2], false, true, true, true); // 进度条3
    anchorControl(ui_.logoButton, false, true, true, false);
    anchorControl(ui_.maximizeLabel, false, true, true, false);
    anchorControl(ui_.progress, true, false, true, true); // 进度条4
    anchorControl(ui_.bars[3], true, true, true, false);  // 进度条5
    for (QWidget* r : ui_.modeRadios)
        anchorControl(r, true, false, false, true);
    anchorControl(ui_.modeBase, true, false, false, true);
    anchorControl(ui_.toolbar, true, true, true, false);
}

std::string MainWindow::regionPrefix() const
{
    return toGbkLossy(ui_.region->text());
}

std::string MainWindow::industrySuffix() const
{
    return toGbkLossy(ui_.suffix->text());
}

std::filesystem::path MainWindow::dataDir() const
{
    return std::filesystem::path(paths_.dataDir);
}

void MainWindow::showStatus(const QString& text)
{
    ui_.statusText->setText(text);
}

void MainWindow::applyBodyLengthLayout()
{
    const int row = ui_.bodyLength->currentIndex();
    const app::BodyLengthLayout l = app::bodyLengthLayout(row);
    for (int i = 0; i < 4; ++i)
        ui_.restricted[i]->setVisible(i < l.visibleRestricted);
    ui_.bodyLength->move(l.comboLeft, ui_.bodyLength->y());
    ui_.hints[1]->move(l.hintLeft, ui_.hints[1]->y());
    ui_.hints[1]->setText(fromGbk(l.hintText));
    ui_.lengthButton->setIcon(QIcon(lengthPicture(row, ui_.lengthButton->iconSize())));
    ui_.lengthButton->move(ui_.bodyLength->x(), ui_.lengthButton->y());
    ui_.restricted[0]->setFocus();
}

void MainWindow::hideFollowUpButtons()
{
    ui_.filterButton->hide();
    ui_.attributesButton->hide();
}

void MainWindow::cycleBodyLength()
{
    ui_.bodyLength->setCurrentIndex(app::nextBodyLengthRow(ui_.bodyLength->currentIndex()));
    hideFollowUpButtons();
    applyBodyLengthLayout();
}

void MainWindow::toggleGender()
{
    ui_.gender->setCurrentIndex(ui_.gender->currentIndex() == 1 ? 0 : 1);
    ui_.genderButton->setIcon(
        QIcon(genderPicture(ui_.gender->currentIndex() == 1, ui_.genderButton->iconSize())));
    saveOwnerSettings();
}

void MainWindow::selectMode(app::GenerationMode m)
{
    for (std::size_t i = 0; i < std::size(kModes); ++i) {
        const bool selected = kModes[i] == m;
        ui_.modeRadios[i]->setChecked(selected);
        ui_.modeButtons[i]->setIcon(
            QIcon(modePicture(static_cast<int>(i), selected, ui_.modeButtons[i]->iconSize())));
    }
    showStatus(fromGbk(app::texts::modeStatus(m)));
}

app::GenerationMode MainWindow::mode() const
{
    for (std::size_t i = 0; i < std::size(kModes); ++i)
        if (ui_.modeRadios[i]->isChecked()) return kModes[i];
    return app::GenerationMode::Auto1;
}

void MainWindow::showHelpText()
{
    ui::showInformationWithQuestionIcon(this, u"使用帮助"_s, fromGbk(app::texts::helpText()));
}

bool MainWindow::isRunning() const
{
    return bridge_->isRunning();
}

void MainWindow::startJob(std::function<void(generate::MainWindowView&, std::stop_token)> job)
{
    bridge_->start(std::move(job));
}

void MainWindow::generate()
{
    if (ui_.surname->text().isEmpty() || ui_.givenName->text().isEmpty()) {
        if (!ui::askYesNo(this, u"询问"_s, fromGbk(app::texts::ownerQuestion()))) {
            ui_.surname->setFocus();
            return;
        }
    }
    if (!generate::generationDataReady(data_)) {
        ui::showInformation(this, fromGbk(generate::dataRefusalTitle()),
                            fromGbk(generate::dataRefusalText()));
        return;
    }
    if (isRunning()) return;
    const app::GenerationMode m = mode();
    if (m == app::GenerationMode::Combination && ui_.bodyLength->currentIndex() == 2) {
        ui::showInformation(this, u"提示"_s, fromGbk(app::texts::combinationFourRefusal()));
        return;
    }
    clearForRun();
    if (m == app::GenerationMode::Combination)
        openCombinationWindow();
    else
        startAutoRun(m);
}

void MainWindow::clearForRun()
{
    clearList();
    ui_.placeholder->hide();
    ui_.progress->raise();
    // An emptied list has no batch to filter or page through, also when the
    // run that was to fill it never starts (a cancelled combination window).
    hideFollowUpButtons();
}

void MainWindow::startAutoRun(app::GenerationMode m)
{
    const generate::GenerationData* pools = &data_;
    const bool second = m == app::GenerationMode::Auto2;
    startJob([pools, second](generate::MainWindowView& view, std::stop_token stop) {
        generate::RandomSource random;
        generate::RunContext run{view, *pools, generate::sharedResults(), random, stop};
        if (second)
            generate::runAutoMode2(run);
        else
            generate::runAutoMode1(run);
    });
}

void MainWindow::openCombinationWindow()
{
    ui_.generateButton->setEnabled(false);
    ui_.helpButton->setEnabled(false);
    CombinationWindow window(dataDir(), this);
    if (window.exec() == QDialog::Accepted) {
        // The buttons now belong to the run, which gives "按钮1" back at its end.
        startCombinationRun(window.characters());
    } else {
        ui_.generateButton->setEnabled(true);
        ui_.helpButton->setEnabled(true);
    }
}

void MainWindow::startCombinationRun(std::vector<std::string> characters)
{
    clearForRun();
    const generate::GenerationData* pools = &data_;
    startJob([pools, chars = std::move(characters)](generate::MainWindowView& view, std::stop_token stop) {
        generate::RandomSource random;
        generate::RunContext run{view, *pools, generate::sharedResults(), random, stop};
        generate::runCombination(run, chars);
    });
}

void MainWindow::onRunFinished()
{
    model_->flush();
    sortByRatingIfAsked();
    updatePlaceholder();
    emit runFinished();
}

void MainWindow::waitForRun()
{
    if (bridge_->isRunning()) bridge_->waitForFinished();
    QCoreApplication::processEvents();
    model_->flush();
}

void MainWindow::stopRun()
{
    const bool wasRunning = bridge_->isRunning();
    bridge_->shutdown();
    // A stopped job leaves before its own end of run: the window would stay
    // locked mid-run (progress shown, "按钮1" disabled) if it stays open.
    if (wasRunning) {
        generate::sharedResults().endRun(*view_, generate::RunKind::Generation);
        model_->flush();
        updatePlaceholder();
    }
}

void MainWindow::openFilter()
{
    ui_.filterButton->setEnabled(false);
    std::array<std::string, 4> restrictedTexts;
    for (std::size_t i = 0; i < restrictedTexts.size(); ++i)
        restrictedTexts[i] = toGbkLossy(ui_.restricted[i]->text());
    auto* w = new FilterWindow(ui_.bodyLength->currentIndex() + 2, restrictedTexts, generate::sharedResults(),
                               this);
    // Refused while a run is going on: the filter window then says so.
    w->setRebuildStarter([this](const std::string& kept) {
        const bool started = startFilterRebuild(*bridge_, generate::sharedResults(), kept);
        if (started) updatePlaceholder();
        return started;
    });
    showChildWindow(w, this);
    ui_.filterButton->setEnabled(true);
}

void MainWindow::updatePlaceholder()
{
    const bool empty = model_->rowCount() == 0 && model_->pendingCount() == 0;
    ui_.placeholder->setVisible(app::placeholderVisible(empty, width(), height()));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    updatePlaceholder();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) updateMaximizeLabel();
}

void MainWindow::updateMaximizeLabel()
{
    QString text = ui_.maximizeLabel->text();
    if (!text.isEmpty()) text[0] = isMaximized() ? u'■' : u'□';
    ui_.maximizeLabel->setText(text);
}

void MainWindow::openRegionPicker()
{
    ui_.regionPicker->toggleAt(203);
}

void MainWindow::hideRegionPicker()
{
    ui_.regionPicker->hide();
}

bool MainWindow::prepareContextMenu(int row)
{
    model_->flush();
    menuState_.reset();
    if (row < 0 || row >= model_->rowCount()) return false;
    menuState_ = app::buildContextMenu(model_->fullName(row), model_->body(row));
    if (!menuState_) return false;
    auto entry = [this](const QString& name) { return contextMenu_->findChild<QAction*>(name); };
    entry(u"复制公司名"_s)->setText(fromGbk(menuState_->copyCaption));
    entry(u"测算公司名"_s)->setText(fromGbk(menuState_->evaluateCaption));
    entry(u"公司重名查询"_s)->setText(fromGbk(menuState_->duplicateCaption));
    entry(u"百度搜索"_s)->setText(fromGbk(menuState_->searchCaption));
    entry(u"将E加入自选列表"_s)->setText(fromGbk(menuState_->shortlistCaption));
    for (const ContextEntry& e : contextMenuEntries()) {
        if (e.command != Command::SetRestricted) continue;
        QAction* a = entry(e.name.toString());
        const auto i = static_cast<std::size_t>(e.index);
        a->setVisible(menuState_->restrictVisible[i]);
        if (menuState_->restrictVisible[i]) a->setText(fromGbk(menuState_->restrictCaption[i]));
    }
    return true;
}

void MainWindow::onResultDoubleClicked(int row)
{
    if (row < 0 || row >= model_->rowCount() || model_->fullName(row).empty()) return;
    CommandArgs args;
    args.body = model_->body(row);
    dispatcher_.run(Command::Evaluate, args);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        const auto box = std::find(ui_.restricted.begin(), ui_.restricted.begin() + 4, watched);
        if (box != ui_.restricted.begin() + 4) {
            (*box)->clear();
            return true;
        }
    }
    if (event->type() != QEvent::MouseButtonPress ||
        static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
        return QMainWindow::eventFilter(watched, event);
    if (watched == ui_.region)
        openRegionPicker();
    else if (watched == ui_.maximizeLabel)
        isMaximized() ? showNormal() : showMaximized();
    else if (watched == ui_.balancePicture)
        dispatcher_.run(Command::OpenBalance);
    else
        hideRegionPicker(); // the background, the list, the suffix, hints, restricted boxes
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!settingsSaved_) {
        saveAllSettings();
        settingsSaved_ = true;
    }
    bridge_->shutdown();
    QMainWindow::closeEvent(event);
}

} // namespace corvanta::ui
