// Attributes of one Chinese character, read from the embedded tables.
// Every lookup has a not-found value instead of an error: -1 simplified
// strokes, 0 Kangxi strokes, "未" class, empty pinyin, unchanged traditional.
#pragma once

#include <string>
#include <string_view>

namespace corvanta {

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
// except traditionalForm, which maps the whole text.
int simplifiedStrokes(std::string_view ch);
int kangxiStrokes(std::string_view ch);
std::string fiveElementOf(std::string_view ch);
std::string pinyinOf(std::string_view ch);
std::string traditionalForm(std::string_view text);
// Fills only the wanted fields; always returns true.
bool lookupCharAttributes(std::string_view ch, unsigned wantedFields, CharAttributes& out);

// Corrections delivered with the version information ("字-数/" entries, GBK).
// Replaced as a whole; a lookup sees either the old or the new text.
void setKangxiOverride(std::string text);
std::string kangxiOverride();

} // namespace corvanta
