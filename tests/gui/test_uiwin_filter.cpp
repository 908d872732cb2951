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

using namespace corvanta;
using namespace corvanta::literals;
using corvanta::test::FakeMainView;

namespace {

QWidget* control(QWidget& w, const QString& name)
{
    QWidget* c = w.findChild<QWidget*>(name);
    if (!c) qFatal("no control named %s", qPrintable(name));
    return c;
}

template <class T> T* control(QWidget& w, const QString& name)
{
    T* c = qobject_cast<T*>(control(w, name));
    if (!c) qFatal("control %s has the wrong kind", qPrintable(name));
    return c;
}

QString boxName(int n)
{
    return QStringLiteral("选择框%1").arg(n);
}

// The condition boxes of body positions 1..4: five elements, strokes, pinyin.
const int kPositionBoxes[4][3] = {{33, 51, 54}, {4, 2, 6}, {5, 3, 7}, {39, 52, 55}};
const int kWholeBodyBoxes[] = {19, 25, 1, 18};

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
    generate::NullMainWindowView quiet;
    results.beginRunList(quiet, generate::RunKind::Generation);
    results.setAffixes("苏州"_gbk, "软件有限公司"_gbk);
    for (const QString& b : bodies)
        results.add(quiet, ui::toGbkLossy(b));
}

std::array<std::string, 4> restricted(int position) // 0: none, else 1..4
{
    std::array<std::string, 4> texts;
    if (position > 0) texts[static_cast<std::size_t>(position - 1)] = "美"_gbk;
    return texts;
}

} // namespace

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
};

void FilterWindowTest::createdStateFollowsTheSettings_data()
{
    QTest::addColumn<int>("bodyLength");
    QTest::addColumn<int>("restrictedPosition");
    QTest::addColumn<QList<bool>>("positionsEnabled"); // positions 1..4
    QTest::newRow("two characters") << 2 << 0 << QList<bool>{true, true, false, false};
    QTest::newRow("three characters") << 3 << 0 << QList<bool>{true, true, true, false};
    QTest::newRow("four characters") << 4 << 0 << QList<bool>{true, true, true, true};
    QTest::newRow("first character restricted") << 3 << 1 << QList<bool>{false, true, true, false};
    QTest::newRow("second character restricted") << 2 << 2 << QList<bool>{true, false, false, false};
}

void FilterWindowTest::createdStateFollowsTheSettings()
{
    QFETCH(int, bodyLength);
    QFETCH(int, restrictedPosition);
    QFETCH(QList<bool>, positionsEnabled);
    ui::FilterWindow w(bodyLength, restricted(restrictedPosition), [] { return std::string(); });
    QCOMPARE(w.windowTitle(), QStringLiteral("设置筛选条件"));

    for (int k = 0; k < 4; ++k)
        for (int box : kPositionBoxes[k])
            QVERIFY2(control(w, boxName(box))->isEnabled() == positionsEnabled[k], qPrintable(boxName(box)));
    for (int box : kWholeBodyBoxes)
        QVERIFY(control(w, boxName(box))->isEnabled());
    for (int first : {34, 8, 13, 40, 20, 26})
        for (int e = 0; e < 5; ++e)
            QVERIFY(!control(w, boxName(first + e))->isEnabled());

    // Every range spans the whole list until the user narrows it.
    const QList<QPair<QString, QString>> ranges{{QStringLiteral("组合框7"), QStringLiteral("组合框8")},
                                                {QStringLiteral("组合框4"), QStringLiteral("组合框3")},
                                                {QStringLiteral("组合框6"), QStringLiteral("组合框5")},
                                                {QStringLiteral("组合框9"), QStringLiteral("组合框10")},
                                                {QStringLiteral("组合框2"), QStringLiteral("组合框1")}};
    for (const auto& [from, to] : ranges) {
        auto* fromBox = control<QComboBox>(w, from);
        auto* toBox = control<QComboBox>(w, to);
        QVERIFY(!fromBox->isEnabled() && !toBox->isEnabled());
        QCOMPARE(fromBox->currentText(), QStringLiteral("1"));
        QCOMPARE(toBox->currentText(),
                 to == QStringLiteral("组合框1") ? QStringLiteral("60") : QStringLiteral("30"));
    }
    QVERIFY(control<QRadioButton>(w, QStringLiteral("单选框1"))->isChecked());
    for (const char16_t* hidden : {u"编辑框7", u"编辑框2", u"编辑框3", u"编辑框8", u"编辑框4", u"透明标签19",
                                   u"透明标签1", u"透明标签2", u"透明标签20", u"透明标签21"})
        QVERIFY(control(w, QString::fromUtf16(hidden))->isHidden());
    QVERIFY(control(w, QStringLiteral("进度条1"))->isHidden());
    QCOMPARE(control<QPushButton>(w, QStringLiteral("按钮1"))->text(), QStringLiteral("确定"));
    QCOMPARE(control<QPushButton>(w, QStringLiteral("按钮2"))->text(), QStringLiteral("取消"));
    const QStringList pages{QStringLiteral("根据五行筛选"), QStringLiteral("根据笔画数筛选"),
                            QStringLiteral("根据拼音筛选"), QStringLiteral("根据文字筛选")};
    auto* tabs = control<QTabWidget>(w, QStringLiteral("选择夹1"));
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
        << boxName(2) << QStringList{QStringLiteral("组合框4"), QStringLiteral("组合框3")} << false;
    QTest::newRow("total strokes") << boxName(1)
                                   << QStringList{QStringLiteral("组合框2"), QStringLiteral("组合框1")}
                                   << false;
    QTest::newRow("first character's pinyin")
        << boxName(54) << QStringList{QStringLiteral("编辑框7"), QStringLiteral("透明标签19")} << true;
    QTest::newRow("pinyin of any character")
        << boxName(18) << QStringList{QStringLiteral("编辑框4"), QStringLiteral("透明标签21")} << true;
}

void FilterWindowTest::conditionBoxesDriveTheirControls()
{
    QFETCH(QString, box);
    QFETCH(QStringList, controls);
    QFETCH(bool, byVisibility);
    ui::FilterWindow w(2, {}, [] { return std::string(); });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* condition = control<QCheckBox>(w, box);
    auto* tabs = control<QTabWidget>(w, QStringLiteral("选择夹1"));
    tabs->setCurrentWidget(tabs->widget(tabs->indexOf(condition->parentWidget())));
    const auto state = [&](const QString& name) {
        QWidget* c = control(w, name);
        return byVisibility ? !c->isHidden() : c->isEnabled();
    };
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
    QTest::newRow("one character") << QStringLiteral("达")
                                   << QStringList{QStringLiteral("美达"), QStringLiteral("达美"),
                                                  QStringLiteral("易达")};
    QTest::newRow("two characters, adjacent and in order")
        << QStringLiteral("美达") << QStringList{QStringLiteral("美达")};
    QTest::newRow("no body passes") << QStringLiteral("旭") << QStringList{};
}

void FilterWindowTest::okRebuildsTheListFromTheKeptBodies()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    const QStringList bodies{QStringLiteral("美达"), QStringLiteral("达美"), QStringLiteral("美易"),
                             QStringLiteral("易达")};
    generate::ResultList results;
    fill(results, bodies);
    FakeMainView gui;
    gui.boxes[static_cast<int>(generate::Box::RegionPrefix)] = "杭州"_gbk; // changed since the run
    gui.boxes[static_cast<int>(generate::Box::IndustrySuffix)] = "科技"_gbk;
    ui::WorkerBridge bridge(gui);
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);

    auto* w = new ui::FilterWindow(2, {}, [&results] { return results.resultBodies(); });
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setRebuildStarter(
        [&](const std::string& keptBodies) { QVERIFY(ui::startFilterRebuild(bridge, results, keptBodies)); });
    QPointer<QWidget> alive(w);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A condition on another page has no effect: only the page showing counts.
    QTest::mouseClick(control<QCheckBox>(*w, boxName(33)), Qt::LeftButton);
    control<QCheckBox>(*w, boxName(34))->setChecked(true);
    control<QTabWidget>(*w, QStringLiteral("选择夹1"))->setCurrentIndex(3);
    control<QLineEdit>(*w, QStringLiteral("编辑框1"))->setText(text);
    QTest::mouseClick(control<QPushButton>(*w, QStringLiteral("按钮1")), Qt::LeftButton);

    QVERIFY(finished.wait(10000));
    QTRY_VERIFY(alive.isNull()); // closed (and deleted)
    gui.model.flush();
    QCOMPARE(gui.model.rowCount(), kept.size());
    for (int i = 0; i < kept.size(); ++i) {
        QCOMPARE(gui.model.candidate(i).number, i + 1);
        QCOMPARE(gui.model.data(gui.model.index(i, ui::ResultListModel::BodyColumn)).toString(), kept[i]);
        QCOMPARE(gui.model.data(gui.model.index(i, ui::ResultListModel::FullNameColumn)).toString(),
                 QStringLiteral("杭州") + kept[i] + QStringLiteral("科技"));
    }
    QVERIFY(results.resultBodies() == bodiesText(kept)); // a later filter starts from these
    QVERIFY(!gui.offGuiThreadCall);
    // The rebuild's own end: no status text, the list's enabled state untouched.
    const QStringList tail = gui.log.mid(gui.log.size() - 4);
    QCOMPARE(tail, (QStringList{QStringLiteral("progressbar 0"), QStringLiteral("generate 1"),
                                QStringLiteral("followup 1"), QStringLiteral("caption 生成")}));
    for (const QString& entry : gui.log)
        QVERIFY2(!entry.startsWith(QStringLiteral("status")) && !entry.startsWith(QStringLiteral("list")),
                 qPrintable(entry));
}

void FilterWindowTest::pagesThatNeedTheTables_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("edit"); // typed into this edit box, if any
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("strokeKind"); // radio button on the stroke page
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("pinyin in upper case")
        << 2 << boxName(54) << QStringLiteral("编辑框7") << QStringLiteral("MEI") << QString()
        << QStringList{QStringLiteral("美达"), QStringLiteral("美国")};
    QTest::newRow("pinyin of any character")
        << 2 << boxName(18) << QStringLiteral("编辑框4") << QStringLiteral("guo") << QString()
        << QStringList{QStringLiteral("中国"), QStringLiteral("国中"), QStringLiteral("美国")};
    QTest::newRow("first character, 4 to 4 simplified strokes")
        << 1 << boxName(51) << QString() << QStringLiteral("4") << QStringLiteral("单选框1")
        << QStringList{QStringLiteral("中国")};
    QTest::newRow("first character, 8 to 8 Kangxi strokes")
        << 1 << boxName(51) << QString() << QStringLiteral("8") << QStringLiteral("单选框2") << QStringList{};
}

void FilterWindowTest::pagesThatNeedTheTables()
{
    if (embeddedTables().kangxiList.empty()) QSKIP("the character tables are not generated yet");
    QFETCH(int, page);
    QFETCH(QString, box);
    QFETCH(QString, edit);
    QFETCH(QString, input);
    QFETCH(QString, strokeKind);
    QFETCH(QStringList, kept);
    const std::string bodies = bodiesText(
        {QStringLiteral("中国"), QStringLiteral("国中"), QStringLiteral("美达"), QStringLiteral("美国")});
    ui::FilterWindow w(2, {}, [&bodies] { return bodies; });
    control<QTabWidget>(w, QStringLiteral("选择夹1"))->setCurrentIndex(page);
    QTest::mouseClick(control<QCheckBox>(w, box), Qt::LeftButton);
    if (!edit.isEmpty()) control<QLineEdit>(w, edit)->setText(input);
    if (!strokeKind.isEmpty()) {
        control<QRadioButton>(w, strokeKind)->setChecked(true);
        control<QComboBox>(w, QStringLiteral("组合框7"))->setCurrentText(input);
        control<QComboBox>(w, QStringLiteral("组合框8"))->setCurrentText(input);
    }
    w.pressOk();
    QCOMPARE(ui::fromGbk(w.keptBodies()), ui::fromGbk(bodiesText(kept)));
}

void FilterWindowTest::cancelLeavesTheListAlone()
{
    bool started = false;
    ui::FilterWindow w(2, {}, [] { return "美达\r\n"_gbk; });
    w.setRebuildStarter([&started](const std::string&) { started = true; });
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(control<QPushButton>(w, QStringLiteral("按钮2")), Qt::LeftButton);
    QVERIFY(!w.isVisible());
    QVERIFY(!started);
}

QTEST_MAIN(FilterWindowTest)
#include "test_uiwin_filter.moc"
