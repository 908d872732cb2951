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

class FakeMainView : public generate::MainWindowView {
public:
    std::array<std::string, 6> boxes; // GBK, indexed by Box
    int lengthIndex = 0;
    QStringList log;
    bool offGuiThreadCall = false;
    ui::ResultListModel model;

    std::string boxText(generate::Box box) override
    {
        note(QStringLiteral("read %1").arg(static_cast<int>(box)));
        return boxes[static_cast<std::size_t>(box)];
    }
    void setBoxText(generate::Box box, const std::string& text) override
    {
        note(QStringLiteral("box %1=%2").arg(static_cast<int>(box)).arg(ui::fromGbk(text)));
        boxes[static_cast<std::size_t>(box)] = text;
    }
    int bodyLengthIndex() override { return lengthIndex; }
    void focusBox(generate::Box) override {}
    bool askYesNo(const std::string& text) override
    {
        note(QStringLiteral("ask ") + ui::fromGbk(text));
        return ui::askYesNo(nullptr, QStringLiteral("询问"), ui::fromGbk(text));
    }
    void processEvents() override {}
    void clearRows() override
    {
        note(QStringLiteral("clear"));
        model.clear();
    }
    void appendCandidateRow(const generate::NameCandidate& candidate) override
    {
        guard();
        model.appendCandidate(candidate);
    }
    void setListEnabled(bool enabled) override { note(QStringLiteral("list %1").arg(enabled)); }
    void setGenerateEnabled(bool enabled) override { note(QStringLiteral("generate %1").arg(enabled)); }
    void setGenerateCaption(const std::string& caption) override
    {
        note(QStringLiteral("caption ") + ui::fromGbk(caption));
    }
    void setHelpVisible(bool visible) override { note(QStringLiteral("help %1").arg(visible)); }
    void setFollowUpButtonsVisible(bool visible) override
    {
        note(QStringLiteral("followup %1").arg(visible));
    }
    void setProgressVisible(bool visible) override { note(QStringLiteral("progressbar %1").arg(visible)); }
    void setProgress(int position) override { note(QStringLiteral("progress %1").arg(position)); }
    void setStatusText(const std::string& text) override
    {
        note(QStringLiteral("status ") + ui::fromGbk(text));
    }

private:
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
    explicit BoxScript(bool answer = true)
        : previous_(ui::setMessageBoxHandler([this](const ui::BoxRequest& req) {
              shown.push_back(req);
              return answer_;
          })),
          answer_(answer)
    {
    }
    ~BoxScript() { ui::setMessageBoxHandler(std::move(previous_)); }
    void answer(bool yes) { answer_ = yes; }

    std::vector<ui::BoxRequest> shown;

private:
    ui::MessageBoxHandler previous_;
    bool answer_;
};

} // namespace corvanta::test
