// The windows a new user meets first, as they open: a report that fits its
// page and stays reachable, windows that stay maximised once their page is
// there, the balance window keeping what it was closed with, windows opened
// over the main window, no silent failure of an outside program, every
// export saying where its file is, the warning column in sight, pages that
// work offline or say in Chinese why not, documents saved under their
// Chinese names, and a busy cursor while the web engine comes up.
// Runs offscreen and under a window manager (the "_wm" twin of this test).
#include "gui_test.h"
#include "link_catcher.h"
#include "support/mirror_process.h"
#include "test_uiwin_support.h"
#include "watchdog.h"
#include "web_test_support.h"

#include "app/settings_store.h"
#include "assess/shortlist_session.h"
#include "online/content.h"
#include "online/site.h"
#include "ui/app/main_window.h"
#include "ui/app/program_starter.h"
#include "ui/assess/attribute_window.h"
#include "ui/assess/evaluation_window.h"
#include "ui/assess/shortlist_window.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/save_dialog.h"
#include "ui/chart/balance_window.h"
#include "ui/generate/result_list_model.h"
#include "ui/online/content_viewer.h"
#include "ui/online/dictionary_viewer.h"
#include "ui/online/document_download_viewer.h"
#include "ui/online/duplicate_name_query.h"
#include "ui/online/knowledge_viewer.h"
#include "ui/online/online_windows.h"

#include <QAction>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <fstream>

using namespace corvanta;
using namespace corvanta::literals;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

// Creates any missing parent directories, then writes the bytes in binary mode, replacing an
// existing file.
void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// Reads the whole file in binary mode; a file that cannot be opened gives an empty string.
std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Waits until the window manager has stopped moving and resizing `w`.
void settle(QWidget* w)
{
    // Polls every 20 ms until the frame geometry stays unchanged for 15 polls in a row, about 300
    // ms. After 250 polls, about 5 s, it gives up without failing.
    QRect last;
    int still = 0;
    for (int i = 0; i < 250 && still < 15; ++i) {
        QTest::qWait(20);
        still = w->frameGeometry() == last ? still + 1 : 0;
        last = w->frameGeometry();
    }
}

// A maximised window fills the screen's work area (allowing for the frame).
void verifyFillsTheScreen(QWidget* w)
{
    QVERIFY2(w->isMaximized(), qPrintable(w->objectName()));
    const QRect area = w->screen()->availableGeometry();
    // Up to 40 pixels of width and 80 of height may be lost to frames. On a 1920 x 1040 work area,
    // a 1900 x 980 window passes.
    QVERIFY2(w->width() >= area.width() - 40 && w->height() >= area.height() - 80,
             qPrintable(u"%1 is %2 x %3 on a %4 x %5 work area"_s.arg(w->objectName())
                            .arg(w->width())
                            .arg(w->height())
                            .arg(area.width())
                            .arg(area.height())));
}

// A control anchored on all sides grows with its maximised window: its right
// and bottom edges stay within `margin` of the window's.
void verifyGrewWith(QWidget* control, QWidget* window, int margin)
{
    const QRect g = control->geometry();
    // Gaps are measured from the last pixel column and row (width - 1, height - 1), because
    // QRect's right() and bottom() are inclusive.
    QVERIFY2(window->width() - 1 - g.right() <= margin && window->height() - 1 - g.bottom() <= margin,
             qPrintable(u"%1 ends at %2,%3 in a %4 x %5 window"_s.arg(control->objectName())
                            .arg(g.right())
                            .arg(g.bottom())
                            .arg(window->width())
                            .arg(window->height())));
}

// The controls' own margins inside `page`: right and bottom.
void verifyInside(QWidget* control, QWidget* page, int maxBottomGap)
{
    const QRect g = control->geometry();
    // The right edge must lie within the page, and the gap under the control must be between 0 and
    // maxBottomGap. A control ending at 380 in a page 400 high leaves 400 - 1 - 380 = 19 px.
    QVERIFY2(g.right() < page->width(),
             qPrintable(u"right edge %1 beyond the page's %2"_s.arg(g.right()).arg(page->width())));
    const int gap = page->height() - 1 - g.bottom();
    QVERIFY2(gap >= 0 && gap <= maxBottomGap,
             qPrintable(u"%1 px under the browser (page %2 high)"_s.arg(gap).arg(page->height())));
}

QPoint centreOf(QWidget* w)
{
    // Frame geometry includes the window decorations, so windows are compared as they appear on
    // screen.
    return w->frameGeometry().center();
}

void verifyCentredOver(QWidget* child, QWidget* parent)
{
    // Up to 40 pixels off on each axis is accepted, to allow for the window manager's placement.
    const QPoint d = centreOf(child) - centreOf(parent);
    QVERIFY2(
        std::abs(d.x()) <= 40 && std::abs(d.y()) <= 40,
        qPrintable(
            u"%1 is %2,%3 off the main window's centre"_s.arg(child->objectName()).arg(d.x()).arg(d.y())));
}

// Returns the last visible match in findChildren order. QTest::qFail records a failure when none
// is found, but the caller still gets nullptr, so each caller QVERIFYs the result.
template <class W> W* openedChild(QWidget* parent, const QString& name = {})
{
    W* found = nullptr;
    for (W* w : parent->findChildren<W*>(name))
        if (w->isVisible()) found = w;
    if (!found) QTest::qFail(qPrintable(u"no window %1 opened"_s.arg(name)), __FILE__, __LINE__);
    return found;
}

} // namespace

// Per-slot state is rebuilt in init() and torn down in cleanup(). The mirror process is shared by
// all slots from initTestCase() to cleanupTestCase().
class NewUserWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // First: it needs the process's first web engine.
    void firstWebPageShowsABusyCursor();
    void evaluationReportFitsItsPageAtEverySize();
    void windowsMeantMaximisedStayMaximisedOnceTheirPageLoads();
    void balanceWindowKeepsTheBirthdayItWasClosedWith();
    void childWindowsOpenOverTheMainWindow();
    void attributeQueryTakesTypingAtOnceAndTitlesItsBox();
    void outsideLinksWithoutABrowserSaySo();
    void exportsSayWhereTheFileIsAndOpenItsFolder();
    void shortlistExportsSayWhereTheFileIs();
    void warningColumnIsInSightAtTheDesignWidth();
    void evaluationHintLinesFitTheirPicture();
    void routeExplanationNamesTheBuiltInMirror();
    void auspiciousDaysComeFromTheMirror();
    void unreachableSiteSaysSoInChinese();
    void everyViewerGoesBackAndForward();
    void documentsAreSavedUnderTheirChineseTitle();

private:
    // Creates, shows and settles the main window on first use only, so slots that never call it
    // build no main window. An exposure failure only warns.
    ui::MainWindow& mainWindow()
    {
        if (!w_) {
            w_ = std::make_unique<ui::MainWindow>(paths_);
            w_->show();
            if (!QTest::qWaitForWindowExposed(w_.get())) qWarning("the main window was never exposed");
            settle(w_.get());
        }
        return *w_;
    }
    // Starts a combination run with two GBK characters, waits for runFinished if it has not
    // already come, and then calls waitForRun().
    void runBatch()
    {
        QSignalSpy finished(&mainWindow(), &ui::MainWindow::runFinished);
        mainWindow().startCombinationRun({"澜"_gbk, "鹭"_gbk});
        QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
        mainWindow().waitForRun();
    }
    QAction* menuAction(const QString& caption)
    {
        return test::findControl<QAction>(mainWindow().menuBar(), caption);
    }

    // Holds the tree the mirror serves, for the whole test case.
    QTemporaryDir mirrorDir_;
    // Null when test::mirrorAvailable() is false; the slots that need the mirror then skip.
    std::unique_ptr<test::MirrorProcess> mirror_;
    std::unique_ptr<QTemporaryDir> dir_;
    app::AppPaths paths_;
    std::unique_ptr<test::BoxScript> boxes_;
    // Every path the file opener was asked to open, in order.
    std::vector<fs::path> opened_;
    // What the opener handler returns; init() resets it to true.
    bool openerWorks_ = true;
    ui::FileOpenHandler previousOpener_;
    ui::SaveFileHandler previousSave_;
    // Each save request the window makes, in order. saveAnswer_ is the path the handler returns,
    // and it is empty after init().
    std::vector<ui::SaveRequest> saveRequests_;
    QString saveAnswer_;
    // Declared last, so it is destroyed first; cleanup() also resets it explicitly.
    std::unique_ptr<ui::MainWindow> w_;
};

void NewUserWindowsTest::initTestCase()
{
    // Files for the mirror to serve are written under root before the mirror starts.
    const fs::path root = fs::path(mirrorDir_.path().toStdString()) / "root";
    writeFile(root / "P20111229/j2011.htm",
              "<html><head><meta charset=\"gbk\"><title>吉日</title></head><body>黄道吉日</body></html>"_gbk);
    writeFile(
        root / "P20111229/doc/list.html",
        "<html><head><meta charset=\"gbk\"></head><body><a href=\"shareholders.txt\">shareholders.txt</a></body></html>"_gbk);
    // GBK bytes with CR LF line ends; documentsAreSavedUnderTheirChineseTitle compares the saved
    // file with exactly these bytes.
    writeFile(root / "P20111229/doc/shareholders.txt", "股东会决议范本\r\n\r\n正文"_gbk);
    if (test::mirrorAvailable()) mirror_ = std::make_unique<test::MirrorProcess>(root);
}

void NewUserWindowsTest::cleanupTestCase()
{
    mirror_.reset();
}

void NewUserWindowsTest::init()
{
    // Each slot gets a fresh data directory with its home directories inside it, and the app paths
    // are set globally before any window is built.
    dir_ = std::make_unique<QTemporaryDir>();
    paths_ = test::appPathsIn(*dir_);
    test::pointHomesInto(*dir_);
    app::setAppPaths(paths_);
    // The box script is built with true; outsideLinksWithoutABrowserSaySo relies on its question
    // being answered Yes.
    boxes_ = std::make_unique<test::BoxScript>(true);
    opened_.clear();
    openerWorks_ = true;
    // Records each path the window asks to open, and reports success or failure according to
    // openerWorks_.
    previousOpener_ = ui::setFileOpenHandler([this](const fs::path& f) {
        opened_.push_back(f);
        return openerWorks_;
    });
    saveRequests_.clear();
    saveAnswer_.clear();
    previousSave_ = ui::setSaveFileHandler([this](const ui::SaveRequest& r) {
        saveRequests_.push_back(r);
        return saveAnswer_;
    });
    // Without a mirror the base falls back to port 1 on 127.0.0.1.
    online::setChosenBase(mirror_ ? mirror_->base() : std::string("http://127.0.0.1:1/"));
}

void NewUserWindowsTest::cleanup()
{
    // Other visible top-level windows are closed first. Deferred deletions are flushed both before
    // and after the main window goes, so windows queued for deletion are destroyed while the
    // handlers and the directory still exist.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top != w_.get() && top->isVisible()) top->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setFileOpenHandler(std::move(previousOpener_));
    ui::setSaveFileHandler(std::move(previousSave_));
    boxes_.reset();
    online::setChosenBase({});
    dir_.reset();
}

void NewUserWindowsTest::firstWebPageShowsABusyCursor()
{
    test::Watchdog dog("busy cursor");
    const fs::path page = fs::path(dir_->path().toStdString()) / "page.htm";
    writeFile(page, "<html><body>page</body></html>");
    // A standalone browser, created in the slot that runs first as the declaration order requires.
    ui::EmbeddedBrowser browser;
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateFile(page);
    // navigateFile must set the busy cursor before it returns, and the cursor must be gone once
    // the load finishes.
    QVERIFY(QApplication::overrideCursor() != nullptr);
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    QVERIFY(test::waitForLoad(loaded));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
}

void NewUserWindowsTest::evaluationReportFitsItsPageAtEverySize()
{
    test::Watchdog dog("evaluation layout");
    // A null parent opens the evaluation as a free-standing window.
    auto* w = ui::openEvaluationWindow(paths_.dataDir, u"苏州"_s, u"澜鹭"_s, u"软件有限公司"_s, nullptr);
    QSignalSpy finished(w, &ui::EvaluationWindow::evaluationFinished);
    // The spy may be attached after the evaluation has already finished, hence the count check
    // before waiting up to 20 s.
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    QSignalSpy loaded(w->reportBrowser(), &ui::EmbeddedBrowser::loadFinished);
    QVERIFY(test::waitForLoad(loaded));
    settle(w);
    auto* report = test::findControl<ui::EmbeddedBrowser>(w, u"超文本浏览框1"_s);
    auto* page = report->parentWidget();
    // Maximised, then at a normal size, then at the design size.
    verifyInside(report, page, 24);
    for (const QSize size : {QSize(760, 560), QSize(678, 486)}) {
        w->showNormal();
        w->resize(size);
        settle(w);
        // Waits until the page has a width again after showNormal() and resize().
        QTRY_VERIFY(page->width() > 0);
        verifyInside(report, page, 24);
    }
    // The report's end is reachable with the scrollbar: the page scrolls.
    const int scrollable =
        test::runScript(*report, u"document.documentElement.scrollHeight - window.innerHeight"_s).toInt();
    // If the report needed no scrolling at the last size, the scroll check would prove nothing, so
    // the slot fails instead.
    QVERIFY2(scrollable > 0, "the report fits without scrolling at 678 x 486: the test shows nothing");
    test::runScript(*report, u"window.scrollTo(0, document.documentElement.scrollHeight)"_s);
    // One pixel of slack allows for fractional scroll positions.
    QTRY_VERIFY(test::runScript(*report, u"window.scrollY"_s).toInt() >= scrollable - 1);
    w->close();
}

void NewUserWindowsTest::windowsMeantMaximisedStayMaximisedOnceTheirPageLoads()
{
    test::Watchdog dog("maximised windows");
    ui::MainWindow& main = mainWindow();
    // The evaluation and attribute windows below are opened from a finished batch.
    runBatch();

    main.openEvaluation(u"澜鹭"_s);
    auto* evaluation = openedChild<ui::EvaluationWindow>(&main);
    QVERIFY(evaluation);
    QSignalSpy finished(evaluation, &ui::EvaluationWindow::evaluationFinished);
    // Waits only while the evaluation is still running; otherwise it has already finished.
    QVERIFY(evaluation->isEvaluating() ? finished.wait(20000) : true);
    QVERIFY(evaluation->reportBrowser()->waitUntilPainted());
    settle(evaluation);
    verifyFillsTheScreen(evaluation);
    // The tab widget must grow with the maximised window to within 40 px of its right and bottom
    // edges.
    verifyGrewWith(test::findControl<QTabWidget>(evaluation, u"高级选择夹1"_s), evaluation, 40);
    evaluation->close();

    main.openAttributeWindow();
    auto* attributes = openedChild<ui::AttributeWindow>(&main);
    QVERIFY(attributes);
    // An empty address means no page has been chosen yet; up to 20 s is allowed.
    QTRY_VERIFY_WITH_TIMEOUT(!attributes->pageBrowser()->currentAddress().isEmpty(), 20000);
    QVERIFY(attributes->pageBrowser()->waitUntilPainted());
    settle(attributes);
    verifyFillsTheScreen(attributes);
    attributes->close();

    auto* knowledge = ui::openKnowledgeViewer(&main);
    QTRY_VERIFY_WITH_TIMEOUT(knowledge->filled(), 10000);
    settle(knowledge);
    verifyFillsTheScreen(knowledge);
    knowledge->close();
}

void NewUserWindowsTest::balanceWindowKeepsTheBirthdayItWasClosedWith()
{
    ui::MainWindow& main = mainWindow();
    main.dispatcher().run(ui::Command::OpenBalance);
    auto* balance = openedChild<ui::BalanceWindow>(&main);
    QVERIFY(balance);
    // Paired by index with the values in birthday.
    const QString names[] = {u"组合框18"_s, u"组合框21"_s, u"组合框22"_s, u"组合框23"_s};
    const QString birthday[] = {u"2008"_s, u"9"_s, u"10"_s, u"15"_s};
    for (int i = 0; i < 4; ++i) {
        auto* box = test::findControl<QComboBox>(balance, names[i]);
        // findText returns -1 for a missing value, which clears the box and makes the later
        // comparisons fail.
        box->setCurrentIndex(box->findText(birthday[i]));
    }
    test::findControl<QLineEdit>(balance, u"编辑框1"_s)->setText(u"张"_s);
    test::findControl<QLineEdit>(balance, u"编辑框2"_s)->setText(u"三"_s);
    balance->close();
    // Flushes deferred deletion so the closed window is really gone before the main window is
    // checked and the balance window is opened anew.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The main window's owner row shows them too, and opening again keeps them.
    QCOMPARE(main.controls().birth[0]->currentText(), u"2008"_s);
    QCOMPARE(main.controls().surname->text(), u"张"_s);
    main.dispatcher().run(ui::Command::OpenBalance);
    balance = openedChild<ui::BalanceWindow>(&main);
    QVERIFY(balance);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(test::findControl<QComboBox>(balance, names[i])->currentText(), birthday[i]);
    QCOMPARE(test::findControl<QLineEdit>(balance, u"编辑框2"_s)->text(), u"三"_s);
    balance->close();
}

void NewUserWindowsTest::childWindowsOpenOverTheMainWindow()
{
    ui::MainWindow& main = mainWindow();
    // Moves the main window 120 x 90 pixels in from the work area's corner, so a child placed at
    // that corner does not pass as centred.
    main.move(main.screen()->availableGeometry().topLeft() + QPoint(120, 90));
    settle(&main);
    main.dispatcher().run(ui::Command::OpenBalance);
    auto* balance = openedChild<ui::BalanceWindow>(&main);
    QVERIFY(balance);
    settle(balance);
    verifyCentredOver(balance, &main);
    balance->close();

    // Opened directly rather than through the dispatcher, with an empty second argument.
    auto* query = ui::openDuplicateNameQuery(&main, {});
    settle(query);
    verifyCentredOver(query, &main);
    query->close();
}

void NewUserWindowsTest::attributeQueryTakesTypingAtOnceAndTitlesItsBox()
{
    ui::MainWindow& main = mainWindow();
    main.dispatcher().run(ui::Command::OpenAttributeQuery);
    auto* query = openedChild<ui::AttributeQueryWindow>(&main);
    QVERIFY(query);
    auto* input = test::findControl<QPlainTextEdit>(query, u"编辑框1"_s);
    // QTRY_COMPARE waits for the focus, which arrives after the window is shown.
    QTRY_COMPARE(query->focusWidget(), input);
    // A query with nothing typed must produce exactly one box, titled 提示.
    query->runQuery(0);
    QCOMPARE(boxes_->shown.size(), std::size_t{1});
    QCOMPARE(boxes_->shown[0].title, u"提示"_s);
    query->close();
}

void NewUserWindowsTest::outsideLinksWithoutABrowserSaySo()
{
    ui::MainWindow& main = mainWindow();
    runBatch();
    test::LinkCatcher catcher;
    // The catcher records each outside address and behaves as if no browser were installed.
    catcher.browserPresent = false;
    QVERIFY(main.prepareContextMenu(0));
    test::findControl<QAction>(main.contextMenu(), u"百度搜索"_s)->trigger();
    menuAction(u"版权声明"_s)->trigger();
    menuAction(u"软件主页"_s)->trigger();
    menuAction(u"商标在线查询"_s)->trigger(); // asks first; the script answers Yes
    // Four actions must give four caught addresses, and four boxes that mention 浏览器 and contain an
    // http address.
    QCOMPARE(catcher.urls.size(), 4);
    int told = 0;
    for (const ui::BoxRequest& b : boxes_->shown)
        if (b.text.contains(u"浏览器"_s)) {
            ++told;
            QVERIFY2(b.text.contains(u"http"_s), qPrintable(b.text)); // the address to open by hand
        }
    QCOMPARE(told, 4);
}

void NewUserWindowsTest::exportsSayWhereTheFileIsAndOpenItsFolder()
{
    ui::MainWindow& main = mainWindow();
    runBatch();
    QVERIFY(main.prepareContextMenu(0));
    test::findControl<QAction>(main.contextMenu(), u"导出所有公司名"_s)->trigger();
    // Path of the exported list in the data directory, with its GBK file name.
    const fs::path file = main.dataDir() / "本次生成的所有公司名.txt"_gbk;
    QCOMPARE(boxes_->shown.size(), std::size_t{1});
    // Exactly one SavedFile box, naming the data directory.
    QCOMPARE(boxes_->shown[0].kind, ui::BoxKind::SavedFile);
    QVERIFY2(boxes_->shown[0].text.contains(QString::fromStdString(main.dataDir().string())),
             qPrintable(boxes_->shown[0].text));
    // Opened, then its folder at the user's request.
    QCOMPARE(opened_.size(), std::size_t{2});
    // The first open is the file itself, the second its folder.
    QCOMPARE(opened_[1], file.parent_path());

    // The batch as a spreadsheet.
    boxes_->shown.clear();
    opened_.clear();
    // The save handler returns this path, so the spreadsheet is written into the data directory
    // without a dialog.
    saveAnswer_ = QString::fromStdString((main.dataDir() / "batch.xlsx").string());
    QVERIFY(main.prepareContextMenu(0));
    test::findControl<QAction>(main.contextMenu(), u"导出表格"_s)->trigger();
    // The spreadsheet export completes later, so the box is waited for, up to 20 s.
    QTRY_VERIFY_WITH_TIMEOUT(!boxes_->shown.empty(), 20000);
    QCOMPARE(boxes_->shown.back().kind, ui::BoxKind::SavedFile);
    QVERIFY(boxes_->shown.back().text.contains(u"batch.xlsx"_s));
    // The sheet has a name of its own.
    QProcess unzip;
    // unzip -p prints xl/workbook.xml to stdout. When unzip is absent or fails, the sheet-name
    // checks are skipped.
    unzip.start(u"unzip"_s, {u"-p"_s, saveAnswer_, u"xl/workbook.xml"_s});
    if (unzip.waitForFinished(20000) && unzip.exitCode() == 0) {
        const QString workbook = QString::fromUtf8(unzip.readAllStandardOutput());
        QVERIFY2(!workbook.contains(u"Sheet1"_s), qPrintable(workbook));
        QVERIFY2(workbook.contains(u"本次生成的公司名"_s), qPrintable(workbook));
    }

    // A broken opener: the editor never shows the notes, and a box says so.
    boxes_->shown.clear();
    // From here on the opener reports failure.
    openerWorks_ = false;
    menuAction(u"记事本"_s)->trigger();
    QCOMPARE(boxes_->shown.size(), std::size_t{1});
    QVERIFY(boxes_->shown[0].text.contains(u"没有找到打开此文件的程序"_s));
}

void NewUserWindowsTest::shortlistExportsSayWhereTheFileIs()
{
    // A shortlist row is stored first, so the window has something to export.
    const fs::path data(paths_.dataDir);
    assess::addRowBodyToShortlist(data, "软件有限公司"_gbk, "苏州"_gbk, "澜鹭"_gbk);
    ui::ShortlistWindow w(data, u"软件有限公司"_s, u"苏州"_s);
    w.show();
    // The last box shown must be the SavedFile box naming the data directory.
    test::findControl<QPushButton>(&w, u"按钮2"_s)->click(); // 导出 (asks about attributes first)
    QCOMPARE(boxes_->shown.back().kind, ui::BoxKind::SavedFile);
    QVERIFY2(boxes_->shown.back().text.contains(QString::fromStdString(data.string())),
             qPrintable(boxes_->shown.back().text));

    // The save handler returns this path for the spreadsheet export.
    saveAnswer_ = QString::fromStdString((data / "shortlist.xlsx").string());
    test::findControl<QPushButton>(&w, u"按钮6"_s)->click(); // 导出表格
    QCOMPARE(boxes_->shown.back().kind, ui::BoxKind::SavedFile);
    QVERIFY(boxes_->shown.back().text.contains(u"shortlist.xlsx"_s));
}

void NewUserWindowsTest::warningColumnIsInSightAtTheDesignWidth()
{
    ui::MainWindow& main = mainWindow();
    main.showNormal();
    // At the design size, every visible column except the traditional one must end within the
    // viewport.
    main.resize(app::kDesignWidth, app::kDesignHeight);
    settle(&main);
    runBatch();
    QTableView* list = main.controls().list;
    const QHeaderView* header = list->horizontalHeader();
    const int visible = list->viewport()->width();
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || c == ui::ResultListModel::TraditionalColumn) continue;
        // Right end of column c in viewport coordinates; a column reaching past the viewport width
        // fails with its header text in the message.
        const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
        QVERIFY2(right <= visible,
                 qPrintable(u"column %1 (%2) ends at %3 of %4"_s.arg(c)
                                .arg(main.resultModel()->headerData(c, Qt::Horizontal).toString())
                                .arg(right)
                                .arg(visible)));
    }
}

void NewUserWindowsTest::evaluationHintLinesFitTheirPicture()
{
    const QFontMetrics metrics(ui::evaluationHintFont());
    const int widths[] = {168, 168, 194, 194};
    for (int box = 0; box < 3; ++box) {
        const QStringList lines = ui::evaluationHintLines(box);
        QCOMPARE(lines.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY2(metrics.horizontalAdvance(lines[i]) <= widths[i], qPrintable(lines[i]));
        // A quoted term is never split between lines.
        for (const QString& line : lines)
            QCOMPARE(line.count(u'『'), line.count(u'』'));
    }
}

void NewUserWindowsTest::routeExplanationNamesTheBuiltInMirror()
{
    // A loopback base with a port. The explanation must name 本机内置线路 and must not show the address.
    online::setChosenBase("http://127.0.0.1:43123/");
    menuAction(u"操作说明"_s)->trigger();
    QCOMPARE(boxes_->shown.size(), std::size_t{1});
    QVERIFY2(!boxes_->shown[0].text.contains(u"127.0.0.1"_s), qPrintable(boxes_->shown[0].text));
    QVERIFY(boxes_->shown[0].text.contains(u"本机内置线路"_s));
}

void NewUserWindowsTest::auspiciousDaysComeFromTheMirror()
{
    if (!mirror_) QSKIP("corvanta-mirror is not built");
    test::Watchdog dog("auspicious days");
    // The page address must start with the mirror's base, so the page comes from the files written
    // in initTestCase().
    QVERIFY(online::auspiciousDaysPage().url.starts_with(mirror_->base()));
    ui::ContentViewer* viewer = ui::openAuspiciousDays(nullptr);
    QSignalSpy loaded(viewer->browser(), &ui::EmbeddedBrowser::loadFinished);
    QVERIFY(test::waitForLoad(loaded));
    QVERIFY(
        test::runScript(*viewer->browser(), u"document.body.innerText"_s).toString().contains(u"黄道吉日"_s));
    viewer->close();
}

void NewUserWindowsTest::unreachableSiteSaysSoInChinese()
{
    test::Watchdog dog("unreachable site");
    ui::EmbeddedBrowser browser;
    browser.resize(600, 400);
    browser.show();
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    // Port 1 on the loopback address; waitForLoad is expected to report failure.
    browser.navigate(u"http://127.0.0.1:1/today/index.asp"_s);
    QVERIFY(!test::waitForLoad(loaded));
    // The error page must be in Chinese and must not show the web engine's English error text.
    QTRY_VERIFY_WITH_TIMEOUT(test::runScript(browser, u"document.body ? document.body.innerText : ''"_s)
                                 .toString()
                                 .contains(u"无法打开网页"_s),
                             10000);
    const QString text = test::runScript(browser, u"document.body.innerText"_s).toString();
    QVERIFY2(!text.contains(u"This site can"_s), qPrintable(text));
    // The address stays the one asked for.
    QCOMPARE(browser.currentUrl().port(), 1);
}

void NewUserWindowsTest::everyViewerGoesBackAndForward()
{
    // One of each viewer type, created without a parent. WA_DeleteOnClose makes each close()
    // delete its viewer, so the pointers are not used afterwards.
    std::vector<QMainWindow*> viewers{
        new ui::ContentViewer("标题"_gbk, online::baseUrl() + "x.htm"),
        new ui::DictionaryViewer,
        new ui::KnowledgeViewer({}, app::SettingsStore(paths_.settingsFile)),
        new ui::DocumentDownloadViewer,
    };
    for (QMainWindow* v : viewers) {
        v->setAttribute(Qt::WA_DeleteOnClose);
        auto* back = test::findControl<QAction>(v, u"后退"_s);
        auto* forward = test::findControl<QAction>(v, u"前进"_s);
        // Back must carry Alt+Left and forward Alt+Right among their shortcuts.
        QVERIFY2(back->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_Left)),
                 qPrintable(v->objectName()));
        QVERIFY2(forward->shortcuts().contains(QKeySequence(Qt::ALT | Qt::Key_Right)),
                 qPrintable(v->objectName()));
        v->close();
    }
}

void NewUserWindowsTest::documentsAreSavedUnderTheirChineseTitle()
{
    if (!mirror_) QSKIP("corvanta-mirror is not built");
    test::Watchdog dog("document download");
    ui::DocumentDownloadViewer viewer;
    viewer.show();
    QSignalSpy done(&viewer, &ui::DocumentDownloadViewer::downloadFinished);
    const fs::path target = fs::path(dir_->path().toStdString()) / "saved.txt";
    // The save handler answers with this path, so the download is written there.
    saveAnswer_ = QString::fromStdString(target.string());
    // A link to the text file goes to the save dialog, not into the page.
    viewer.browser()->navigate(QString::fromStdString(mirror_->base()) + u"P20111229/doc/shareholders.txt"_s);
    QVERIFY(done.count() > 0 || done.wait(20000));
    // The first downloadFinished argument reports success and must be true.
    QCOMPARE(done.takeFirst().at(0).toBool(), true);
    QCOMPARE(saveRequests_.size(), std::size_t{1});
    // The suggested name is 股东会决议范本.txt, not shareholders.txt from the address.
    QCOMPARE(QFileInfo(saveRequests_[0].suggested).fileName(), u"股东会决议范本.txt"_s);
    // The saved bytes must equal the served file exactly, GBK encoding and CR LF line ends
    // included.
    QCOMPARE(readBytes(target), "股东会决议范本\r\n\r\n正文"_gbk);
    QCOMPARE(boxes_->shown.back().kind, ui::BoxKind::SavedFile);
    // The viewer must not have navigated to the text file itself.
    QVERIFY(!viewer.browser()->currentAddress().endsWith(u".txt"_s));
}

CORVANTA_BROWSER_TEST_MAIN(NewUserWindowsTest)
#include "moc_link_catcher.cpp"
#include "test_new_user_windows.moc"
