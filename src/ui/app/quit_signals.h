#pragma once

class QWidget;

namespace corvanta::ui {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal) close the
// window the ordinary way, so the settings are saved and a running worker is
// stopped and joined instead of the process dying mid-write. The first signal
// only: a second one ends the process the default way.
void closeOnTerminationSignals(QWidget* window);

} // namespace corvanta::ui
