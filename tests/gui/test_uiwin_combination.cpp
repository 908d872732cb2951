// The combination window: the archive round trip, the refusal of more than
// 50 characters, cancel, and a run started from OK that fills the list.
#include "test_uiwin_support.h"

#include "generate/combination.h"
#include "ui/generate/combination_window.h"
#include "ui/generate/worker_bridge.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>

using namespace Qt::StringLiterals;

using namespace corvanta;
using namespace corvanta::literals;
using corvanta::test::BoxScript;
using corvanta::test::FakeMainView;

namespace {

std::filesystem::path dirOf(const QTemporaryDir& dir)
{
    return std::filesystem::path(dir.path().toStdString());
}

std::string readArchive(const std::filesystem::path& dataDir)
{
    // Opened in binary so the bytes compare exactly against the GBK encoding; if the archive file
    // is missing, the stream fails and an empty string results.
    std::ifstream in(generate::combinationArchivePath(dataDir), std::ios::binary);
    // Reads the whole file through istreambuf_iterator, which skips no whitespace and translates
    // nothing.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeArchive(const std::filesystem::path& dataDir, const std::string& bytes)
{
    // The temporary ofstream is flushed and closed at the end of this statement, so the archive is
    // on disk before a window is constructed on the same directory.
    std::ofstream(generate::combinationArchivePath(dataDir), std::ios::binary) << bytes;
}

QPlainTextEdit* input(QWidget& w)
{
    // The window's text box is looked up by its object name each time it is needed.
    return w.findChild<QPlainTextEdit*>(u"编辑框1"_s);
}

void click(QWidget& w, const QString& button)
{
    QPushButton* b = w.findChild<QPushButton*>(button);
    // The message names the missing button; QVERIFY2 here returns only from click, not from the
    // calling test.
    QVERIFY2(b, qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

// 51 distinct GB2312 characters from the start of level 1 (啊阿埃挨哎...).
QString fiftyOneCharacters()
{
    // Each character is followed by a full-width comma, so the window must strip the punctuation
    // and still count 51 characters; the cleaned text compared later has no commas.
    QString text;
    for (int i = 0; i < 51; ++i)
        text += ui::fromGbk(gb2312Char(i)) + u"，"_s;
    return text;
}

} // namespace

// Each private slot runs as one QtTest function; a slot ending in _data supplies the rows that
// QFETCH reads in the slot of the same name.
class CombinationWindowTest : public QObject {
    Q_OBJECT
private slots:
    void showsItsControls();
    void archiveRoundTrip_data();
    void archiveRoundTrip();
    void refusesMoreThanFiftyCharacters();
    void cancelStartsNothing();
    void okStartsARunThatFillsTheList_data();
    void okStartsARunThatFillsTheList();
};

void CombinationWindowTest::showsItsControls()
{
    QTemporaryDir dir;
    // A fresh temporary directory holds no archive, so the input shows the built-in default text
    // checked below.
    ui::CombinationWindow w(dirOf(dir));
    QCOMPARE(w.windowTitle(), u"组合模式 (将您自行输入的字进行组合产生名字)"_s);
    QVERIFY(w.isModal());
    QCOMPARE(input(w)->toPlainText(), u"美达威金誉嘉信康思晟华宏昌泰亿旭"_s);
    QCOMPARE(w.findChild<QLabel*>(u"透明标签1"_s)->text(),
             u"请输入要用于取名的汉字。格式随意，软件会智能提取汉字。"_s);
    QCOMPARE(w.findChild<QPushButton*>(u"按钮1"_s)->text(), u"确定(&O)"_s);
    QCOMPARE(w.findChild<QPushButton*>(u"按钮2"_s)->text(), u"取消(&E)"_s);
    QVERIFY(w.findChild<QLabel*>(u"图片框1"_s));
}

void CombinationWindowTest::archiveRoundTrip_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("archived"); // what the next window opens with
    // Repeats, punctuation, spaces and the line break all go, first occurrences stay in order:
    // 美，美达。达 \n 达 becomes 美达.
    QTest::newRow("repeats and punctuation") << u"美，美达。达 \n 达"_s << u"美达"_s;
    QTest::newRow("full-width and ASCII letters and digits go, the ellipsis stays")
        << u"ＡＢ１２ab12美…达"_s << u"美…达"_s;
}

void CombinationWindowTest::archiveRoundTrip()
{
    QFETCH(QString, typed);
    QFETCH(QString, archived);
    QTemporaryDir dir;
    // Any message box the window raises is recorded in boxes.shown, which must stay empty for a
    // clean OK.
    BoxScript boxes;
    {
        // The window lives only in this block, so it is destroyed before the archive is read back.
        ui::CombinationWindow w(dirOf(dir));
        input(w)->setPlainText(typed);
        click(w, u"按钮1"_s);
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }
    QVERIFY(boxes.shown.empty());
    QCOMPARE(readArchive(dirOf(dir)), ui::toGbkLossy(archived)); // GBK, no separator, no line end
    // A second window on the same directory must open with the archived text, closing the round
    // trip.
    ui::CombinationWindow again(dirOf(dir));
    QCOMPARE(input(again)->toPlainText(), archived);
}

void CombinationWindowTest::refusesMoreThanFiftyCharacters()
{
    QTemporaryDir dir;
    BoxScript boxes;
    ui::CombinationWindow w(dirOf(dir));
    bool started = false;
    // The run starter stands in for generation; started records whether OK passed the characters
    // on.
    w.setRunStarter([&started](std::vector<std::string>) { started = true; });
    // Shown and exposed first, so the isVisible check below proves the refusal kept the window
    // open.
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    input(w)->setPlainText(fiftyOneCharacters());
    click(w, u"按钮1"_s);

    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].title, u"提示"_s);
    QCOMPARE(boxes.shown[0].text, u"为保证正常运行,请不要输入超过50个汉字.当前字数:51"_s);
    QVERIFY(!started);
    QVERIFY(w.isVisible()); // stays open with the cleaned text
    QString cleaned;
    for (int i = 0; i < 51; ++i)
        cleaned += ui::fromGbk(gb2312Char(i));
    QCOMPARE(input(w)->toPlainText(), cleaned);
    QCOMPARE(readArchive(dirOf(dir)), ui::toGbkLossy(cleaned)); // all 51 archived all the same
}

void CombinationWindowTest::cancelStartsNothing()
{
    QTemporaryDir dir;
    // A prior archive lets the test prove that cancel neither rewrites it with the typed 美达 nor
    // starts a run.
    writeArchive(dirOf(dir), "旭日"_gbk);
    ui::CombinationWindow w(dirOf(dir));
    bool started = false;
    w.setRunStarter([&started](std::vector<std::string>) { started = true; });
    QCOMPARE(input(w)->toPlainText(), u"旭日"_s);
    input(w)->setPlainText(u"美达"_s);
    w.show();
    click(w, u"按钮2"_s);
    QCOMPARE(w.result(), int(QDialog::Rejected));
    QVERIFY(!w.isVisible());
    QVERIFY(!started);
    QCOMPARE(readArchive(dirOf(dir)), "旭日"_gbk);
}

void CombinationWindowTest::okStartsARunThatFillsTheList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("lengthIndex");
    QTest::addColumn<QStringList>("firstBodies");
    QTest::addColumn<int>("rows");
    // Three characters with length index 0 give ordered pairs of distinct characters, first
    // character outermost: 3 x 2 = 6 rows.
    QTest::newRow("three characters, two-character bodies")
        << u"美达易"_s << 0 << QStringList{u"美达"_s, u"美易"_s, u"达美"_s, u"达易"_s, u"易美"_s, u"易达"_s}
        << 6;
    // The largest run the window allows: 50 x 49 x 48 rows.
    QString fifty;
    // A stride of seven picks the fifty characters from the GB2312 sequence; the expected first
    // rows vary only in the third character: indices 0 1 2, then 0 1 3.
    for (int i = 0; i < 50; ++i)
        fifty += ui::fromGbk(gb2312Char(i * 7));
    QTest::newRow("fifty characters, three-character bodies")
        << fifty << 1
        << QStringList{fifty.mid(0, 1) + fifty.mid(1, 1) + fifty.mid(2, 1),
                       fifty.mid(0, 1) + fifty.mid(1, 1) + fifty.mid(3, 1)}
        << 117600;
}

void CombinationWindowTest::okStartsARunThatFillsTheList()
{
    QFETCH(QString, typed);
    QFETCH(int, lengthIndex);
    QFETCH(QStringList, firstBodies);
    QFETCH(int, rows);
    QTemporaryDir dir;
    BoxScript boxes;
    FakeMainView gui;
    // The prefix and suffix boxes are expected around each body in the full-name column.
    gui.boxes[static_cast<int>(generate::Box::RegionPrefix)] = "苏州"_gbk;
    gui.boxes[static_cast<int>(generate::Box::IndustrySuffix)] = "软件有限公司"_gbk;
    // Index 0 yields two-character bodies and index 1 three-character bodies in these rows.
    gui.lengthIndex = lengthIndex;
    const generate::GenerationData data;
    generate::ResultList results;
    ui::WorkerBridge bridge(gui);
    // The spy exists before the click, so a finished signal emitted during the click is still
    // counted.
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);

    ui::CombinationWindow w(dirOf(dir));
    w.setRunStarter([&](std::vector<std::string> characters) {
        // QVERIFY inside the lambda returns only from the lambda if the run cannot start.
        QVERIFY(ui::startCombinationRun(bridge, data, results, std::move(characters)));
    });
    input(w)->setPlainText(typed);
    click(w, u"按钮1"_s);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    // A short run may already have finished inside the click; otherwise the 117,600-row case gets
    // up to 120 seconds.
    QVERIFY(finished.count() > 0 || finished.wait(120000));
    gui.model.flush();

    QVERIFY(boxes.shown.empty());
    QVERIFY(!gui.offGuiThreadCall);
    QCOMPARE(gui.model.rowCount(), rows);
    QCOMPARE(results.rowCount(), rows);
    for (int i = 0; i < firstBodies.size(); ++i) {
        QCOMPARE(gui.model.data(gui.model.index(i, ui::ResultListModel::BodyColumn)).toString(),
                 firstBodies[i]);
        QCOMPARE(gui.model.data(gui.model.index(i, ui::ResultListModel::FullNameColumn)).toString(),
                 u"苏州"_s + firstBodies[i] + u"软件有限公司"_s);
    }
    // Row i must carry number i + 1, so numbering starts at 1 without gaps or reordering; QFAIL
    // avoids one logged comparison per row.
    for (int i = 0; i < rows; ++i)
        if (gui.model.candidate(i).number != i + 1) QFAIL("rows out of order");
    // resultBodies holds the same bodies in row order.
    std::string bodies;
    // Every body, the last one included, ends with CRLF in resultBodies.
    for (int i = 0; i < rows; ++i)
        bodies += gui.model.body(i) + "\r\n";
    QVERIFY(results.resultBodies() == bodies);
    // The list ends on the hint status line, and a generate 1 entry appears somewhere in the log.
    QCOMPARE(gui.log.last(), u"status 提示:在表格上点击鼠标右键有操作菜单；直接双击表格一行可以查看评分。"_s);
    QVERIFY(gui.log.contains(u"generate 1"_s));
}

QTEST_MAIN(CombinationWindowTest)
#include "test_uiwin_combination.moc"
