// Keeps widgets at fixed distances from chosen edges of their parent when
// the parent is resized. The geometry is the core's; this watches resizes.
#pragma once

class QSize;
class QTabWidget;
class QWidget;

namespace corvanta::ui {

// Measures the control against its parent's current size. Attaching a
// control again replaces its record. The records go when the parent or the
// control is destroyed.
void anchorControl(QWidget* control, bool left, bool top, bool right, bool bottom);
// Presets 1..7 (1 all edges, 3 bottom-right, ...); other numbers do nothing.
void anchorPreset(QWidget* control, int preset);
// The size a page of `tabs` gets once the tab control is laid out at its
// current size. A page has no real size before its window is shown (Qt gives
// it 640 x 480); controls anchored to a page are measured against this.
QSize tabPageSize(const QTabWidget* tabs);
// Number of controls anchored to the parent (tests).
int anchoredControlCount(const QWidget* parent);

} // namespace corvanta::ui
