// The stored character tables, byte for byte as kept in data/charbase/.
#pragma once

#include <string_view>

namespace corvanta {

struct CharTables {
    std::string_view simplifiedStrokes; // 6768 little-endian int32, GB2312 ordinal order
    std::string_view kangxiList;        // "√字|数|" entries
    std::string_view kangxiTraditional; // "√简|繁|数|" entries
    std::string_view kangxiGrid;        // five-byte records
    std::string_view strokeSections;    // "{N}" sections, labels "："
    std::string_view elementSections;   // "{N}" sections, labels "“金”："
    std::string_view pinyin;            // one reading per GB2312 ordinal, LF separated
    std::string_view traditionalMap;    // simplified + traditional, four bytes per pair
    std::string_view luckTable;         // "|1|吉|2|凶|...|81|吉|"
};

const CharTables& embeddedTables();

} // namespace corvanta
