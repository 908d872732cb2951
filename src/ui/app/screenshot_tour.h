// Pictures of the windows for review: the main window after an auto-mode-1
// run and every other window this program opens so far, each at the size it
// opens with (maximised where it opens so), the evaluation report scrolled to
// its end, the balance window as it comes back after a close.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvanta::ui {

// Waits until the window is on the screen and a window manager has stopped
// moving and resizing it (at most a few seconds); false when it never showed.
bool settleWindow(QWidget* window);
// Spins the event loop until `done` holds or `timeoutMs` has passed; whether
// it holds.
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 30000);

// Writes PNG files into `dir`; returns the process exit code.
int runScreenshotTour(const QString& dir);

} // namespace corvanta::ui
