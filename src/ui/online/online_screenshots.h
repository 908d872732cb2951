#pragma once
// The online windows' part of the screenshot tour: the viewers and the
// duplicate-name query with the local mirror's pages rendered.
#include <QString>

#include <functional>

class QWidget;

namespace corvanta::ui {

// `save` writes one window's picture under a file name; returns false when
// any picture failed.
bool runOnlineScreenshots(QWidget* mainWindow, const std::function<bool(QWidget*, const QString&)>& save);

} // namespace corvanta::ui
