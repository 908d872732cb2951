// Small stand-ins for the character tables, in their stored layout, for
// testing the lookup rules independently of the generated data.
#pragma once

#include "charbase/tables.h"
#include "support/gbk_test.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace corvanta::test {

class FixtureTables {
public:
    FixtureTables()
    {
        simplified_.assign(6768 * 4, '\0');
        for (const auto& [ch, strokes] : std::vector<std::pair<const char*, int>>{
                 {"啊", 10}, {"阿", 7}, {"州", 6}, {"苏", 7}, {"澜", 15}, {"钟", 9}, {"一", 1}}) {
            setSimplified(G(ch), strokes);
        }
        kangxiList_ = G("√健|11|√州|6|√金|8|√限|14|");
        kangxiTraditional_ = G("√澜|瀾|21|√泽|澤|17|√钟|鍾|17|");
        // Ten-record grid: "哎" twice (the first counts), "澤" only here.
        kangxiGrid_ = G("啊16 阿13 哎 8 哎11 苏22 鹭23 澤16 州 9 澜 3 金13");
        // "踸" ends in the byte of "{"; "一乙" holds the bytes of "灰" across
        // its two characters; "厄" has a second place in {11}.
        const char* sections =
            "{1}\r\n@(土)一乙\r\n{3}\r\n@(土)土\r\n{4}\r\n@(木)木@(水)水　@(火)火\r\n@(土)厄\r\n"
            "{5}\r\n@(木)未\r\n{8}\r\n@(金)金\r\n{9}\r\n@(土)垚\r\n{11}\r\n@(火)厄\r\n"
            "{16}\r\n@(水)踸 褫\r\n";
        strokeSections_ = G(label(sections, false));
        elementSections_ = G(label(sections, true));
        pinyin_ = "a\r\na\nai\n";
        traditionalMap_ = G("钟鐘表錶苏蘇澜瀾鹭鷺泽澤");
        tables_ = CharTables{simplified_,      kangxiList_, kangxiTraditional_, kangxiGrid_, strokeSections_,
                             elementSections_, pinyin_,     traditionalMap_,    {}};
    }
    FixtureTables(const FixtureTables&) = delete;
    FixtureTables& operator=(const FixtureTables&) = delete;

    const CharTables& tables() const { return tables_; }

private:
    void setSimplified(const std::string& ch, int strokes)
    {
        const int ordinal = gb2312Ordinal(ch);
        for (int b = 0; b < 4; ++b) {
            simplified_[static_cast<std::size_t>(ordinal * 4 + b)] =
                static_cast<char>((static_cast<std::uint32_t>(strokes) >> (8 * b)) & 0xFF);
        }
    }

    // "@(金)" becomes the group label: "“金”：" for classes, "：" for strokes.
    static std::string label(std::string text, bool withClass)
    {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            if (text.compare(i, 2, "@(") == 0) {
                const std::size_t close = text.find(')', i);
                const std::string cls = text.substr(i + 2, close - i - 2);
                out += withClass ? "“" + cls + "”：" : std::string("：");
                i = close + 1;
            } else {
                out += text[i++];
            }
        }
        return out;
    }

    std::string simplified_, kangxiList_, kangxiTraditional_, kangxiGrid_, strokeSections_, elementSections_,
        pinyin_, traditionalMap_;
    CharTables tables_;
};

} // namespace corvanta::test
