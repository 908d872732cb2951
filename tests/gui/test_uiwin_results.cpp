// The result-list model and the worker bridge: rows arrive from a worker in
// batches and in order; every call reaches the GUI thread in call order; a
// question blocks only the worker; shutdown stops a job without killing it.
#include "test_uiwin_support.h"

#include "rating/rating.h"
#include "ui/generate/worker_bridge.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include <atomic>
#include <stdexcept>

using namespace Qt::StringLiterals;

using namespace corvanta;
using namespace corvanta::literals;
using corvanta::test::BoxScript;
using corvanta::test::FakeMainView;

namespace {

// A three-character body for row i, unique per i: three of 50 characters.
std::string bodyFor(int i)
{
    // Each character of this table is taken as two GBK bytes, and bodyFor depends on that. With 50
    // characters the three positions give 50^3 = 125000 distinct bodies, enough for the 117600
    // rows used below.
    static const std::string chars =
        "美达威金誉嘉信康思晟华宏昌泰亿旭天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为"_gbk;
    // unit(k) returns bytes 2k and 2k+1, which is the k-th two-byte character.
    const auto unit = [](int k) { return chars.substr(static_cast<std::size_t>(k) * 2, 2); };
    // Gives digits in base 50, lowest first. For example, i = 2551 gives unit(1) + unit(51 % 50 =
    // 1) + unit(1).
    return unit(i % 50) + unit((i / 50) % 50) + unit((i / 2500) % 50);
}

} // namespace

// Qt Test runs each private slot as a test function. A slot ending in _data supplies the rows for
// the slot of the same name.
class ResultsTest : public QObject {
    Q_OBJECT
private slots:
    void modelShowsTheColumnsOfTheList();
    void modelReceives117600RowsInOrderAndInBatches();
    void bridgeDeliversCallsInOrderOnTheGuiThread();
    void bridgeAnswersAQuestionFromTheWorker_data();
    void bridgeAnswersAQuestionFromTheWorker();
    void shutdownStopsAJobThatNeverEnds();
    void aFailingJobStillFinishes();
    void headerClickSortsByRatingAndKeepsTheSelection();
};

// Checks titles, widths, buffered appends, cell text, hint and rating columns, icons, out-of-range
// lookups, and clear on a bare model with no bridge.
void ResultsTest::modelShowsTheColumnsOfTheList()
{
    ui::ResultListModel model;
    const QStringList titles{u"编号"_s,     u"公司名"_s, u"简体笔画"_s, u"繁体字"_s, u"康熙笔画"_s,
                             u"五行属性"_s, u"评分"_s,   u"主体"_s,     u"提示"_s,   u"推荐度"_s};
    // Column 7 has width 0; after applyColumnLayout the view hides that column.
    const QList<int> widths{55, 180, 75, 180, 75, 80, 60, 0, 60, 110};
    QCOMPARE(model.columnCount(), 10);
    for (int c = 0; c < 10; ++c) {
        QCOMPARE(model.headerData(c, Qt::Horizontal).toString(), titles[c]);
        QCOMPARE(ui::ResultListModel::columnWidth(c), widths[c]);
    }

    QTableView view;
    view.setObjectName(u"超级列表框1"_s);
    view.setModel(&model);
    ui::ResultListModel::applyColumnLayout(view.horizontalHeader());
    QVERIFY(view.isColumnHidden(7));
    QCOMPARE(view.columnWidth(1), 180);

    generate::NameCandidate row{
        1, "美达"_gbk, "苏州美达软件有限公司"_gbk, 87, "蘇州美達軟件有限公司"_gbk, 102, "水火"_gbk, 99};
    model.appendCandidate(row);
    QCOMPARE(model.rowCount(), 0); // buffered until the batch goes in
    model.flush();
    QCOMPARE(model.rowCount(), 1);
    const QStringList cells{
        u"1"_s,   u"苏州美达软件有限公司"_s, u"87"_s, u"蘇州美達軟件有限公司"_s, u"102"_s, u"水火"_s, u"99"_s,
        u"美达"_s};
    for (int c = 0; c < 8; ++c)
        QCOMPARE(model.data(model.index(0, c)).toString(), cells[c]);
    // The hint column: empty for a clean name, a mark and the article for one that may fail.
    QCOMPARE(model.data(model.index(0, ui::ResultListModel::HintColumn)).toString(), QString());
    // Only the number, body and full name are set here; every score is 0 and the traditional name
    // and elements are empty.
    generate::NameCandidate bad{2, "中华"_gbk, "苏州中华软件有限公司"_gbk, 0, {}, 0, {}, 0};
    model.appendCandidate(bad);
    model.flush();
    QCOMPARE(model.data(model.index(1, ui::ResultListModel::HintColumn)).toString(), u"不合规"_s);
    QVERIFY(model.data(model.index(1, ui::ResultListModel::HintColumn), Qt::ToolTipRole)
                .toString()
                .contains(u"第十二条"_s));
    // "推荐度": stars and the number; the reasons and the taken mark in the tooltip.
    const int stars = (rating::rating("美达"_gbk) + 10) / 20;
    QCOMPARE(model.data(model.index(0, ui::ResultListModel::RatingColumn)).toString(),
             QString(stars, QChar(0x2605)) + QString(5 - stars, QChar(0x2606)) + u" "_s +
                 QString::number(rating::rating("美达"_gbk)));
    const QString tip =
        model.data(model.index(0, ui::ResultListModel::RatingColumn), Qt::ToolTipRole).toString();
    QVERIFY2(tip.contains(u"已有同名"_s) && tip.contains(u"两字均为常见字号用字"_s), qPrintable(tip));
    // Only column 0 carries an icon, and that icon must offer a 16x16 size.
    const auto icon = model.data(model.index(0, 0), Qt::DecorationRole).value<QIcon>();
    QVERIFY(!icon.isNull());
    QVERIFY(icon.availableSizes().contains(QSize(16, 16)));
    QVERIFY(model.data(model.index(0, 1), Qt::DecorationRole).isNull());
    QCOMPARE(model.fullName(0), "苏州美达软件有限公司"_gbk);
    QCOMPARE(model.body(0), "美达"_gbk);
    // The model holds rows 0 and 1, so both -1 and 2 are outside it and yield empty strings.
    for (int outside : {-1, 2}) // -1: no row selected
        QVERIFY(model.body(outside).empty() && model.fullName(outside).empty());

    // The row is left pending with no flush, so the checks below show that clear drops buffered
    // rows as well as shown ones.
    model.appendCandidate(row);
    model.clear();
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.pendingCount(), 0);
}

// Runs a real WorkerBridge job that streams 117600 rows through FakeMainView, then checks their
// order, their contents and how the inserts were batched.
void ResultsTest::modelReceives117600RowsInOrderAndInBatches()
{
    constexpr int kRows = 117600;
    FakeMainView gui;
    QTableView view;
    view.setModel(&gui.model);
    view.resize(600, 400);
    view.show();
    // The spy records one entry per rowsInserted signal, that is, one per batch the model inserts.
    QSignalSpy inserted(&gui.model, &QAbstractItemModel::rowsInserted);

    ui::WorkerBridge bridge(gui);
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);
    QVERIFY(bridge.start([](generate::MainWindowView& v, std::stop_token) {
        v.clearRows();
        for (int i = 0; i < kRows; ++i) {
            generate::NameCandidate c;
            c.number = i + 1;
            c.body = bodyFor(i);
            c.fullName = "苏州"_gbk + c.body;
            c.score = 98 + i % 3;
            v.appendCandidateRow(c);
        }
        v.setStatusText("完"_gbk);
    }));
    // If finished fired before wait() began, wait() times out, but the spy still holds the earlier
    // emission, so the count check passes.
    QVERIFY(finished.wait(60000) || finished.count() == 1);
    QVERIFY(!bridge.isRunning());
    QVERIFY(!gui.offGuiThreadCall);
    // Pushes in any rows still buffered after the last batch.
    gui.model.flush();

    QCOMPARE(gui.model.rowCount(), kRows);
    // Compares each row against what the job built for the same index, so a lost, doubled or
    // reordered row fails.
    for (int i = 0; i < kRows; ++i) {
        const generate::NameCandidate& c = gui.model.candidate(i);
        if (c.number != i + 1 || c.body != bodyFor(i) || c.score != 98 + i % 3)
            QFAIL(qPrintable(u"row %1 out of order or wrong"_s.arg(i)));
    }
    QCOMPARE(gui.model.data(gui.model.index(kRows - 1, 1)).toString(),
             u"苏州"_s + ui::fromGbk(bodyFor(kRows - 1)));

    // Batches: contiguous ranges, each appended at the end, far fewer than rows.
    QVERIFY(inserted.count() > 1);
    // At most 11760 batches, which means an average of at least ten rows per insert.
    QVERIFY(inserted.count() < kRows / 10);
    int next = 0;
    // Each entry's arguments are (parent, first, last). Each batch must start where the previous
    // one ended; for example, after rows 0..499 the next batch must start at 500.
    for (const QList<QVariant>& args : inserted) {
        QCOMPARE(args.at(1).toInt(), next);
        next = args.at(2).toInt() + 1;
    }
    QCOMPARE(next, kRows);
    // appendCandidateRow writes nothing to the log, so the status text is the last entry even
    // after 117600 rows.
    QCOMPARE(gui.log.last(), u"status 完"_s);
}

// Checks that writes and reads from the worker reach the view in the order they were made, and
// that a second start is refused while a job runs.
void ResultsTest::bridgeDeliversCallsInOrderOnTheGuiThread()
{
    FakeMainView gui;
    // Index 0 is RegionPrefix; the expected "read 0" below confirms this.
    gui.boxes[static_cast<int>(generate::Box::RegionPrefix)] = "苏州"_gbk;
    ui::WorkerBridge bridge(gui);
    std::string readBack;
    QVERIFY(bridge.start([&readBack](generate::MainWindowView& v, std::stop_token) {
        v.setGenerateEnabled(false);
        v.setFollowUpButtonsVisible(false);
        for (int step = 1; step <= 300; ++step)
            v.setProgress(step);
        v.setBoxText(generate::Box::Restricted1, "美"_gbk);
        // A read after writes sees them: it waits behind them in the queue.
        readBack = v.boxText(generate::Box::Restricted1);
        readBack += v.boxText(generate::Box::RegionPrefix);
        v.setGenerateCaption("生成"_gbk);
        v.setGenerateEnabled(true);
    }));
    QVERIFY(!bridge.start([](generate::MainWindowView&, std::stop_token) {})); // one job at a time
    // The log is read only after the job has ended, so every queued call has been delivered.
    bridge.waitForFinished();

    // Booleans are logged as 0 or 1, and Restricted1 appears as index 2.
    QStringList expected{u"generate 0"_s, u"followup 0"_s};
    for (int step = 1; step <= 300; ++step)
        expected << u"progress %1"_s.arg(step);
    expected << u"box 2=美"_s << u"read 2"_s << u"read 0"_s << u"caption 生成"_s << u"generate 1"_s;
    QCOMPARE(gui.log, expected);
    QVERIFY(!gui.offGuiThreadCall);
    // The first read returns the text just written to Restricted1, and the second returns the
    // prefix set before start.
    QCOMPARE(readBack, "美苏州"_gbk);
}

// Runs the question test once with a Yes answer and once with a No answer.
void ResultsTest::bridgeAnswersAQuestionFromTheWorker_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void ResultsTest::bridgeAnswersAQuestionFromTheWorker()
{
    QFETCH(bool, yes);
    FakeMainView gui;
    // Every box shown during this test is answered with yes and recorded in boxes.shown.
    BoxScript boxes(yes);
    ui::WorkerBridge bridge(gui);
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);
    // The atomic is needed because the worker writes answer and the GUI thread reads it.
    std::atomic<int> answer{-1};
    QVERIFY(bridge.start([&answer](generate::MainWindowView& v, std::stop_token) {
        v.setStatusText("前"_gbk);
        const bool a = v.askYesNo("要去掉吗？"_gbk);
        answer = a ? 1 : 0;
        v.setStatusText(a ? "是"_gbk : "否"_gbk);
    }));
    // The GUI thread keeps running its event loop while the worker waits.
    QVERIFY(finished.count() > 0 || finished.wait(10000));
    QCOMPARE(answer.load(), yes ? 1 : 0);
    // Exactly one box must appear. Its title comes from FakeMainView::askYesNo, and its text is
    // the worker's GBK question converted to QString.
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].kind, ui::BoxKind::Question);
    QCOMPARE(boxes.shown[0].title, u"询问"_s);
    QCOMPARE(boxes.shown[0].text, u"要去掉吗？"_s);
    // The question sits between the two status writes, which shows the worker waited for the
    // answer before going on.
    QCOMPARE(gui.log,
             (QStringList{u"status 前"_s, u"ask 要去掉吗？"_s, yes ? u"status 是"_s : u"status 否"_s}));
}

// The job loops until a stop is requested and only then asks. The bridge must answer that late
// question itself, without showing a box.
void ResultsTest::shutdownStopsAJobThatNeverEnds()
{
    FakeMainView gui;
    BoxScript boxes(true);
    std::atomic<int> answer{-1};
    {
        ui::WorkerBridge bridge(gui);
        QVERIFY(bridge.start([&answer](generate::MainWindowView& v, std::stop_token stop) {
            while (!stop.stop_requested())
                v.setProgress(1);
            answer = v.askYesNo("还问吗？"_gbk) ? 1 : 0;
        }));
        // Waits until at least one progress call has reached the GUI, so the job is surely running
        // before shutdown.
        QTRY_VERIFY(!gui.log.isEmpty());
        // After shutdown returns, the bridge reports that no job is running.
        bridge.shutdown();
        QVERIFY(!bridge.isRunning());
    }
    QCOMPARE(answer.load(), 0); // a stopping job is answered No
    // BoxScript would have answered Yes, so a 0 together with no shown box means the bridge
    // answered the question.
    QVERIFY(boxes.shown.empty());
}

// A job that throws must still emit finished and leave the bridge ready for another start.
void ResultsTest::aFailingJobStillFinishes()
{
    FakeMainView gui;
    ui::WorkerBridge bridge(gui);
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);
    QVERIFY(bridge.start([](generate::MainWindowView& v, std::stop_token) {
        v.setStatusText("前"_gbk);
        throw std::runtime_error("lost");
    }));
    QVERIFY(finished.count() > 0 || finished.wait(10000));
    QVERIFY(!bridge.isRunning());
    // Only the write made before the throw reaches the view.
    QCOMPARE(gui.log, QStringList{u"status 前"_s});
    QVERIFY(bridge.start([](generate::MainWindowView&, std::stop_token) {})); // the next run may start
    bridge.waitForFinished();
}

// QTEST_MAIN generates main(), which creates the application object and runs every slot of
// ResultsTest.
QTEST_MAIN(ResultsTest)
// 117,600 rows: a click on "推荐度" rates them between events and then
// orders them best first; the selected row stays selected; a new batch
// comes back in run order.
void ResultsTest::headerClickSortsByRatingAndKeepsTheSelection()
{
    constexpr int kRows = 117600;
    ui::ResultListModel model;
    QTableView view;
    view.setModel(&model);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    view.setSortingEnabled(true);
    for (int i = 0; i < kRows; ++i) {
        generate::NameCandidate c;
        c.number = i + 1;
        c.body = bodyFor(i);
        c.fullName = c.body;
        model.appendCandidate(c);
    }
    model.flush();
    QCOMPARE(model.candidate(0).number, 1); // still the run's order
    view.selectRow(5);
    const std::string selected = model.body(5);

    // Clicks 5 pixels inside the header section of the rating column, as a user would.
    QTest::mouseClick(
        view.horizontalHeader()->viewport(), Qt::LeftButton, {},
        QPoint(view.horizontalHeader()->sectionViewportPosition(ui::ResultListModel::RatingColumn) + 5, 5));
    // The direction of the first click is not fixed, so descending order is forced if it came out
    // ascending, putting the best rating first.
    if (view.horizontalHeader()->sortIndicatorOrder() == Qt::AscendingOrder)
        view.sortByColumn(ui::ResultListModel::RatingColumn, Qt::DescendingOrder);
    // The rating sort does not finish within the click; the test polls for up to 30 s while events
    // run.
    QTRY_VERIFY_WITH_TIMEOUT(model.isSorted(), 30000);
    // Sampling every 97th row (1213 rows) checks the descending order without rating all 117600.
    // The start value 101 is only a ceiling for the first sample.
    int last = 101;
    for (int row = 0; row < kRows; row += 97) {
        const int r = rating::rating(model.body(row));
        QVERIFY2(r <= last, qPrintable(u"row %1"_s.arg(row)));
        last = r;
    }
    // The top row must hold the highest rating among all bodies, found here by rating every body
    // once.
    QCOMPARE(rating::rating(model.body(0)), [] {
        int best = 0;
        for (int i = 0; i < kRows; ++i)
            best = std::max(best, rating::rating(bodyFor(i)));
        return best;
    }());
    // The selected row follows its candidate through the reorder and does not stay at index 5.
    const QModelIndexList sel = view.selectionModel()->selectedRows();
    QCOMPARE(sel.size(), 1);
    QCOMPARE(model.body(sel.front().row()), selected);

    // A text column of a list this long is ordered on a worker; the window
    // goes on answering meanwhile and the selection stays on its row.
    view.sortByColumn(ui::ResultListModel::FullNameColumn, Qt::AscendingOrder);
    // Compares adjacent full names as GBK byte strings. The list counts as ordered only if no pair
    // goes down.
    const auto byName = [&] {
        for (int row = 1; row < kRows; ++row)
            if (model.candidate(row - 1).fullName > model.candidate(row).fullName) return false;
        return true;
    };
    QTRY_VERIFY_WITH_TIMEOUT(byName(), 30000);
    // Because each full name is its body, the first row must be the smallest body.
    QCOMPARE(model.candidate(0).fullName, [] {
        std::string first = bodyFor(0);
        for (int i = 1; i < kRows; ++i)
            first = std::min(first, bodyFor(i));
        return first;
    }());
    const QModelIndexList kept = view.selectionModel()->selectedRows();
    QCOMPARE(kept.size(), 1);
    QCOMPARE(model.body(kept.front().row()), selected);

    // Another column sorts by its numbers; no column gives the run's order back.
    view.sortByColumn(ui::ResultListModel::NumberColumn, Qt::DescendingOrder);
    QCOMPARE(model.candidate(0).number, kRows);
    // Clearing the sort indicator restores the run order at once and leaves isSorted false.
    view.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    QCOMPARE(model.candidate(0).number, 1);
    QVERIFY(!model.isSorted());
    // Clearing the model leaves it unsorted as well.
    model.clear();
    QVERIFY(!model.isSorted());
}

#include "test_uiwin_results.moc"
