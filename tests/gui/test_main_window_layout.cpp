// The main window's declared controls against the design table, row by row,
// and the built window against its declaration.
#include "app/paths.h"
#include "gui_test.h"
#include "ui/app/main_window.h"
#include "ui/app/main_window_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace Qt::StringLiterals;
using namespace corvanta;

namespace {

// The design table: name, parent, position (width and height -1 where the
// table gives none), design text (combo items joined by '|'), hidden.
struct DesignRow {
    // Object name of the control, matched against ControlDecl::name by declared().
    QString name;
    // Name of the owning control; empty means the window's client area. It is compared with the
    // declaration's parent as a string.
    QString parent;
    // A negative component means the table gives no value, so samePosition skips it; for example
    // {343, 7, -1, -1} checks only x and y.
    QRect rect;
    // Only the first line of the declared text is compared with this, and it is empty for controls
    // whose design gives no text.
    QString text;
    // Must equal the declaration's hidden flag exactly, for every row.
    bool hidden;
};

// Owner named by many rows, and the parent the single departing control 图形按钮m4 must be declared
// under.
const QString kOwner = u"外形框5"_s;
const QString kModeBase = u"图片框模式底"_s;

// Built once, on the first call, as a function-local static and handed out by reference.
const std::vector<DesignRow>& designTable()
{
    static const std::vector<DesignRow> rows = {
        {u"编辑框1"_s, {}, {101, 87, 83, 23}, u"苏州"_s, false},
        {u"编辑框A1"_s, {}, {101, 118, 38, 22}, {}, false},
        {u"编辑框A2"_s, {}, {147, 118, 38, 22}, {}, false},
        {u"编辑框A3"_s, {}, {194, 118, 38, 22}, {}, false},
        {u"编辑框A4"_s, {}, {242, 118, 38, 22}, {}, false},
        {u"编辑框A5"_s, {}, {291, 118, 38, 22}, {}, true},
        {u"组合框1"_s, {}, {347, 119, 52, 20}, u"二字|三字|四字"_s, true},
        {u"图形按钮m5"_s, {}, {347, 119, 54, 20}, {}, false},
        {u"编辑框2"_s, {}, {101, 149, 179, 23}, u"软件有限公司"_s, false},
        {u"编辑框N1"_s, kOwner, {31, 7, 38, 22}, {}, false},
        {u"编辑框N2"_s, kOwner, {112, 7, 72, 22}, {}, false},
        {u"组合框SX"_s, kOwner, {275, 26, 54, 19}, u"男|女"_s, true},
        {u"图形按钮m4"_s, {}, {336, 47, 46, 20}, {}, false},
        {u"组合框18"_s, kOwner, {343, 7, -1, -1}, {}, false},
        {u"组合框21"_s, kOwner, {424, 7, -1, -1}, {}, false},
        {u"组合框22"_s, kOwner, {490, 7, -1, -1}, {}, false},
        {u"组合框23"_s, kOwner, {558, 7, -1, -1}, {}, false},
        {u"超级列表框1"_s, {}, {7, 179, 727, 253}, {}, false},
        {u"图片框3"_s, {}, {7, 179, 727, 254}, {}, false},
        {u"按钮1"_s, {}, {592, 440, 124, 28}, u"生成"_s, false},
        {u"按钮2"_s, {}, {330, 440, 124, 28}, u"从结果里筛选"_s, true},
        {u"按钮3"_s, {}, {462, 440, 124, 28}, u"查看各名称属性"_s, true},
        {u"按钮4"_s, {}, {461, 440, 124, 28}, u"使用帮助"_s, false},
        {u"单选框1"_s, {}, {17, 446, -1, -1}, u"自动模式1"_s, true},
        {u"单选框3"_s, {}, {123, 446, -1, -1}, u"自动模式2"_s, true},
        {u"单选框2"_s, {}, {228, 446, -1, -1}, u"组合模式"_s, true},
        {u"图形按钮m1"_s, kModeBase, {0, 0, 69, 20}, {}, false},
        {u"图形按钮m2"_s, kModeBase, {88, 0, 69, 20}, {}, false},
        {u"图形按钮m3"_s, kModeBase, {175, 0, 69, 20}, {}, false},
        {u"进度条4"_s, {}, {7, 409, 543, 24}, {}, true},
        {u"外形框dq"_s, {}, {330, 87, 319, 270}, {}, true},
        {u"透明标签1"_s,
         {},
         {-1, -1, -1, -1},
         u"如『苏州澜鹭软件有限公司』的『苏州』,代表的是公司所在地区"_s,
         false},
        {u"透明标签3"_s,
         {},
         {-1, -1, -1, -1},
         u"如『苏州澜鹭软件有限公司』的『软件有限公司』,代表的是公司类别"_s,
         false},
        {u"工具条1"_s, {}, {-1, -1, -1, -1}, {}, false},
        {u"超级链接框1"_s, {}, {-1, -1, -1, -1}, {}, true},
    };
    return rows;
}

// Linear search over the declaration list by name. It returns the first match, or nullptr when no
// declaration carries that name.
const ui::ControlDecl* declared(const QString& name)
{
    for (const ui::ControlDecl& d : ui::mainWindowControls())
        if (d.name == name) return &d;
    return nullptr;
}

// The parts of the design position that the table gives.
bool samePosition(const QRect& design, const QRect& decl)
{
    // Each component is checked only where the design value is non-negative. Design {17, 446, -1,
    // -1} against a declaration of {17, 446, 90, 20} passes, while a design width of 52 against a
    // declared 54 fails.
    return (design.x() < 0 || design.x() == decl.x()) && (design.y() < 0 || design.y() == decl.y()) &&
           (design.width() < 0 || design.width() == decl.width()) &&
           (design.height() < 0 || design.height() == decl.height());
}

} // namespace

// The first two slots compare data only, the third builds a real MainWindow, and the fourth checks
// the lookup helper on an empty widget.
class MainWindowLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void declarationFollowsTheDesignTableRowByRow();
    void onlyTheGenderPictureDepartsAndSaysWhy();
    void builtWindowHasEveryDeclaredControlWhereDeclared();
    void aMissingControlFailsItsTestByName();
};

void MainWindowLayoutTest::declarationFollowsTheDesignTableRowByRow()
{
    // Every design row must have a declaration. QVERIFY2 returns from the slot on the first
    // missing name, so later rows go unchecked.
    for (const DesignRow& row : designTable()) {
        const ui::ControlDecl* d = declared(row.name);
        QVERIFY2(d, qPrintable(row.name));
        // A declaration with a departure text is exempt only from the parent and position checks;
        // its text and hidden flag must still match.
        if (d->departure.isEmpty()) {
            QCOMPARE(d->parent.toString(), row.parent);
            QVERIFY2(samePosition(row.rect, d->geometry), qPrintable(row.name));
        }
        // section(u'\n', 0, 0) keeps everything before the first newline, so multi-line declared
        // text is compared by its first line, and text without a newline is compared whole.
        QCOMPARE(d->text.toString().section(u'\n', 0, 0), row.text);
        QCOMPARE(d->hidden, row.hidden);
    }
}

void MainWindowLayoutTest::onlyTheGenderPictureDepartsAndSaysWhy()
{
    // Collected in declaration order, so the comparison below is exact: a second departing
    // control, or none at all, fails.
    QStringList departing;
    for (const ui::ControlDecl& d : ui::mainWindowControls())
        if (!d.departure.isEmpty()) departing << d.name.toString();
    QCOMPARE(departing, QStringList{u"图形按钮m4"_s});
    // A departure is real: the declared place differs from the design's.
    const ui::ControlDecl* m4 = declared(u"图形按钮m4"_s);
    QCOMPARE(m4->parent.toString(), kOwner);
    // Shifting the declared geometry by (40, 41) must give QRect(305, 49, 46, 20), so the declared
    // place is (265, 8) under the owner, unlike the table's {336, 47} in the client area.
    QCOMPARE(m4->geometry.translated(40, 41), QRect(305, 49, 46, 20));
}

void MainWindowLayoutTest::builtWindowHasEveryDeclaredControlWhereDeclared()
{
    // The temporary directory outlives the window, because both are locals and the window is
    // destroyed first.
    QTemporaryDir dir;
    ui::MainWindow w(test::appPathsIn(dir));
    // Start-up moves these by the body length and the progress bar's own step.
    const QSet<QString> movedAtStart{u"组合框1"_s, u"图形按钮m5"_s, u"进度条4"_s};
    for (const ui::ControlDecl& d : ui::mainWindowControls()) {
        // A declaration with an empty name has no object name to look up.
        if (d.name.isEmpty()) continue;
        const QString name = d.name.toString();
        auto* c = test::findControl<QWidget>(&w, name);
        // An empty declared parent stands for the client area widget, whose object name is 客户区.
        const QString parent = d.parent.isEmpty() ? u"客户区"_s : d.parent.toString();
        QCOMPARE(c->parentWidget()->objectName(), parent);
        // Geometry is compared only for controls not moved at start, whose height is not
        // ui::kToBottom and whose width is positive. Controls that stretch to the bottom or leave
        // their size open are checked for parent only.
        if (!movedAtStart.contains(name) && d.geometry.height() != ui::kToBottom && d.geometry.width() > 0)
            QCOMPARE(c->geometry(), d.geometry);
    }
    // The built 组合框1 must hold the three items the design table joins with '|'.
    QCOMPARE(test::findControl<QComboBox>(&w, u"组合框1"_s)->count(), 3);
}

void MainWindowLayoutTest::aMissingControlFailsItsTestByName()
{
    QWidget parent;
    // Marks the next failing check in this slot as expected. Continue lets execution go on past
    // it, so the calls below still run.
    QEXPECT_FAIL("", "looked up on purpose: the helper must fail and go on", Continue);
    auto* missing = test::findControl<QLabel>(&parent, u"没有这个控件"_s);
    // The stand-in takes calls instead of crashing the binary.
    missing->setText(u"x"_s);
    // The object returned by a failed lookup keeps the text it was given, so later calls on it do
    // not abort the run.
    QCOMPARE(missing->text(), u"x"_s);
}

QTEST_MAIN(MainWindowLayoutTest)
#include "test_main_window_layout.moc"
