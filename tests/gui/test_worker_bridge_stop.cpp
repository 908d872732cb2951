// Stopping a job: a stop reaches a worker that waits for an answer even when
// the GUI thread is inside the very box that was to give it, the backlog of
// writes is dropped, and a GUI-side call that fails does not strand the job.
#include "test_uiwin_support.h"
#include "ui/generate/worker_bridge.h"
#include "watchdog.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

using namespace corvanta;
using namespace corvanta::literals;
using corvanta::test::FakeMainView;
using corvanta::test::Watchdog;

namespace {

// Asks once, then keeps writing until told to stop: it never ends by itself.
struct AskingJob {
    std::atomic<int>* answer; // -1 until asked, then 0/1
    void operator()(generate::MainWindowView& v, std::stop_token stop) const
    {
        *answer = v.askYesNo("继续?"_gbk) ? 1 : 0;
        while (!stop.stop_requested()) {
            v.setProgress(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// A view whose GUI-side reads and questions fail.
class FailingView : public FakeMainView {
public:
    std::string boxText(generate::Box) override { throw std::runtime_error("widget gone"); }
    int bodyLengthIndex() override { throw std::runtime_error("widget gone"); }
    bool askYesNo(const std::string&) override { throw std::runtime_error("widget gone"); }
};

} // namespace

class WorkerBridgeStopTest : public QObject {
    Q_OBJECT
private slots:
    void shutdownFromInsideTheQuestionsLoopReleasesTheWorker();
    void shutdownClosesARealQuestionBox();
    void shutdownDropsQueuedWritesButStillFinishes();
    void failingGuiCallsGiveTheJobEmptyAnswers();
};

void WorkerBridgeStopTest::shutdownFromInsideTheQuestionsLoopReleasesTheWorker()
{
    Watchdog watch("shutdown inside a question's loop");
    FakeMainView gui;
    auto bridge = std::make_unique<ui::WorkerBridge>(gui);
    bool shutdownReturned = false;
    auto previous = ui::setMessageBoxHandler([&](const ui::BoxRequest&) {
        // The box's own modal loop, in which the close of the window arrives.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            bridge->shutdown();
            shutdownReturned = true;
            loop.quit();
        });
        loop.exec();
        return true; // the user's late Yes: nobody waits for it any more
    });
    std::atomic<int> answer{-1};
    QSignalSpy finished(bridge.get(), &ui::WorkerBridge::finished);
    QVERIFY(bridge->start(AskingJob{&answer}));
    QTRY_VERIFY_WITH_TIMEOUT(shutdownReturned, 60000);
    QCOMPARE(answer.load(), 0); // answered No by the stop
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY(!bridge->isRunning());
    bridge.reset();
    ui::setMessageBoxHandler(std::move(previous));
}

void WorkerBridgeStopTest::shutdownClosesARealQuestionBox()
{
    Watchdog watch("shutdown while a real box is open");
    auto previous = ui::setMessageBoxHandler({});
    FakeMainView gui;
    ui::WorkerBridge bridge(gui);
    QPointer<QMessageBox> seen;
    bool shutdownReturned = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || seen) return;
        seen = box;
        bridge.shutdown(); // from inside the box's loop, as a close would
        shutdownReturned = true;
    });
    poll.start(10);
    std::atomic<int> answer{-1};
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);
    QVERIFY(bridge.start(AskingJob{&answer}));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    poll.stop();
    QVERIFY(shutdownReturned);
    QCOMPARE(answer.load(), 0);
    QVERIFY(!seen); // the box was taken down and its call returned
    QCOMPARE(gui.log.filter(u"ask "_s).size(), 1);
    ui::setMessageBoxHandler(std::move(previous));
}

void WorkerBridgeStopTest::shutdownDropsQueuedWritesButStillFinishes()
{
    Watchdog watch("shutdown with a backlog of writes");
    FakeMainView gui;
    ui::WorkerBridge bridge(gui);
    std::atomic<bool> written{false};
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);
    QVERIFY(bridge.start([&written](generate::MainWindowView& v, std::stop_token stop) {
        for (int i = 0; i < 50000; ++i) {
            generate::NameCandidate c;
            c.number = i + 1;
            c.body = "美达"_gbk;
            v.appendCandidateRow(c);
            v.setProgress(i % 100);
        }
        written = true;
        while (!stop.stop_requested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        v.setStatusText("停"_gbk); // after the stop: not shown either
    }));
    // No events run meanwhile, so the whole backlog is still queued.
    while (!written)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bridge.shutdown();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(gui.model.rowCount() + gui.model.pendingCount(), 0);
    QVERIFY(gui.log.isEmpty());
}

void WorkerBridgeStopTest::failingGuiCallsGiveTheJobEmptyAnswers()
{
    Watchdog watch("a GUI-side call that throws");
    FailingView gui;
    ui::WorkerBridge bridge(gui);
    std::string text = "unset";
    int length = -1;
    bool yes = true;
    bool reachedEnd = false;
    QSignalSpy finished(&bridge, &ui::WorkerBridge::finished);
    QVERIFY(bridge.start([&](generate::MainWindowView& v, std::stop_token) {
        text = v.boxText(generate::Box::RegionPrefix);
        length = v.bodyLengthIndex();
        yes = v.askYesNo("继续?"_gbk);
        reachedEnd = true;
    }));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
    QVERIFY(reachedEnd);
    QCOMPARE(text, std::string());
    QCOMPARE(length, 0);
    QVERIFY(!yes);
}

QTEST_MAIN(WorkerBridgeStopTest)
#include "test_worker_bridge_stop.moc"
