// The shortlist window "自选列表": the shortlist of the main window's suffix
// and prefix (fixed when the window opens) with print, clear and export.
//
//     auto* w = new ShortlistWindow(dataDir, suffix, prefix, mainWindow);
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->showMaximized();                      // not modal
//
// Controls: see ShortlistPane ("超文本浏览框2", "按钮1", "按钮5", "按钮2").
#pragma once

#include <QWidget>

#include <filesystem>

namespace corvanta::ui {

class ShortlistPane;

class ShortlistWindow : public QWidget {
    Q_OBJECT
public:
    ShortlistWindow(const std::filesystem::path& dataDir, const QString& suffix, const QString& prefix,
                    QWidget* parent = nullptr);
    ShortlistPane* pane() const { return pane_; }

private:
    ShortlistPane* pane_ = nullptr;
};

} // namespace corvanta::ui
