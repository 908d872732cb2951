// One row of the result list, complete: views only display it.
#pragma once

#include <string>

namespace corvanta::generate {

// Every text is GBK. Column order of the list: number, fullName,
// simplifiedTotal, traditionalText, kangxiTotal, fiveElements, score, body
// (the last column is hidden but read back by the context menu).
struct NameCandidate {
    int number = 0;          // 1-based, counts shown rows of the batch only
    std::string body;        // the generated characters
    std::string fullName;    // prefix + body + suffix as they stood for the row
    int simplifiedTotal = 0; // over prefix, body and suffix
    std::string traditionalText;
    int kangxiTotal = 0;      // over prefix, body and suffix
    std::string fiveElements; // one class character per body character
    int score = 0;            // luckScore(kangxiTotal): 100, 99, 98 or 0

    bool operator==(const NameCandidate&) const = default;
};

} // namespace corvanta::generate
