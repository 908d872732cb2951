#pragma once
// What the main window's online entries do, looked up by their captions so
// that the main window's menu and toolbar tables stay the one place that
// lists the entries.
#include <QString>

#include <functional>

class QWidget;

namespace corvanta::ui {

class OnlineSession;

// The handler of a menu entry (by its top-level menu, submenu and caption),
// or empty when the entry is not an online one. `session` serves "软件升级".
std::function<void()> onlineMenuHandler(QWidget* mainWindow, OnlineSession* session, const QString& menu,
                                        const QString& submenu, const QString& caption);

// The handler of a toolbar button by its caption, or empty.
std::function<void()> onlineToolbarHandler(QWidget* mainWindow, const QString& caption);

} // namespace corvanta::ui
