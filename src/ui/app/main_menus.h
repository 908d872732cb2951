// The main window's menus, toolbar and right-click menu, declared as tables
// of entries. Every entry names a Command; the window (and each window that
// is opened from it) registers a handler per command with a
// CommandDispatcher. A command without a handler shows the "later version"
// notice, so an entry is never dead.
//
// Adding an opener: give the entry's command a handler with
// CommandDispatcher::on (see ARCHITECTURE.md, "How to add a window"); a new
// entry is one more row in a table below and, if it needs one, a Command.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QToolBar;

namespace corvanta::ui {

enum class Command {
    // Main window's own.
    ShowHelp,
    Exit,
    OpenFilter,         // "按钮2"
    OpenAttributePages, // "按钮3"
    // Result list rows (right-click menu and double-click).
    CopyFullName,
    EvaluateRow, // "测算公司名": the body is the full name without prefix and suffix
    WebSearchRow,
    DuplicateQueryRow,
    SetRestricted, // index: the restricted box 0..3
    AddRowToShortlist,
    ExportAllNames,
    ExportBatchSheet, // the whole batch as XLSX or CSV
    // Other windows and tools. `body` carries a name body where there is one.
    Evaluate,       // openEvaluationWindow(prefix box, body, suffix box)
    DuplicateQuery, // the duplicate-name query window, body prefilled
    OpenShortlist,
    OpenBalance,
    OpenArticle, // caption: the menu text; menu: its menu path
    OpenKnowledge,
    OpenCalendarPage, // caption: "历史上的今天", "黄道吉日" or "万年历"
    OpenDictionary,
    OpenOpeningDay,
    OpenDocuments,
    OpenAttributeQuery, // index: the tab 0..3
    OpenTrademarkQuery,
    ChooseRoute, // index: 0 automatic, 1..3 the mirrors
    ExplainRoutes,
    StartCalculator,
    OpenTextEditor,
    OpenContact,
    OpenLegalNotice,
    CheckUpgrade,
    OpenHomePage,
};

struct CommandArgs {
    QString caption;  // the entry's caption as the table declares it
    QString menu;     // its menu path ("[&P]其他功能/软件设置/访问线路设置")
    int index = 0;    // its position in its group
    std::string body; // GBK name body, for commands that work on one
};

class CommandDispatcher {
public:
    using Handler = std::function<void(const CommandArgs&)>;

    void on(Command command, Handler handler) { handlers_[command] = std::move(handler); }
    bool handles(Command command) const { return handlers_.count(command) != 0; }
    // Runs the command's handler, or the fallback when it has none.
    void run(Command command, const CommandArgs& args = {}) const;
    void setFallback(Handler handler) { fallback_ = std::move(handler); }

private:
    std::map<Command, Handler> handlers_;
    Handler fallback_;
};

// Entries of one menu (path: top menu, then submenus, joined by '/') that
// share a command; each caption's index is its position in the group.
struct MenuGroup {
    QStringView path;
    Command command;
    std::vector<QStringView> captions;
    bool separatorBefore = false;
    bool checkable = false;
};
const std::vector<MenuGroup>& mainMenuGroups();

struct ToolbarEntry {
    QStringView caption;
    Command command;
    int icon; // toolbarIcon index
};
const std::vector<ToolbarEntry>& toolbarEntries();

// The right-click menu "隐藏菜单"; captions are filled when it opens.
struct ContextEntry {
    QStringView name;
    Command command;
    int index = 0;
    bool separatorBefore = false;
};
const std::vector<ContextEntry>& contextMenuEntries();

// Builders: every action gets its caption (context entries: their name) as
// objectName and runs its command through `dispatcher`, which must outlive
// the widgets.
void buildMainMenus(QMenuBar* bar, const CommandDispatcher& dispatcher);
void buildToolbar(QToolBar* toolbar, const CommandDispatcher& dispatcher);
void buildContextMenu(QMenu* menu, const CommandDispatcher& dispatcher);

} // namespace corvanta::ui
