#include "charbase/tables.h"

namespace corvanta {

namespace embedded {
std::string_view simplifiedStrokes();
std::string_view kangxiList();
std::string_view kangxiTraditional();
std::string_view kangxiGrid();
std::string_view strokeSections();
std::string_view elementSections();
std::string_view pinyin();
std::string_view traditionalMap();
std::string_view luckTable();
} // namespace embedded

const CharTables& embeddedTables()
{
    static const CharTables tables{
        embedded::simplifiedStrokes(), embedded::kangxiList(),    embedded::kangxiTraditional(),
        embedded::kangxiGrid(),        embedded::strokeSections(), embedded::elementSections(),
        embedded::pinyin(),            embedded::traditionalMap(), embedded::luckTable(),
    };
    return tables;
}

} // namespace corvanta
