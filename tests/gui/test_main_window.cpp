// The main window: runs in each mode, the Generate checks, the region picker,
// settings across two starts, the right-click menu and anchoring on resize.
#include "app/paths.h"
#include "charbase/gbk.h"
#include "generate/results.h"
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
#include <QClipboard>
#include <QComboBox>
#include <QFrame>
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

using namespace corvanta;
using namespace corvanta::literals;

namespace {

// Answers every box from a script and remembers what was shown.
struct Boxes {
    Boxes()
    {
        previous = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
            shown.push_back(r);
            return answer;
        });
    }
    ~Boxes() { ui::setMessageBoxHandler(std::move(previous)); }
    QStringList titles() const
    {
        QStringList t;
        for (const auto& r : shown)
            t << r.title;
        return t;
    }
    bool answer = true;
    std::vector<ui::BoxRequest> shown;
    ui::MessageBoxHandler previous;
};

QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

app::AppPaths pathsIn(const QTemporaryDir& dir)
{
    const std::string root = dir.path().toStdString();
    return app::resolveAppPaths({root + "/home", root + "/data", root + "/cache", root + "/config"});
}

// A pool large enough for hundreds of distinct bodies.
generate::GenerationData testData()
{
    generate::GenerationData d;
    d.twoCharPool = "美达易通华信康思晟宏昌泰旭天宇洪日月辰张来暑秋冬云腾雨露结为金"_gbk;
    d.longPool = d.twoCharPool;
    d.wordList = "美达华信康思宏昌天宇日月云腾"_gbk;
    return d;
}

template <class T> T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(u(name));
    if (!c) qWarning("missing control %s", name);
    return c;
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
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Boxes> boxes_;
    std::unique_ptr<ui::MainWindow> w_;

    ui::MainWindow* newWindow()
    {
        w_ = std::make_unique<ui::MainWindow>(pathsIn(*dir_));
        w_->setGenerationData(testData());
        return w_.get();
    }
    void setOwner()
    {
        child<QLineEdit>(w_.get(), "编辑框N1")->setText(u("王"));
        child<QLineEdit>(w_.get(), "编辑框N2")->setText(u("小明"));
    }
    int rows() const { return w_->resultModel()->rowCount(); }
    // Once the combination window is open: types the text and presses OK;
    // a window still open after that (a refusal) is cancelled.
    void answerCombination(const QString& text, bool* accepted = nullptr)
    {
        QTimer::singleShot(0, this, [text, accepted] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            child<QPlainTextEdit>(dialog, "编辑框1")->setPlainText(text);
            child<QPushButton>(dialog, "按钮1")->click();
            const bool open = dialog->isVisible();
            if (accepted) *accepted = !open;
            if (open) child<QPushButton>(dialog, "按钮2")->click();
        });
    }
};

void MainWindowTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    boxes_ = std::make_unique<Boxes>();
    newWindow();
}

void MainWindowTest::cleanup()
{
    w_.reset();
    boxes_.reset();
    dir_.reset();
}

void MainWindowTest::hasItsCaptionAndDesignGeometry()
{
    w_->show();
    QCOMPARE(w_->windowTitle(), u("Corvanta v8.0"));
    QCOMPARE(w_->size(), QSize(754, 553));
    struct Expect {
        const char* name;
        QRect rect;
    } expects[] = {
        {"编辑框1", QRect(101, 87, 83, 23)},      {"编辑框2", QRect(101, 149, 179, 23)},
        {"编辑框A1", QRect(101, 118, 38, 22)},    {"编辑框A2", QRect(147, 118, 38, 22)},
        {"超级列表框1", QRect(7, 179, 727, 253)}, {"按钮1", QRect(592, 440, 124, 28)},
        {"按钮4", QRect(461, 440, 124, 28)},      {"图形按钮m5", QRect(207, 119, 54, 20)},
        {"编辑框N1", QRect(31, 7, 38, 22)},       {"编辑框N2", QRect(112, 7, 72, 22)},
    };
    for (const auto& e : expects) {
        QWidget* c = child<QWidget>(w_.get(), e.name);
        QVERIFY2(c, e.name);
        QCOMPARE(c->geometry(), e.rect);
    }
    // The input font: 10 points, red.
    for (const char* name : {"编辑框1", "编辑框2", "编辑框A1", "编辑框A5"}) {
        auto* e = child<QLineEdit>(w_.get(), name);
        QCOMPARE(e->font().pointSize(), 10);
        QCOMPARE(e->palette().color(QPalette::Text), QColor(255, 0, 0));
    }
    QCOMPARE(child<QWidget>(w_.get(), "进度条4")->pos(), QPoint(7, 441));
    QVERIFY(!child<QWidget>(w_.get(), "进度条4")->isVisible());
    QVERIFY(child<QWidget>(w_.get(), "图片框3")->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), "外形框dq")->isVisible());
    QVERIFY(child<QRadioButton>(w_.get(), "单选框1")->isChecked());
    // Eight columns, the body column hidden.
    auto* list = child<QTableView>(w_.get(), "超级列表框1");
    QCOMPARE(list->model()->columnCount(), 8);
    QVERIFY(list->isColumnHidden(7));
    // The birthday boxes.
    QCOMPARE(child<QComboBox>(w_.get(), "组合框18")->count(), 82);
    QCOMPARE(child<QComboBox>(w_.get(), "组合框23")->count(), 25);
    QCOMPARE(child<QComboBox>(w_.get(), "组合框23")->itemText(24), u("未知"));
    QCOMPARE(child<QComboBox>(w_.get(), "组合框18")->currentText(),
             QString::number(QDate::currentDate().year()));
    QCOMPARE(child<QComboBox>(w_.get(), "组合框23")->currentIndex(), 0);
    // Notice file and data directory exist.
    QVERIFY(QFile::exists(dir_->path() + u("/data/Velmara/用户注意.txt")));
    QVERIFY(QFileInfo(dir_->path() + u("/data/Velmara/Corvanta")).isDir());
}

void MainWindowTest::runInEachAutoModeFillsTheListAndRestoresTheButtons_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QString>("statusStart");
    QTest::newRow("auto mode 1") << u("图形按钮m1") << u("单选框1") << u("智慧模式一：");
    QTest::newRow("auto mode 2") << u("图形按钮m2") << u("单选框3") << u("智慧模式二：");
}

void MainWindowTest::runInEachAutoModeFillsTheListAndRestoresTheButtons()
{
    QFETCH(QString, selector);
    QFETCH(QString, radio);
    QFETCH(QString, statusStart);
    w_->show();
    setOwner();
    w_->findChild<QPushButton*>(selector)->click();
    QVERIFY(w_->findChild<QRadioButton*>(radio)->isChecked());
    QVERIFY(child<QStatusBar>(w_.get(), "状态条1")->findChild<QLabel*>()->text().startsWith(statusStart));

    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    child<QPushButton>(w_.get(), "按钮1")->click();
    QVERIFY(finished.wait(20000));
    QVERIFY(rows() > 0);
    for (int r = 0; r < rows(); ++r)
        QCOMPARE(w_->resultModel()->candidate(r).number, r + 1);
    const std::string first = w_->resultModel()->fullName(0);
    QVERIFY(first.rfind("苏州"_gbk, 0) == 0);

    auto* generate = child<QPushButton>(w_.get(), "按钮1");
    QVERIFY(generate->isEnabled());
    QCOMPARE(generate->text(), u("生成"));
    QVERIFY(child<QWidget>(w_.get(), "按钮2")->isVisible());
    QVERIFY(child<QWidget>(w_.get(), "按钮3")->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), "按钮4")->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), "进度条4")->isVisible());
    QVERIFY(child<QWidget>(w_.get(), "超级列表框1")->isEnabled());
    QVERIFY(!child<QWidget>(w_.get(), "图片框3")->isVisible());
    QCOMPARE(child<QStatusBar>(w_.get(), "状态条1")->findChild<QLabel*>()->text(),
             u("提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。"));
    QVERIFY(boxes_->shown.empty());
}

void MainWindowTest::combinationRunFromTheCombinationWindow()
{
    w_->show();
    setOwner();
    child<QPushButton>(w_.get(), "图形按钮m3")->click();
    QVERIFY(child<QRadioButton>(w_.get(), "单选框2")->isChecked());
    bool generateWaited = false;
    QTimer::singleShot(0, this,
                       [&] { generateWaited = !child<QPushButton>(w_.get(), "按钮1")->isEnabled(); });
    bool accepted = false;
    answerCombination(u("美达易"), &accepted);
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(accepted);
    QVERIFY(generateWaited); // the buttons wait while the window is open
    // OK leaves the buttons to the run: nothing gives help back meanwhile.
    QVERIFY(!child<QPushButton>(w_.get(), "按钮4")->isEnabled());
    QVERIFY(finished.wait(20000));
    QCOMPARE(rows(), 6); // ordered pairs of three characters
    QVERIFY(child<QPushButton>(w_.get(), "按钮1")->isEnabled());
}

void MainWindowTest::combinationRefusals()
{
    w_->show();
    setOwner();
    // A previous batch that must stay untouched.
    w_->resultModel()->appendCandidate({1, "美达"_gbk, "苏州美达"_gbk, 1, {}, 1, {}, 0});
    w_->resultModel()->flush();
    child<QPushButton>(w_.get(), "图形按钮m3")->click();
    for (int i = 0; i < 2; ++i)
        child<QPushButton>(w_.get(), "图形按钮m5")->click(); // 四字
    QCOMPARE(child<QComboBox>(w_.get(), "组合框1")->currentIndex(), 2);
    w_->generate();
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    QCOMPARE(boxes_->shown[0].title, u("提示"));
    QCOMPARE(boxes_->shown[0].text, u("组合模式只支持二字名和三字名！请在<字词限定>选项里修改设置！"));
    QCOMPARE(rows(), 1);
    QVERIFY(child<QPushButton>(w_.get(), "按钮1")->isEnabled());

    // More than 50 characters: the window refuses and stays open; cancelling
    // it gives the buttons back.
    child<QPushButton>(w_.get(), "图形按钮m5")->click(); // 二字
    boxes_->shown.clear();
    QString many;
    const QString pool = u("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜"
                           "金生丽水玉出昆冈剑号巨阙珠称夜光");
    for (int i = 0; i < 51; ++i)
        many += pool.at(i);
    bool accepted = true;
    answerCombination(many, &accepted);
    w_->generate();
    QVERIFY(!accepted); // refused: the window stayed open until cancelled
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    QVERIFY(boxes_->shown[0].text.endsWith(u("51")));
    QCOMPARE(rows(), 0); // the click cleared the list before the window opened
    QVERIFY(child<QPushButton>(w_.get(), "按钮1")->isEnabled());
    QVERIFY(child<QPushButton>(w_.get(), "按钮4")->isEnabled());
}

void MainWindowTest::affixQuestionsFromTheWorker_data()
{
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("regionAfter");
    QTest::newRow("yes cleans the box") << true << u("苏州");
    QTest::newRow("no keeps it") << false << u("Su苏州1");
}

void MainWindowTest::affixQuestionsFromTheWorker()
{
    QFETCH(bool, answer);
    QFETCH(QString, regionAfter);
    w_->show();
    setOwner();
    child<QLineEdit>(w_.get(), "编辑框1")->setText(u("Su苏州1"));
    boxes_->answer = answer;
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.wait(20000));
    // Asked while the run was going on, on the GUI thread, as a "询问" box.
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    QCOMPARE(boxes_->shown[0].kind, ui::BoxKind::Question);
    QCOMPARE(boxes_->shown[0].title, u("询问"));
    QCOMPARE(boxes_->shown[0].text, u("'地区前缀'内含非中文字符'1su',是否清除?"));
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框1")->text(), regionAfter);
    QVERIFY(rows() > 0);
    QVERIFY(ui::fromGbk(w_->resultModel()->fullName(0)).startsWith(regionAfter));
}

void MainWindowTest::filterRebuildKeepsMatchingRows()
{
    w_->show();
    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.wait(20000));
    QStringList expected;
    for (int r = 0; r < rows(); ++r) {
        const QString body = ui::fromGbk(w_->resultModel()->body(r));
        if (body.contains(u("美"))) expected << body;
    }
    QVERIFY(!expected.isEmpty() && expected.size() < rows());

    child<QPushButton>(w_.get(), "按钮2")->click();
    QWidget* filter = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == u("设置筛选条件") && top->isVisible()) filter = top;
    QVERIFY(filter);
    filter->findChild<QTabWidget*>(u("选择夹1"))->setCurrentIndex(3);
    child<QLineEdit>(filter, "编辑框1")->setText(u("美"));
    // The rebuild may end while "确定" still lets events run.
    finished.clear();
    child<QPushButton>(filter, "按钮1")->click();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(rows(), expected.size());
    for (int r = 0; r < rows(); ++r) {
        QCOMPARE(w_->resultModel()->candidate(r).number, r + 1);
        QCOMPARE(ui::fromGbk(w_->resultModel()->body(r)), expected[r]);
    }
    QVERIFY(child<QWidget>(w_.get(), "按钮2")->isVisible());
    QVERIFY(child<QPushButton>(w_.get(), "按钮1")->isEnabled());
}

void MainWindowTest::ownerNameQuestion()
{
    w_->show();
    w_->resultModel()->appendCandidate({1, "美达"_gbk, "苏州美达"_gbk, 1, {}, 1, {}, 0});
    w_->resultModel()->flush();
    child<QLineEdit>(w_.get(), "编辑框N2")->setText(u("小明"));
    boxes_->answer = false;
    w_->generate();
    QCOMPARE(boxes_->shown.size(), std::size_t(1));
    QCOMPARE(boxes_->shown[0].kind, ui::BoxKind::Question);
    QCOMPARE(boxes_->shown[0].title, u("询问"));
    QCOMPARE(boxes_->shown[0].text, u("公司老板姓名未设置完整,是否继续？"));
    QCOMPARE(rows(), 1);
    QVERIFY(!w_->isRunning());
    QCOMPARE(w_->focusWidget(), child<QWidget>(w_.get(), "编辑框N1"));

    boxes_->answer = true;
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.wait(20000));
    QVERIFY(rows() > 1);
}

void MainWindowTest::refusesWithoutGenerationData()
{
    setOwner();
    w_->setGenerationData({});
    w_->generate();
    QCOMPARE(boxes_->titles(), QStringList{u("提示 ErrorCode=1")});
    QCOMPARE(boxes_->shown[0].text, u("初始化网络数据失败,请检查您的网络是否通畅,或稍后重打开软件再试一下!"));
    QVERIFY(!w_->isRunning());
}

void MainWindowTest::closingDuringALongRunStopsTheWorker()
{
    test::Watchdog watch("closing during a long run");
    w_->show();
    setOwner();
    child<QPushButton>(w_.get(), "图形按钮m5")->click(); // 三字
    // 120 characters give more three-character bodies than a run makes at
    // most (1,000,000): far more than can be made before the close below.
    std::vector<std::string> characters;
    for (int i = 0; i < 120; ++i) {
        const char ch[] = {static_cast<char>(0xB0 + i / 94), static_cast<char>(0xA1 + i % 94), 0};
        characters.emplace_back(ch);
    }
    constexpr int kFullRun = 1000000;
    w_->startCombinationRun(characters);
    QVERIFY(w_->isRunning());
    // Closed once the run is in its loop: its first rows have arrived.
    while (w_->resultModel()->rowCount() + w_->resultModel()->pendingCount() == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    w_->close();
    QVERIFY(!w_->isRunning());
    const int made = generate::sharedResults().rowCount();
    QVERIFY(made > 0);
    QVERIFY2(made < kFullRun, "the run went on to its end after the close");
    QTest::qWait(20);
    QCOMPARE(generate::sharedResults().rowCount(), made); // nothing runs on
    w_.reset();
}

void MainWindowTest::closingWhileTheWorkerAsksEndsTheRun_data()
{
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
    child<QLineEdit>(w_.get(), "编辑框1")->setText(u("苏州1su"));
    bool closeReturned = false;
    int questions = 0;
    QPointer<QMessageBox> openBox;
    QTimer poll;
    ui::MessageBoxHandler previous;
    if (realBox) {
        previous = ui::setMessageBoxHandler({});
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
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    poll.stop();
    ui::setMessageBoxHandler(std::move(previous));
    QVERIFY(closeReturned);
    QCOMPARE(questions, 1);
    QVERIFY(!openBox); // the real box was taken down
    QVERIFY(!w_->isVisible());
    QVERIFY(!w_->isRunning());
    // The stop answered No: the region stays as typed and no rows came.
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框1")->text(), u("苏州1su"));
    QCOMPARE(rows(), 0);
}

void MainWindowTest::filterRefusedWhileASecondRunIsGoingOn()
{
    test::Watchdog watch("filter during a run");
    w_->show();
    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.wait(20000));

    child<QPushButton>(w_.get(), "按钮2")->click();
    QWidget* filter = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == u("设置筛选条件") && top->isVisible()) filter = top;
    QVERIFY(filter);
    QPointer<QWidget> alive(filter);
    filter->findChild<QTabWidget*>(u("选择夹1"))->setCurrentIndex(3);
    child<QLineEdit>(filter, "编辑框1")->setText(u("美"));

    // The second run waits at its question about the region while "确定"
    // is pressed: it is surely still going on.
    child<QLineEdit>(w_.get(), "编辑框1")->setText(u("苏州1su"));
    std::vector<ui::BoxRequest> shown;
    bool stayedOpen = false;
    auto previous = ui::setMessageBoxHandler([&](const ui::BoxRequest& r) {
        shown.push_back(r);
        if (r.kind == ui::BoxKind::Question && alive) {
            child<QPushButton>(alive.data(), "按钮1")->click();
            stayedOpen = alive && alive->isVisible();
        }
        return true;
    });
    finished.clear();
    w_->generate();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    ui::setMessageBoxHandler(std::move(previous));

    QCOMPARE(shown.size(), std::size_t(2));
    QCOMPARE(shown[1].kind, ui::BoxKind::Information);
    QCOMPARE(shown[1].title, u("提示"));
    QCOMPARE(shown[1].text, u("正在生成名字，请等生成结束后再筛选。"));
    QVERIFY(stayedOpen);
    QVERIFY(alive && alive->isVisible());
    alive->close();
}

void MainWindowTest::stoppedRunLeavesTheWindowIdle()
{
    test::Watchdog watch("stopping a run");
    w_->show();
    setOwner();
    child<QLineEdit>(w_.get(), "编辑框1")->setText(u("苏州1su"));
    // Stopped while the run waits at its question: its start has locked the
    // buttons, its end never comes.
    bool lockedWhenStopped = false;
    auto previous = ui::setMessageBoxHandler([&](const ui::BoxRequest&) {
        lockedWhenStopped = !child<QPushButton>(w_.get(), "按钮1")->isEnabled();
        w_->stopRun();
        return true;
    });
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    ui::setMessageBoxHandler(std::move(previous));
    QVERIFY(lockedWhenStopped);
    QVERIFY(!w_->isRunning());
    auto* generateButton = child<QPushButton>(w_.get(), "按钮1");
    QVERIFY(generateButton->isEnabled());
    QCOMPARE(generateButton->text(), u("生成"));
    QVERIFY(!child<QProgressBar>(w_.get(), "进度条4")->isVisible());
    QVERIFY(child<QWidget>(w_.get(), "按钮2")->isVisible());
    QVERIFY(child<QWidget>(w_.get(), "按钮3")->isVisible());
    QVERIFY(child<QTableView>(w_.get(), "超级列表框1")->isEnabled());
}

void MainWindowTest::helpBoxShowsTheQuestionIcon()
{
    test::Watchdog watch("the help box");
    w_->show();
    auto previous = ui::setMessageBoxHandler({});
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QMessageBox::StandardButtons buttons;
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        icon = box->icon();
        title = box->windowTitle();
        buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
    child<QPushButton>(w_.get(), "按钮4")->click();
    ui::setMessageBoxHandler(std::move(previous));
    QCOMPARE(icon, QMessageBox::Question);
    QCOMPARE(title, u("使用帮助"));
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

void MainWindowTest::regionPicker()
{
    w_->show();
    auto* region = child<QLineEdit>(w_.get(), "编辑框1");
    auto* frame = child<QFrame>(w_.get(), "外形框dq");
    auto* provinces = child<QListWidget>(w_.get(), "超级列表框sj");
    auto* cities = child<QListWidget>(w_.get(), "超级列表框cj");
    QCOMPARE(provinces->count(), 34);
    QCOMPARE(cities->count(), 1);

    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->x(), 203);

    provinces->setCurrentRow(4);
    QCOMPARE(provinces->currentItem()->text(), u("江苏省"));
    QCOMPARE(cities->count(), 13);
    QCOMPARE(cities->item(0)->text(), u("南京市"));
    QCOMPARE(cities->currentRow(), 0);

    cities->setCurrentRow(4);
    QCOMPARE(cities->currentItem()->text(), u("苏州市"));
    QCOMPARE(region->text(), u("苏州"));
    QVERIFY(frame->isVisible());
    QCOMPARE(w_->settings().readSetting("Corvanta", "地区1"_gbk), std::string("4"));
    QCOMPARE(w_->settings().readSetting("Corvanta", "地区2"_gbk), std::string("4"));

    provinces->scrollToItem(provinces->item(4));
    QApplication::processEvents();
    const QRect jiangsu = provinces->visualItemRect(provinces->item(4));
    QVERIFY(!jiangsu.isEmpty());
    QSignalSpy dbl(provinces, &QListWidget::itemDoubleClicked);
    // Item views see a double click as a press followed by the double click.
    QTest::mouseClick(provinces->viewport(), Qt::LeftButton, {}, jiangsu.center());
    QTest::mouseDClick(provinces->viewport(), Qt::LeftButton, {}, jiangsu.center());
    QCOMPARE(dbl.count(), 1);
    QVERIFY(!frame->isVisible());
    QCOMPARE(region->text(), u("江苏"));

    // Opening again restores the saved province and city rows.
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(frame->isVisible());
    QCOMPARE(provinces->currentRow(), 4);
    QCOMPARE(cities->currentRow(), 4);

    provinces->setCurrentRow(0);
    QCOMPARE(cities->count(), 1);
    QCOMPARE(cities->item(0)->text(), u("北京市"));

    // A click on the suffix box hides the picker; a click into the region box toggles it.
    QTest::mouseClick(child<QLineEdit>(w_.get(), "编辑框2"), Qt::LeftButton);
    QVERIFY(!frame->isVisible());
    QTest::mouseClick(region, Qt::LeftButton);
    QTest::mouseClick(region, Qt::LeftButton);
    QVERIFY(!frame->isVisible());
}

void MainWindowTest::settingsSurviveTwoStarts()
{
    w_->show();
    child<QLineEdit>(w_.get(), "编辑框1")->setText(u("无锡"));
    child<QLineEdit>(w_.get(), "编辑框2")->setText(u("贸易有限公司"));
    child<QPushButton>(w_.get(), "图形按钮m5")->click(); // 三字
    child<QLineEdit>(w_.get(), "编辑框A1")->setText(u("澜"));
    child<QLineEdit>(w_.get(), "编辑框A3")->setText(u("鹭"));
    // Leaving an owner box saves the owner row at once.
    auto* n1 = child<QLineEdit>(w_.get(), "编辑框N1");
    n1->setFocus();
    n1->setText(u("王"));
    QTest::keyClick(n1, Qt::Key_Return);
    QCOMPARE(w_->settings().readSetting("Corvanta", "老板姓名1"_gbk), "王"_gbk);
    child<QLineEdit>(w_.get(), "编辑框N2")->setText(u("小明"));
    child<QComboBox>(w_.get(), "组合框18")->setCurrentIndex(30);
    child<QComboBox>(w_.get(), "组合框23")->setCurrentIndex(24);
    child<QPushButton>(w_.get(), "图形按钮m4")->click(); // 女, saved at once
    QCOMPARE(w_->settings().readSetting("Corvanta", "选项sx"_gbk), std::string("1"));
    w_->showMaximized();
    QTRY_VERIFY(w_->isMaximized());
    w_->close();

    // The settings file is where the data root says, GBK inside.
    QFile file(dir_->path() + u("/data/Velmara/Velmarasoft.p"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("[Corvanta]"));
    QVERIFY(text.contains(QByteArray::fromStdString("地区名=无锡"_gbk)));
    file.close();

    newWindow();
    w_->showAsSaved();
    QTRY_VERIFY(w_->isMaximized());
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框1")->text(), u("无锡"));
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框2")->text(), u("贸易有限公司"));
    QCOMPARE(child<QComboBox>(w_.get(), "组合框1")->currentIndex(), 1);
    QVERIFY(child<QWidget>(w_.get(), "编辑框A3")->isVisible());
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框A1")->text(), u("澜"));
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框A3")->text(), u("鹭"));
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框N1")->text(), u("王"));
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框N2")->text(), u("小明"));
    QCOMPARE(child<QComboBox>(w_.get(), "组合框18")->currentIndex(), 30);
    QCOMPARE(child<QComboBox>(w_.get(), "组合框23")->currentText(), u("未知"));
    QCOMPARE(child<QComboBox>(w_.get(), "组合框SX")->currentIndex(), 1);

    // A damaged settings file does not stop the start: defaults.
    w_->close();
    w_.reset();
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray("\xff\xfe[Corvanta\n\x01=\x02\n名称字数=x\n", 30));
    file.close();
    newWindow();
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框1")->text(), u("苏州"));
    QCOMPARE(child<QComboBox>(w_.get(), "组合框1")->currentIndex(), 0);
}

void MainWindowTest::bodyLengthCyclingAndRestrictedBoxes()
{
    w_->show();
    auto* m5 = child<QPushButton>(w_.get(), "图形按钮m5");
    auto* combo = child<QComboBox>(w_.get(), "组合框1");
    struct Step {
        int row, boxes, left;
        const char* hint;
    } steps[] = {
        {1, 3, 253, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制请留空"},
        {2, 4, 304, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,可留空"},
        {0, 2, 207, "如『苏州澜鹭软件有限公司』的『澜』或『鹭』,如不限制任何字请留空"},
    };
    for (const auto& s : steps) {
        m5->click();
        QCOMPARE(combo->currentIndex(), s.row);
        QCOMPARE(m5->x(), s.left);
        QCOMPARE(child<QLabel>(w_.get(), "透明标签2")->text(), u(s.hint));
        const char* names[] = {"编辑框A1", "编辑框A2", "编辑框A3", "编辑框A4"};
        for (int i = 0; i < 4; ++i)
            QCOMPARE(child<QWidget>(w_.get(), names[i])->isVisible(), i < s.boxes);
        QVERIFY(!child<QWidget>(w_.get(), "编辑框A5")->isVisible());
    }

    setOwner();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.wait(20000));
    QVERIFY(child<QWidget>(w_.get(), "按钮2")->isVisible());
    auto* a1 = child<QLineEdit>(w_.get(), "编辑框A1");
    a1->setText(u("美"));
    QVERIFY(!child<QWidget>(w_.get(), "按钮2")->isVisible());
    QVERIFY(!child<QWidget>(w_.get(), "按钮3")->isVisible());
    QTest::mouseDClick(a1, Qt::LeftButton);
    QVERIFY(a1->text().isEmpty());
}

void MainWindowTest::rightClickCaptions()
{
    auto* model = w_->resultModel();
    model->appendCandidate({1, "澜鹭"_gbk, "苏州澜鹭软件有限公司"_gbk, 1, {}, 1, {}, 0});
    model->appendCandidate({2, "美达易通"_gbk, "苏州美达易通软件有限公司"_gbk, 1, {}, 1, {}, 0});
    model->flush();
    QMenu* menu = w_->contextMenu();
    auto action = [menu](const char* name) { return menu->findChild<QAction*>(u(name)); };

    QVERIFY(w_->prepareContextMenu(0));
    QCOMPARE(action("复制公司名")->text(), u("复制公司名[苏州澜鹭软件有限公司]"));
    QCOMPARE(action("测算公司名")->text(), u("测算公司名[苏州澜鹭软件有限公司]"));
    QCOMPARE(action("公司重名查询")->text(), u("公司重名查询[澜鹭]"));
    QCOMPARE(action("百度搜索")->text(), u("百度搜索[苏州澜鹭软件有限公司]"));
    QCOMPARE(action("将A设置为限定词")->text(), u("将[澜]设置为限定词1"));
    QCOMPARE(action("将B设置为限定词")->text(), u("将[鹭]设置为限定词2"));
    QVERIFY(!action("将C设置为限定词")->isVisible());
    QVERIFY(!action("将D设置为限定词")->isVisible());
    QCOMPARE(action("将E加入自选列表")->text(), u("将[澜鹭]加入自选列表"));
    action("复制公司名")->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(), u("苏州澜鹭软件有限公司"));

    QVERIFY(w_->prepareContextMenu(1));
    const char* names[] = {"将A设置为限定词", "将B设置为限定词", "将C设置为限定词", "将D设置为限定词"};
    const char* captions[] = {"将[美]设为限定词1", "将[达]设为限定词2", "将[易]设为限定词3",
                              "将[通]设为限定词4"};
    for (int i = 0; i < 4; ++i) {
        QVERIFY(action(names[i])->isVisible());
        QCOMPARE(action(names[i])->text(), u(captions[i]));
    }
    action("将D设置为限定词")->trigger();
    QCOMPARE(child<QLineEdit>(w_.get(), "编辑框A4")->text(), u("通"));

    // Below the last row: nothing.
    QVERIFY(!w_->prepareContextMenu(2));
    QVERIFY(!w_->prepareContextMenu(-1));
}

void MainWindowTest::anchoringUnderResizeAndMaximize()
{
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(w_.get()));
    const char* names[] = {"超级列表框1", "按钮1", "进度条4", "图片框模式底", "图形按钮1", "编辑框1"};
    QMap<QString, QRect> before;
    for (const char* n : names)
        before[u(n)] = child<QWidget>(w_.get(), n)->geometry();

    w_->resize(854, 653);
    QTRY_COMPARE(w_->size(), QSize(854, 653));
    QCOMPARE(child<QWidget>(w_.get(), "超级列表框1")->geometry(),
             before[u("超级列表框1")].adjusted(0, 0, 100, 100));
    QCOMPARE(child<QWidget>(w_.get(), "按钮1")->geometry(), before[u("按钮1")].translated(100, 100));
    QCOMPARE(child<QWidget>(w_.get(), "进度条4")->geometry(),
             before[u("进度条4")].translated(0, 100).adjusted(0, 0, 100, 0));
    QCOMPARE(child<QWidget>(w_.get(), "图片框模式底")->geometry(),
             before[u("图片框模式底")].translated(0, 100));
    QCOMPARE(child<QWidget>(w_.get(), "图形按钮1")->geometry(), before[u("图形按钮1")].translated(100, 0));
    QCOMPARE(child<QWidget>(w_.get(), "编辑框1")->geometry(), before[u("编辑框1")]);
    QVERIFY(!child<QWidget>(w_.get(), "图片框3")->isVisible()); // not the design size

    // "透明标签4" switches between maximized and normal.
    QTest::mouseClick(child<QLabel>(w_.get(), "透明标签4"), Qt::LeftButton);
    QTRY_VERIFY(w_->isMaximized());
    QTest::mouseClick(child<QLabel>(w_.get(), "透明标签4"), Qt::LeftButton);
    QTRY_VERIFY(!w_->isMaximized());
    w_->showMaximized();
    QTRY_VERIFY(w_->isMaximized());
    w_->showNormal();
    w_->resize(754, 553);
    QTRY_COMPARE(w_->size(), QSize(754, 553));
    for (const char* n : names)
        QCOMPARE(child<QWidget>(w_.get(), n)->geometry(), before[u(n)]);
    QVERIFY(child<QWidget>(w_.get(), "图片框3")->isVisible()); // empty list at the design size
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
    ui::anchorPreset(corner, 3);
    ui::anchorControl(leftOnly, true, false, false, false);
    ui::anchorControl(leftOnly, true, false, false, false); // again: still one record
    ui::anchorPreset(corner, 9);                            // unknown preset: no change
    QCOMPARE(ui::anchoredControlCount(parent), 2);
    parent->resize(500, 350);
    QCOMPARE(corner->geometry(), QRect(400, 300, 80, 30));
    QCOMPARE(leftOnly->geometry(), QRect(10, 250, 50, 20)); // follows the bottom edge
    delete leftOnly;
    QCOMPARE(ui::anchoredControlCount(parent), 1);
    const QWidget* gone = parent;
    delete parent;
    QCOMPARE(ui::anchoredControlCount(gone), 0);
}

void MainWindowTest::laterFeaturesShowANotice()
{
    auto* toolbar = child<QToolBar>(w_.get(), "工具条1");
    QStringList captions;
    for (QAction* a : toolbar->actions())
        captions << a->text();
    QCOMPARE(captions, QStringList({u("公司取名"), u("名称测算"), u("重名查询"), u("新华字典"), u("开张吉日"),
                                    u("常用文档"), u("退出")}));
    toolbar->actions().at(1)->trigger();
    QCOMPARE(boxes_->titles(), QStringList{u("提示")});
    toolbar->actions().at(0)->trigger();
    QCOMPARE(boxes_->shown.back().title, u("使用帮助"));
    QCOMPARE(boxes_->shown.back().kind, ui::BoxKind::InformationWithQuestionIcon);
    QCOMPARE(boxes_->shown.back().text.count(u("\r\n")), 30);

    // The attribute query opens on the tab of its menu entry.
    QAction* kangxi = w_->menuBar()->findChild<QAction*>(u("康熙笔画查询"));
    QVERIFY(kangxi);
    kangxi->trigger();
    auto* query = w_->findChild<ui::AttributeQueryWindow*>();
    QVERIFY(query && query->isVisible() && query->isWindow());
    QCOMPARE(query->currentTab(), 2);
    query->close();

    // Without any desktop calculator installed the entry says so.
    bool haveCalculator = false;
    for (const char* c : {"gnome-calculator", "kcalc", "galculator", "xcalc"})
        haveCalculator |= !QStandardPaths::findExecutable(u(c)).isEmpty();
    if (!haveCalculator) {
        boxes_->shown.clear();
        w_->menuBar()->findChild<QAction*>(u("计算器"))->trigger();
        QCOMPARE(boxes_->titles(), QStringList{u("提示")});
    }
}

QTEST_MAIN(MainWindowTest)
#include "test_main_window.moc"
