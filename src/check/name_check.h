// Tells a founder whether a name may run into the enterprise-name rules
// (企业名称登记管理规定, 2020, and the detailed rules of 2022) before it is
// declared. It never promises that a name passes: it says "may not pass" and
// cites the article, and the report carries the disclaimer once.
#pragma once

#include "check/sounds_like.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::check {

enum class Verdict { Pass, Warn, Fail };

struct RuleResult {
    std::string rule;    // ASCII id, stable for scripts: "body-length", ...
    std::string article; // GBK: "第八条", "第十一条第（五）项"
    Verdict verdict = Verdict::Pass;
    std::string detail;  // GBK: one sentence that explains the verdict
};

// Every rule, in a fixed order, for one name (all GBK).
std::vector<RuleResult> checkName(std::string_view prefix, std::string_view body, std::string_view suffix);

// The homophone warning as a row of its own, for reports and the CLI.
RuleResult homophoneRow(std::string_view body);

std::string_view verdictWord(Verdict v); // "pass", "warn", "fail"

// No rule fails and the body sounds like nothing on the list.
bool isClean(std::string_view prefix, std::string_view body, std::string_view suffix);

// A short mark and the reasons (GBK) for a list cell; empty mark when clean.
struct NameHint {
    std::string mark;    // "不合规", "注意" or ""
    std::string reasons; // one reason a line
};
NameHint hintFor(std::string_view prefix, std::string_view body, std::string_view suffix);

// The one sentence that says what the check is and is not (GBK).
const std::string& checkDisclaimer();

} // namespace corvanta::check
