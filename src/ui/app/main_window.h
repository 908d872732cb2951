// The main window "Corvanta v8.0": the inputs of a generation run, the result
// list, the owner row and the mode selectors.
//
// Its controls are declared in main_window_ui (objectName = the control's
// name: "编辑框1", "超级列表框1", "按钮1", "图形按钮m1" ...); the region picker
// is a widget of its own; the menus, toolbar and right-click menu come from
// the tables of main_menus and run their commands through dispatcher(). The
// window talks to the generators through generate::MainWindowView on the GUI
// thread; runs go through a WorkerBridge. Every message box goes through
// ui::showInformation / ui::askYesNo.
#pragma once

#include "app/main_logic.h"
#include "app/paths.h"
#include "app/settings_store.h"
#include "generate/data.h"
#include "generate/main_view.h"
#include "ui/app/main_menus.h"
#include "ui/app/main_window_ui.h"

#include <QMainWindow>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QMenu;
class QTimer;

namespace corvanta::ui {

class OnlineSession;
class ResultListModel;
class WorkerBridge;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window from the settings file of `paths` (decided by start-up).
    explicit MainWindow(app::AppPaths paths, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Shows the window normal or maximized as it was last closed.
    void showAsSaved();

    // --- actions, also used by tests ---
    void generate(); // "按钮1"
    void selectMode(app::GenerationMode mode);
    app::GenerationMode mode() const;
    void cycleBodyLength(); // "图形按钮m5"
    void toggleGender();    // "图形按钮m4"
    void showHelpText();
    void openRegionPicker(); // click into "编辑框1"
    void hideRegionPicker();
    // Fills the right-click menu for a row; false (and nothing shown) when the
    // row has no full name.
    bool prepareContextMenu(int row);
    QMenu* contextMenu() const { return contextMenu_; }
    void openFilter(); // "按钮2"
    // Starts a combination run over the given characters (GBK, one each), as
    // the combination window's OK does.
    void startCombinationRun(std::vector<std::string> characters);
    bool isRunning() const;
    // Waits for a running generation and shows its last rows (tests, screenshots).
    void waitForRun();
    // Stops a running generation cooperatively, waits for it and leaves the
    // window idle, ready for the next run.
    void stopRun();

    // --- what the windows opened from here read ---
    CommandDispatcher& dispatcher() { return dispatcher_; }
    const MainWindowUi& controls() const { return ui_; }
    std::string regionPrefix() const;   // GBK text of "编辑框1"
    std::string industrySuffix() const; // GBK text of "编辑框2"
    // The row the right-click menu was opened on, until the next right-click.
    const std::optional<app::ContextMenuState>& menuState() const { return menuState_; }
    std::filesystem::path dataDir() const;
    void showStatus(const QString& text);

    // The assessment windows (main_window_assess.cpp).
    void openEvaluation(const QString& body);
    void openAttributeWindow();
    void openShortlistWindow();
    void openBalanceWindow();

    // The mirror selection, the route menu's check marks and the version
    // check; main() starts the selection once the window is shown.
    OnlineSession* online() const { return online_; }

    ResultListModel* resultModel() const { return model_; }
    const app::SettingsStore& settings() const { return store_; }
    const app::AppPaths& paths() const { return paths_; }
    // The generation data, replaceable by tests.
    void setGenerationData(generate::GenerationData replacement) { data_ = std::move(replacement); }

signals:
    // A generation run has ended and its rows are shown.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GuiView;

    void wireControls();
    void wireResultList();
    // Sorts the rows by rating, best first, when "按推荐度排序" is ticked.
    void sortByRatingIfAsked();
    void clearList();
    void buildMenus();
    void attachAnchors();
    void restoreSettings();
    void fillBirthBoxes();
    void applyBodyLengthLayout();
    void hideFollowUpButtons();
    void updatePlaceholder();
    void updateMaximizeLabel();
    void saveOwnerSettings();
    void saveAllSettings();
    // Takes the owner row back from the settings (a balance window closed).
    void reloadOwnerRow();
    app::MainSettings currentSettings() const;
    void startJob(std::function<void(generate::MainWindowView&, std::stop_token)> job);
    void startAutoRun(app::GenerationMode m);
    void openCombinationWindow();
    void clearForRun();
    void onRunFinished();
    void onResultDoubleClicked(int row);

    app::AppPaths paths_;
    app::SettingsStore store_;
    generate::GenerationData data_;
    app::MainSettings saved_;

    MainWindowUi ui_;
    CommandDispatcher dispatcher_;
    QMenu* contextMenu_ = nullptr; // "隐藏菜单"
    QTimer* endTimer_ = nullptr;   // "结束时钟"
    OnlineSession* online_ = nullptr;
    std::optional<app::ContextMenuState> menuState_;

    ResultListModel* model_ = nullptr;
    std::unique_ptr<GuiView> view_;
    std::unique_ptr<WorkerBridge> bridge_;
    bool settingsSaved_ = false;
};

// The handlers of the commands that the main window serves itself (help,
// exit, filter, the right-click entries, the attribute query, calculator and
// notepad). Windows opened from the main window add theirs next to these.
void registerMainCommands(MainWindow& window);
// The online windows, the outside links, the route menu and the version check.
void registerOnlineCommands(MainWindow& window);

} // namespace corvanta::ui
