// corvanta-updater: started by the desktop application after the user agreed
// to an update (or the version file forced one). It finds its instructions in
// the hand-over file of the data root. "--no-dialogs" reports on standard
// error instead of windows (scripts and tests).
#include "app/paths.h"
#include "app/program_info.h"
#include "updater/update_window.h"
#include "updater/updater.h"

#include <QApplication>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <thread>

#include <unistd.h>

#ifndef CORVANTA_UPDATE_PUBLIC_KEY
#define CORVANTA_UPDATE_PUBLIC_KEY ""
#endif

using namespace corvanta;

namespace {

// The program that handed over ends about a second later; its successor
// starts only after it, so the two never write the settings at once.
void waitForHandingProgram(pid_t parent)
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/" + std::to_string(parent) + "/exe", ec);
    if (ec || exe.filename() != "corvanta") return;
    for (int i = 0; i < 100 && ::getppid() == parent; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
}

updater::UpdateRequest buildRequest()
{
    app::setAppPaths(app::resolveAppPaths(app::PathEnvironment::fromProcess()));
    updater::UpdateRequest req;
    req.handOver = updater::readHandOver(app::dataRoot() + "Quillon.txt");
    req.publicKey = CORVANTA_UPDATE_PUBLIC_KEY;
    req.runningVersion = app::appVersion();
    return req;
}

int exitCode(const updater::UpdateResult& r)
{
    return r.outcome == updater::Outcome::Installed ? 0 : 10 + static_cast<int>(r.outcome);
}

} // namespace

int main(int argc, char** argv)
{
    if (bool help = false; app::wantsInfo(argc, argv, help)) {
        if (!help) {
            std::cout << app::versionText("corvanta-updater");
            return 0;
        }
        std::cout << "Usage: corvanta-updater [--no-dialogs]\n"
                     "Installs the update that the Corvanta desktop application handed over: downloads\n"
                     "the package named in the hand-over file of the data root, checks its signature,\n"
                     "replaces the installed tree and starts the new version. The desktop application\n"
                     "starts it; there is no need to run it by hand.\n"
                     "\nOptions:\n"
                     "  --no-dialogs   report on standard error instead of in windows\n"
                     "  -h, --help     show this help and exit\n"
                     "  -V, --version  show the version and exit\n"
                     "\nExit status with --no-dialogs: 0 when the update was installed, 10 and above\n"
                     "for the reason it was not.\n"
                  << app::helpFooter();
        return 0;
    }
    // A file-size limit must show up as a failed write, not kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    const pid_t parent = ::getppid();
    bool dialogs = true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--no-dialogs") == 0) dialogs = false;

    updater::UpdateRequest req = buildRequest();
    if (!dialogs) {
        updater::UpdateResult r = updater::runUpdate(req);
        if (r.outcome == updater::Outcome::Installed) {
            waitForHandingProgram(parent);
            r = updater::startAndConfirm(std::move(r));
        }
        std::cerr << updater::outcomeMessage(r, req.runningVersion) << "\n(" << r.detail << ")\n";
        return exitCode(r);
    }
    QApplication application(argc, argv);
    updater::UpdateWindow window(std::move(req), [parent] { waitForHandingProgram(parent); });
    window.show();
    window.begin();
    return QApplication::exec();
}
