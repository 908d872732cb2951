// Shows a window opened from another one (the filter, the attribute query,
// and every window added later) as its child: centred on it, kept above it
// by the window manager (transient parent), deleted when closed.
#pragma once

class QWidget;

namespace corvanta::ui {

// `window` becomes a top-level window with `parent` as its parent.
void showChildWindow(QWidget* window, QWidget* parent);

} // namespace corvanta::ui
