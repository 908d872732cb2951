// The main window "Corvanta v8.0": the inputs of a generation run, the result
// list, the region picker, the owner row, the toolbar and the menus.
//
// Controls carry their names as objectName ("编辑框1", "超级列表框1", "按钮1",
// "图形按钮m1" ...). The window talks to the generators through
// generate::MainWindowView on the GUI thread; runs go through a WorkerBridge.
// Every message box goes through ui::showInformation / ui::askYesNo.
#pragma once

#include "app/main_logic.h"
#include "app/paths.h"
#include "app/settings_store.h"
#include "generate/data.h"
#include "generate/main_view.h"

#include <QMainWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolBar;
class QToolButton;

namespace corvanta::ui {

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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class GuiView;

    void buildControls();
    void buildToolbar();
    void buildMenus();
    void buildContextMenu();
    void fillProvinces();
    void attachAnchors();
    void applyInputFont();
    void restoreSettings();
    void applyBodyLengthLayout();
    void updatePlaceholder();
    void rebuildCities();
    void onProvinceChanged();
    void onCityChanged();
    void saveOwnerSettings();
    void saveAllSettings();
    app::MainSettings currentSettings() const;
    void showLater();
    // The assessment windows (main_window_assess.cpp).
    void openEvaluation(const QString& body);
    void evaluateFromMenu();
    void openAttributeWindow();
    void openShortlistWindow();
    void openBalanceWindow();
    void openCalculator();
    void openTextEditor();
    void openAttributeQuery(int tab);
    void startJob(std::function<void(generate::MainWindowView&, std::stop_token)> job);
    void onRunFinished();
    void onResultDoubleClicked(int row);
    void copyFullName();
    void setRestrictedFromMenu(int index);
    void addRowToShortlist();
    void exportAllNames();
    QAction* laterAction(QMenu* menu, const QString& caption);

    app::AppPaths paths_;
    app::SettingsStore store_;
    generate::GenerationData data_;
    app::MainSettings saved_;

    QWidget* client_ = nullptr;
    QLineEdit* region_ = nullptr;               // "编辑框1"
    QLineEdit* suffix_ = nullptr;               // "编辑框2"
    std::array<QLineEdit*, 5> restricted_{};    // "编辑框A1".."编辑框A5"
    QComboBox* bodyLength_ = nullptr;           // "组合框1"
    QPushButton* lengthButton_ = nullptr;       // "图形按钮m5"
    QLabel* hint1_ = nullptr;                   // "透明标签1"
    QLabel* hint2_ = nullptr;                   // "透明标签2"
    QLabel* hint3_ = nullptr;                   // "透明标签3"
    QFrame* ownerFrame_ = nullptr;              // "外形框5"
    QLineEdit* surname_ = nullptr;              // "编辑框N1"
    QLineEdit* givenName_ = nullptr;            // "编辑框N2"
    QComboBox* gender_ = nullptr;               // "组合框SX"
    QPushButton* genderButton_ = nullptr;       // "图形按钮m4"
    std::array<QComboBox*, 4> birth_{};         // "组合框18", "组合框21", "组合框22", "组合框23"
    QLabel* balancePicture_ = nullptr;          // "图片框1"
    QTableView* list_ = nullptr;                // "超级列表框1"
    QLabel* placeholder_ = nullptr;             // "图片框3"
    QPushButton* generateButton_ = nullptr;     // "按钮1"
    QPushButton* filterButton_ = nullptr;       // "按钮2"
    QPushButton* attributesButton_ = nullptr;   // "按钮3"
    QPushButton* helpButton_ = nullptr;         // "按钮4"
    std::array<QRadioButton*, 3> modeRadios_{}; // "单选框1", "单选框3", "单选框2" (by mode)
    QWidget* modeBase_ = nullptr;               // "图片框模式底"
    std::array<QPushButton*, 3> modeButtons_{}; // "图形按钮m1".."图形按钮m3"
    QProgressBar* progress_ = nullptr;          // "进度条4"
    std::array<QFrame*, 4> bars_{};             // "进度条1", "进度条2", "进度条3", "进度条5"
    QLabel* maximizeLabel_ = nullptr;           // "透明标签4"
    QPushButton* logoButton_ = nullptr;         // "图形按钮1"
    QLabel* statusText_ = nullptr;              // part 1 of "状态条1"
    QToolBar* toolbar_ = nullptr;               // "工具条1"
    QFrame* regionFrame_ = nullptr;             // "外形框dq"
    QListWidget* provinces_ = nullptr;          // "超级列表框sj"
    QListWidget* cities_ = nullptr;             // "超级列表框cj"
    QTimer* endTimer_ = nullptr;                // "结束时钟"

    QMenu* contextMenu_ = nullptr; // "隐藏菜单"
    std::optional<app::ContextMenuState> menuState_;
    QAction* copyAction_ = nullptr;
    QAction* evaluateAction_ = nullptr;
    QAction* searchAction_ = nullptr;
    QAction* duplicateAction_ = nullptr;
    std::array<QAction*, 4> restrictActions_{};
    QAction* shortlistAction_ = nullptr;
    QAction* exportAction_ = nullptr;

    ResultListModel* model_ = nullptr;
    std::unique_ptr<GuiView> view_;
    std::unique_ptr<WorkerBridge> bridge_;
    bool settingsSaved_ = false;
};

} // namespace corvanta::ui
