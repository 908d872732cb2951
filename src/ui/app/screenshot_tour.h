// Pictures of the windows for review: the main window after an auto-mode-1
// run and every other window this program opens so far.
#pragma once

#include <QString>

namespace corvanta::ui {

// Writes PNG files into `dir`; returns the process exit code.
int runScreenshotTour(const QString& dir);

} // namespace corvanta::ui
