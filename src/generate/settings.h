// The inputs of a generation run, their cleaning, and the cutting rule by
// which every name text is taken apart. All texts are GBK.
#pragma once

#include "generate/main_view.h"

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::generate {

// Stroke sums and traditional text of a prefix or suffix, character by
// character, lookup results added as they come (-1 included).
struct AffixAttributes {
    int simplifiedTotal = 0;
    std::string traditionalText;
    int kangxiTotal = 0;
    bool operator==(const AffixAttributes&) const = default;
};

// Silent: removes blanks (half- and full-width) and every strip-list
// character from "编辑框A1".."编辑框A4", writing each box back.
void cleanRestrictedChars(MainWindowView& view);

// The strip-list characters a text holds, in list order, each once, letters
// in lower case.
std::string stripNote(std::string_view text);
// Removes every strip-list character (ignoring letter case).
std::string removeStripChars(std::string_view text);
// The prefix and suffix questions ("询问"); Yes cleans the box. Ends with
// the focus in "编辑框A1".
void checkAffixes(MainWindowView& view);
// The question texts, for views and tests.
std::string prefixQuestion(std::string_view note);
std::string suffixQuestion(std::string_view note);

AffixAttributes affixAttributes(std::string_view text);

// Two-byte (characters) and four-byte (words) units from the first byte; a
// trailing partial unit is dropped; order and duplicates kept.
std::vector<std::string> splitChars(std::string_view text);
std::vector<std::string> splitWords(std::string_view text);

// "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\/-+=" (56 characters).
const std::string& stripList();
// The 92 lead characters of auto mode 2's three-character bodies.
const std::string& leadCharPool();

} // namespace corvanta::generate
