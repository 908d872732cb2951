// The main window's entries that open the assessment windows: each opens its
// window with the right texts, and none shows the "later version" box.
#include "gui_test.h"
#include "web_test_support.h"

#include "app/paths.h"
#include "charbase/gbk.h"
#include "generate/results.h"
#include "ui/app/main_window.h"
#include "ui/assess/attribute_window.h"
#include "ui/assess/evaluation_window.h"
#include "ui/assess/shortlist_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/chart/balance_window.h"
#include "ui/generate/result_list_model.h"
#include "watchdog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

using namespace corvanta;
using namespace corvanta::literals;
using namespace Qt::StringLiterals;

namespace {

generate::GenerationData testData()
{
    generate::GenerationData d;
    d.twoCharPool = "美达易通华信康思晟宏昌泰旭天宇洪日月辰张来暑秋冬云腾雨露结为金"_gbk;
    d.longPool = d.twoCharPool;
    d.wordList = "美达华信康思宏昌天宇日月云腾"_gbk;
    return d;
}

// The one visible top-level window of this kind opened since the last call.
template <class W> W* openedWindow()
{
    W* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) found = w;
    return found;
}

QString text(QWidget* w, const QString& name)
{
    return w->findChild<QLineEdit*>(name)->text();
}

} // namespace

class MainAssessOpenersTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void evaluationOpenersFillTheirTexts();
    void listAndBalanceEntriesOpenTheirWindows();

private:
    QAction* action(const QString& caption) const
    {
        for (QAction* a : w_->findChildren<QAction*>())
            if (a->text() == caption || a->objectName() == caption) return a;
        qFatal("no action %s", qPrintable(caption));
    }
    void closeAll()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w_.get() && top->isVisible()) top->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<ui::BoxRequest> boxes_;
    ui::MessageBoxHandler previousBoxes_;
    std::unique_ptr<ui::MainWindow> w_;
};

void MainAssessOpenersTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    test::pointHomesInto(*dir_);
    previousBoxes_ = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
        boxes_.push_back(r);
        return true;
    });
    w_ = std::make_unique<ui::MainWindow>(app::resolveAppPaths(app::PathEnvironment::fromProcess()));
    w_->setGenerationData(testData());
    w_->show();
    w_->findChild<QLineEdit*>(u"编辑框N1"_s)->setText(u"王"_s);
    w_->findChild<QLineEdit*>(u"编辑框N2"_s)->setText(u"小明"_s);
    w_->findChild<QLineEdit*>(u"编辑框1"_s)->setText(u"苏州"_s);
    w_->findChild<QLineEdit*>(u"编辑框2"_s)->setText(u"软件有限公司"_s);
}

void MainAssessOpenersTest::cleanup()
{
    closeAll();
    w_.reset();
    ui::setMessageBoxHandler(std::move(previousBoxes_));
    boxes_.clear();
    dir_.reset();
}

void MainAssessOpenersTest::evaluationOpenersFillTheirTexts()
{
    test::Watchdog dog("evaluation openers");
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->generate();
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    QVERIFY(w_->resultModel()->rowCount() >= 1);
    const QString body = ui::fromGbk(w_->resultModel()->body(0));

    // Toolbar "名称测算": the boxes' prefix and suffix, no body, nothing evaluated.
    w_->findChild<QToolBar*>()->actions().at(1)->trigger();
    auto* toolbar = openedWindow<ui::EvaluationWindow>();
    QVERIFY(toolbar);
    QCOMPARE(text(toolbar, u"编辑框1"_s), u"苏州"_s);
    QCOMPARE(text(toolbar, u"编辑框2"_s), QString());
    QCOMPARE(text(toolbar, u"编辑框3"_s), u"软件有限公司"_s);
    QVERIFY(!toolbar->isEvaluating());
    closeAll();

    // A double-click on the first row and the context entry: the row's body.
    auto* list = w_->findChild<QTableView*>(u"超级列表框1"_s);
    emit list->doubleClicked(list->model()->index(0, 0));
    auto* clicked = openedWindow<ui::EvaluationWindow>();
    QVERIFY(clicked);
    QCOMPARE(text(clicked, u"编辑框2"_s), body);
    QTRY_VERIFY_WITH_TIMEOUT(!clicked->isEvaluating(), 20000);
    closeAll();

    QVERIFY(w_->prepareContextMenu(0));
    QAction* evaluate = w_->contextMenu()->findChild<QAction*>(u"测算公司名"_s);
    QCOMPARE(evaluate->text(), u"测算公司名[苏州%1软件有限公司]"_s.arg(body));
    evaluate->trigger();
    auto* fromMenu = openedWindow<ui::EvaluationWindow>();
    QVERIFY(fromMenu);
    QCOMPARE(text(fromMenu, u"编辑框1"_s), u"苏州"_s);
    QCOMPARE(text(fromMenu, u"编辑框2"_s), body);
    QCOMPARE(text(fromMenu, u"编辑框3"_s), u"软件有限公司"_s);
    QTRY_VERIFY_WITH_TIMEOUT(!fromMenu->isEvaluating(), 20000);
    QVERIFY(boxes_.empty());
}

void MainAssessOpenersTest::listAndBalanceEntriesOpenTheirWindows()
{
    test::Watchdog dog("list openers");
    w_->findChild<QPushButton*>(u"按钮3"_s)->click();
    auto* attributes = openedWindow<ui::AttributeWindow>();
    QVERIFY(attributes);
    // The program's result list, whatever an earlier test left in it.
    const int pages = (generate::sharedResults().rowCount() + 24) / 25;
    QTRY_COMPARE_WITH_TIMEOUT(attributes->windowTitle(),
                              u"查看各名称属性 (当前页 1 / 总页数 %1) "_s.arg(pages), 20000);
    closeAll();

    action(u"自选列表"_s)->trigger();
    auto* shortlist = openedWindow<ui::ShortlistWindow>();
    QVERIFY(shortlist);
    QVERIFY(shortlist->windowTitle().startsWith(u"自选列表 (点主界面上"_s));
    closeAll();

    action(u"五行平衡取名法"_s)->trigger();
    auto* balance = openedWindow<ui::BalanceWindow>();
    QVERIFY(balance);
    // The owner row's name reaches the window through the shared settings.
    QCOMPARE(text(balance, u"编辑框1"_s), u"王"_s);
    QCOMPARE(text(balance, u"编辑框2"_s), u"小明"_s);
    closeAll();

    QTest::mouseClick(w_->findChild<QLabel*>(u"图片框1"_s), Qt::LeftButton);
    QVERIFY(openedWindow<ui::BalanceWindow>());
    QVERIFY(boxes_.empty());
}

CORVANTA_BROWSER_TEST_MAIN(MainAssessOpenersTest)
#include "test_main_assess_openers.moc"
