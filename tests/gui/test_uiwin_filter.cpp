// The filter window "设置筛选条件": its controls as created and adjusted to
// the main window's settings, the condition boxes, and a rebuild of the
// result list from the bodies the showing page keeps.
#include "test_uiwin_support.h"

#include "charbase/tables.h"
#include "generate/headless_views.h"
#include "ui/generate/filter_window.h"
#include "ui/generate/worker_bridge.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;

using namespace corvanta;
using namespace corvanta::literals;
using corvanta::test::FakeMainView;

namespace {

// qFatal aborts the whole test process, unlike QVERIFY, so this lookup can return a value and be
// used inside helpers and expressions.
QWidget* control(QWidget& w, const QString& name)
{
    QWidget* c = w.findChild<QWidget*>(name);
    if (!c) qFatal("no control named %s", qPrintable(name));
    return c;
}

// Looks the control up by name first, then checks its class with qobject_cast; a wrong class
// aborts just like a missing name.
template <class T> T* control(QWidget& w, const QString& name)
{
    T* c = qobject_cast<T*>(control(w, name));
    if (!c) qFatal("control %s has the wrong kind", qPrintable(name));
    return c;
}

// For example boxName(33) yields 选择框33.
QString boxName(int n)
{
    return u"选择框%1"_s.arg(n);
}

// The condition boxes of body positions 1..4: five elements, strokes, pinyin.
const int kPositionBoxes[4][3] = {{33, 51, 54}, {4, 2, 6}, {5, 3, 7}, {39, 52, 55}};
// The four boxes not tied to one position: 19 the elements the body must have, 25 those it must
// not have, 18 the pinyin of any character, 1 the total strokes, as the rows below use them.
const int kWholeBodyBoxes[] = {19, 25, 1, 18};

// Builds the same layout resultBodies uses: each body in GBK followed by CRLF; an empty list
// yields an empty string.
std::string bodiesText(const QStringList& bodies)
{
    std::string text;
    for (const QString& b : bodies)
        text += ui::toGbkLossy(b) + "\r\n";
    return text;
}

// A result list holding `bodies` as the last run left them.
void fill(generate::ResultList& results, const QStringList& bodies)
{
    // A null view receives the list's calls, so filling the list touches no GUI.
    generate::NullMainWindowView quiet;
    // The affixes 苏州 and 软件有限公司 are stored in the list; the bodies are then added in the given
    // order.
    results.beginRunList(quiet, generate::RunKind::Generation);
    results.setAffixes("苏州"_gbk, "软件有限公司"_gbk);
    for (const QString& b : bodies)
        results.add(quiet, ui::toGbkLossy(b));
}

// Shows the window, ticks the clean check and presses "确定": the names are
// then checked on the window's thread. `started` tells of a rebuild asked for.
bool startChecking(ui::FilterWindow& w, bool& started)
{
    // The starter only records a request; no rebuild actually runs in tests using this helper.
    w.setRebuildStarter([&started](const std::string&) { started = true; });
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    // 选择框56 is the clean check, which makes OK start a check on the window's thread instead of
    // filtering at once.
    QTest::mouseClick(control<QCheckBox>(w, u"选择框56"_s), Qt::LeftButton);
    w.pressOk();
    // True means the check is still running after OK, the state the callers then interrupt.
    return w.isFiltering();
}

// Position 0 leaves all four texts empty; 1 to 4 sets the text at index position - 1 to 美 in GBK,
// so restricted(2) gives empty, 美, empty, empty.
std::array<std::string, 4> restricted(int position) // 0: none, else 1..4
{
    std::array<std::string, 4> texts;
    if (position > 0) texts[static_cast<std::size_t>(position - 1)] = "美"_gbk;
    return texts;
}

} // namespace

// Tests for the filter window; most create it over a ResultList filled by fill.
class FilterWindowTest : public QObject {
    Q_OBJECT
private slots:
    void createdStateFollowsTheSettings_data();
    void createdStateFollowsTheSettings();
    void conditionBoxesDriveTheirControls_data();
    void conditionBoxesDriveTheirControls();
    void okRebuildsTheListFromTheKeptBodies_data();
    void okRebuildsTheListFromTheKeptBodies();
    void pagesThatNeedTheTables_data();
    void pagesThatNeedTheTables();
    void cancelLeavesTheListAlone();
    void okWaitsWhileARunWritesTheList();
    void cleanOnlyKeepsNamesThatMayPass_data();
    void cleanOnlyKeepsNamesThatMayPass();
    void aListChangedWhileCheckingIsNotReplaced();
    void cancelWhileCheckingRebuildsNothing();
};

void FilterWindowTest::createdStateFollowsTheSettings_data()
{
    QTest::addColumn<int>("bodyLength");
    QTest::addColumn<int>("restrictedPosition");
    QTest::addColumn<QList<bool>>("positionsEnabled"); // positions 1..4
    // Positions past the body length are disabled: a two-character body enables only positions 1
    // and 2.
    QTest::newRow("two characters") << 2 << 0 << QList<bool>{true, true, false, false};
    QTest::newRow("three characters") << 3 << 0 << QList<bool>{true, true, true, false};
    QTest::newRow("four characters") << 4 << 0 << QList<bool>{true, true, true, true};
    // A restricted position is disabled too, on top of the length limit: with length 2 and
    // position 2 restricted, only position 1 stays enabled.
    QTest::newRow("first character restricted") << 3 << 1 << QList<bool>{false, true, true, false};
    QTest::newRow("second character restricted") << 2 << 2 << QList<bool>{true, false, false, false};
}

void FilterWindowTest::createdStateFollowsTheSettings()
{
    QFETCH(int, bodyLength);
    QFETCH(int, restrictedPosition);
    QFETCH(QList<bool>, positionsEnabled);
    const generate::ResultList results;
    ui::FilterWindow w(bodyLength, restricted(restrictedPosition), results);
    QCOMPARE(w.windowTitle(), u"设置筛选条件"_s);

    for (int k = 0; k < 4; ++k)
        for (int box : kPositionBoxes[k])
            QVERIFY2(control(w, boxName(box))->isEnabled() == positionsEnabled[k], qPrintable(boxName(box)));
    // The whole-body boxes stay enabled whatever the length or restriction.
    for (int box : kWholeBodyBoxes)
        QVERIFY(control(w, boxName(box))->isEnabled());
    // Each group of five after these numbers stays disabled until its condition box is ticked; 34
    // to 38 belong to 33 and 26 to 30 to 25, as the next test shows.
    for (int first : {34, 8, 13, 40, 20, 26})
        for (int e = 0; e < 5; ++e)
            QVERIFY(!control(w, boxName(first + e))->isEnabled());

    // Every range spans the whole list until the user narrows it.
    const QList<QPair<QString, QString>> ranges{{u"组合框7"_s, u"组合框8"_s},
                                                {u"组合框4"_s, u"组合框3"_s},
                                                {u"组合框6"_s, u"组合框5"_s},
                                                {u"组合框9"_s, u"组合框10"_s},
                                                {u"组合框2"_s, u"组合框1"_s}};
    for (const auto& [from, to] : ranges) {
        auto* fromBox = control<QComboBox>(w, from);
        auto* toBox = control<QComboBox>(w, to);
        QVERIFY(!fromBox->isEnabled() && !toBox->isEnabled());
        QCOMPARE(fromBox->currentText(), u"1"_s);
        // The total-strokes pair 组合框2 and 组合框1 spans 1 to 60; the per-character pairs span 1 to
        // 30.
        QCOMPARE(toBox->currentText(), to == u"组合框1"_s ? u"60"_s : u"30"_s);
    }
    // 单选框1 is the simplified-stroke choice, 单选框2 the Kangxi one, as the table rows below use them.
    QVERIFY(control<QRadioButton>(w, u"单选框1"_s)->isChecked());
    // The pinyin edit boxes and their labels stay hidden until their pinyin condition is ticked.
    for (const char16_t* hidden : {u"编辑框7", u"编辑框2", u"编辑框3", u"编辑框8", u"编辑框4", u"透明标签19",
                                   u"透明标签1", u"透明标签2", u"透明标签20", u"透明标签21"})
        QVERIFY(control(w, QString::fromUtf16(hidden))->isHidden());
    // The progress bar appears only while a clean check runs.
    QVERIFY(control(w, u"进度条1"_s)->isHidden());
    QCOMPARE(control<QPushButton>(w, u"按钮1"_s)->text(), u"确定"_s);
    QCOMPARE(control<QPushButton>(w, u"按钮2"_s)->text(), u"取消"_s);
    const QStringList pages{u"根据五行筛选"_s, u"根据笔画数筛选"_s, u"根据拼音筛选"_s, u"根据文字筛选"_s};
    auto* tabs = control<QTabWidget>(w, u"选择夹1"_s);
    for (int p = 0; p < 4; ++p)
        QCOMPARE(tabs->tabText(p), pages[p]);
}

void FilterWindowTest::conditionBoxesDriveTheirControls_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<bool>("byVisibility"); // pinyin boxes show and hide, the others enable
    QTest::newRow("first character's elements")
        << boxName(33) << QStringList{boxName(34), boxName(35), boxName(36), boxName(37), boxName(38)}
        << false;
    QTest::newRow("elements the body must not have")
        << boxName(25) << QStringList{boxName(26), boxName(27), boxName(28), boxName(29), boxName(30)}
        << false;
    QTest::newRow("second character's strokes")
        << boxName(2) << QStringList{u"组合框4"_s, u"组合框3"_s} << false;
    QTest::newRow("total strokes") << boxName(1) << QStringList{u"组合框2"_s, u"组合框1"_s} << false;
    QTest::newRow("first character's pinyin")
        << boxName(54) << QStringList{u"编辑框7"_s, u"透明标签19"_s} << true;
    QTest::newRow("pinyin of any character")
        << boxName(18) << QStringList{u"编辑框4"_s, u"透明标签21"_s} << true;
}

void FilterWindowTest::conditionBoxesDriveTheirControls()
{
    QFETCH(QString, box);
    QFETCH(QStringList, controls);
    QFETCH(bool, byVisibility);
    const generate::ResultList results;
    // Body length 2 with no restriction, so the position-1 and position-2 boxes used in the rows
    // are enabled.
    ui::FilterWindow w(2, {}, results);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* condition = control<QCheckBox>(w, box);
    auto* tabs = control<QTabWidget>(w, u"选择夹1"_s);
    // The condition box's parent is taken as its tab page; making that page current lets the mouse
    // click reach a visible box.
    tabs->setCurrentWidget(tabs->widget(tabs->indexOf(condition->parentWidget())));
    const auto state = [&](const QString& name) {
        QWidget* c = control(w, name);
        return byVisibility ? !c->isHidden() : c->isEnabled();
    };
    // The first click ticks the box and its controls must follow; the second unticks it and they
    // must revert.
    for (bool ticked : {true, false}) {
        QTest::mouseClick(condition, Qt::LeftButton);
        QCOMPARE(condition->isChecked(), ticked);
        for (const QString& name : controls)
            QVERIFY2(state(name) == ticked, qPrintable(name));
    }
}

void FilterWindowTest::okRebuildsTheListFromTheKeptBodies_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kept");
    // One character keeps every body holding it anywhere: 美达, 达美 and 易达, but not 美易.
    QTest::newRow("one character") << u"达"_s << QStringList{u"美达"_s, u"达美"_s, u"易达"_s};
    // Two characters must stand next to each other in the typed order, so 达美 is not kept.
    QTest::newRow("two characters, adjacent and in order") << u"美达"_s << QStringList{u"美达"_s};
    QTest::newRow("no body passes") << u"旭"_s << QStringList{};
}

void FilterWindowTest::okRebuildsTheListFromTheKeptBodies()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    const QStringList bodies{u"美达"_s, u"达美"_s, u"美易"_s, u"易达"_s};
    generate::ResultList results;
    fill(results, bodies);
    FakeMainView gui;
    gui.boxes[static_cast<int>(generate::Box::RegionPrefix)] = "杭州"_gbk; // changed since the run
    gui.boxes[static_cast<int>(generate::Box::IndustrySuffix)] = "科技"_gbk;
    ui::WorkerBridge bridge(gui);
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);

    // Heap-allocated with WA_DeleteOnClose; the QPointer below turns null once the window is
    // deleted, which is how the test sees it close.
    auto* w = new ui::FilterWindow(2, {}, results);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The real rebuild runs through the bridge from the kept bodies.
    w->setRebuildStarter(
        [&](const std::string& keptBodies) { return ui::startFilterRebuild(bridge, results, keptBodies); });
    QPointer<QWidget> alive(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A condition on another page has no effect: only the page showing counts.
    QTest::mouseClick(control<QCheckBox>(*w, boxName(33)), Qt::LeftButton);
    // Box 34 is one of the five element boxes that 33 enables; both stay set while page 3 becomes
    // current.
    control<QCheckBox>(*w, boxName(34))->setChecked(true);
    // Page 3 is the text page, whose 编辑框1 takes the characters to look for.
    control<QTabWidget>(*w, u"选择夹1"_s)->setCurrentIndex(3);
    control<QLineEdit>(*w, u"编辑框1"_s)->setText(text);
    QTest::mouseClick(control<QPushButton>(*w, u"按钮1"_s), Qt::LeftButton);

    // A rebuild of four rows can end inside the click, while the window
    // lets events through before it closes.
    QVERIFY(finished.count() > 0 || finished.wait(10000));
    QTRY_VERIFY(alive.isNull()); // closed (and deleted)
    gui.model.flush();
    // The rebuilt list holds only the kept bodies, numbered again from 1.
    QCOMPARE(gui.model.rowCount(), kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(gui.model.candidate(i).number, i + 1);
        QCOMPARE(gui.model.data(gui.model.index(i, ui::ResultListModel::BodyColumn)).toString(), kept[i]);
        QCOMPARE(gui.model.data(gui.model.index(i, ui::ResultListModel::FullNameColumn)).toString(),
                 u"杭州"_s + kept[i] + u"科技"_s);
    }
    QVERIFY(results.resultBodies() == bodiesText(kept)); // a later filter starts from these
    QVERIFY(!gui.offGuiThreadCall);
    // The rebuild's own end: no status text, the list's enabled state untouched.
    const QStringList tail = gui.log.mid(gui.log.size() - 4);
    QCOMPARE(tail, (QStringList{u"progressbar 0"_s, u"generate 1"_s, u"followup 1"_s, u"caption 生成"_s}));
    // No entry anywhere in the log may start with status or list.
    for (const QString& entry : gui.log)
        QVERIFY2(!entry.startsWith(u"status"_s) && !entry.startsWith(u"list"_s), qPrintable(entry));
}

void FilterWindowTest::pagesThatNeedTheTables_data()
{
    // Bodies 中国 国中 美达 美国; classes 中 火, 国 木, 美 水, 达 火.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("ticks"); // element boxes ticked after the condition box
    QTest::addColumn<QString>("edit");      // typed into this edit box, if any
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("strokeKind"); // radio button on the stroke page
    QTest::addColumn<QStringList>("kept");
    const QStringList none;
    // Under 33, box 37 is the 火 box, so only 中国, whose first character is 火, is kept.
    QTest::newRow("first character 火") << 0 << boxName(33) << QStringList{boxName(37)} << QString()
                                        << QString() << QString() << QStringList{u"中国"_s};
    // 中国 lacks 水 and 美达 lacks 木, so only 美国 holds both.
    QTest::newRow("body must have 水 and 木")
        << 0 << boxName(19) << QStringList{boxName(21), boxName(22)} << QString() << QString() << QString()
        << QStringList{u"美国"_s};
    // 中 and 达 are 火, so only 美国 is free of it.
    QTest::newRow("body must not have 火") << 0 << boxName(25) << QStringList{boxName(29)} << QString()
                                           << QString() << QString() << QStringList{u"美国"_s};
    // Upper-case MEI still matches 美, keeping both bodies that begin with it.
    QTest::newRow("pinyin in upper case") << 2 << boxName(54) << none << u"编辑框7"_s << u"MEI"_s << QString()
                                          << QStringList{u"美达"_s, u"美国"_s};
    // Any position counts, so 国 as the second character also matches.
    QTest::newRow("pinyin of any character") << 2 << boxName(18) << none << u"编辑框4"_s << u"guo"_s
                                             << QString() << QStringList{u"中国"_s, u"国中"_s, u"美国"_s};
    // Range 4 to 4 is set below by putting the same value in both boxes; only 中国 has a first
    // character of 4 simplified strokes.
    QTest::newRow("first character, 4 to 4 simplified strokes")
        << 1 << boxName(51) << none << QString() << u"4"_s << u"单选框1"_s << QStringList{u"中国"_s};
    // 国 has 8 simplified strokes, yet nothing is kept under the Kangxi count.
    QTest::newRow("first character, 8 to 8 Kangxi strokes")
        << 1 << boxName(51) << none << QString() << u"8"_s << u"单选框2"_s << none;
}

void FilterWindowTest::pagesThatNeedTheTables()
{
    // Rows need the generated tables; with no Kangxi list they are skipped instead of failing.
    if (embeddedTables().kangxiList.empty()) QSKIP("the character tables are not generated yet");
    QFETCH(int, page);
    QFETCH(QString, box);
    QFETCH(QStringList, ticks);
    QFETCH(QString, edit);
    QFETCH(QString, input);
    QFETCH(QString, strokeKind);
    QFETCH(QStringList, kept);
    generate::ResultList results;
    fill(results, {u"中国"_s, u"国中"_s, u"美达"_s, u"美国"_s});
    // The window is never shown: pressOk runs the filter directly and keptBodies is read at once,
    // with no wait.
    ui::FilterWindow w(2, {}, results);
    control<QTabWidget>(w, u"选择夹1"_s)->setCurrentIndex(page);
    QTest::mouseClick(control<QCheckBox>(w, box), Qt::LeftButton);
    for (const QString& tick : ticks)
        QTest::mouseClick(control<QCheckBox>(w, tick), Qt::LeftButton);
    if (!edit.isEmpty()) control<QLineEdit>(w, edit)->setText(input);
    if (!strokeKind.isEmpty()) {
        control<QRadioButton>(w, strokeKind)->setChecked(true);
        control<QComboBox>(w, u"组合框7"_s)->setCurrentText(input);
        control<QComboBox>(w, u"组合框8"_s)->setCurrentText(input);
    }
    w.pressOk();
    // Both sides are decoded from GBK so a failure prints readable text.
    QCOMPARE(ui::fromGbk(w.keptBodies()), ui::fromGbk(bodiesText(kept)));
}

void FilterWindowTest::cancelLeavesTheListAlone()
{
    bool started = false;
    generate::ResultList results;
    fill(results, {u"美达"_s});
    ui::FilterWindow w(2, {}, results);
    w.setRebuildStarter([&started](const std::string&) { started = true; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Cancel only hides the window; the starter must not be called.
    QTest::mouseClick(control<QPushButton>(w, u"按钮2"_s), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!started);
}

void FilterWindowTest::okWaitsWhileARunWritesTheList()
{
    FakeMainView gui;
    corvanta::test::BoxScript boxes;
    ui::WorkerBridge bridge(gui);
    std::atomic<bool> release{false};
    // The job spins until release is set, keeping the bridge busy while OK is pressed.
    QVERIFY(bridge.start([&release](generate::MainWindowView&, std::stop_token) {
        while (!release)
            std::this_thread::yield();
    }));
    generate::ResultList results;
    fill(results, {u"美达"_s});
    ui::FilterWindow w(2, {}, results);
    w.setRebuildStarter(
        [&](const std::string& keptBodies) { return ui::startFilterRebuild(bridge, results, keptBodies); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(control<QPushButton>(w, u"按钮1"_s), Qt::LeftButton);

    // OK on a busy bridge raises one 提示 box, leaves the window open and keeps OK enabled for a
    // retry.
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].title, u"提示"_s);
    QVERIFY(w.isVisible());
    QVERIFY(control<QPushButton>(w, u"按钮1"_s)->isEnabled());
    // The job is released and awaited so the worker thread ends before the locals it uses are
    // destroyed.
    release = true;
    bridge.waitForFinished();
    QVERIFY(results.resultBodies() == "美达\r\n"_gbk); // the list the run left is untouched
}

void FilterWindowTest::cleanOnlyKeepsNamesThatMayPass_data()
{
    // With 苏州 … 软件有限公司: 中华 fails the national-words rule, 杜子腾
    // sounds like 肚子疼, 澜鹭 and 美达 raise nothing.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("text"); // on the text page
    QTest::addColumn<bool>("clean");
    QTest::addColumn<QStringList>("kept");
    // Page 0 with no condition ticked filters nothing by itself, so only the clean check removes
    // names.
    QTest::newRow("clean only") << 0 << QString() << true << QStringList{u"澜鹭"_s, u"美达"_s};
    // Without the clean check the text 华 keeps 中华 although it fails the rule.
    QTest::newRow("text alone keeps a failing name") << 3 << u"华"_s << false << QStringList{u"中华"_s};
    QTest::newRow("clean together with the text page") << 3 << u"华"_s << true << QStringList{};
    // 子 matches 杜子腾 by text, but the homophone rule drops it.
    QTest::newRow("a homophone goes too") << 3 << u"子"_s << true << QStringList{};
}

void FilterWindowTest::cleanOnlyKeepsNamesThatMayPass()
{
    QFETCH(int, page);
    QFETCH(QString, text);
    QFETCH(bool, clean);
    QFETCH(QStringList, kept);
    generate::ResultList results;
    fill(results, {u"澜鹭"_s, u"中华"_s, u"杜子腾"_s, u"美达"_s});
    ui::FilterWindow w(2, {}, results);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* box = control<QCheckBox>(w, u"选择框56"_s);
    QCOMPARE(box->text(), u"只保留可能合规、无不良谐音的名称"_s);
    QVERIFY(box->isEnabled() && !box->isChecked());
    control<QTabWidget>(w, u"选择夹1"_s)->setCurrentIndex(page);
    control<QLineEdit>(w, u"编辑框1"_s)->setText(text);
    if (clean) QTest::mouseClick(box, Qt::LeftButton);
    // The spy is created before the click, since filtered may be emitted inside it; one emission
    // is expected.
    QSignalSpy filtered(&w, &ui::FilterWindow::filtered);
    QTest::mouseClick(control<QPushButton>(w, u"按钮1"_s), Qt::LeftButton);
    QVERIFY(filtered.count() == 1 || filtered.wait(10000));
    QCOMPARE(ui::fromGbk(w.keptBodies()), ui::fromGbk(bodiesText(kept)));
    // The window closes on its own after filtering, and the progress bar is hidden again.
    QTRY_VERIFY(!w.isVisible());
    QVERIFY(control(w, u"进度条1"_s)->isHidden());
}

void FilterWindowTest::aListChangedWhileCheckingIsNotReplaced()
{
    corvanta::test::BoxScript boxes;
    generate::ResultList results;
    fill(results, {u"澜鹭"_s, u"中华"_s});
    ui::FilterWindow w(2, {}, results);
    bool started = false;
    QVERIFY(startChecking(w, started));
    fill(results, {u"美达"_s}); // a new run ends before the thread's answer is read
    // The check's answer arrives later, so the box is awaited with QTRY; it must be one 提示 box.
    QTRY_COMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].title, u"提示"_s);
    QVERIFY(!started);
    QVERIFY(w.isVisible());
    QVERIFY(control<QPushButton>(w, u"按钮1"_s)->isEnabled());
    // The newer list, not a filtered version of the old one, remains.
    QVERIFY(results.resultBodies() == "美达\r\n"_gbk);
}

void FilterWindowTest::cancelWhileCheckingRebuildsNothing()
{
    generate::ResultList results;
    fill(results, {u"澜鹭"_s, u"中华"_s});
    ui::FilterWindow w(2, {}, results);
    bool started = false;
    QVERIFY(startChecking(w, started));
    // The progress bar is visible while the check runs.
    QVERIFY(!control(w, u"进度条1"_s)->isHidden());
    QTest::mouseClick(control<QPushButton>(w, u"按钮2"_s), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    // Cancel stops the filtering state at once.
    QVERIFY(!w.isFiltering());
    QTest::qWait(100); // an answer the thread may have sent is not acted on
    QVERIFY(!started);
    // Nothing is kept from the interrupted check.
    QVERIFY(w.keptBodies().empty());
    QVERIFY(control<QPushButton>(w, u"按钮1"_s)->isEnabled()); // ready when shown again
}

QTEST_MAIN(FilterWindowTest)
#include "test_uiwin_filter.moc"
