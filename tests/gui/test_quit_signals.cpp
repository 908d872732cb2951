// A termination signal closes the window through its normal close path.
#include "ui/app/quit_signals.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ClosingWidget : public QWidget {
public:
    int closeEvents = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        QWidget::closeEvent(event);
    }
};

} // namespace

class QuitSignalsTest : public QObject {
    Q_OBJECT
private slots:
    void terminationClosesTheWindowOnce()
    {
        ClosingWidget window;
        window.show();
        corvanta::ui::closeOnTerminationSignals(&window);
        ::raise(SIGTERM);
        QTRY_COMPARE(window.closeEvents, 1);
        QVERIFY(!window.isVisible());
        // A second signal while shutting down does not close twice: it ends
        // the process (shown in a child, which inherits the dispositions).
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::raise(SIGINT);
            ::_exit(0); // still alive: the handler was left in place
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), SIGINT);
        QTest::qWait(50);
        QCOMPARE(window.closeEvents, 1);
    }
};

QTEST_MAIN(QuitSignalsTest)
#include "test_quit_signals.moc"
