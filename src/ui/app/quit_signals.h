#pragma once

class QWidget;

namespace corvanta::ui {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal) close the
// window the ordinary way, so the settings are saved and a running worker is
// stopped and joined instead of the process dying mid-write.
void closeOnTerminationSignals(QWidget* window);

} // namespace corvanta::ui
