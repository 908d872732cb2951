// The main window's controls, declared in one table: objectName, kind,
// parent, design geometry, design text and look. setupUi builds the widgets
// from the table and binds them to the typed pointers below; the window then
// only connects signals. A row that departs from the design on purpose says
// why in `departure`.
#pragma once

#include <QRect>
#include <QStringView>

#include <array>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableView;
class QToolBar;
class QWidget;

namespace corvanta::ui {

class RegionPicker;

enum class ControlKind {
    Label,         // plain caption or hint
    Edit,          // super edit box
    Combo,         // items: `text` split at '|'
    PictureButton, // flat, no focus, icon the size of the button
    Button,
    Radio,
    Frame,
    Bar, // thin decoration bar
    Panel,
    Picture, // picture box
    List,    // the result list
    Progress,
    Toolbar,
    RegionPicker,
    Hyperlink, // invisible
    Check,
};

enum class ControlLook {
    Plain,
    Input, // "宋体" 10 points, red
    Hint,  // grey hint text
    Bold,
    Link, // pointing-hand cursor
};

// A height of kToBottom reaches down to the client area's bottom edge.
inline constexpr int kToBottom = -1;

struct MainWindowUi;

struct ControlDecl {
    QStringView name; // objectName; empty for plain captions
    ControlKind kind;
    QStringView parent; // empty: the client area
    QRect geometry;     // design geometry in the parent's coordinates
    QStringView text;   // design text; a tooltip follows a '\n'
    ControlLook look = ControlLook::Plain;
    bool hidden = false;
    QStringView departure; // why this row differs from the design, if it does
    std::function<void(MainWindowUi&, QWidget*)> bind;
};

// The table, parents before their children.
const std::vector<ControlDecl>& mainWindowControls();

struct MainWindowUi {
    QWidget* client = nullptr;
    QLineEdit* region = nullptr;             // "编辑框1"
    QLineEdit* suffix = nullptr;             // "编辑框2"
    std::array<QLineEdit*, 5> restricted{};  // "编辑框A1".."编辑框A5"
    QComboBox* bodyLength = nullptr;         // "组合框1"
    QPushButton* lengthButton = nullptr;     // "图形按钮m5"
    std::array<QLabel*, 3> hints{};          // "透明标签1".."透明标签3"
    QFrame* ownerFrame = nullptr;            // "外形框5"
    QLineEdit* surname = nullptr;            // "编辑框N1"
    QLineEdit* givenName = nullptr;          // "编辑框N2"
    QComboBox* gender = nullptr;             // "组合框SX"
    QPushButton* genderButton = nullptr;     // "图形按钮m4"
    std::array<QComboBox*, 4> birth{};       // "组合框18", "组合框21", "组合框22", "组合框23"
    QLabel* balancePicture = nullptr;        // "图片框1"
    QTableView* list = nullptr;              // "超级列表框1"
    QLabel* placeholder = nullptr;           // "图片框3"
    QPushButton* generateButton = nullptr;   // "按钮1"
    QPushButton* filterButton = nullptr;     // "按钮2"
    QPushButton* attributesButton = nullptr; // "按钮3"
    QPushButton* helpButton = nullptr;       // "按钮4"
    // By mode: auto mode 1, auto mode 2, combination.
    std::array<QRadioButton*, 3> modeRadios{}; // "单选框1", "单选框3", "单选框2"
    std::array<QPushButton*, 3> modeButtons{}; // "图形按钮m1".."图形按钮m3"
    QWidget* modeBase = nullptr;               // "图片框模式底"
    QProgressBar* progress = nullptr;          // "进度条4"
    std::array<QFrame*, 4> bars{};             // "进度条1", "进度条2", "进度条3", "进度条5"
    QLabel* maximizeLabel = nullptr;           // "透明标签4"
    QCheckBox* sortByRating = nullptr;         // "选择框推荐度": sort each run's rows by rating
    QPushButton* logoButton = nullptr;         // "图形按钮1"
    QToolBar* toolbar = nullptr;               // "工具条1"
    RegionPicker* regionPicker = nullptr;      // "外形框dq"
    QLabel* statusText = nullptr;              // part 1 of "状态条1"

    // Builds every control of the table into `window` at its design size.
    void setupUi(QMainWindow* window);
};

} // namespace corvanta::ui
