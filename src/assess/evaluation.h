// Evaluation of one company name by the eighty-one number method: the Kangxi
// stroke sums of its parts, folded into 1..81, and the HTML report page built
// from the embedded templates and explanation blocks. All texts GBK.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace corvanta::assess {

// Removes digits, Latin letters of either case, the punctuation
// ?!.()[]{};:,<>|\/-+= and the space. Full-width forms stay.
std::string stripNameText(std::string_view gbk);

// Sum of kangxiStrokes over the 2-byte units (a final odd byte is ignored).
int kangxiSum(std::string_view gbk);

// Four times: from 82 up, subtract 80.
int foldStrokeSum(int x);

struct EvaluationSums {
    int prefix = 0;
    int body = 0;
    int suffix = 0;
    int total = 0;
    int bodyFolded = 0;
    int totalFolded = 0;
};
// Sums over the texts as given (strip them first).
EvaluationSums evaluationSums(std::string_view prefix, std::string_view body, std::string_view suffix);

// The explanation block of a folded number with its placeholders still in
// place. 1..81 come from the embedded text; any other number gets a block of
// the same layout that says why there is no explanation.
std::string numberExplanationBlock(int folded);

// The report page (empty when the stripped body is empty). The texts are
// stripped here. In general mode only the body is judged.
std::string evaluateName(bool companyMode, std::string_view prefix, std::string_view body,
                         std::string_view suffix);

// "temp.htm" in the data directory, replaced by `page`; returns its path.
std::filesystem::path writeReport(const std::filesystem::path& dataDir, std::string_view page);

} // namespace corvanta::assess
