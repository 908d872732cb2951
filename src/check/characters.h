// What a character is, for the rule that names use standard characters:
// the 通用规范汉字表 (2013) decides, never a code range.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::check {

enum class CharKind {
    Standard,    // in the standard table
    Traditional, // a traditional form whose simplified form is in the table
    OtherHan,    // a Chinese character outside the table (a variant or rare form)
    Symbol,      // anything else: punctuation, letters, digits, marks
};

// The kind of one GBK character (two bytes); `simplified` receives the
// simplified form (GBK) of a traditional one.
CharKind classifyCharacter(std::string_view gbkUnit, std::string* simplified = nullptr);

} // namespace corvanta::check
