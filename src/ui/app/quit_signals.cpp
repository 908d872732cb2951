#include "ui/app/quit_signals.h"

#include "ui/charbase/message_box.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace corvanta::ui {

namespace {

int signalPipe[2] = {-1, -1};
constexpr int kTerminationSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int)
{
    // Only async-signal-safe work here. A second signal takes the default
    // way out, so a shutdown that hangs can still be ended with Ctrl+C.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    for (int sig : kTerminationSignals)
        sigaction(sig, &fallback, nullptr);
    // Wake the event loop.
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(signalPipe[0], &byte, 1);
}

} // namespace

void closeOnTerminationSignals(QWidget* window)
{
    if (signalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [window, notifier] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(signalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        // A box open at that moment (a start-up notice, a question) would
        // keep its own loop running, and the window's close would wait on it.
        closeOpenBoxes();
        window->close();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : kTerminationSignals)
        sigaction(sig, &action, nullptr);
}

} // namespace corvanta::ui
