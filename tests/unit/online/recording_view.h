#pragma once
// A headless main window for the online logic: it records what the window
// would show and answers questions from a script.
#include "charbase/gbk.h"
#include "online/online_view.h"

#include <mutex>
#include <string>
#include <vector>

namespace corvanta::test {

class RecordingView : public online::OnlineView {
public:
    struct Message {
        std::string title, text; // UTF-8
        online::MessageIcon icon;
    };

    bool answer = false; // to every question
    std::vector<Message> messages;
    std::vector<std::string> questions; // UTF-8 text
    std::vector<online::Route> checks;
    std::vector<std::string> windowEvents; // "minimize", "restore", "end"

    void setRouteCheck(online::Route r) override { lock(), checks.push_back(r); }
    void showMessage(const std::string& title, const std::string& text, online::MessageIcon icon) override
    {
        auto l = lock();
        messages.push_back({toUtf8(title), toUtf8(text), icon});
    }
    bool askYesNo(const std::string& title, const std::string& text) override
    {
        auto l = lock();
        questions.push_back(toUtf8(title) + "|" + toUtf8(text));
        return answer;
    }
    void minimizeMainWindow() override { lock(), windowEvents.push_back("minimize"); }
    void restoreMainWindow() override { lock(), windowEvents.push_back("restore"); }
    void endAfterHandOver() override { lock(), windowEvents.push_back("end"); }

private:
    std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }
    std::mutex mutex_;
};

} // namespace corvanta::test
