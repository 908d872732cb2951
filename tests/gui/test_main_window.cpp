// The main window: runs in each mode, the Generate checks, the region picker,
// settings across two starts, the right-click menu and anchoring on resize.
#include "app/paths.h"
#include "charbase/gbk.h"
#include "generate/results.h"
#include "gui_test.h"
#include "rating/rating.h"
#include "ui/app/contact_window.h"
#include "ui/app/control_anchor.h"
#include "ui/app/main_window.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/result_list_model.h"
#include "watchdog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QtTest>

#include <memory>
#include <source_location>
#include <string>
#include <variant>
#include <vector>

using namespace Qt::StringLiterals;

using namespace corvanta;
using namespace corvanta::literals;

namespace {

// Answers every box from a script and remembers what was shown.
struct Boxes {
    // The constructor installs a scripted handler and keeps the one it replaced. Every test
    // therefore starts with no real message box, and the destructor can put the earlier handler
    // back.
    Boxes()
    {
        // The lambda captures this, so the handler must not outlive its Boxes; the destructor
        // reinstalls the previous handler first. Each request is recorded before the current
        // answer is returned, so a test can change answer between two calls.
        previous = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
            shown.push_back(r);
            return answer;
        });
    }
    ~Boxes() { ui::setMessageBoxHandler(std::move(previous)); }
    // Titles come back in the order the boxes were shown, so one comparison can check a whole
    // sequence, or check that nothing was shown at all.
    QStringList titles() const
    {
        QStringList t;
        for (const auto& r : shown)
            t << r.title;
        return t;
    }
    // Questions are answered yes unless a test sets this to false before the box appears.
    bool answer = true;
    std::vector<ui::BoxRequest> shown;
    ui::MessageBoxHandler previous;
};

// A pool large enough for hundreds of distinct bodies.
generate::GenerationData testData()
{
    generate::GenerationData d;
    d.twoCharPool = "美达易通华信康思晟宏昌泰旭天宇洪日月辰张来暑秋冬云腾雨露结为金"_gbk;
    // The long pool reuses the two-character pool, and the word list is a subset of it, so every
    // generated body draws only on these characters.
    d.longPool = d.twoCharPool;
    d.wordList = "美达华信康思宏昌天宇日月云腾"_gbk;
    return d;
}

// The caller's source_location is passed on, so a missing control is reported at the test line
// that asked for it rather than inside this helper.
template <class T>
T* child(const QObject* w, const QString& name, std::source_location where = std::source_location::current())
{
    return test::findControl<T>(w, name, where);
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void hasItsCaptionAndDesignGeometry();
    void runInEachAutoModeFillsTheListAndRestoresTheButtons_data();
    void runInEachAutoModeFillsTheListAndRestoresTheButtons();
    void combinationRunFromTheCombinationWindow();
    void sortByRatingSettingOrdersEachRun();
    void headerClickSortsEveryColumn();
    void combinationRefusals();
    void affixQuestionsFromTheWorker_data();
    void affixQuestionsFromTheWorker();
    void filterRebuildKeepsMatchingRows();
    void ownerNameQuestion();
    void refusesWithoutGenerationData();
    void closingDuringALongRunStopsTheWorker();
    void closingWhileTheWorkerAsksEndsTheRun_data();
    void closingWhileTheWorkerAsksEndsTheRun();
    void filterRefusedWhileASecondRunIsGoingOn();
    void stoppedRunLeavesTheWindowIdle();
    void helpBoxShowsTheQuestionIcon();
    void regionPicker();
    void settingsSurviveTwoStarts();
    void bodyLengthCyclingAndRestrictedBoxes();
    void rightClickCaptions();
    void anchoringUnderResizeAndMaximize();
    void anchorRecordsGoWithTheirWindow();
    void laterFeaturesShowANotice();

private:
    // Each test gets a fresh temporary root, so settings files and data directories written by one
    // test cannot leak into the next.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Boxes> boxes_;
    std::unique_ptr<ui::MainWindow> w_;

    // The window takes its paths from dir_, so a second call in the same test reads the settings
    // the first window saved there. Generation data is set after construction, and
    // refusesWithoutGenerationData replaces it with an empty value.
    ui::MainWindow* newWindow()
    {
        w_ = std::make_unique<ui::MainWindow>(test::appPathsIn(*dir_));
        w_->setGenerationData(testData());
        return w_.get();
    }
    // Both owner boxes are filled so that generate does not stop at the owner-name question
    // checked in ownerNameQuestion.
    void setOwner()
    {
        child<QLineEdit>(w_.get(), u"编辑框N1"_s)->setText(u"王"_s);
        child<QLineEdit>(w_.get(), u"编辑框N2"_s)->setText(u"小明"_s);
    }
    int rows() const { return w_->resultModel()->rowCount(); }
    // Once the combination window is open: types the text and presses OK;
    // a window still open after that (a refusal) is cancelled.
    void answerCombination(const QString& text, bool* accepted = nullptr)
    {
        // The zero timer fires only once the event loop runs, which is inside the modal
        // combination window that generate opens. So this must be called before generate. With no
        // modal widget open it does nothing, and accepted keeps its initial value.
        QTimer::singleShot(0, this, [text, accepted] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            child<QPlainTextEdit>(dialog, u"编辑框1"_s)->setPlainText(text);
            child<QPushButton>(dialog, u"按钮1"_s)->click();
            // If the window is still visible after OK, it refused the text. accepted is written
            // only when the caller passed a pointer.
            const bool open = dialog->isVisible();
            if (accepted) *accepted = !open;
            // Cancelling the refused window lets generate return, so the test does not hang in the
            // modal loop.
            if (open) child<QPushButton>(dialog, u"按钮2"_s)->click();
        });
    }
};

void MainWindowTest::init()
{
    // The directory and the scripted boxes are created before the window, so any box the window
    // shows while starting goes to the script, and its files land in the temporary root.
    dir_ = std::make_unique<QTemporaryDir>();
    boxes_ = std::make_unique<Boxes>();
    newWindow();
}

void MainWindowTest::cleanup()
{
    // Teardown runs in reverse order. The window goes while the scripted handler and temporary
    // directory still exist, and the old handler is restored before the directory is removed.
    w_.reset();
    boxes_.reset();
    dir_.reset();
}

void MainWindowTest::hasItsCaptionAndDesignGeometry()
{
    // All rectangles below are checked at the design size of 754 by 553, and each must match
    // exactly.
    w_->show();
    QCOMPARE(w_->windowTitle(), u"Corvanta v8.0"_s);
    QCOMPARE(w_->size(), QSize(754, 553));
    struct Expect {
        QString name;
        QRect rect;
    } expects[] = {
        {u"编辑框1"_s, QRect(101, 87, 83, 23)},      {u"编辑框2"_s, QRect(101, 149, 179, 23)},
        {u"编辑框A1"_s, QRect(101, 118, 38, 22)},    {u"编辑框A2"_s, QRect(147, 118, 38, 22)},
        {u"超级列表框1"_s, QRect(7, 179, 727, 253)}, {u"按钮1"_s, QRect(592, 440, 124, 28)},
        {u"按钮4"_s, QRect(461, 440, 124, 28)},      {u"图形按钮m5"_s, QRect(207, 119, 54, 20)},
        {u"编辑框N1"_s, QRect(31, 7, 38, 22)},       {u"编辑框N2"_s, QRect(112, 7, 72, 22)},
    };
    // QVERIFY2 carries the control's name, so a missing control names itself in the failure.
    for (const auto& e : expects) {
        QWidget* c = child<QWidget>(w_.get(), e.name);
        QVERIFY2(c, qPrintable(e.name));
        QCOMPARE(c->geometry(), e.rect);
    }
    // The input font: 10 points, red.
    for (const QString& name : {u"编辑框1"_s, u"编辑框2"_s, u"编辑框A1"_s, u"编辑框A5"_s}) {
        auto* e = child<QLineEdit>(w_.get(), name);
        QCOMPARE(e->font().pointSize(), 10);
        QCOMPARE(e->palette().color(QPalette::Text), QColor(255, 0, 0));
    }
    // At the start the progress bar is hidden, picture frame 3 shows over the empty list, the
    // region picker frame is closed and the first mode radio is selected.
    QCOMPARE(child<QWidget>(w_.get(), u"进度条4"_s)->pos(), QPoint(7, 441));
    QVERIFY(!child<QWidget>(w_.get(), u"进度条4"_s)->isVisible());
    QVERIFY(child<QWidget>(w_.get(), u"图片框3"_s)->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), u"外形框dq"_s)->isVisible());
    QVERIFY(child<QRadioButton>(w_.get(), u"单选框1"_s)->isChecked());
    // The eight columns of the list, the body column hidden, the check's hint and "推荐度".
    auto* list = child<QTableView>(w_.get(), u"超级列表框1"_s);
    // The model has ten columns, and column 7 is hidden in the view.
    QCOMPARE(list->model()->columnCount(), 10);
    QVERIFY(list->isColumnHidden(7));
    // The birthday boxes.
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框18"_s)->count(), 82);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框23"_s)->count(), 25);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框23"_s)->itemText(24), u"未知"_s);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框18"_s)->currentText(),
             QString::number(QDate::currentDate().year()));
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框23"_s)->currentIndex(), 0);
    // Notice file and data directory exist.
    QVERIFY(QFile::exists(dir_->path() + u"/data/Velmara/用户注意.txt"_s));
    QVERIFY(QFileInfo(dir_->path() + u"/data/Velmara/Corvanta"_s).isDir());
}

void MainWindowTest::runInEachAutoModeFillsTheListAndRestoresTheButtons_data()
{
    // Each row gives the mode button to click, the radio it must select and the opening of the
    // status text it must set.
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("statusStart");
    QTest::newRow("auto mode 1") << u"图形按钮m1"_s << u"单选框1"_s << u"智慧模式一："_s;
    QTest::newRow("auto mode 2") << u"图形按钮m2"_s << u"单选框3"_s << u"智慧模式二："_s;
}

void MainWindowTest::runInEachAutoModeFillsTheListAndRestoresTheButtons()
{
    QFETCH(QString, selector);
    QFETCH(QString, radio);
    QFETCH(QString, statusStart);
    w_->show();
    setOwner();
    child<QPushButton>(w_.get(), selector)->click();
    QVERIFY(child<QRadioButton>(w_.get(), radio)->isChecked());
    QVERIFY(child<QStatusBar>(w_.get(), u"状态条1"_s)->findChild<QLabel*>()->text().startsWith(statusStart));

    // The spy exists before the click. The check below accepts a count already above zero because
    // the run may finish during the click, before wait begins, and waiting for a signal already
    // emitted would time out.
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    child<QPushButton>(w_.get(), u"按钮1"_s)->click();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    QVERIFY(rows() > 0);
    // Unsorted results are numbered 1, 2, 3 … in list order.
    for (int r = 0; r < rows(); ++r)
        QCOMPARE(w_->resultModel()->candidate(r).number, r + 1);
    const std::string first = w_->resultModel()->fullName(0);
    // rfind with position 0 only matches at the start, so this is a prefix test on the GBK bytes
    // of the default region.
    QVERIFY(first.rfind("苏州"_gbk, 0) == 0);

    // After the run the window is idle again: Generate is enabled with its caption back, the
    // filter and 按钮3 buttons return, the 按钮4 button and progress bar are hidden, and the picture
    // frame gives way to the filled list.
    auto* generate = child<QPushButton>(w_.get(), u"按钮1"_s);
    QVERIFY(generate->isEnabled());
    QCOMPARE(generate->text(), u"生成"_s);
    QVERIFY(child<QWidget>(w_.get(), u"按钮2"_s)->isVisible());
    QVERIFY(child<QWidget>(w_.get(), u"按钮3"_s)->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), u"按钮4"_s)->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), u"进度条4"_s)->isVisible());
    QVERIFY(child<QWidget>(w_.get(), u"超级列表框1"_s)->isEnabled());
    QVERIFY(!child<QWidget>(w_.get(), u"图片框3"_s)->isVisible());
    QCOMPARE(child<QStatusBar>(w_.get(), u"状态条1"_s)->findChild<QLabel*>()->text(),
             u"提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。"_s);
    // With the owner set and data present, a normal run shows no box at all.
    QVERIFY(boxes_->shown.empty());
}

// "按推荐度排序": off at first, the run's order; ticked, every run ends
// sorted best first and the choice is kept in the settings file.
void MainWindowTest::sortByRatingSettingOrdersEachRun()
{
    w_->show();
    setOwner();
    auto* box = child<QCheckBox>(w_.get(), u"选择框推荐度"_s);
    QCOMPARE(box->text(), u"按推荐度排序"_s);
    QVERIFY(!box->isChecked());
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    child<QPushButton>(w_.get(), u"按钮1"_s)->click();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // While the box is unticked, the first row keeps run number 1.
    QCOMPARE(w_->resultModel()->candidate(0).number, 1);

    // Ticking the box writes "1" under its key straight away, and the list is re-sorted without a
    // new run.
    box->setChecked(true); // sorts the list there and then
    QCOMPARE(w_->settings().readSetting("Corvanta", "按推荐度排序"_gbk), std::string("1"));
    const auto sortedBest = [this] {
        // last starts at 101, so a first rating of up to 101 always passes. Each later row must
        // rate no higher than the row above it.
        int last = 101;
        for (int r = 0; r < rows(); ++r) {
            const int rating = rating::rating(w_->resultModel()->body(r));
            if (rating > last) return false;
            last = rating;
        }
        return true;
    };
    // QTRY_VERIFY retries, because the sort may be applied only after queued events run.
    QTRY_VERIFY(w_->resultModel()->isSorted());
    QVERIFY(sortedBest());
    // A second run must also end sorted, with the header's indicator on the rating column.
    child<QPushButton>(w_.get(), u"按钮1"_s)->click();
    QVERIFY(finished.wait(test::kRunTimeoutMs));
    QTRY_VERIFY(w_->resultModel()->isSorted());
    QVERIFY(sortedBest());
    QCOMPARE(child<QTableView>(w_.get(), u"超级列表框1"_s)->horizontalHeader()->sortIndicatorSection(),
             static_cast<int>(ui::ResultListModel::RatingColumn));
}

// A click on any column's title sorts the list by it: numbers numerically,
// texts by their GBK bytes, the hint by its mark, the rating by the score;
// equal cells keep the run's order, and a second click turns the order round.
void MainWindowTest::headerClickSortsEveryColumn()
{
    w_->show();
    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    child<QPushButton>(w_.get(), u"按钮1"_s)->click();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // More than 20 rows make it likely that every column has both differing and equal cells to
    // order.
    QVERIFY(rows() > 20);
    auto* list = child<QTableView>(w_.get(), u"超级列表框1"_s);
    auto* header = list->horizontalHeader();
    auto* model = w_->resultModel();
    using M = ui::ResultListModel;
    // What a column is ordered by, as a GBK byte string or a number.
    const auto key = [&](int row, int column) -> std::variant<std::string, int> {
        // Within one column each branch always returns the same alternative, so comparing two keys
        // compares like with like. Numeric columns compare as integers, the rating is recomputed
        // from the body, the hint becomes 0 when empty, 1 for 不合规 and 2 for anything else, and
        // other texts become GBK bytes.
        const QString cell = model->data(model->index(row, column)).toString();
        switch (column) {
        case M::NumberColumn:
        case M::SimplifiedColumn:
        case M::KangxiColumn:
        case M::ScoreColumn:
            return cell.toInt();
        case M::RatingColumn:
            return rating::rating(model->body(row));
        case M::HintColumn:
            return cell.isEmpty() ? 0 : cell == u"不合规"_s ? 1 : 2;
        default:
            return ui::toGbkLossy(cell);
        }
    };
    const auto ordered = [&](int column, Qt::SortOrder order) {
        // Equal keys must keep ascending run numbers, in either direction. Otherwise the pair
        // fails when the direction disagrees with a<b. For example, with a=3 and b=5, ascending
        // passes, because both sides of != are true, while descending fails.
        for (int r = 1; r < rows(); ++r) {
            const auto a = key(r - 1, column), b = key(r, column);
            if (a == b) {
                if (model->candidate(r - 1).number > model->candidate(r).number) return false;
            } else if ((order == Qt::AscendingOrder) != (a < b))
                return false;
        }
        return true;
    };
    for (int column = 0; column < M::ColumnCount; ++column) {
        std::vector<Qt::SortOrder> orders;
        for (int click = 0; click < 2; ++click) {
            // The hidden body column has no clickable section, so it is sorted through the view
            // with an explicit order. Visible columns are clicked 5 pixels inside their left edge.
            if (header->isSectionHidden(column))
                list->sortByColumn(column, click == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
            else
                QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                                  QPoint(header->sectionViewportPosition(column) + 5, 5));
            QCOMPARE(header->sortIndicatorSection(), column);
            const Qt::SortOrder order = header->sortIndicatorOrder();
            QTRY_VERIFY2(ordered(column, order), qPrintable(u"column %1, click %2"_s.arg(column).arg(click)));
            orders.push_back(order);
        }
        // Two sorts of the same column must end in opposite orders.
        QVERIFY(orders[0] != orders[1]);
    }
    // The texts really moved: sorted by name, the list is not in the run's order.
    list->sortByColumn(M::FullNameColumn, Qt::DescendingOrder);
    bool moved = false;
    for (int r = 0; r < rows(); ++r)
        moved = moved || model->candidate(r).number != r + 1;
    QVERIFY(moved);
}

void MainWindowTest::combinationRunFromTheCombinationWindow()
{
    w_->show();
    setOwner();
    // The third mode button selects the combination radio. generate then opens the combination
    // window instead of starting at once.
    child<QPushButton>(w_.get(), u"图形按钮m3"_s)->click();
    QVERIFY(child<QRadioButton>(w_.get(), u"单选框2"_s)->isChecked());
    bool generateWaited = false;
    // This timer is queued before the one in answerCombination, so it runs first inside the
    // window's modal loop and sees the Generate button while the window is still open.
    QTimer::singleShot(0, this,
                       [&] { generateWaited = !child<QPushButton>(w_.get(), u"按钮1"_s)->isEnabled(); });
    bool accepted = false;
    answerCombination(u"美达易"_s, &accepted);
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    // generate blocks in the modal window until the scripted answer closes it.
    w_->generate();
    QVERIFY(accepted);
    QVERIFY(generateWaited); // the buttons wait while the window is open
    // OK leaves the buttons to the run: nothing gives help back meanwhile.
    QVERIFY(!child<QPushButton>(w_.get(), u"按钮4"_s)->isEnabled());
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // Three characters give 3 × 2 = 6 ordered pairs of different characters.
    QCOMPARE(rows(), 6); // ordered pairs of three characters
    QVERIFY(child<QPushButton>(w_.get(), u"按钮1"_s)->isEnabled());
}

void MainWindowTest::combinationRefusals()
{
    w_->show();
    setOwner();
    // A previous batch that must stay untouched.
    w_->resultModel()->appendCandidate({1, "美达"_gbk, "苏州美达"_gbk, 1, {}, 1, {}, 0});
    w_->resultModel()->flush();
    child<QPushButton>(w_.get(), u"图形按钮m3"_s)->click();
    // Two clicks step the length from index 0 to index 2, and combination mode refuses that length
    // before any window opens.
    for (int i = 0; i < 2; ++i)
        child<QPushButton>(w_.get(), u"图形按钮m5"_s)->click(); // 四字
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框1"_s)->currentIndex(), 2);
    w_->generate();
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    QCOMPARE(boxes_->shown[0].title, u"提示"_s);
    QCOMPARE(boxes_->shown[0].text, u"组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！"_s);
    // Only the hint box was shown; the earlier row is still there, and Generate stays usable.
    QCOMPARE(rows(), 1);
    QVERIFY(child<QPushButton>(w_.get(), u"按钮1"_s)->isEnabled());

    // More than 50 characters: the window refuses and stays open; cancelling
    // it gives the buttons back.
    child<QPushButton>(w_.get(), u"图形按钮m5"_s)->click(); // 二字
    boxes_->shown.clear();
    QString many;
    const QString pool = u"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜"
                         u"金生丽水玉出昆冈剑号巨阙珠称夜光"_s;
    // The pool holds 56 characters. Taking the first 51 goes one past the limit of 50.
    for (int i = 0; i < 51; ++i)
        many += pool.at(i);
    bool accepted = true;
    answerCombination(many, &accepted);
    w_->generate();
    QVERIFY(!accepted); // refused: the window stayed open until cancelled
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    // The refusal's text ends with the count that was entered, here 51.
    QVERIFY(boxes_->shown[0].text.endsWith(u"51"_s));
    QCOMPARE(rows(), 0); // the click cleared the list before the window opened
    QVERIFY(child<QPushButton>(w_.get(), u"按钮1"_s)->isEnabled());
    QVERIFY(child<QPushButton>(w_.get(), u"按钮4"_s)->isEnabled());
}

void MainWindowTest::affixQuestionsFromTheWorker_data()
{
    // Each row sets the answer to the region question and the region text expected afterwards.
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("regionAfter");
    QTest::newRow("yes cleans the box") << true << u"苏州"_s;
    QTest::newRow("no keeps it") << false << u"Su苏州1"_s;
}

void MainWindowTest::affixQuestionsFromTheWorker()
{
    QFETCH(bool, answer);
    QFETCH(QString, regionAfter);
    w_->show();
    setOwner();
    // Latin letters and a digit in the region make the worker ask whether to remove them before it
    // builds names.
    child<QLineEdit>(w_.get(), u"编辑框1"_s)->setText(u"Su苏州1"_s);
    boxes_->answer = answer;
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // Asked while the run was going on, on the GUI thread, as a "询问" box.
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    // The worker's question reaches the scripted handler as a Question box titled 询问; it is asked
    // once per run.
    QCOMPARE(boxes_->shown[0].kind, ui::BoxKind::Question);
    QCOMPARE(boxes_->shown[0].title, u"询问"_s);
    QCOMPARE(boxes_->shown[0].text, u"'地区前缀'内含非中文字符'1su',是否清除?"_s);
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框1"_s)->text(), regionAfter);
    QVERIFY(rows() > 0);
    // Generated full names start with whatever the region box holds after the answer.
    QVERIFY(ui::fromGbk(w_->resultModel()->fullName(0)).startsWith(regionAfter));
}

void MainWindowTest::filterRebuildKeepsMatchingRows()
{
    w_->show();
    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // The expected result is the bodies containing 美, in run order. The filter must keep these and
    // nothing else.
    QStringList expected;
    for (int r = 0; r < rows(); ++r) {
        const QString body = ui::fromGbk(w_->resultModel()->body(r));
        if (body.contains(u"美"_s)) expected << body;
    }
    // The filter must drop some rows but not all, or the comparison below would prove nothing.
    QVERIFY(!expected.isEmpty() && expected.size() < rows());

    child<QPushButton>(w_.get(), u"按钮2"_s)->click();
    QWidget* filter = nullptr;
    // The filter window is found among top-level widgets by object name, and must be visible.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == u"设置筛选条件"_s && top->isVisible()) filter = top;
    QVERIFY(filter);
    child<QTabWidget>(filter, u"选择夹1"_s)->setCurrentIndex(3);
    child<QLineEdit>(filter, u"编辑框1"_s)->setText(u"美"_s);
    // The rebuild may end while "确定" still lets events run.
    finished.clear();
    child<QPushButton>(filter, u"按钮1"_s)->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, test::kRunTimeoutMs);
    QCOMPARE(rows(), expected.size());
    for (int r = 0; r < rows(); ++r) {
        // Kept rows are numbered afresh from 1 in their original order.
        QCOMPARE(w_->resultModel()->candidate(r).number, r + 1);
        QCOMPARE(ui::fromGbk(w_->resultModel()->body(r)), expected[r]);
    }
    QVERIFY(child<QWidget>(w_.get(), u"按钮2"_s)->isVisible());
    QVERIFY(child<QPushButton>(w_.get(), u"按钮1"_s)->isEnabled());
}

void MainWindowTest::ownerNameQuestion()
{
    w_->show();
    w_->resultModel()->appendCandidate({1, "美达"_gbk, "苏州美达"_gbk, 1, {}, 1, {}, 0});
    w_->resultModel()->flush();
    // Only the given-name box is filled and the family-name box is left empty, which triggers the
    // owner question.
    child<QLineEdit>(w_.get(), u"编辑框N2"_s)->setText(u"小明"_s);
    boxes_->answer = false;
    w_->generate();
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    QCOMPARE(boxes_->shown[0].kind, ui::BoxKind::Question);
    QCOMPARE(boxes_->shown[0].title, u"询问"_s);
    QCOMPARE(boxes_->shown[0].text, u"公司老板姓名未设置完整,是否继续？"_s);
    // Answering no starts no run, keeps the existing row and moves focus to the empty family-name
    // box.
    QCOMPARE(rows(), 1);
    QVERIFY(!w_->isRunning());
    QCOMPARE(w_->focusWidget(), child<QWidget>(w_.get(), u"编辑框N1"_s));

    // Answering yes goes on with the run despite the missing family name.
    boxes_->answer = true;
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    QVERIFY(rows() > 1);
}

void MainWindowTest::refusesWithoutGenerationData()
{
    setOwner();
    // Default-constructed generation data makes generate refuse with an error box titled
    // ErrorCode=1. The window need not be shown for this.
    w_->setGenerationData({});
    w_->generate();
    QCOMPARE(boxes_->titles(), QStringList{u"提示 ErrorCode=1"_s});
    QCOMPARE(boxes_->shown[0].text, u"初始化网络数据失败,请检查您的网络是否通畅,或稍后重打开软件再试一下!"_s);
    QVERIFY(!w_->isRunning());
}

void MainWindowTest::closingDuringALongRunStopsTheWorker()
{
    test::Watchdog watch("closing during a long run");
    w_->show();
    setOwner();
    // The body-length button switches to three-character bodies.
    child<QPushButton>(w_.get(), u"图形按钮m5"_s)->click(); // 三字
    // 120 characters give more three-character bodies than a run makes at
    // most (1,000,000): far more than can be made before the close below.
    std::vector<std::string> characters;
    for (int i = 0; i < 120; ++i) {
        // Each index gives a distinct two-byte GBK code. For example, i = 0 gives 0xB0 0xA1 and i
        // = 94 gives 0xB1 0xA1. The trailing zero ends the string for emplace_back.
        const char ch[] = {static_cast<char>(0xB0 + i / 94), static_cast<char>(0xA1 + i % 94), 0};
        characters.emplace_back(ch);
    }
    // 120 × 119 × 118 = 1,685,040 ordered triples, above this cap, so an uninterrupted run would
    // reach it.
    constexpr int kFullRun = 1000000;
    w_->startCombinationRun(characters);
    QVERIFY(w_->isRunning());
    // Closed once the run is in its loop: its first rows have arrived.
    while (w_->resultModel()->rowCount() + w_->resultModel()->pendingCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w_->close();
    QVERIFY(!w_->isRunning());
    // The shared results count what the worker made, whether or not those rows reached the model.
    const int made = generate::sharedResults().rowCount();
    QVERIFY(made > 0);
    QVERIFY2(made < kFullRun, "the run went on to its end after the close");
    // After a 20 ms wait the count must not have grown, which shows the worker stopped rather than
    // only being detached.
    QTest::qWait(20);
    QCOMPARE(generate::sharedResults().rowCount(), made); // nothing runs on
    // The window is destroyed here, still inside the watchdog's scope.
    w_.reset();
}

void MainWindowTest::closingWhileTheWorkerAsksEndsTheRun_data()
{
    // The first row closes the window from a handler that runs its own event loop. The second lets
    // the real QMessageBox appear and closes the window while it is up.
    QTest::addColumn<bool>("realBox");
    QTest::newRow("box answered by a handler with its own loop") << false;
    QTest::newRow("real box") << true;
}

void MainWindowTest::closingWhileTheWorkerAsksEndsTheRun()
{
    QFETCH(bool, realBox);
    test::Watchdog watch("closing while the worker's question is open");
    w_->show();
    setOwner();
    child<QLineEdit>(w_.get(), u"编辑框1"_s)->setText(u"苏州1su"_s);
    bool closeReturned = false;
    int questions = 0;
    QPointer<QMessageBox> openBox;
    QTimer poll;
    ui::MessageBoxHandler previous;
    if (realBox) {
        // An empty handler is installed so that a real QMessageBox is shown, as the row's name
        // says; the previous handler is kept for restoring.
        previous = ui::setMessageBoxHandler({});
        // The timer polls every 10 ms for a modal QMessageBox. The questions counter makes sure
        // the window is closed only once, from inside the box's modal loop.
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || questions > 0) return;
            ++questions;
            openBox = box;
            w_->close(); // e.g. a termination signal arriving now
            closeReturned = true;
        });
        poll.start(10);
    } else {
        previous = ui::setMessageBoxHandler([&](const ui::BoxRequest& r) {
            if (r.kind != ui::BoxKind::Question) return true;
            ++questions;
            // The local loop imitates a box's modal loop. close runs inside it, and the loop then
            // quits so the handler can return.
            QEventLoop loop; // the box's modal loop
            QTimer::singleShot(0, &loop, [&] {
                w_->close();
                closeReturned = true;
                loop.quit();
            });
            loop.exec();
            return true;
        });
    }
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    // runFinished must still arrive exactly once after the close. The longer timeout allows for
    // the run being stopped while it was waiting.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, test::kLongRunTimeoutMs);
    poll.stop();
    ui::setMessageBoxHandler(std::move(previous));
    QVERIFY(closeReturned);
    QCOMPARE(questions, 1);
    // A QPointer becomes null once its box is deleted, so this checks that the real box was
    // destroyed. In the handler row it was never set.
    QVERIFY(!openBox); // the real box was taken down
    QVERIFY(!w_->isVisible());
    QVERIFY(!w_->isRunning());
    // The stop answered No: the region stays as typed and no rows came.
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框1"_s)->text(), u"苏州1su"_s);
    QCOMPARE(rows(), 0);
}

void MainWindowTest::filterRefusedWhileASecondRunIsGoingOn()
{
    test::Watchdog watch("filter during a run");
    w_->show();
    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));

    child<QPushButton>(w_.get(), u"按钮2"_s)->click();
    QWidget* filter = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == u"设置筛选条件"_s && top->isVisible()) filter = top;
    QVERIFY(filter);
    // alive becomes null if the filter window is deleted, so the handler never clicks a destroyed
    // window.
    QPointer<QWidget> alive(filter);
    child<QTabWidget>(filter, u"选择夹1"_s)->setCurrentIndex(3);
    child<QLineEdit>(filter, u"编辑框1"_s)->setText(u"美"_s);

    // The second run waits at its question about the region while "确定"
    // is pressed: it is surely still going on.
    child<QLineEdit>(w_.get(), u"编辑框1"_s)->setText(u"苏州1su"_s);
    std::vector<ui::BoxRequest> shown;
    bool stayedOpen = false;
    auto previous = ui::setMessageBoxHandler([&](const ui::BoxRequest& r) {
        shown.push_back(r);
        // Only the region question presses the filter's OK. The refusal box it causes comes back
        // through this same handler as Information, so the handler does not re-enter.
        if (r.kind == ui::BoxKind::Question && alive) {
            child<QPushButton>(alive.data(), u"按钮1"_s)->click();
            stayedOpen = alive && alive->isVisible();
        }
        return true;
    });
    finished.clear();
    w_->generate();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, test::kLongRunTimeoutMs);
    ui::setMessageBoxHandler(std::move(previous));

    // Two boxes are recorded: first the region question, then the filter's refusal.
    QCOMPARE(shown.size(), std::size_t(2));
    QCOMPARE(shown[1].kind, ui::BoxKind::Information);
    QCOMPARE(shown[1].title, u"提示"_s);
    QCOMPARE(shown[1].text, u"正在生成名字，请等生成结束后再筛选。"_s);
    QVERIFY(stayedOpen);
    // The refused filter window stays open with its settings, and the test closes it itself.
    QVERIFY(alive && alive->isVisible());
    alive->close();
}

void MainWindowTest::stoppedRunLeavesTheWindowIdle()
{
    test::Watchdog watch("stopping a run");
    w_->show();
    setOwner();
    child<QLineEdit>(w_.get(), u"编辑框1"_s)->setText(u"苏州1su"_s);
    // Stopped while the run waits at its question: its start has locked the
    // buttons, its end never comes.
    bool lockedWhenStopped = false;
    // The handler runs while the worker waits for its answer. It records whether Generate was
    // disabled at that moment, then stops the run from inside the box.
    auto previous = ui::setMessageBoxHandler([&](const ui::BoxRequest&) {
        lockedWhenStopped = !child<QPushButton>(w_.get(), u"按钮1"_s)->isEnabled();
        w_->stopRun();
        return true;
    });
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    // A run stopped this way still emits runFinished exactly once.
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, test::kLongRunTimeoutMs);
    ui::setMessageBoxHandler(std::move(previous));
    QVERIFY(lockedWhenStopped);
    QVERIFY(!w_->isRunning());
    auto* generateButton = child<QPushButton>(w_.get(), u"按钮1"_s);
    // A stopped run restores the same idle state as one that ended normally: Generate is enabled
    // with its caption, the progress bar is hidden, and the buttons and list are back.
    QVERIFY(generateButton->isEnabled());
    QCOMPARE(generateButton->text(), u"生成"_s);
    QVERIFY(!child<QProgressBar>(w_.get(), u"进度条4"_s)->isVisible());
    QVERIFY(child<QWidget>(w_.get(), u"按钮2"_s)->isVisible());
    QVERIFY(child<QWidget>(w_.get(), u"按钮3"_s)->isVisible());
    QVERIFY(child<QTableView>(w_.get(), u"超级列表框1"_s)->isEnabled());
}

void MainWindowTest::helpBoxShowsTheQuestionIcon()
{
    test::Watchdog watch("the help box");
    w_->show();
    // With an empty handler the real help box appears, and its icon and buttons can be read.
    auto previous = ui::setMessageBoxHandler({});
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QMessageBox::StandardButtons buttons;
    // The zero timer fires inside the box's modal loop, records the box's properties and presses
    // OK so the click below returns. If no box is open, nothing is recorded and the comparisons
    // fail.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        icon = box->icon();
        title = box->windowTitle();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    child<QPushButton>(w_.get(), u"按钮4"_s)->click();
    ui::setMessageBoxHandler(std::move(previous));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(title, u"使用帮助"_s);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void MainWindowTest::regionPicker()
{
    w_->show();
    auto* region = child<QLineEdit>(w_.get(), u"编辑框1"_s);
    auto* frame = child<QFrame>(w_.get(), u"外形框dq"_s);
    auto* provinces = child<QListWidget>(w_.get(), u"超级列表框sj"_s);
    auto* cities = child<QListWidget>(w_.get(), u"超级列表框cj"_s);
    // The province list has 34 entries. The city list starts with a single entry.
    QCOMPARE(provinces->count(), 34);
    QCOMPARE(cities->count(), 1);

    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(frame->isVisible());
    // Clicking the region box opens the picker frame at x = 203.
    QCOMPARE(frame->x(), 203);

    // Choosing a province fills its cities and selects the first one.
    provinces->setCurrentRow(4);
    QCOMPARE(provinces->currentItem()->text(), u"江苏省"_s);
    QCOMPARE(cities->count(), 13);
    QCOMPARE(cities->item(0)->text(), u"南京市"_s);
    QCOMPARE(cities->currentRow(), 0);

    // Choosing a city writes its name without the final 市 into the region box and keeps the picker
    // open. Both list rows are stored as text, here 4 and 4.
    cities->setCurrentRow(4);
    QCOMPARE(cities->currentItem()->text(), u"苏州市"_s);
    QCOMPARE(region->text(), u"苏州"_s);
    QVERIFY(frame->isVisible());
    QCOMPARE(w_->settings().readSetting("Corvanta", "地区1"_gbk), std::string("4"));
    QCOMPARE(w_->settings().readSetting("Corvanta", "地区2"_gbk), std::string("4"));

    // The item is scrolled into view and events are processed, so its rectangle is real before the
    // mouse is aimed at it.
    provinces->scrollToItem(provinces->item(4));
    QApplication::processEvents();
    const QRect jiangsu = provinces->visualItemRect(provinces->item(4));
    QVERIFY(!jiangsu.isEmpty());
    QSignalSpy dbl(provinces, &QListWidget::itemDoubleClicked);
    // Item views see a double click as a press followed by the double click.
    QTest::mouseClick(provinces->viewport(), Qt::LeftButton, {}, jiangsu.center());
    QTest::mouseDClick(provinces->viewport(), Qt::LeftButton, {}, jiangsu.center());
    QCOMPARE(dbl.count(), 1);
    // Double-clicking a province closes the picker and writes the province name without the final
    // 省.
    QVERIFY(!frame->isVisible());
    QCOMPARE(region->text(), u"江苏"_s);

    // Opening again restores the saved province and city rows.
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(frame->isVisible());
    QCOMPARE(provinces->currentRow(), 4);
    QCOMPARE(cities->currentRow(), 4);

    // A province with one city leaves exactly that city in the list.
    provinces->setCurrentRow(0);
    QCOMPARE(cities->count(), 1);
    QCOMPARE(cities->item(0)->text(), u"北京市"_s);

    // A click on the suffix box hides the picker; a click into the region box toggles it.
    QTest::mouseClick(child<QLineEdit>(w_.get(), u"编辑框2"_s), Qt::LeftButton);
    QVERIFY(!frame->isVisible());
    QTest::mouseClick(region, Qt::LeftButton);
    // The first click reopens the picker and the second closes it again.
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(!frame->isVisible());
}

void MainWindowTest::settingsSurviveTwoStarts()
{
    w_->show();
    child<QLineEdit>(w_.get(), u"编辑框1"_s)->setText(u"无锡"_s);
    child<QLineEdit>(w_.get(), u"编辑框2"_s)->setText(u"贸易有限公司"_s);
    // Three-character bodies make 编辑框A3 visible, so it can be saved and restored.
    child<QPushButton>(w_.get(), u"图形按钮m5"_s)->click(); // 三字
    child<QLineEdit>(w_.get(), u"编辑框A1"_s)->setText(u"澜"_s);
    child<QLineEdit>(w_.get(), u"编辑框A3"_s)->setText(u"鹭"_s);
    // Leaving an owner box saves the owner row at once.
    auto* n1 = child<QLineEdit>(w_.get(), u"编辑框N1"_s);
    n1->setFocus();
    n1->setText(u"王"_s);
    // Return in the family-name box saves the owner row immediately, before the window closes.
    QTest::keyClick(n1, Qt::Key_Return);
    QCOMPARE(w_->settings().readSetting("Corvanta", "老板姓名1"_gbk), "王"_gbk);
    child<QLineEdit>(w_.get(), u"编辑框N2"_s)->setText(u"小明"_s);
    child<QComboBox>(w_.get(), u"组合框18"_s)->setCurrentIndex(30);
    child<QComboBox>(w_.get(), u"组合框23"_s)->setCurrentIndex(24);
    // The 图形按钮m4 button stores "1" under 选项sx straight away.
    child<QPushButton>(w_.get(), u"图形按钮m4"_s)->click(); // 女, saved at once
    QCOMPARE(w_->settings().readSetting("Corvanta", "选项sx"_gbk), std::string("1"));
    // The maximized state is kept when the window closes, and showAsSaved restores it later.
    w_->showMaximized();
    QTRY_VERIFY(w_->isMaximized());
    w_->close();

    // The settings file is where the data root says, GBK inside.
    QFile file(dir_->path() + u"/data/Velmara/Velmarasoft.p"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("[Corvanta]"));
    QVERIFY(text.contains(QByteArray::fromStdString("地区名=无锡"_gbk)));
    file.close();

    // A new window reads the same file. showAsSaved applies the saved window state as well as the
    // control values.
    newWindow();
    w_->showAsSaved();
    QTRY_VERIFY(w_->isMaximized());
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框1"_s)->text(), u"无锡"_s);
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框2"_s)->text(), u"贸易有限公司"_s);
    // Index 1 of the length box is the three-character choice made before the close.
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框1"_s)->currentIndex(), 1);
    QVERIFY(child<QWidget>(w_.get(), u"编辑框A3"_s)->isVisible());
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框A1"_s)->text(), u"澜"_s);
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框A3"_s)->text(), u"鹭"_s);
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框N1"_s)->text(), u"王"_s);
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框N2"_s)->text(), u"小明"_s);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框18"_s)->currentIndex(), 30);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框23"_s)->currentText(), u"未知"_s);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框SX"_s)->currentIndex(), 1);

    // A damaged settings file does not stop the start: defaults.
    w_->close();
    w_.reset();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The length is given explicitly, so QByteArray takes exactly these 30 bytes.
    file.write(QByteArray("\xff\xfe[Corvanta\n\x01=\x02\n名称字数=x\n", 30));
    file.close();
    newWindow();
    // Unreadable settings fall back to the defaults: the region 苏州 and length index 0.
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框1"_s)->text(), u"苏州"_s);
    QCOMPARE(child<QComboBox>(w_.get(), u"组合框1"_s)->currentIndex(), 0);
}

void MainWindowTest::bodyLengthCyclingAndRestrictedBoxes()
{
    w_->show();
    auto* m5 = child<QPushButton>(w_.get(), u"图形按钮m5"_s);
    auto* combo = child<QComboBox>(w_.get(), u"组合框1"_s);
    struct Step {
        // Each click of 图形按钮m5 advances the length box to row. It moves the button to left and
        // shows boxes restriction boxes (row + 2), together with the matching hint.
        int row, boxes, left;
        QString hint;
    } steps[] = {
        {1, 3, 253, u"如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制请留空"_s},
        {2, 4, 304, u"如『苏州澜鹭软件有限公司』的『澜』或『鹭』,可留空"_s},
        {0, 2, 207, u"如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制任何字请留空"_s},
    };
    for (const auto& s : steps) {
        m5->click();
        QCOMPARE(combo->currentIndex(), s.row);
        QCOMPARE(m5->x(), s.left);
        QCOMPARE(child<QLabel>(w_.get(), u"透明标签2"_s)->text(), s.hint);
        const QString names[] = {u"编辑框A1"_s, u"编辑框A2"_s, u"编辑框A3"_s, u"编辑框A4"_s};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(child<QWidget>(w_.get(), names[i])->isVisible(), i < s.boxes);
        // 编辑框A5 stays hidden at every length.
        QVERIFY(!child<QWidget>(w_.get(), u"编辑框A5"_s)->isVisible());
    }

    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    QVERIFY(child<QWidget>(w_.get(), u"按钮2"_s)->isVisible());
    auto* a1 = child<QLineEdit>(w_.get(), u"编辑框A1"_s);
    // Typing a restriction after a run hides the filter and 按钮3 buttons.
    a1->setText(u"美"_s);
    QVERIFY(!child<QWidget>(w_.get(), u"按钮2"_s)->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), u"按钮3"_s)->isVisible());
    // A double-click empties the restriction box.
    QTest::mouseDClick(a1, Qt::LeftButton);
    QVERIFY(a1->text().isEmpty());
}

void MainWindowTest::rightClickCaptions()
{
    auto* model = w_->resultModel();
    // Rows are added straight to the model and flushed; the window is never shown and no run takes
    // place.
    model->appendCandidate({1, "澜鹭"_gbk, "苏州澜鹭软件有限公司"_gbk, 1, {}, 1, {}, 0});
    model->appendCandidate({2, "美达易通"_gbk, "苏州美达易通软件有限公司"_gbk, 1, {}, 1, {}, 0});
    model->flush();
    QMenu* menu = w_->contextMenu();
    auto action = [menu](const QString& name) { return child<QAction>(menu, name); };

    // prepareContextMenu fills the captions from the row and reports whether the row exists.
    QVERIFY(w_->prepareContextMenu(0));
    QCOMPARE(action(u"复制公司名"_s)->text(), u"复制公司名[苏州澜鹭软件有限公司]"_s);
    QCOMPARE(action(u"测算公司名"_s)->text(), u"测算公司名[苏州澜鹭软件有限公司]"_s);
    QCOMPARE(action(u"公司重名查询"_s)->text(), u"公司重名查询[澜鹭]"_s);
    QCOMPARE(action(u"百度搜索"_s)->text(), u"百度搜索[苏州澜鹭软件有限公司]"_s);
    // A two-character body offers only two restriction entries, and the entries for a third and
    // fourth character are hidden.
    QCOMPARE(action(u"将A设置为限定词"_s)->text(), u"将[澜]设置为限定词1"_s);
    QCOMPARE(action(u"将B设置为限定词"_s)->text(), u"将[鹭]设置为限定词2"_s);
    QVERIFY(!action(u"将C设置为限定词"_s)->isVisible());
    QVERIFY(!action(u"将D设置为限定词"_s)->isVisible());
    QCOMPARE(action(u"将E加入自选列表"_s)->text(), u"将[澜鹭]加入自选列表"_s);
    action(u"复制公司名"_s)->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"苏州澜鹭软件有限公司"_s);

    QVERIFY(w_->prepareContextMenu(1));
    const QString names[] = {u"将A设置为限定词"_s, u"将B设置为限定词"_s, u"将C设置为限定词"_s,
                             u"将D设置为限定词"_s};
    // For a four-character body all four restriction entries show, and their wording differs from
    // the two-character captions.
    const QString captions[] = {u"将[美]设为限定词1"_s, u"将[达]设为限定词2"_s, u"将[易]设为限定词3"_s,
                                u"将[通]设为限定词4"_s};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(action(names[i])->isVisible());
        QCOMPARE(action(names[i])->text(), captions[i]);
    }
    // The fourth entry puts the fourth character of the body into the fourth restriction box.
    action(u"将D设置为限定词"_s)->trigger();
    QCOMPARE(child<QLineEdit>(w_.get(), u"编辑框A4"_s)->text(), u"通"_s);

    // Below the last row: nothing.
    QVERIFY(!w_->prepareContextMenu(2));
    QVERIFY(!w_->prepareContextMenu(-1));
}

void MainWindowTest::anchoringUnderResizeAndMaximize()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    const QString names[] = {u"超级列表框1"_s,  u"按钮1"_s,     u"进度条4"_s,
                             u"图片框模式底"_s, u"图形按钮1"_s, u"编辑框1"_s};
    QMap<QString, QRect> before;
    for (const QString& n : names)
        before[n] = child<QWidget>(w_.get(), n)->geometry();

    // The window grows by 100 in each direction, so every anchored control is expected to shift or
    // stretch by exactly 100.
    w_->resize(854, 653);
    QTRY_COMPARE(w_->size(), QSize(854, 653));
    QCOMPARE(child<QWidget>(w_.get(), u"超级列表框1"_s)->geometry(),
             before[u"超级列表框1"_s].adjusted(0, 0, 100, 100));
    QCOMPARE(child<QWidget>(w_.get(), u"按钮1"_s)->geometry(), before[u"按钮1"_s].translated(100, 100));
    QCOMPARE(child<QWidget>(w_.get(), u"进度条4"_s)->geometry(),
             before[u"进度条4"_s].translated(0, 100).adjusted(0, 0, 100, 0));
    QCOMPARE(child<QWidget>(w_.get(), u"图片框模式底"_s)->geometry(),
             before[u"图片框模式底"_s].translated(0, 100));
    QCOMPARE(child<QWidget>(w_.get(), u"图形按钮1"_s)->geometry(), before[u"图形按钮1"_s].translated(100, 0));
    // The region box keeps its place, because it is anchored only to the top and left.
    QCOMPARE(child<QWidget>(w_.get(), u"编辑框1"_s)->geometry(), before[u"编辑框1"_s]);
    // Picture frame 3 is shown only at the design size.
    QVERIFY(!child<QWidget>(w_.get(), u"图片框3"_s)->isVisible()); // not the design size

    // "透明标签4" switches between maximized and normal.
    QTest::mouseClick(child<QLabel>(w_.get(), u"透明标签4"_s), Qt::LeftButton);
    QTRY_VERIFY(w_->isMaximized());
    QTest::mouseClick(child<QLabel>(w_.get(), u"透明标签4"_s), Qt::LeftButton);
    QTRY_VERIFY(!w_->isMaximized());
    w_->showMaximized();
    QTRY_VERIFY(w_->isMaximized());
    w_->showNormal();
    // Back at the design size every geometry must match the original exactly, so repeated resizes
    // must not drift.
    w_->resize(754, 553);
    QTRY_COMPARE(w_->size(), QSize(754, 553));
    for (const QString& n : names)
        QCOMPARE(child<QWidget>(w_.get(), n)->geometry(), before[n]);
    QVERIFY(child<QWidget>(w_.get(), u"图片框3"_s)->isVisible()); // empty list at the design size
}

void MainWindowTest::anchorRecordsGoWithTheirWindow()
{
    auto* parent = new QWidget;
    parent->resize(400, 300);
    auto* corner = new QWidget(parent);
    corner->setGeometry(300, 250, 80, 30);
    auto* leftOnly = new QWidget(parent);
    leftOnly->setGeometry(10, 200, 50, 20);
    parent->show();
    // Preset 3 makes the control follow both the right and bottom edges. After the resize by 100 ×
    // 50, (300, 250) becomes (400, 300).
    ui::anchorPreset(corner, 3);
    ui::anchorControl(leftOnly, true, false, false, false);
    // Anchoring the same control twice keeps one record, and an unknown preset changes nothing, so
    // the count stays at 2.
    ui::anchorControl(leftOnly, true, false, false, false); // again: still one record
    ui::anchorPreset(corner, 9);                            // unknown preset: no change
    QCOMPARE(ui::anchoredControlCount(parent), 2);
    parent->resize(500, 350);
    QCOMPARE(corner->geometry(), QRect(400, 300, 80, 30));
    QCOMPARE(leftOnly->geometry(), QRect(10, 250, 50, 20)); // follows the bottom edge
    // Deleting a control drops its record.
    delete leftOnly;
    QCOMPARE(ui::anchoredControlCount(parent), 1);
    // gone is kept only so the count can be asked for after the parent has been deleted; deleting
    // the parent removes its records.
    const QWidget* gone = parent;
    delete parent;
    QCOMPARE(ui::anchoredControlCount(gone), 0);
}

void MainWindowTest::laterFeaturesShowANotice()
{
    auto* toolbar = child<QToolBar>(w_.get(), u"工具条1"_s);
    QStringList captions;
    for (QAction* a : toolbar->actions())
        captions << a->text();
    // The toolbar's seven captions are compared in order.
    QCOMPARE(captions, QStringList({u"公司取名"_s, u"名称测算"_s, u"重名查询"_s, u"新华字典"_s, u"开张吉日"_s,
                                    u"常用文档"_s, u"退出"_s}));
    // "联系客服" opens the contact window once, with the project's addresses.
    QAction* contact = child<QAction>(w_->menuBar(), u"联系客服"_s);
    // Triggering the entry twice still leaves a single contact window.
    contact->trigger();
    contact->trigger();
    const auto contacts = w_->findChildren<ui::ContactWindow*>();
    QCOMPARE(contacts.size(), 1);
    QVERIFY(contacts[0]->isVisible() && contacts[0]->isWindow());
    QCOMPARE(contacts[0]->windowTitle(), u"联系我们"_s);
    const QString details = child<QLabel>(contacts[0], u"联系方式"_s)->text();
    // The contact text must contain the project's site and its issue path.
    QVERIFY2(details.contains(u"https://corvanta.org/"_s) && details.contains(u"/issues"_s),
             qPrintable(details));
    QVERIFY(boxes_->titles().isEmpty());
    contacts[0]->close();
    // The first toolbar action shows a help box with the question icon and 30 CRLF breaks.
    toolbar->actions().at(0)->trigger();
    QCOMPARE(boxes_->shown.back().title, u"使用帮助"_s);
    QCOMPARE(boxes_->shown.back().kind, ui::BoxKind::InformationWithQuestionIcon);
    QCOMPARE(boxes_->shown.back().text.count(u"\r\n"_s), 30);

    // The attribute query opens on the tab of its menu entry.
    QAction* kangxi = child<QAction>(w_->menuBar(), u"康熙笔画查询"_s);
    QVERIFY(kangxi);
    kangxi->trigger();
    auto* query = w_->findChild<ui::AttributeQueryWindow*>();
    QVERIFY(query && query->isVisible() && query->isWindow());
    // The 康熙笔画查询 entry opens the query window on tab index 2.
    QCOMPARE(query->currentTab(), 2);
    query->close();

    // Without any desktop calculator installed the entry says so.
    bool haveCalculator = false;
    // Four common calculator programs are looked for on the PATH. Only when none is found is the
    // menu entry triggered, so the test never starts an outside program.
    for (const QString& c : {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"xcalc"_s})
        haveCalculator |= !QStandardPaths::findExecutable(c).isEmpty();
    if (!haveCalculator) {
        boxes_->shown.clear();
        child<QAction>(w_->menuBar(), u"计算器"_s)->trigger();
        QCOMPARE(boxes_->titles(), QStringList{u"提示"_s});
    }
}

// QTEST_MAIN creates the application and runs each slot, with init before and cleanup after every
// test.
QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
