// What the generators, the filter's rebuild and the combination run need of
// the main window. The Qt main window implements it; the CLI and the tests
// implement it headlessly.
//
// Threads: every call comes from the worker thread that runs the generation
// (or rebuild). An implementation on a GUI toolkit forwards each call to its
// GUI thread in call order; getters and askYesNo wait for the answer, which
// blocks the worker only. All texts are GBK.
#pragma once

#include "generate/candidate.h"

#include <string>

namespace corvanta::generate {

struct RowSpan;

// The edit boxes a run reads and writes back.
enum class Box {
    RegionPrefix,   // "编辑框1" (地区前缀)
    IndustrySuffix, // "编辑框2" (行业后缀)
    Restricted1,    // "编辑框A1" .. "编辑框A4" (字词限定)
    Restricted2,
    Restricted3,
    Restricted4,
};

inline Box restrictedBox(int position) // position 1..4
{
    return static_cast<Box>(static_cast<int>(Box::Restricted1) + position - 1);
}

class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // --- settings boxes ---
    virtual std::string boxText(Box box) = 0;
    virtual void setBoxText(Box box, const std::string& text) = 0;
    // Selected row of "组合框1": 0 二字, 1 三字, 2 四字.
    virtual int bodyLengthIndex() = 0;
    virtual void focusBox(Box box) = 0;

    // Yes/No question box titled "询问" with the question icon; true for Yes.
    // A window that closes while a question is pending answers No.
    virtual bool askYesNo(const std::string& text) = 0;
    // Let pending user-interface events run (a no-op where the worker does
    // not share the GUI thread).
    virtual void processEvents() = 0;

    // --- the result list "超级列表框1" ---
    virtual void clearRows() = 0;
    // Appends one row at index candidate.number - 1 (the list then holds
    // exactly number - 1 rows). Rows of a run arrive in order and may be
    // shown in batches.
    virtual void appendCandidateRow(const NameCandidate& candidate) = 0;
    // Appends several rows at once, in order, as a span of the list's flat
    // storage (rows.h), with the same numbering rule. The default hands them
    // to appendCandidateRow one by one; a list view keeps the span instead.
    virtual void appendCandidateRows(const RowSpan& rows);
    virtual void setListEnabled(bool enabled) = 0;

    // --- buttons, progress, status ---
    virtual void setGenerateEnabled(bool enabled) = 0;               // "按钮1"
    virtual void setGenerateCaption(const std::string& caption) = 0; // "按钮1": "生成" or "%45"
    virtual void setHelpVisible(bool visible) = 0;                   // "按钮4" 使用帮助
    virtual void setFollowUpButtonsVisible(bool visible) = 0;        // "按钮2" and "按钮3"
    virtual void setProgressVisible(bool visible) = 0;               // "进度条4"
    virtual void setProgress(int position) = 0;                      // "进度条4", 0..100
    virtual void setStatusText(const std::string& text) = 0;         // part 1 of "状态条1"
};

// Accepts everything, answers Yes, shows nothing: for benchmarks and for
// callers that only want the shared texts.
class NullMainWindowView : public MainWindowView {
public:
    std::string boxText(Box) override { return {}; }
    void setBoxText(Box, const std::string&) override {}
    int bodyLengthIndex() override { return 0; }
    void focusBox(Box) override {}
    bool askYesNo(const std::string&) override { return true; }
    void processEvents() override {}
    void clearRows() override {}
    void appendCandidateRow(const NameCandidate&) override {}
    void appendCandidateRows(const RowSpan&) override {}
    void setListEnabled(bool) override {}
    void setGenerateEnabled(bool) override {}
    void setGenerateCaption(const std::string&) override {}
    void setHelpVisible(bool) override {}
    void setFollowUpButtonsVisible(bool) override {}
    void setProgressVisible(bool) override {}
    void setProgress(int) override {}
    void setStatusText(const std::string&) override {}
};

} // namespace corvanta::generate
