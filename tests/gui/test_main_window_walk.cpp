// A new user's walk through the main window: what they see and what must
// not happen to them (typed text replaced, windows lost behind the main
// window, English buttons, controls covering each other, a batch coming
// back after a cancel, files written where nobody says).
#include "charbase/gbk.h"
#include "gui_test.h"
#include "ui/app/main_window.h"
#include "ui/app/program_starter.h"
#include "ui/app/translations.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/filter_window.h"
#include "ui/generate/result_list_model.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace corvanta;
using namespace corvanta::literals;

// Each slot gets a fresh MainWindow from init() and loses it in cleanup(), so no slot sees
// another's window, recorded boxes or files.
class MainWindowWalkTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void numberColumnShowsSixDigitsWhole();
    void clickingTheRegionBoxKeepsTypedTextUntilThePick();
    void filterAndQueryWindowsSitCentredAboveTheMainWindow();
    void messageBoxButtonsReadChinese();
    void minimumSizeKeepsTheModeSelectorsClearOfTheFilterButton();
    void maximizeLabelShowsTheState();
    void cancelledCombinationWindowLeavesNoBatchToFilter();
    void fileWithoutADesktopApplicationIsShownWhereItIs_data();
    void fileWithoutADesktopApplicationIsShownWhereItIs();

private:
    // Looks controls up by object name inside the current window only.
    template <class T> T* control(const QString& name) { return test::findControl<T>(w_.get(), name); }
    void runBatch();

    // Recreated for each slot, so every window writes into its own empty directory.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<ui::MainWindow> w_;
    // Every message box the window asks for, in order. The installed handler records each one and
    // answers true without showing anything.
    std::vector<ui::BoxRequest> boxes_;
    // The handler that was active before init(); cleanup() puts it back.
    ui::MessageBoxHandler previousBoxes_;
};

void MainWindowWalkTest::init()
{
    // The directory is made before the window, so test::appPathsIn can point the window's paths
    // into it.
    dir_ = std::make_unique<QTemporaryDir>();
    boxes_.clear();
    // setMessageBoxHandler returns the handler it replaces, which is kept so cleanup() can restore
    // it.
    previousBoxes_ = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
        boxes_.push_back(r);
        return true;
    });
    w_ = std::make_unique<ui::MainWindow>(test::appPathsIn(*dir_));
    generate::GenerationData d;
    // Small GBK character pools let a batch produce rows; the long pool is a copy of the
    // two-character pool.
    d.twoCharPool = "美达易通华信康思晟宏昌泰旭天宇洪日月辰张来暑秋冬云腾雨露结为金"_gbk;
    d.longPool = d.twoCharPool;
    d.wordList = "美达华信康思宏昌天宇日月云腾"_gbk;
    w_->setGenerationData(d);
    // Fills 编辑框N1 and 编辑框N2 before any slot runs, so every batch has these values.
    control<QLineEdit>(u"编辑框N1"_s)->setText(u"王"_s);
    control<QLineEdit>(u"编辑框N2"_s)->setText(u"小明"_s);
}

void MainWindowWalkTest::cleanup()
{
    // The window is destroyed first, while the recording handler and directory it may still use
    // are in place. Only then is the handler restored and the directory removed.
    w_.reset();
    ui::setMessageBoxHandler(std::move(previousBoxes_));
    dir_.reset();
}

void MainWindowWalkTest::runBatch()
{
    // The spy is attached before generate(), so a signal emitted during the call is already
    // counted and wait() is needed only for a later finish.
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // A batch that finishes with no rows fails here, which stops the slots that rely on row 0.
    QVERIFY(w_->resultModel()->rowCount() > 0);
}

void MainWindowWalkTest::numberColumnShowsSixDigitsWhole()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    generate::NameCandidate row;
    // Six nines is the widest number the column is expected to show.
    row.number = 999999;
    row.body = "澜鹭"_gbk;
    row.fullName = "苏州澜鹭软件有限公司"_gbk;
    w_->resultModel()->appendCandidate(row);
    w_->resultModel()->flush();
    auto* list = control<QTableView>(u"超级列表框1"_s);
    // What the view's delegate needs to draw the row's number and picture unelided.
    QStyleOptionViewItem option;
    option.initFrom(list);
    const int icon = list->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, list);
    option.decorationSize = QSize(icon, icon);
    // Width the delegate asks for at row 0, column 0. The header section must be at least this
    // wide, or the number would be elided.
    const int needed = list->itemDelegate()->sizeHint(option, w_->resultModel()->index(0, 0)).width();
    QVERIFY2(
        list->horizontalHeader()->sectionSize(0) >= needed,
        qPrintable(
            u"编号 is %1 px wide, needs %2"_s.arg(list->horizontalHeader()->sectionSize(0)).arg(needed)));
}

void MainWindowWalkTest::clickingTheRegionBoxKeepsTypedTextUntilThePick()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    auto* region = control<QLineEdit>(u"编辑框1"_s);
    auto* provinces = control<QListWidget>(u"超级列表框sj"_s);
    auto* cities = control<QListWidget>(u"超级列表框cj"_s);
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(control<QWidget>(u"外形框dq"_s)->isVisible());
    // Picking row 4 of both lists fills the region box with 苏州.
    provinces->setCurrentRow(4); // 江苏省
    cities->setCurrentRow(4);    // 苏州市
    QCOMPARE(region->text(), u"苏州"_s);
    // Clicking another box hides the 外形框dq picker.
    QTest::mouseClick(control<QLineEdit>(u"编辑框2"_s), Qt::LeftButton);
    QVERIFY(!control<QWidget>(u"外形框dq"_s)->isVisible());

    // Typed text replaces the picked text, and reopening the picker must not overwrite it.
    region->setText(u"无锡"_s);
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(control<QWidget>(u"外形框dq"_s)->isVisible());
    // The saved rows are shown, the typed text stays.
    QCOMPARE(provinces->currentRow(), 4);
    QCOMPARE(cities->currentItem()->text(), u"苏州市"_s);
    QCOMPARE(region->text(), u"无锡"_s);
    // Picking is what changes it.
    cities->setCurrentRow(0);
    QCOMPARE(region->text(), u"南京"_s);
}

void MainWindowWalkTest::filterAndQueryWindowsSitCentredAboveTheMainWindow()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    // QTRY_COMPARE waits, because a window manager may apply the move after the call returns.
    w_->move(120, 80);
    QTRY_COMPARE(w_->pos(), QPoint(120, 80));
    w_->openFilter();
    test::findControl<QAction>(w_->menuBar(), u"康熙笔画查询"_s)->trigger();
    const QList<QWidget*> opened = {w_->findChild<ui::FilterWindow*>(),
                                    w_->findChild<ui::AttributeQueryWindow*>()};
    for (QWidget* child : opened) {
        QVERIFY(child);
        QVERIFY(QTest::qWaitForWindowExposed(child));
        QVERIFY(child->isWindow());
        // Each window is a top-level window of its own, yet transient for the main window, which
        // keeps it above that window.
        QCOMPARE(child->windowHandle()->transientParent(), w_->windowHandle());
        // A Manhattan distance of up to 4 pixels is allowed: an offset of (2, -2) passes, (3, 2)
        // fails.
        const QPoint offset = child->geometry().center() - w_->geometry().center();
        QVERIFY2(offset.manhattanLength() <= 4,
                 qPrintable(u"%1 off by %2, %3"_s.arg(child->objectName()).arg(offset.x()).arg(offset.y())));
    }
}

void MainWindowWalkTest::messageBoxButtonsReadChinese()
{
    // Without the installed Qt translations the standard buttons read in English, and the
    // startsWith checks fail.
    QVERIFY(ui::installQtTranslations());
    QMessageBox question(QMessageBox::Question, u"询问"_s, u"?"_s, QMessageBox::Yes | QMessageBox::No);
    // startsWith leaves room for an accelerator or suffix after the Chinese caption.
    QVERIFY(question.button(QMessageBox::Yes)->text().startsWith(u"是"_s));
    QVERIFY(question.button(QMessageBox::No)->text().startsWith(u"否"_s));
    QMessageBox info(QMessageBox::Information, u"提示"_s, u"!"_s, QMessageBox::Ok);
    QVERIFY(info.button(QMessageBox::Ok)->text().startsWith(u"确定"_s));
}

void MainWindowWalkTest::minimumSizeKeepsTheModeSelectorsClearOfTheFilterButton()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    auto* filter = control<QPushButton>(u"按钮2"_s);
    // 按钮2 is hidden in the design, so it is shown here to take part in the layout.
    filter->show();
    // The requested 600 x 420 may be raised to the window's minimum size. The checks hold at
    // whatever size results, and the failure message reports it.
    w_->resize(600, 420);
    // Gives the layout time to follow the resize before geometries are read.
    QTest::qWait(50);
    const QRect modes = control<QWidget>(u"图片框模式底"_s)->geometry();
    // The base of the mode selectors must end left of the filter button, and the list must keep at
    // least 100 pixels of height.
    QVERIFY2(modes.right() < filter->geometry().left(),
             qPrintable(u"window %1x%2"_s.arg(w_->width()).arg(w_->height())));
    QVERIFY(control<QTableView>(u"超级列表框1"_s)->height() >= 100);
}

void MainWindowWalkTest::maximizeLabelShowsTheState()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    auto* label = control<QLabel>(u"透明标签4"_s);
    QCOMPARE(label->text(), u"□ 最大化"_s);
    // Each click toggles the maximised state, and the label's square turns from □ to ■ and back.
    // Both are waited for, since the state change arrives asynchronously.
    QTest::mouseClick(label, Qt::LeftButton);
    QTRY_VERIFY(w_->isMaximized());
    QTRY_COMPARE(label->text(), u"■ 最大化"_s);
    QTest::mouseClick(label, Qt::LeftButton);
    QTRY_VERIFY(!w_->isMaximized());
    QTRY_COMPARE(label->text(), u"□ 最大化"_s);
}

void MainWindowWalkTest::cancelledCombinationWindowLeavesNoBatchToFilter()
{
    w_->show();
    // A finished batch is what makes 按钮2 visible.
    runBatch();
    QVERIFY(control<QPushButton>(u"按钮2"_s)->isVisible());
    // Choosing the third mode makes the next generate() open a modal combination window.
    control<QPushButton>(u"图形按钮m3"_s)->click();
    // Queued with zero delay, so it runs inside the modal loop that generate() enters and cancels
    // the dialog through its 按钮2.
    QTimer::singleShot(0, this, [] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            test::findControl<QPushButton>(dialog, u"按钮2"_s)->click(); // 取消
    });
    w_->generate();
    // After the cancel the list is empty, both follow-up buttons are hidden, and 按钮1 stays
    // enabled.
    QCOMPARE(w_->resultModel()->rowCount(), 0);
    // Nothing on screen leads back to the batch that the list no longer shows.
    QVERIFY(!control<QPushButton>(u"按钮2"_s)->isVisible());
    QVERIFY(!control<QPushButton>(u"按钮3"_s)->isVisible());
    QVERIFY(control<QPushButton>(u"按钮1"_s)->isEnabled());
}

void MainWindowWalkTest::fileWithoutADesktopApplicationIsShownWhereItIs_data()
{
    // Two rows: an export from the result list's context menu after a batch, and the notes file
    // from the menu bar.
    QTest::addColumn<bool>("fromRowMenu");
    QTest::addColumn<QString>("file");
    QTest::newRow("导出所有公司名") << true << u"本次生成的所有公司名.txt"_s;
    QTest::newRow("记事本") << false << u"记事本.txt"_s;
}

void MainWindowWalkTest::fileWithoutADesktopApplicationIsShownWhereItIs()
{
    QFETCH(bool, fromRowMenu);
    QFETCH(QString, file);
    // This opener always reports failure, as when no desktop application takes the file; the
    // previous opener is put back after the action.
    ui::FileOpenHandler previous = ui::setFileOpenHandler([](const std::filesystem::path&) { return false; });
    if (fromRowMenu) {
        runBatch();
        QVERIFY(w_->prepareContextMenu(0));
        test::findControl<QAction>(w_->contextMenu(), u"导出所有公司名"_s)->trigger();
    } else {
        test::findControl<QAction>(w_->menuBar(), u"记事本"_s)->trigger();
    }
    ui::setFileOpenHandler(std::move(previous));
    // Exactly one box must appear, and its text must contain the full path of the file inside the
    // window's data directory.
    QCOMPARE(boxes_.size(), std::size_t{1});
    const QString where = QString::fromStdString((w_->dataDir() / file.toStdString()).string());
    QVERIFY2(boxes_.front().text.contains(where), qPrintable(boxes_.front().text));
}

QTEST_MAIN(MainWindowWalkTest)
#include "test_main_window_walk.moc"
