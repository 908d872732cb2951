// Views without a window: boxes and controls as plain fields. The CLI drives
// the core through them, and the tests read back what a run wrote.
#pragma once

#include "generate/filter_controls.h"
#include "generate/filter_view.h"
#include "generate/main_view.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace corvanta::generate {

class HeadlessMainView : public MainWindowView {
public:
    std::map<Box, std::string> boxes;
    int lengthIndex = 0;
    // Answers the Yes/No questions; records them. Default: Yes.
    std::function<bool(const std::string&)> answer;
    std::vector<std::string> questions;
    // Called with each row as it arrives (optional); rows are kept unless
    // keepRows is false.
    std::function<void(const NameCandidate&)> onRow;
    bool keepRows = true;
    std::vector<NameCandidate> rows;

    // Last state of the controls, for inspection.
    bool generateEnabled = true;
    std::string generateCaption;
    std::vector<std::string> captions; // every caption written, in order
    bool helpVisible = true;
    bool followUpVisible = false;
    bool listEnabled = true;
    bool progressVisible = false;
    int progress = 0;
    std::string statusText;
    std::vector<std::string> statusTexts;
    Box focused = Box::RegionPrefix;

    std::string boxText(Box box) override { return boxes[box]; }
    void setBoxText(Box box, const std::string& text) override { boxes[box] = text; }
    int bodyLengthIndex() override { return lengthIndex; }
    void focusBox(Box box) override { focused = box; }
    bool askYesNo(const std::string& text) override
    {
        questions.push_back(text);
        return answer ? answer(text) : true;
    }
    void processEvents() override {}
    void clearRows() override { rows.clear(); }
    void appendCandidateRow(const NameCandidate& c) override
    {
        if (onRow) onRow(c);
        if (keepRows) rows.push_back(c);
    }
    void setListEnabled(bool enabled) override { listEnabled = enabled; }
    void setGenerateEnabled(bool enabled) override { generateEnabled = enabled; }
    void setGenerateCaption(const std::string& caption) override
    {
        generateCaption = caption;
        captions.push_back(caption);
    }
    void setHelpVisible(bool visible) override { helpVisible = visible; }
    void setFollowUpButtonsVisible(bool visible) override { followUpVisible = visible; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgress(int position) override { progress = position; }
    void setStatusText(const std::string& text) override
    {
        statusText = text;
        statusTexts.push_back(text);
    }
};

// The filter window as plain fields: every box unticked, "单选框1" (简体笔画)
// selected, untouched ranges 1..30 (1..60 for the total), every control
// enabled and visible until told otherwise.
class HeadlessFilterView : public FilterWindowView {
public:
    HeadlessFilterView() { checked.insert("单选框1"); }

    int page = 0;
    std::set<std::string, std::less<>> checked;
    std::map<std::string, int, std::less<>> combos;
    std::map<std::string, std::string, std::less<>> edits; // GBK
    std::set<std::string, std::less<>> disabled;
    std::set<std::string, std::less<>> hidden;
    std::string focused;
    bool okEnabled = true;
    bool progressVisible = false;
    int progress = 0;

    void tick(std::string_view name, bool on = true)
    {
        if (on)
            checked.emplace(name);
        else if (auto it = checked.find(name); it != checked.end())
            checked.erase(it);
    }

    int currentPage() override { return page; }
    bool isChecked(std::string_view name) override { return checked.find(name) != checked.end(); }
    int comboNumber(std::string_view name) override
    {
        if (auto it = combos.find(name); it != combos.end()) return it->second;
        const auto* range = filter_controls::rangeOfList(name);
        return !range ? 0 : name == range->from ? 1 : range->items;
    }
    void selectComboEdge(std::string_view name, bool last) override
    {
        const auto* range = filter_controls::rangeOfList(name);
        combos[std::string(name)] = last && range ? range->items : 1;
    }
    std::string editText(std::string_view name) override
    {
        if (auto it = edits.find(name); it != edits.end()) return it->second;
        return {};
    }
    void setControlEnabled(std::string_view name, bool enabled) override
    {
        if (enabled) {
            if (auto it = disabled.find(name); it != disabled.end()) disabled.erase(it);
        } else {
            disabled.emplace(name);
        }
    }
    void setControlVisible(std::string_view name, bool visible) override
    {
        if (visible) {
            if (auto it = hidden.find(name); it != hidden.end()) hidden.erase(it);
        } else {
            hidden.emplace(name);
        }
    }
    void focusControl(std::string_view name) override { focused = name; }
    void setOkEnabled(bool enabled) override { okEnabled = enabled; }
    void setProgressVisible(bool visible) override { progressVisible = visible; }
    void setProgress(int position) override { progress = position; }
    void processEvents() override {}
};

} // namespace corvanta::generate
