/*
 * Builds the CharTables view of the embedded data once, on the first call, and returns that same
 * instance on every later call.
 */
#include "charbase/tables.h"
#include "embedded/charbase.h"

namespace corvanta {

const CharTables& embeddedTables()
{
    static const CharTables tables{
        embedded::simplifiedStrokes(),
        embedded::kangxiList(),
        embedded::kangxiTraditional(),
        embedded::kangxiGrid(),
        embedded::strokeSections(),
        embedded::elementSections(),
        embedded::pinyin(),
        embedded::traditionalMap(),
        embedded::luckTable(),
    };
    return tables;
}

} // namespace corvanta
