// Keeps widgets at fixed distances from chosen edges of their parent when
// the parent is resized. The geometry is the core's; this watches resizes.
#pragma once

class QWidget;

namespace corvanta::ui {

// Measures the control against its parent's current size. Attaching a
// control again replaces its record. The records go when the parent or the
// control is destroyed.
void anchorControl(QWidget* control, bool left, bool top, bool right, bool bottom);
// Presets 1..7 (1 all edges, 3 bottom-right, ...); other numbers do nothing.
void anchorPreset(QWidget* control, int preset);
// Number of controls anchored to the parent (tests).
int anchoredControlCount(const QWidget* parent);

} // namespace corvanta::ui
