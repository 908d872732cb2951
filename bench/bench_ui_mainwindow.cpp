// The largest combination run (50 characters, three-character bodies,
// 117,600 rows) through the real main window, shown offscreen: the time from
// the start of the run until its last row is in the list, and the longest
// gap between ticks of a 5 ms timer on the GUI thread meanwhile (how long the
// window could not respond): worst_stall_ms in wall time, worst_busy_ms in
// the GUI thread's own CPU time, which leaves out time other processes held
// the cores.
#include "app/paths.h"
#include "charbase/gbk.h"
#include "ui/app/main_window.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/result_list_model.h"

#include "stall_meter.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

#include <spawn.h>
#include <sys/wait.h>

using namespace Qt::StringLiterals;

using namespace corvanta;

namespace {

bench::TimedApplication& application()
{
    return bench::application("bench_ui_mainwindow");
}

void BM_MainWindowCombinationRun(benchmark::State& state)
{
    application();
    ui::setMessageBoxHandler([](const ui::BoxRequest&) { return true; });
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    const app::AppPaths paths =
        app::resolveAppPaths({root, root + "/data", root + "/cache", root + "/config"});
    std::vector<std::string> characters;
    for (int i = 0; i < 50; ++i)
        characters.push_back(gb2312Char(i * 7));
    double lastRowMs = 0;
    bench::StallMeter meter;

    for (auto _ : state) {
        ui::MainWindow window(paths);
        window.findChild<QComboBox*>(u"组合框1"_s)->setCurrentIndex(1); // 三字
        window.show();
        QCoreApplication::processEvents();

        QEventLoop loop;
        QObject::connect(&window, &ui::MainWindow::runFinished, &loop, &QEventLoop::quit);
        QElapsedTimer run;
        meter.start();
        run.start();
        window.startCombinationRun(characters);
        loop.exec();
        lastRowMs = std::max(lastRowMs, static_cast<double>(run.elapsed()));
        meter.stop();
        if (window.resultModel()->rowCount() != 117600)
            state.SkipWithError("the list does not hold 117,600 rows");
        window.close();
    }
    state.counters["rows"] = 117600;
    state.counters["last_row_ms"] = lastRowMs;
    state.counters["worst_stall_ms"] = meter.worstStallMs();
    state.counters["worst_busy_ms"] = meter.worstBusyMs();
}
BENCHMARK(BM_MainWindowCombinationRun)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// Start-up to a shown main window inside an application that already runs:
// settings read, lists filled, controls anchored, first paint done.
void BM_MainWindowStartup(benchmark::State& state)
{
    application();
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    for (auto _ : state) {
        const app::AppPaths paths =
            app::resolveAppPaths({root, root + "/data", root + "/cache", root + "/config"});
        ui::MainWindow window(paths);
        window.showAsSaved();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.grab());
        window.close();
    }
}
BENCHMARK(BM_MainWindowStartup)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// Process start to a mapped main window: the program itself, started with a
// fresh data root, ends as soon as its window is exposed. Includes loading
// the program and its libraries, and ending it (budget_ms: the limit).
void BM_ProcessStartToMappedWindow(benchmark::State& state)
{
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/corvanta";
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "XDG_DATA_HOME=" + root + "/data",
                                    "XDG_CACHE_HOME=" + root + "/cache",
                                    "XDG_CONFIG_HOME=" + root + "/config", "HOME=" + root};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string flag = "--exit-when-shown";
    char* argv[] = {const_cast<char*>(program.c_str()), flag.data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the program did not end cleanly");
    }
    state.counters["budget_ms"] = 1000;
}
BENCHMARK(BM_ProcessStartToMappedWindow)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
