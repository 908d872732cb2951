// A main window stand-in for the window tests: records every call it gets,
// in order, with the thread it came on, and shows rows in a ResultListModel.
#pragma once

#include "charbase/gbk.h"
#include "generate/main_view.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/result_list_model.h"

#include <QApplication>
#include <QStringList>
#include <QThread>

#include <array>

namespace corvanta::test {

using namespace Qt::StringLiterals;

// Logs each GUI call as a short string and flags any call made off the GUI thread. Candidate rows
// go to its own model without being logged.
class FakeMainView : public generate::MainWindowView {
public:
    // Indexed by static_cast of Box, for example RegionPrefix at 0 and Restricted1 at 2; the
    // values are GBK bytes.
    std::array<std::string, 6> boxes; // GBK, indexed by Box
    int lengthIndex = 0;
    QStringList log;
    // Once set to true, nothing resets it, so a single stray call is enough to fail a test.
    bool offGuiThreadCall = false;
    ui::ResultListModel model;

    // Logs the numeric value of the box, for example "read 2" for Restricted1, before returning
    // the stored bytes.
    std::string boxText(generate::Box box) override
    {
        note(u"read %1"_s.arg(static_cast<int>(box)));
        return boxes[static_cast<std::size_t>(box)];
    }
    void setBoxText(generate::Box box, const std::string& text) override
    {
        note(u"box %1=%2"_s.arg(static_cast<int>(box)).arg(ui::fromGbk(text)));
        boxes[static_cast<std::size_t>(box)] = text;
    }
    int bodyLengthIndex() override { return lengthIndex; }
    void focusBox(generate::Box) override {}
    // Logs the question, then shows a box titled 询问 through ui::askYesNo. A BoxScript can
    // intercept that box and answer it.
    bool askYesNo(const std::string& text) override
    {
        note(u"ask "_s + ui::fromGbk(text));
        return ui::askYesNo(nullptr, u"询问"_s, ui::fromGbk(text));
    }
    void processEvents() override {}
    void clearRows() override
    {
        note(u"clear"_s);
        model.clear();
    }
    // Only guarded, never logged, so a 117600-row run does not fill the log.
    void appendCandidateRow(const generate::NameCandidate& candidate) override
    {
        guard();
        model.appendCandidate(candidate);
    }
    void setListEnabled(bool enabled) override { note(u"list %1"_s.arg(enabled)); }
    void setGenerateEnabled(bool enabled) override { note(u"generate %1"_s.arg(enabled)); }
    void setGenerateCaption(const std::string& caption) override
    {
        note(u"caption "_s + ui::fromGbk(caption));
    }
    void setHelpVisible(bool visible) override { note(u"help %1"_s.arg(visible)); }
    void setFollowUpButtonsVisible(bool visible) override { note(u"followup %1"_s.arg(visible)); }
    void setProgressVisible(bool visible) override { note(u"progressbar %1"_s.arg(visible)); }
    void setProgress(int position) override { note(u"progress %1"_s.arg(position)); }
    void setStatusText(const std::string& text) override { note(u"status "_s + ui::fromGbk(text)); }

private:
    // A call counts as off-thread when the current thread is not the thread of the application
    // object.
    void guard()
    {
        if (QThread::currentThread() != qApp->thread()) offGuiThreadCall = true;
    }
    void note(const QString& entry)
    {
        guard();
        log << entry;
    }
};

// Answers every message box from a script and remembers what was shown.
class BoxScript {
public:
    // previous_ is declared first, so it is initialized first and holds the handler in place
    // before this one. The lambda reads answer_ only when a box is requested, by which time
    // answer_ is set.
    explicit BoxScript(bool answer = true)
        : previous_(ui::setMessageBoxHandler([this](const ui::BoxRequest& req) {
              shown.push_back(req);
              return answer_;
          })),
          answer_(answer)
    {
    }
    // Reinstalls the handler that was in place before construction.
    ~BoxScript() { ui::setMessageBoxHandler(std::move(previous_)); }
    // Changes the reply given to boxes shown after this call.
    void answer(bool yes) { answer_ = yes; }

    std::vector<ui::BoxRequest> shown;

private:
    ui::MessageBoxHandler previous_;
    bool answer_;
};

} // namespace corvanta::test
