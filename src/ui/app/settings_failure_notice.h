// Tells the user, once per run, that the settings file cannot be written, so
// that inputs which will not come back at the next start are not lost silently.
#pragma once

class QWidget;

namespace corvanta::ui {

// Installs the settings-write failure handler; the box shows on the GUI
// thread over `parent`, whatever thread failed to write.
void reportSettingsWriteFailures(QWidget* parent);

} // namespace corvanta::ui
