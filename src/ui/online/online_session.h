#pragma once
// The main window's online side: the mirror selection started at the end of
// start-up (with its 10 ms poll), the route menu "访问线路设置" with its check
// marks, "操作说明" and "软件升级", and the end of the program after a
// hand-over to the updater.
#include "app/paths.h"
#include "online/mirror_list.h"
#include "online/online_view.h"

#include <QObject>

#include <array>
#include <memory>

class QAction;
class QMainWindow;
class QMenu;
class QTimer;

namespace corvanta::online {
class MirrorSelector;
}

namespace corvanta::ui {

class GuiCallQueue;

class OnlineSession : public QObject, public online::OnlineView {
    Q_OBJECT
public:
    OnlineSession(QMainWindow* mainWindow, app::AppPaths paths);
    ~OnlineSession() override;

    // The checkable entries "自动选择", "线路一", "线路二", "线路三" of the
    // route menu, in that order; the session keeps their check marks.
    void setRouteActions(const std::array<QAction*, 4>& actions);
    // Fills `routeMenu` with those four entries and "操作说明", connected to
    // chooseRoute and explainRoutes.
    void buildRouteMenu(QMenu* routeMenu);
    // index: 0 automatic, 1..3 the mirrors.
    void chooseRoute(int index);
    // "操作说明".
    void explainRoutes();
    // Starts the mirror selection; call once, at the end of start-up.
    void start();
    // "软件升级".
    void checkForUpdateNow();

    QAction* routeAction(online::Route route) const;
    bool selectionCompleted() const;

    // online::OnlineView, GUI thread.
    void setRouteCheck(online::Route route) override;
    void showMessage(const std::string& title, const std::string& text, online::MessageIcon icon) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    void minimizeMainWindow() override;
    void restoreMainWindow() override;
    void endAfterHandOver() override;

signals:
    void selectionFinished();

private:
    QMainWindow* main_;
    app::AppPaths paths_;
    online::MirrorList mirrors_;
    std::array<QAction*, 4> routes_{};
    QTimer* poll_ = nullptr;
    QTimer* endTimer_ = nullptr;
    GuiCallQueue* queue_ = nullptr;
    std::unique_ptr<online::MirrorSelector> selector_;
};

} // namespace corvanta::ui
