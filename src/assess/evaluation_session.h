// The evaluation window's logic over an abstract view, so that the Qt window,
// the command line and the tests share one sequence of steps.
#pragma once

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

struct EvaluationInput {
    bool companyMode = true;
    std::string prefix; // GBK, as the boxes hold them
    std::string body;
    std::string suffix;
};

// What an evaluation writes into its window. Calls come from the worker
// thread; a Qt implementation forwards them to the GUI thread in order.
class EvaluationView {
public:
    virtual ~EvaluationView() = default;
    virtual void setCaption(const std::string& gbk) = 0;
    virtual void setEvaluateEnabled(bool enabled) = 0;
    // The stripped texts, written back into the three boxes.
    virtual void setInputTexts(const std::string& prefix, const std::string& body,
                               const std::string& suffix) = 0;
    // Navigate the report browser to this file.
    virtual void showReport(const std::filesystem::path& file) = 0;
    // Replace every tab but the first by one tab per character, in order.
    virtual void setCharacterTabs(const std::vector<std::string>& characters) = 0;
};

// The button's check of the raw texts: the box to focus (1 prefix, 2 body,
// 3 suffix) and the message for the "提示" box, or nothing when all is well.
struct InputProblem {
    int box = 0;
    std::string message;
};
std::optional<InputProblem> checkEvaluationInput(const EvaluationInput& input);

// Captions of the window.
std::string idleEvaluationCaption();
std::string busyEvaluationCaption(const EvaluationInput& input);
std::string characterTabCaption(std::string_view ch);

// One evaluation from caption to caption. A stop request (the window is
// closing) ends it between steps and drops its result.
void runEvaluation(EvaluationView& view, const std::filesystem::path& dataDir, const EvaluationInput& input,
                   std::stop_token stop = {});

} // namespace corvanta::assess
