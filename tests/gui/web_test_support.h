// Helpers for tests of windows that hold an EmbeddedBrowser: the browser
// schemes registered before the application object, waiting for a page and
// reading it back through JavaScript.
#pragma once

#include "ui/web/embedded_browser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <memory>
#include <optional>

namespace corvanta::test {

// QTEST_MAIN for tests that show pages: the browser's schemes are registered
// before the application object exists.
#define CORVANTA_BROWSER_TEST_MAIN(TestObject)                                                               \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        corvanta::ui::registerBrowserSchemes();                                                              \
        QApplication app(argc, argv);                                                                        \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        return QTest::qExec(&tc, argc, argv);                                                                \
    }

// Waits for the next loadFinished; its ok flag, false on a timeout.
inline bool waitForLoad(QSignalSpy& spy, int timeoutMs = 30000)
{
    if (spy.isEmpty() && !spy.wait(timeoutMs)) return false;
    const bool ok = spy.takeFirst().at(0).toBool();
    return ok;
}

// Runs a script in the shown page and returns its value.
inline QVariant runScript(ui::EmbeddedBrowser& browser, const QString& script, int timeoutMs = 10000)
{
    // Shared: a late answer after a timeout must not touch this frame.
    auto result = std::make_shared<std::optional<QVariant>>();
    browser.view()->page()->runJavaScript(script, [result](const QVariant& v) { *result = v; });
    QElapsedTimer clock;
    clock.start();
    while (!result->has_value() && clock.elapsed() < timeoutMs) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return result->value_or(QVariant());
}

// Waits until `done` holds, serving events meanwhile.
template <class F> bool waitUntil(F done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return false;
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

} // namespace corvanta::test
