#pragma once
// What the viewer windows share: their toolbar built from (caption, action)
// rows, the browser filling the window, and the status bar.
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QMainWindow;
class QWidget;

namespace corvanta::ui {

class EmbeddedBrowser;

using ToolbarRows = std::vector<std::pair<QString, std::function<void()>>>;

// Sets the window's object name and caption, its design size, a browser
// "超文本浏览框1" filling the window (below `banner` when one is given) and a
// status bar "状态条1"; the window deletes itself when closed.
EmbeddedBrowser* setUpViewerWindow(QMainWindow* window, const QString& name, int width, int height,
                                   QWidget* banner = nullptr);
// The toolbar "工具条1" with one button per row, in order; "后退" and "前进"
// also answer Alt+Left and Alt+Right.
void addViewerToolbar(QMainWindow* window, const ToolbarRows& rows);
// The rows "后退" and "前进" of `browser`.
ToolbarRows historyRows(EmbeddedBrowser* browser);

} // namespace corvanta::ui
