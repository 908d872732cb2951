// The per-character attribute texts of one name, shared by the attribute
// pages, the export and the command line. All texts GBK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

struct NameAttributeTexts {
    std::vector<std::string> units; // the name cut into 2-byte units
    std::string pinyin;             // 澜(lan)鹭(lu)
    std::string simplified;         // 澜(15)鹭(18)
    int simplifiedTotal = 0;
    std::string kangxi; // 澜(21)鹭(23)
    int kangxiTotal = 0;
    std::string elements; // traditional form + (class), 瀾(水)鷺(火)
};

NameAttributeTexts nameAttributeTexts(std::string_view name);

} // namespace corvanta::assess
