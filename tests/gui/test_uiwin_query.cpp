// The attribute query window "汉字属性查询": its four tabs, their refusals,
// and which units of the typed text reach the result box.
#include "test_uiwin_support.h"

#include "charbase/tables.h"
#include "ui/charbase/attribute_query_window.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

using namespace Qt::StringLiterals;

using namespace corvanta;
using corvanta::test::BoxScript;

namespace {

// Object names for one tab: its input box, result box, query button, close button and tab caption;
// kTabs is indexed by tab number 0 to 3.
struct TabNames {
    QString input, result, query, close, caption;
};

const TabNames kTabs[] = {
    {u"编辑框1"_s, u"编辑框2"_s, u"按钮2"_s, u"按钮1"_s, u"五行属性查询"_s},
    {u"编辑框3"_s, u"编辑框4"_s, u"按钮3"_s, u"按钮4"_s, u"简体笔画查询"_s},
    {u"编辑框7"_s, u"编辑框8"_s, u"按钮7"_s, u"按钮8"_s, u"康熙笔画查询"_s},
    {u"编辑框5"_s, u"编辑框6"_s, u"按钮5"_s, u"按钮6"_s, u"拼音查询"_s},
};

template <class T> T* child(QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    // A missing control aborts the whole test run through qFatal.
    if (!found) qFatal("no control named %s", qPrintable(name));
    return found;
}

// Types into a tab's input box, clicks its "查询" and returns the result box.
QString query(ui::AttributeQueryWindow& w, int tab, const QString& text)
{
    // The tab is made current first so the click lands on a visible button.
    child<QTabWidget>(w, u"选择夹1"_s)->setCurrentIndex(tab);
    child<QPlainTextEdit>(w, kTabs[tab].input)->setPlainText(text);
    QTest::mouseClick(child<QPushButton>(w, kTabs[tab].query), Qt::LeftButton);
    // The result is read right after the click, so each query must fill the result box
    // synchronously.
    return child<QPlainTextEdit>(w, kTabs[tab].result)->toPlainText();
}

} // namespace

class QueryWindowTest : public QObject {
    Q_OBJECT
private slots:
    void opensOnTheRequestedTab_data();
    void opensOnTheRequestedTab();
    void showsOneAttributePerUnit_data();
    void showsOneAttributePerUnit();
    void refusesEmptyAndTooLongInput_data();
    void refusesEmptyAndTooLongInput();
    void closeButtonClosesTheWindow();
};

void QueryWindowTest::opensOnTheRequestedTab_data()
{
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("shown");
    for (int tab = 0; tab < 4; ++tab)
        QTest::addRow("tab %d", tab) << tab << tab;
    // A tab number past the last one falls back to tab 0.
    QTest::newRow("out of range") << 7 << 0;
}

void QueryWindowTest::opensOnTheRequestedTab()
{
    QFETCH(int, requested);
    QFETCH(int, shown);
    ui::AttributeQueryWindow w(requested);
    QCOMPARE(w.windowTitle(), u"汉字属性查询"_s);
    QCOMPARE(w.size(), QSize(604, 387));
    auto* tabs = child<QTabWidget>(w, u"选择夹1"_s);
    QCOMPARE(tabs->currentIndex(), shown);
    QCOMPARE(tabs->count(), 4);
    for (int t = 0; t < 4; ++t) {
        QCOMPARE(tabs->tabText(t), kTabs[t].caption);
        QCOMPARE(child<QPushButton>(w, kTabs[t].query)->text(), u"查询"_s);
        QCOMPARE(child<QPushButton>(w, kTabs[t].close)->text(), u"关闭"_s);
        // Called only for its qFatal check that the result box exists.
        child<QPlainTextEdit>(w, kTabs[t].result);
    }
}

void QueryWindowTest::showsOneAttributePerUnit_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("needsTables");
    QTest::newRow("elements") << 0 << u"苏州"_s << u"苏(木)州(金)"_s << true;
    QTest::newRow("simplified, space kept") << 1 << u"中 国"_s << u"中(4) 国(8)"_s << true;
    QTest::newRow("kangxi shows the traditional form") << 2 << u"澜"_s << u"瀾(21)"_s << true;
    QTest::newRow("pinyin") << 3 << u"中"_s << u"中(zhong)"_s << true;
    // A full-width comma has no table entry, so strokes show -1 and the element shows 未, without
    // needing the tables.
    QTest::newRow("full-width comma, strokes") << 1 << u"，"_s << u"，(-1)"_s << false;
    QTest::newRow("full-width comma, element") << 0 << u"，"_s << u"，(未)"_s << false;
    // ASCII and line breaks vanish; each space stays one space.
    QTest::newRow("ascii and line breaks") << 0 << u"ab1,\n，\n  x"_s << u"，(未)  "_s << false;
    // 丂 is GBK 0x81 0x40: its second byte is below 0x81, so it is no unit.
    QTest::newRow("low trail byte skipped") << 1 << u"丂，"_s << u"，(-1)"_s << false;
    // Input with no unit gives an empty result and no refusal box.
    QTest::newRow("no unit at all") << 3 << u"abc"_s << QString() << false;
    // Characters GBK cannot hold are skipped like ASCII.
    QTest::newRow("outside GBK") << 0 << u"😀，"_s << u"，(未)"_s << false;
}

void QueryWindowTest::showsOneAttributePerUnit()
{
    QFETCH(int, tab);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    QFETCH(bool, needsTables);
    // Only rows that need the tables are skipped when they are absent.
    if (needsTables && embeddedTables().kangxiList.empty())
        QSKIP("the character tables are not generated yet");
    BoxScript boxes;
    ui::AttributeQueryWindow w(tab);
    QCOMPARE(query(w, tab, input), expected);
    QVERIFY(boxes.shown.empty());
    // The query button is enabled again after a query.
    QVERIFY(child<QPushButton>(w, kTabs[tab].query)->isEnabled());
    // A second query replaces the result instead of adding to it.
    QCOMPARE(query(w, tab, input), expected);
}

void QueryWindowTest::refusesEmptyAndTooLongInput_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("refusal");                // empty: accepted
    const QString hundred = QString(100, QChar(0xFF0C)); // 100 full-width commas, 200 bytes
    QTest::newRow("empty") << 2 << QString() << u"请输入至少一个字"_s;
    // Exactly 100 full-width characters are still accepted.
    QTest::newRow("100 characters") << 1 << hundred << QString();
    QTest::newRow("101 characters") << 3 << hundred + QChar(0xFF0C) << u"输入的文字不能超过100个"_s;
    // 200 bytes plus one ASCII byte is refused by its length, although the letter alone would be
    // dropped.
    QTest::newRow("201 bytes") << 0 << hundred + QLatin1Char('a') << u"输入的文字不能超过100个"_s;
}

void QueryWindowTest::refusesEmptyAndTooLongInput()
{
    QFETCH(int, tab);
    QFETCH(QString, input);
    QFETCH(QString, refusal);
    BoxScript boxes;
    ui::AttributeQueryWindow w(tab);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* result = child<QPlainTextEdit>(w, kTabs[tab].result);
    // The preset text shows whether a refusal leaves the result box untouched.
    result->setPlainText(u"earlier"_s);
    auto* other = child<QPushButton>(w, kTabs[tab].close);
    // Focus is moved away so the test can see a refusal return it to the input box.
    other->setFocus();

    const QString shown = query(w, tab, input);
    if (refusal.isEmpty()) {
        QVERIFY(boxes.shown.empty());
        QCOMPARE(shown.size(), 100 * 5); // "，(-1)" or "，(未)" etc. for each comma
        return;
    }
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].kind, ui::BoxKind::Information);
    QCOMPARE(boxes.shown[0].text, refusal);
    QCOMPARE(shown, u"earlier"_s); // the result box is left as it was
    // QTRY is used because the focus change may arrive only after further events.
    QTRY_COMPARE(QApplication::focusWidget(), child<QPlainTextEdit>(w, kTabs[tab].input));
}

void QueryWindowTest::closeButtonClosesTheWindow()
{
    // Each tab has its own close button, and every one must hide the window.
    for (int tab = 0; tab < 4; ++tab) {
        ui::AttributeQueryWindow w(tab);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::mouseClick(child<QPushButton>(w, kTabs[tab].close), Qt::LeftButton);
        QVERIFY(!w.isVisible());
    }
}

QTEST_MAIN(QueryWindowTest)
#include "test_uiwin_query.moc"
