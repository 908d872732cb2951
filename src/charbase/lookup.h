// Attributes of one Chinese character, read from the embedded tables.
// Every lookup has a not-found value instead of an error: -1 simplified
// strokes, 0 Kangxi strokes, "未" class, empty pinyin, unchanged traditional.
#pragma once

#include <string>
#include <string_view>

namespace corvanta {

struct CharTables;

struct CharAttributes {
    int simplifiedStrokes = -1;
    int kangxiStrokes = 0;
    std::string pinyin;
    std::string element;     // GBK "金" "木" "水" "火" "土" or "未"
    std::string traditional; // GBK
};

enum CharField : unsigned {
    kFieldSimplified = 1u << 0,
    kFieldKangxi = 1u << 1,
    kFieldPinyin = 1u << 2,
    kFieldElement = 1u << 3,
    kFieldTraditional = 1u << 4,
    kFieldAll = 0x1Fu,
};

// All texts are GBK. Each looks at the first character of its argument,
// except traditionalForm, which maps the whole text. These go through an
// index built at first use that answers exactly like the scans below.
int simplifiedStrokes(std::string_view ch);
int kangxiStrokes(std::string_view ch);
std::string fiveElementOf(std::string_view ch);
std::string pinyinOf(std::string_view ch);
std::string traditionalForm(std::string_view text);
// Fills only the wanted fields; always returns true.
bool lookupCharAttributes(std::string_view ch, unsigned wantedFields, CharAttributes& out);

// What a generation run needs of one two-byte unit, as numbers and a
// fixed-size text, so that a run looks each distinct character up once and
// builds its rows from these. Equal to the single lookups on the same unit.
struct UnitAttributes {
    int simplifiedStrokes = -1;
    int kangxiStrokes = 0;
    int element = -1;                  // 0..4 for 金 木 水 火 土, -1 for "未"
    char traditional[2] = {'\0', '\0'}; // traditionalForm of the unit
    bool operator==(const UnitAttributes&) const = default;
};
// `unit` must be exactly two bytes.
UnitAttributes lookupUnit(std::string_view unit);
// The class character of an element number (GBK); "未" for anything else.
const std::string& elementText(int element);

// Corrections delivered with the version information ("字-数/" entries, GBK).
// Replaced as a whole; a lookup sees either the old or the new text.
void setKangxiOverride(std::string text);
std::string kangxiOverride();

// The unit a lookup searches the tables for: the first two bytes, whatever
// they are, so that an ASCII-led unit of a name ("1号") is searched whole and
// never matches a digit or mark of a table; a one-byte text is its own unit.
std::string_view firstUnitOf(std::string_view text);

// The reference lookups: direct scans of the stored tables, rule by rule.
// Slow, but the definition of what the indexed lookups must answer.
namespace scan {
int simplifiedStrokes(const CharTables& tables, std::string_view ch);
int kangxiStrokes(const CharTables& tables, std::string_view kangxiOverride, std::string_view ch);
std::string fiveElementOf(const CharTables& tables, std::string_view ch);
std::string pinyinOf(const CharTables& tables, std::string_view ch);
std::string traditionalForm(const CharTables& tables, std::string_view text);
} // namespace scan

} // namespace corvanta
