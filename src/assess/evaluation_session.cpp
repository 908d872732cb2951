#include "assess/evaluation_session.h"

#include "assess/evaluation.h"
#include "charbase/gbk.h"

namespace corvanta::assess {

using namespace literals;

std::optional<InputProblem> checkEvaluationInput(const EvaluationInput& input)
{
    if (input.companyMode) {
        if (input.prefix.empty()) return InputProblem{1, "请输入公司前缀"_gbk};
        if (input.body.empty()) return InputProblem{2, "请输入公司主体名称"_gbk};
        if (input.suffix.empty()) return InputProblem{3, "请输入公司后缀"_gbk};
        return std::nullopt;
    }
    if (input.body.empty()) return InputProblem{2, "请输入公司主体名称、商标、产品名等内容"_gbk};
    return std::nullopt;
}

std::string idleEvaluationCaption()
{
    return "公司名称测算"_gbk;
}

std::string busyEvaluationCaption(const EvaluationInput& input)
{
    const std::string name = input.companyMode ? input.prefix + input.body + input.suffix : input.body;
    return "正在测算 "_gbk + name + " ,请稍等..."_gbk;
}

std::string characterTabCaption(std::string_view ch)
{
    return "『"_gbk + std::string(ch) + "』的字典解释"_gbk;
}

void runEvaluation(EvaluationView& view, const std::filesystem::path& dataDir, const EvaluationInput& input,
                   std::stop_token stop)
{
    view.setCaption(busyEvaluationCaption(input));
    view.setEvaluateEnabled(false);

    const std::string prefix = stripNameText(input.prefix);
    const std::string body = stripNameText(input.body);
    const std::string suffix = stripNameText(input.suffix);
    view.setInputTexts(prefix, body, suffix);
    if (stop.stop_requested()) return;

    const std::string page = evaluateName(input.companyMode, prefix, body, suffix);
    if (stop.stop_requested()) return;
    view.showReport(writeReport(dataDir, page));

    const std::string name = input.companyMode ? prefix + body + suffix : body;
    view.setCharacterTabs(cutUnits(stripNameText(name), 2));

    view.setEvaluateEnabled(true);
    view.setCaption(idleEvaluationCaption());
}

} // namespace corvanta::assess
