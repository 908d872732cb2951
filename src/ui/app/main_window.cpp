#include "ui/app/main_window.h"

#include "app/region.h"
#include "assess/export.h"
#include "assess/shortlist_session.h"
#include "charbase/gbk.h"
#include "generate/filter.h"
#include "generate/generators.h"
#include "generate/random.h"
#include "generate/results.h"
#include "ui/app/control_anchor.h"
#include "ui/app/file_opener.h"
#include "ui/app/menu_tables.h"
#include "ui/app/pictures.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/combination_window.h"
#include "ui/generate/filter_window.h"
#include "ui/generate/result_list_model.h"
#include "ui/generate/worker_bridge.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

using namespace corvanta::literals;

namespace {

std::filesystem::path fsPath(const std::string& gbkPath)
{
    return std::filesystem::path(app::toFileSystemName(gbkPath));
}

template <class W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

constexpr int kModeCount = 3;
const QString kModeButtonNames[kModeCount] = {u"图形按钮m1"_s, u"图形按钮m2"_s, u"图形按钮m3"_s};
// Radio buttons by mode: auto mode 1, auto mode 2, combination.
const QString kModeRadioNames[kModeCount] = {u"单选框1"_s, u"单选框3"_s, u"单选框2"_s};
const QString kModeRadioTexts[kModeCount] = {u"自动模式1"_s, u"自动模式2"_s, u"组合模式"_s};
const int kModeRadioLefts[kModeCount] = {17, 123, 228};
const int kModeButtonLefts[kModeCount] = {0, 88, 175};

int modeIndex(app::GenerationMode m)
{
    switch (m) {
    case app::GenerationMode::Auto2:
        return 1;
    case app::GenerationMode::Combination:
        return 2;
    case app::GenerationMode::Auto1:
        break;
    }
    return 0;
}

app::GenerationMode modeOf(int index)
{
    return index == 1   ? app::GenerationMode::Auto2
           : index == 2 ? app::GenerationMode::Combination
                        : app::GenerationMode::Auto1;
}

void selectRow(QComboBox* box, int row)
{
    // A row outside the box leaves it without a selection.
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

} // namespace

// The generators' view of this window, used on the GUI thread (the worker
// reaches it through the bridge's marshalling view).
class MainWindow::GuiView : public generate::MainWindowView {
public:
    explicit GuiView(MainWindow& w) : w_(w) {}

    QLineEdit* box(generate::Box b) const
    {
        switch (b) {
        case generate::Box::RegionPrefix:
            return w_.region_;
        case generate::Box::IndustrySuffix:
            return w_.suffix_;
        case generate::Box::Restricted1:
            return w_.restricted_[0];
        case generate::Box::Restricted2:
            return w_.restricted_[1];
        case generate::Box::Restricted3:
            return w_.restricted_[2];
        case generate::Box::Restricted4:
            return w_.restricted_[3];
        }
        return w_.region_;
    }
    std::string boxText(generate::Box b) override { return toGbkLossy(box(b)->text()); }
    void setBoxText(generate::Box b, const std::string& text) override { box(b)->setText(fromGbk(text)); }
    int bodyLengthIndex() override { return w_.bodyLength_->currentIndex(); }
    void focusBox(generate::Box b) override { box(b)->setFocus(); }
    bool askYesNo(const std::string& text) override { return ui::askYesNo(&w_, u"询问"_s, fromGbk(text)); }
    void processEvents() override {}
    void clearRows() override { w_.model_->clear(); }
    void appendCandidateRow(const generate::NameCandidate& c) override { w_.model_->appendCandidate(c); }
    void appendCandidateRows(const generate::RowSpan& rows) override { w_.model_->appendRows(rows); }
    void setListEnabled(bool enabled) override { w_.list_->setEnabled(enabled); }
    void setGenerateEnabled(bool enabled) override { w_.generateButton_->setEnabled(enabled); }
    void setGenerateCaption(const std::string& caption) override
    {
        w_.generateButton_->setText(fromGbk(caption));
    }
    void setHelpVisible(bool visible) override { w_.helpButton_->setVisible(visible); }
    void setFollowUpButtonsVisible(bool visible) override
    {
        w_.filterButton_->setVisible(visible);
        w_.attributesButton_->setVisible(visible);
    }
    void setProgressVisible(bool visible) override { w_.progress_->setVisible(visible); }
    void setProgress(int position) override { w_.progress_->setValue(position); }
    void setStatusText(const std::string& text) override { w_.statusText_->setText(fromGbk(text)); }

private:
    MainWindow& w_;
};

MainWindow::MainWindow(app::AppPaths paths, QWidget* parent)
    : QMainWindow(parent), paths_(std::move(paths)), store_(paths_.settingsFile)
{
    setObjectName(u"Corvanta"_s);
    setWindowTitle(QString::fromStdString(app::windowCaption()));
    setWindowIcon(appIcon());
    data_ = generate::loadGenerationData(fsPath(paths_.dataDir));

    model_ = new ResultListModel(this);
    view_ = std::make_unique<GuiView>(*this);
    bridge_ = std::make_unique<WorkerBridge>(*view_);
    connect(bridge_.get(), &WorkerBridge::finished, this, &MainWindow::onRunFinished);

    buildControls();
    buildToolbar();
    buildMenus();
    buildContextMenu();

    // The menu bar and status bar now have their final heights: lay the
    // window out at its design size so that anchoring measures real distances.
    resize(app::kDesignWidth, app::kDesignHeight);
    layout()->activate();
    progress_->move(7, 441);
    fillProvinces();
    attachAnchors();
    applyInputFont();
    restoreSettings();
    applyBodyLengthLayout();
    if (region_->text().isEmpty()) region_->setFocus();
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

void MainWindow::buildControls()
{
    resize(app::kDesignWidth, app::kDesignHeight);
    auto* status = named(new QStatusBar(this), u"状态条1"_s);
    statusText_ = new QLabel(status);
    status->addWidget(statusText_, 1);
    setStatusBar(status);
    menuBar()->setNativeMenuBar(false);

    client_ = new QWidget(this);
    client_->setObjectName(u"客户区"_s);
    client_->setAutoFillBackground(true);
    QPalette pal = client_->palette();
    pal.setColor(QPalette::Window, QColor(0xf6, 0xf3, 0xec));
    client_->setPalette(pal);
    setCentralWidget(client_);
    // The client area has its design size before anything is anchored to it.
    const int clientHeight =
        app::kDesignHeight - menuBar()->sizeHint().height() - status->sizeHint().height();
    client_->resize(app::kDesignWidth, clientHeight);
    client_->installEventFilter(this);

    auto place = [this](QWidget* w, int l, int t, int wd, int h) {
        w->setParent(client_);
        w->setGeometry(l, t, wd, h);
        return w;
    };

    // Decoration bars along the top, both sides and above the list.
    const QString barNames[] = {u"进度条1"_s, u"进度条2"_s, u"进度条3"_s, u"进度条5"_s};
    const QRect barRects[] = {QRect(7, 175, 727, 2), QRect(0, 40, 3, clientHeight - 40),
                              QRect(app::kDesignWidth - 3, 40, 3, clientHeight - 40),
                              QRect(0, 38, app::kDesignWidth, 2)};
    for (int i = 0; i < 4; ++i) {
        bars_[i] = named(new QFrame, barNames[i]);
        bars_[i]->setAutoFillBackground(true);
        QPalette bp = bars_[i]->palette();
        bp.setColor(QPalette::Window, i == 0 ? QColor(0xe8, 0xb4, 0xa8) : QColor(0xc8, 0x5a, 0x48));
        bars_[i]->setPalette(bp);
        const QRect r = barRects[i];
        place(bars_[i], r.x(), r.y(), r.width(), r.height());
    }

    logoButton_ = named(new QPushButton, u"图形按钮1"_s);
    logoButton_->setFlat(true);
    logoButton_->setIcon(QIcon(logoPicture(QSize(92, 28))));
    logoButton_->setIconSize(QSize(92, 28));
    logoButton_->setFocusPolicy(Qt::NoFocus);
    place(logoButton_, 656, 5, 94, 30);
    maximizeLabel_ = named(new QLabel(u"□ 最大化"_s), u"透明标签4"_s);
    maximizeLabel_->setCursor(Qt::PointingHandCursor);
    maximizeLabel_->setToolTip(u"在最大化和正常大小之间切换"_s);
    maximizeLabel_->installEventFilter(this);
    place(maximizeLabel_, 592, 12, 62, 18);

    // Owner row.
    ownerFrame_ = named(new QFrame, u"外形框5"_s);
    ownerFrame_->setFrameShape(QFrame::StyledPanel);
    place(ownerFrame_, 40, 41, 674, 38);
    auto inFrame = [this](QWidget* w, int l, int t, int wd, int h) {
        w->setParent(ownerFrame_);
        w->setGeometry(l, t, wd, h);
        return w;
    };
    inFrame(new QLabel(u"姓"_s), 12, 9, 18, 20);
    surname_ = named(new QLineEdit, u"编辑框N1"_s);
    inFrame(surname_, 31, 7, 38, 22);
    inFrame(new QLabel(u"名"_s), 90, 9, 20, 20);
    givenName_ = named(new QLineEdit, u"编辑框N2"_s);
    inFrame(givenName_, 112, 7, 72, 22);
    inFrame(new QLabel(u"老板性别"_s), 205, 9, 60, 20);
    gender_ = named(new QComboBox, u"组合框SX"_s);
    gender_->addItems({u"男"_s, u"女"_s});
    inFrame(gender_, 275, 26, 54, 19);
    gender_->hide();
    genderButton_ = named(new QPushButton, u"图形按钮m4"_s);
    genderButton_->setFlat(true);
    genderButton_->setIconSize(QSize(46, 20));
    genderButton_->setFocusPolicy(Qt::NoFocus);
    inFrame(genderButton_, 265, 8, 46, 20);
    inFrame(new QLabel(u"生日"_s), 318, 9, 26, 20);
    const QString birthNames[] = {u"组合框18"_s, u"组合框21"_s, u"组合框22"_s, u"组合框23"_s};
    const int birthLefts[] = {343, 424, 490, 558};
    const int birthWidths[] = {62, 46, 48, 58};
    const QString birthUnits[] = {u"年"_s, u"月"_s, u"日"_s, u"时"_s};
    for (int i = 0; i < 4; ++i) {
        birth_[i] = named(new QComboBox, birthNames[i]);
        birth_[i]->setMaxVisibleItems(15);
        inFrame(birth_[i], birthLefts[i], 7, birthWidths[i], 22);
        inFrame(new QLabel(birthUnits[i]), birthLefts[i] + birthWidths[i] + 2, 9, 14, 20);
    }
    balancePicture_ = named(new QLabel, u"图片框1"_s);
    balancePicture_->setPixmap(balancePicture(QSize(24, 24)));
    balancePicture_->setCursor(Qt::PointingHandCursor);
    balancePicture_->setToolTip(u"公司五行平衡取名法"_s);
    balancePicture_->installEventFilter(this);
    inFrame(balancePicture_, 640, 6, 26, 26);

    // Inputs.
    place(new QLabel(u"地区前缀："_s), 30, 90, 70, 20);
    region_ = named(new QLineEdit(u"苏州"_s), u"编辑框1"_s);
    place(region_, 101, 87, 83, 23);
    hint1_ =
        named(new QLabel(u"如『苏州澜鹭软件有限公司』的『苏州』,代表的是公司所在地区"_s), u"透明标签1"_s);
    place(hint1_, 192, 90, 420, 18);
    place(new QLabel(u"字词限定："_s), 30, 120, 70, 20);
    const QString restrictedNames[] = {u"编辑框A1"_s, u"编辑框A2"_s, u"编辑框A3"_s, u"编辑框A4"_s,
                                       u"编辑框A5"_s};
    const int restrictedLefts[] = {101, 147, 194, 242, 291};
    for (int i = 0; i < 5; ++i) {
        restricted_[i] = named(new QLineEdit, restrictedNames[i]);
        place(restricted_[i], restrictedLefts[i], 118, 38, 22);
        restricted_[i]->installEventFilter(this);
    }
    restricted_[4]->hide();
    bodyLength_ = named(new QComboBox, u"组合框1"_s);
    bodyLength_->addItems({u"二字"_s, u"三字"_s, u"四字"_s});
    place(bodyLength_, 347, 119, 52, 20);
    bodyLength_->hide();
    lengthButton_ = named(new QPushButton, u"图形按钮m5"_s);
    lengthButton_->setFlat(true);
    lengthButton_->setIconSize(QSize(54, 20));
    lengthButton_->setFocusPolicy(Qt::NoFocus);
    lengthButton_->setToolTip(u"点击切换名称字数"_s);
    place(lengthButton_, 347, 119, 54, 20);
    hint2_ = named(new QLabel, u"透明标签2"_s);
    place(hint2_, 272, 121, 440, 18);
    place(new QLabel(u"行业后缀："_s), 30, 152, 70, 20);
    suffix_ = named(new QLineEdit(u"软件有限公司"_s), u"编辑框2"_s);
    place(suffix_, 101, 149, 179, 23);
    suffix_->installEventFilter(this);
    hint3_ =
        named(new QLabel(u"如『苏州澜鹭软件有限公司』的『软件有限公司』,代表的是公司类别"_s), u"透明标签3"_s);
    place(hint3_, 288, 152, 420, 18);
    for (QLabel* hint : {hint1_, hint2_, hint3_}) {
        QPalette hp = hint->palette();
        hp.setColor(QPalette::WindowText, QColor(0x6b, 0x6b, 0x6b));
        hint->setPalette(hp);
        hint->installEventFilter(this);
    }
    region_->installEventFilter(this);

    // Result list with the placeholder picture behind it.
    placeholder_ = named(new QLabel, u"图片框3"_s);
    placeholder_->setScaledContents(true);
    placeholder_->setPixmap(placeholderPicture(QSize(727, 254)));
    place(placeholder_, 7, 179, 727, 254);
    list_ = named(new QTableView, u"超级列表框1"_s);
    list_->setModel(model_);
    ResultListModel::applyColumnLayout(list_->horizontalHeader());
    list_->verticalHeader()->hide();
    list_->verticalHeader()->setDefaultSectionSize(20);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(false);
    list_->setAlternatingRowColors(true);
    list_->setWordWrap(false);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    list_->viewport()->installEventFilter(this);
    place(list_, 7, 179, 727, 253);
    placeholder_->raise();
    connect(list_, &QTableView::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex index = list_->indexAt(pos);
        if (!index.isValid()) return;
        list_->selectRow(index.row());
        if (prepareContextMenu(index.row())) contextMenu_->popup(list_->viewport()->mapToGlobal(pos));
    });
    connect(list_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { onResultDoubleClicked(index.row()); });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (list_->selectionModel()->hasSelection()) statusText_->setText(fromGbk(app::texts::listHint()));
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &MainWindow::updatePlaceholder);
    connect(model_, &QAbstractItemModel::modelReset, this, &MainWindow::updatePlaceholder);

    // Buttons and the progress bar under the list.
    generateButton_ = named(new QPushButton(u"生成"_s), u"按钮1"_s);
    place(generateButton_, 592, 440, 124, 28);
    filterButton_ = named(new QPushButton(u"从结果里筛选"_s), u"按钮2"_s);
    place(filterButton_, 330, 440, 124, 28);
    filterButton_->hide();
    attributesButton_ = named(new QPushButton(u"查看各名称属性"_s), u"按钮3"_s);
    place(attributesButton_, 462, 440, 124, 28);
    attributesButton_->hide();
    helpButton_ = named(new QPushButton(u"使用帮助"_s), u"按钮4"_s);
    place(helpButton_, 461, 440, 124, 28);
    QFont bold = generateButton_->font();
    bold.setBold(true);
    generateButton_->setFont(bold);

    modeBase_ = named(new QWidget, u"图片框模式底"_s);
    place(modeBase_, 17, 445, 250, 22);
    for (int i = 0; i < kModeCount; ++i) {
        modeRadios_[i] = named(new QRadioButton(kModeRadioTexts[i]), kModeRadioNames[i]);
        place(modeRadios_[i], kModeRadioLefts[i], 446, 100, 20);
        modeRadios_[i]->hide();
        modeButtons_[i] = named(new QPushButton, kModeButtonNames[i]);
        modeButtons_[i]->setParent(modeBase_);
        modeButtons_[i]->setGeometry(kModeButtonLefts[i], 0, 69, 20);
        modeButtons_[i]->setFlat(true);
        modeButtons_[i]->setIconSize(QSize(69, 20));
        modeButtons_[i]->setFocusPolicy(Qt::NoFocus);
        connect(modeButtons_[i], &QPushButton::clicked, this, [this, i] { selectMode(modeOf(i)); });
    }
    modeRadios_[0]->setChecked(true);
    progress_ = named(new QProgressBar, u"进度条4"_s);
    progress_->setRange(0, 100);
    place(progress_, 7, 409, 543, 24);
    progress_->hide();

    // Region picker.
    regionFrame_ = named(new QFrame, u"外形框dq"_s);
    regionFrame_->setFrameShape(QFrame::Box);
    regionFrame_->setAutoFillBackground(true);
    place(regionFrame_, 330, 87, 319, 270);
    regionFrame_->hide();
    auto inPicker = [this](QWidget* w, int l, int t, int wd, int h) {
        w->setParent(regionFrame_);
        w->setGeometry(l, t, wd, h);
        w->installEventFilter(this);
        return w;
    };
    inPicker(named(new QLabel(fromGbk(app::texts::regionHint())), u"透明标签sj"_s), 8, 6, 280, 18);
    auto* closeMark = named(new QLabel(u"x"_s), u"透明标签xp1"_s);
    closeMark->setCursor(Qt::PointingHandCursor);
    inPicker(closeMark, 300, 4, 12, 18);
    auto* pickerPicture = named(new QPushButton, u"图形按钮姓氏选择框"_s);
    pickerPicture->setFlat(true);
    pickerPicture->setFocusPolicy(Qt::NoFocus);
    inPicker(pickerPicture, 8, 240, 303, 24);
    pickerPicture->setText(u"关闭地区列表"_s);
    provinces_ = named(new QListWidget, u"超级列表框sj"_s);
    inPicker(provinces_, 8, 28, 148, 208);
    cities_ = named(new QListWidget, u"超级列表框cj"_s);
    inPicker(cities_, 163, 28, 148, 208);
    // The lists themselves must not hide the picker.
    provinces_->removeEventFilter(this);
    cities_->removeEventFilter(this);
    connect(provinces_, &QListWidget::currentRowChanged, this, &MainWindow::onProvinceChanged);
    connect(provinces_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        hideRegionPicker();
        region_->setText(fromGbk(app::regionPrefixFrom(toGbkLossy(item->text()))));
    });
    connect(cities_, &QListWidget::currentRowChanged, this, &MainWindow::onCityChanged);
    connect(cities_, &QListWidget::itemDoubleClicked, this, [this] { hideRegionPicker(); });

    auto* link = named(new QLabel, u"超级链接框1"_s);
    link->setParent(client_);
    link->hide();
    endTimer_ = new QTimer(this);
    endTimer_->setObjectName(u"结束时钟"_s);
    endTimer_->setInterval(1000);
    connect(endTimer_, &QTimer::timeout, this, &QWidget::close);

    // Handlers.
    connect(generateButton_, &QPushButton::clicked, this, &MainWindow::generate);
    connect(helpButton_, &QPushButton::clicked, this, &MainWindow::showHelpText);
    connect(filterButton_, &QPushButton::clicked, this, &MainWindow::openFilter);
    connect(attributesButton_, &QPushButton::clicked, this, &MainWindow::openAttributeWindow);
    connect(lengthButton_, &QPushButton::clicked, this, &MainWindow::cycleBodyLength);
    connect(genderButton_, &QPushButton::clicked, this, &MainWindow::toggleGender);
    connect(logoButton_, &QPushButton::clicked, this, &MainWindow::showHelpText);
    for (int i = 0; i < 4; ++i)
        connect(restricted_[i], &QLineEdit::textChanged, this, [this] {
            filterButton_->hide();
            attributesButton_->hide();
        });
    connect(surname_, &QLineEdit::editingFinished, this, &MainWindow::saveOwnerSettings);
    connect(givenName_, &QLineEdit::editingFinished, this, &MainWindow::saveOwnerSettings);
    for (QComboBox* box : birth_)
        connect(box, &QComboBox::activated, this, &MainWindow::saveOwnerSettings);

    statusText_->setText(fromGbk(app::texts::modeStatus(app::GenerationMode::Auto1)));
    for (int i = 0; i < kModeCount; ++i)
        modeButtons_[i]->setIcon(QIcon(modePicture(i, i == 0, QSize(69, 20))));
}

void MainWindow::buildToolbar()
{
    toolbar_ = named(new QToolBar, u"工具条1"_s);
    toolbar_->setParent(client_);
    toolbar_->setGeometry(0, 0, 590, 38);
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(16, 16));
    toolbar_->setStyleSheet(u"QToolBar{spacing:0px;border:0px;} QToolButton{padding:2px 3px;}"_s);
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const QString captions[] = {u"公司取名"_s, u"名称测算"_s, u"重名查询"_s, u"新华字典"_s,
                                u"开张吉日"_s, u"常用文档"_s, u"退出"_s};
    for (int i = 0; i < 7; ++i) {
        QAction* a = toolbar_->addAction(toolbarIcon(i), captions[i]);
        a->setObjectName(captions[i]);
        if (i == 0)
            connect(a, &QAction::triggered, this, &MainWindow::showHelpText);
        else if (i == 1)
            connect(a, &QAction::triggered, this, [this] { openEvaluation({}); });
        else if (i == 6)
            connect(a, &QAction::triggered, this, &QWidget::close);
        else
            connect(a, &QAction::triggered, this, &MainWindow::showLater);
    }
}

QAction* MainWindow::laterAction(QMenu* menu, const QString& caption)
{
    QAction* a = menu->addAction(caption);
    connect(a, &QAction::triggered, this, &MainWindow::showLater);
    return a;
}

void MainWindow::buildMenus()
{
    QMenuBar* bar = menuBar();
    QMenu* quick = bar->addMenu(u"[&C]快速菜单"_s);
    connect(quick->addAction(u"公司取名"_s), &QAction::triggered, this, &MainWindow::showHelpText);
    connect(quick->addAction(u"自选列表"_s), &QAction::triggered, this, &MainWindow::openShortlistWindow);
    connect(quick->addAction(u"五行平衡取名法"_s), &QAction::triggered, this, &MainWindow::openBalanceWindow);
    quick->addSeparator();
    connect(quick->addAction(u"退出"_s), &QAction::triggered, this, &QWidget::close);

    QMap<QString, QMenu*> tops;
    for (const ArticleMenu& m : articleMenus()) {
        QMenu*& top = tops[m.menu];
        if (!top) top = bar->addMenu(m.menu);
        QMenu* target = m.submenu.isEmpty() ? top : top->addMenu(m.submenu);
        for (std::size_t i = 0; i < m.entries.size(); ++i) {
            // The knowledge viewer sits before the last documents entry.
            if (m.menu == u"[&D]相关文档"_s && i + 1 == m.entries.size()) {
                laterAction(target, u"公司取名文章大全"_s);
                target->addSeparator();
            }
            laterAction(target, m.entries[i]);
        }
        if (m.menu == u"[&M]民俗知识"_s) {
            target->addSeparator();
            for (const QString& c : {u"历史上的今天"_s, u"黄道吉日"_s, u"万年历"_s})
                laterAction(target, c);
        }
    }

    QMenu* other = bar->addMenu(u"[&P]其他功能"_s);
    const QString queries[] = {u"五行属性查询"_s, u"简体笔画查询"_s, u"康熙笔画查询"_s, u"拼音查询"_s};
    for (int tab = 0; tab < 4; ++tab)
        connect(other->addAction(queries[tab]), &QAction::triggered, this,
                [this, tab] { openAttributeQuery(tab); });
    other->addSeparator();
    laterAction(other, u"商标在线查询"_s);
    QMenu* settingsMenu = other->addMenu(u"软件设置"_s);
    QMenu* route = settingsMenu->addMenu(u"访问线路设置"_s);
    for (const QString& c : {u"自动选择"_s, u"线路一"_s, u"线路二"_s, u"线路三"_s, u"操作说明"_s})
        laterAction(route, c);
    other->addSeparator();
    connect(other->addAction(u"计算器"_s), &QAction::triggered, this, &MainWindow::openCalculator);
    connect(other->addAction(u"记事本"_s), &QAction::triggered, this, &MainWindow::openTextEditor);

    QMenu* help = bar->addMenu(u"[&H]帮助"_s);
    for (const QString& c : {u"联系客服"_s, u"版权声明"_s, u"软件升级"_s, u"软件主页"_s})
        laterAction(help, c);
    for (QMenu* m : bar->findChildren<QMenu*>()) {
        for (QAction* a : m->actions())
            if (!a->isSeparator() && a->objectName().isEmpty()) a->setObjectName(a->text());
    }
}

void MainWindow::buildContextMenu()
{
    contextMenu_ = named(new QMenu(this), u"隐藏菜单"_s);
    auto add = [this](const QString& name) {
        QAction* a = contextMenu_->addAction(name);
        a->setObjectName(name);
        return a;
    };
    copyAction_ = add(u"复制公司名"_s);
    connect(copyAction_, &QAction::triggered, this, &MainWindow::copyFullName);
    contextMenu_->addSeparator();
    evaluateAction_ = add(u"测算公司名"_s);
    connect(evaluateAction_, &QAction::triggered, this, &MainWindow::evaluateFromMenu);
    searchAction_ = add(u"百度搜索"_s);
    connect(searchAction_, &QAction::triggered, this, &MainWindow::showLater);
    duplicateAction_ = add(u"公司重名查询"_s);
    connect(duplicateAction_, &QAction::triggered, this, &MainWindow::showLater);
    contextMenu_->addSeparator();
    const QString restrictNames[] = {u"将A设置为限定词"_s, u"将B设置为限定词"_s, u"将C设置为限定词"_s,
                                     u"将D设置为限定词"_s};
    for (int i = 0; i < 4; ++i) {
        restrictActions_[i] = add(restrictNames[i]);
        connect(restrictActions_[i], &QAction::triggered, this, [this, i] { setRestrictedFromMenu(i); });
    }
    contextMenu_->addSeparator();
    shortlistAction_ = add(u"将E加入自选列表"_s);
    connect(shortlistAction_, &QAction::triggered, this, &MainWindow::addRowToShortlist);
    exportAction_ = add(u"导出所有公司名"_s);
    connect(exportAction_, &QAction::triggered, this, &MainWindow::exportAllNames);
}

void MainWindow::fillProvinces()
{
    for (const std::string& name : app::provinceNames(app::provinceText()))
        provinces_->addItem(fromGbk(name));
    QSignalBlocker block(cities_);
    cities_->addItem(u"北京市"_s);
}

void MainWindow::attachAnchors()
{
    anchorControl(list_, true, true, true, true);
    anchorControl(placeholder_, true, true, true, true);
    for (QWidget* b : {generateButton_, filterButton_, attributesButton_, helpButton_})
        anchorControl(b, false, false, true, true);
    anchorControl(bars_[1], true, true, false, true); // 进度条2
    anchorControl(bars_[2], false, true, true, true); // 进度条3
    anchorControl(logoButton_, false, true, true, false);
    anchorControl(maximizeLabel_, false, true, true, false);
    anchorControl(progress_, true, false, true, true); // 进度条4
    anchorControl(bars_[3], true, true, true, false);  // 进度条5
    for (QWidget* r : modeRadios_)
        anchorControl(r, true, false, false, true);
    anchorControl(modeBase_, true, false, false, true);
    anchorControl(toolbar_, true, true, true, false);
}

void MainWindow::applyInputFont()
{
    QFont font;
    // "宋体" resolves through fontconfig to an installed CJK font.
    font.setFamilies(
        {u"宋体"_s, u"SimSun"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"WenQuanYi Micro Hei"_s});
    font.setPointSize(10);
    QPalette pal;
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    for (QLineEdit* e :
         {region_, suffix_, restricted_[0], restricted_[1], restricted_[2], restricted_[3], restricted_[4]}) {
        e->setFont(font);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, QColor(255, 0, 0));
        e->setPalette(p);
    }
}

app::MainSettings MainWindow::currentSettings() const
{
    app::MainSettings s;
    s.bodyLengthRow = bodyLength_->currentIndex();
    s.region = toGbkLossy(region_->text());
    s.suffix = toGbkLossy(suffix_->text());
    for (int i = 0; i < 5; ++i)
        s.restricted[i] = toGbkLossy(restricted_[i]->text());
    s.windowState = isMaximized() ? 3 : 0;
    s.yearRow = birth_[0]->currentIndex();
    s.monthRow = birth_[1]->currentIndex();
    s.dayRow = birth_[2]->currentIndex();
    s.hourRow = birth_[3]->currentIndex();
    s.genderRow = gender_->currentIndex();
    s.surname = toGbkLossy(surname_->text());
    s.givenName = toGbkLossy(givenName_->text());
    return s;
}

void MainWindow::restoreSettings()
{
    for (QComboBox* b : birth_)
        b->clear();
    for (int y = 1949; y <= 2030; ++y)
        birth_[0]->addItem(QString::number(y));
    for (int m = 1; m <= 12; ++m)
        birth_[1]->addItem(QString::number(m));
    for (int d = 1; d <= 31; ++d)
        birth_[2]->addItem(QString::number(d));
    for (int h = 0; h <= 23; ++h)
        birth_[3]->addItem(QString::number(h));
    birth_[3]->addItem(u"未知"_s);

    const QDate today = QDate::currentDate();
    saved_ = app::readMainSettings(store_, currentSettings(),
                                   app::birthDefaultsFor(today.year(), today.month(), today.day()));
    selectRow(bodyLength_, saved_.bodyLengthRow);
    region_->setText(fromGbk(saved_.region));
    suffix_->setText(fromGbk(saved_.suffix));
    for (int i = 0; i < 5; ++i)
        restricted_[i]->setText(fromGbk(saved_.restricted[i]));
    selectRow(birth_[0], saved_.yearRow);
    selectRow(birth_[1], saved_.monthRow);
    selectRow(birth_[2], saved_.dayRow);
    selectRow(birth_[3], saved_.hourRow);
    selectRow(gender_, saved_.genderRow);
    genderButton_->setIcon(QIcon(genderPicture(gender_->currentIndex() == 1, QSize(46, 20))));
    surname_->setText(fromGbk(saved_.surname));
    givenName_->setText(fromGbk(saved_.givenName));
}

void MainWindow::showAsSaved()
{
    if (saved_.windowState == 3)
        showMaximized();
    else
        show();
}

void MainWindow::applyBodyLengthLayout()
{
    const int row = bodyLength_->currentIndex();
    const app::BodyLengthLayout l = app::bodyLengthLayout(row);
    for (int i = 0; i < 4; ++i)
        restricted_[i]->setVisible(i < l.visibleRestricted);
    bodyLength_->move(l.comboLeft, bodyLength_->y());
    hint2_->move(l.hintLeft, hint2_->y());
    hint2_->setText(fromGbk(l.hintText));
    lengthButton_->setIcon(QIcon(lengthPicture(row, QSize(54, 20))));
    lengthButton_->move(bodyLength_->x(), lengthButton_->y());
    restricted_[0]->setFocus();
}

void MainWindow::cycleBodyLength()
{
    bodyLength_->setCurrentIndex(app::nextBodyLengthRow(bodyLength_->currentIndex()));
    filterButton_->hide();
    attributesButton_->hide();
    applyBodyLengthLayout();
}

void MainWindow::toggleGender()
{
    gender_->setCurrentIndex(gender_->currentIndex() == 1 ? 0 : 1);
    genderButton_->setIcon(QIcon(genderPicture(gender_->currentIndex() == 1, QSize(46, 20))));
    saveOwnerSettings();
}

void MainWindow::selectMode(app::GenerationMode m)
{
    const int index = modeIndex(m);
    for (int i = 0; i < kModeCount; ++i) {
        modeRadios_[i]->setChecked(i == index);
        modeButtons_[i]->setIcon(QIcon(modePicture(i, i == index, QSize(69, 20))));
    }
    statusText_->setText(fromGbk(app::texts::modeStatus(m)));
}

app::GenerationMode MainWindow::mode() const
{
    for (int i = 0; i < kModeCount; ++i)
        if (modeRadios_[i]->isChecked()) return modeOf(i);
    return app::GenerationMode::Auto1;
}

void MainWindow::showHelpText()
{
    ui::showInformationWithQuestionIcon(this, u"使用帮助"_s, fromGbk(app::texts::helpText()));
}

void MainWindow::showLater()
{
    ui::showInformation(this, u"提示"_s, fromGbk(app::texts::laterVersion()));
}

void MainWindow::saveOwnerSettings()
{
    app::saveOwnerSettings(store_, currentSettings());
}

void MainWindow::saveAllSettings()
{
    const app::MainSettings s = currentSettings();
    app::writeMainSettings(store_, s);
    app::saveOwnerSettings(store_, s);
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
    if (surname_->text().isEmpty() || givenName_->text().isEmpty()) {
        if (!ui::askYesNo(this, u"询问"_s, fromGbk(app::texts::ownerQuestion()))) {
            surname_->setFocus();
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
    if (m == app::GenerationMode::Combination && bodyLength_->currentIndex() == 2) {
        ui::showInformation(this, u"提示"_s, fromGbk(app::texts::combinationFourRefusal()));
        return;
    }
    model_->clear();
    placeholder_->hide();
    progress_->raise();

    const generate::GenerationData* pools = &data_;
    auto runWith = [pools](auto body) {
        return [pools, body](generate::MainWindowView& view, std::stop_token stop) {
            generate::RandomSource random;
            generate::RunContext run{view, *pools, generate::sharedResults(), random, stop};
            body(run);
        };
    };
    switch (m) {
    case app::GenerationMode::Auto1:
        startJob(runWith([](generate::RunContext& run) { generate::runAutoMode1(run); }));
        break;
    case app::GenerationMode::Auto2:
        startJob(runWith([](generate::RunContext& run) { generate::runAutoMode2(run); }));
        break;
    case app::GenerationMode::Combination: {
        generateButton_->setEnabled(false);
        helpButton_->setEnabled(false);
        CombinationWindow window(fsPath(paths_.dataDir), this);
        if (window.exec() == QDialog::Accepted) {
            // The buttons now belong to the run, which gives "按钮1" back at its end.
            startCombinationRun(window.characters());
        } else {
            generateButton_->setEnabled(true);
            helpButton_->setEnabled(true);
        }
        break;
    }
    }
}

void MainWindow::startCombinationRun(std::vector<std::string> characters)
{
    model_->clear();
    placeholder_->hide();
    progress_->raise();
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
    filterButton_->setEnabled(false);
    std::array<std::string, 4> restrictedTexts;
    for (int i = 0; i < 4; ++i)
        restrictedTexts[i] = toGbkLossy(restricted_[i]->text());
    auto* w = new FilterWindow(
        bodyLength_->currentIndex() + 2, restrictedTexts,
        [] { return generate::sharedResults().resultBodies(); }, this);
    // Refused while a run is going on: the filter window then says so.
    w->setRebuildStarter([this](const std::string& kept) {
        const bool started = startFilterRebuild(*bridge_, generate::sharedResults(), kept);
        if (started) updatePlaceholder();
        return started;
    });
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    filterButton_->setEnabled(true);
}

void MainWindow::updatePlaceholder()
{
    const bool empty = model_->rowCount() == 0 && model_->pendingCount() == 0;
    placeholder_->setVisible(app::placeholderVisible(empty, width(), height()));
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    updatePlaceholder();
}

void MainWindow::openRegionPicker()
{
    regionFrame_->move(203, regionFrame_->y());
    regionFrame_->setVisible(!regionFrame_->isVisible());
    regionFrame_->raise();
    const int province = store_.readNumber(app::productSection(), "地区1"_gbk, provinces_->currentRow());
    {
        QSignalBlocker block(provinces_);
        // Without a saved or current province the picker opens on the first one,
        // matching the city list's start row, rather than on an empty city row.
        provinces_->setCurrentRow(province >= 0 && province < provinces_->count() ? province : 0);
    }
    rebuildCities();
    const int city = store_.readNumber(app::productSection(), "地区2"_gbk, cities_->currentRow());
    if (city >= 0 && city < cities_->count()) cities_->setCurrentRow(city);
}

void MainWindow::hideRegionPicker()
{
    regionFrame_->hide();
}

void MainWindow::rebuildCities()
{
    {
        QSignalBlocker block(cities_);
        cities_->clear();
        QListWidgetItem* item = provinces_->currentItem();
        const std::string province = item ? toGbkLossy(item->text()) : std::string();
        for (const std::string& city : app::citiesOf(app::cityText(), province))
            cities_->addItem(fromGbk(city));
        cities_->setCurrentRow(0);
    }
    store_.writeNumber(app::productSection(), "地区1"_gbk, provinces_->currentRow());
}

void MainWindow::onProvinceChanged()
{
    rebuildCities();
}

void MainWindow::onCityChanged()
{
    QListWidgetItem* item = cities_->currentItem();
    if (!item) return;
    region_->setText(fromGbk(app::regionPrefixFrom(toGbkLossy(item->text()))));
    store_.writeNumber(app::productSection(), "地区1"_gbk, provinces_->currentRow());
    store_.writeNumber(app::productSection(), "地区2"_gbk, cities_->currentRow());
}

bool MainWindow::prepareContextMenu(int row)
{
    model_->flush();
    menuState_.reset();
    if (row < 0 || row >= model_->rowCount()) return false;
    menuState_ = app::buildContextMenu(model_->fullName(row), model_->body(row));
    if (!menuState_) return false;
    copyAction_->setText(fromGbk(menuState_->copyCaption));
    evaluateAction_->setText(fromGbk(menuState_->evaluateCaption));
    duplicateAction_->setText(fromGbk(menuState_->duplicateCaption));
    searchAction_->setText(fromGbk(menuState_->searchCaption));
    for (int i = 0; i < 4; ++i) {
        restrictActions_[i]->setVisible(menuState_->restrictVisible[i]);
        if (menuState_->restrictVisible[i])
            restrictActions_[i]->setText(fromGbk(menuState_->restrictCaption[i]));
    }
    shortlistAction_->setText(fromGbk(menuState_->shortlistCaption));
    return true;
}

void MainWindow::copyFullName()
{
    if (menuState_) QGuiApplication::clipboard()->setText(fromGbk(menuState_->fullName));
}

void MainWindow::setRestrictedFromMenu(int index)
{
    if (menuState_) restricted_[index]->setText(fromGbk(menuState_->restrictChars[index]));
}

void MainWindow::addRowToShortlist()
{
    if (!menuState_) return;
    // The boxes are read now, not when the menu opened: the file follows the
    // prefix and suffix that the user sees at the moment of the click.
    const std::string status = assess::addRowBodyToShortlist(
        fsPath(paths_.dataDir), toGbkLossy(suffix_->text()), toGbkLossy(region_->text()), menuState_->body);
    if (!status.empty()) statusText_->setText(fromGbk(status));
}

void MainWindow::exportAllNames()
{
    const auto file = assess::exportAllNames(fsPath(paths_.dataDir), generate::sharedResults().resultNames(),
                                             &openFileForUser);
    if (file.empty())
        ui::showInformation(this, u"提示"_s,
                            u"未能写入文件“本次生成的所有公司名.txt”，请检查数据目录是否可写。"_s);
}

void MainWindow::onResultDoubleClicked(int row)
{
    if (row < 0 || row >= model_->rowCount() || model_->fullName(row).empty()) return;
    openEvaluation(fromGbk(model_->body(row)));
}

void MainWindow::openCalculator()
{
    for (const QString& name : {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"xcalc"_s}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty()) {
            QProcess::startDetached(path, {});
            return;
        }
    }
    ui::showInformation(this, u"提示"_s, fromGbk(app::texts::noCalculator()));
}

void MainWindow::openTextEditor()
{
    // A blank note in the data directory, opened in the desktop's text editor.
    const std::string path = paths_.dataDir + "记事本.txt"_gbk;
    const QString file = QString::fromStdString(app::toFileSystemName(path));
    if (!QFile::exists(file)) app::writeFileBytes(path, {});
    openFileForUser(fsPath(path));
}

void MainWindow::openAttributeQuery(int tab)
{
    auto* w = new AttributeQueryWindow(tab, this);
    w->setWindowFlag(Qt::Window, true);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int i = 0; i < 4; ++i)
            if (watched == restricted_[i]) {
                restricted_[i]->clear();
                return true;
            }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == region_) {
            openRegionPicker();
        } else if (watched == maximizeLabel_) {
            if (isMaximized())
                showNormal();
            else
                showMaximized();
        } else if (watched == balancePicture_) {
            openBalanceWindow();
        } else if (watched == client_ || watched == list_->viewport() || watched == suffix_ ||
                   watched == hint1_ || watched == hint2_ || watched == hint3_ ||
                   (watched->parent() == regionFrame_ && watched != provinces_ && watched != cities_) ||
                   std::find(restricted_.begin(), restricted_.end(), watched) != restricted_.end()) {
            hideRegionPicker();
        }
    }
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
