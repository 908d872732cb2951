#pragma once
// What the online logic asks of the main window. The Qt window implements it;
// tests and the command line implement it headlessly. Texts are GBK.
#include <string>

namespace corvanta::online {

// The route menu's entries that carry a check mark.
enum class Route { Automatic, Mirror1, Mirror2, Mirror3 };

enum class MessageIcon { Information, Question };

class OnlineView {
public:
    virtual ~OnlineView() = default;
    // Clears the four check marks and checks `route`.
    virtual void setRouteCheck(Route route) = 0;
    virtual void showMessage(const std::string& title, const std::string& text, MessageIcon icon) = 0;
    // Yes/No question; true for Yes.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    virtual void minimizeMainWindow() = 0;
    virtual void restoreMainWindow() = 0;
    // The updater has taken over: hide the main window and end the program
    // one second later.
    virtual void endAfterHandOver() = 0;
};

} // namespace corvanta::online
