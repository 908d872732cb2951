// Per-code answers of the character lookups, built from the stored tables in
// one pass each. Answers exactly what the scans in lookup.h answer, for every
// one- and two-byte first character; only the Kangxi override is read live.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta {

struct CharTables;

class CharIndex {
public:
    explicit CharIndex(const CharTables& tables);

    // The index of the embedded tables, built on first use (thread-safe).
    static const CharIndex& embedded();

    int simplifiedStrokes(std::string_view ch) const;
    // The override is consulted first, exactly as the scan does.
    int kangxiStrokes(std::string_view kangxiOverride, std::string_view ch) const;
    // The count from the tables alone.
    int tableKangxiStrokes(std::string_view ch) const;
    std::string fiveElementOf(std::string_view ch) const;
    // The class as a number: 0..4 for 金 木 水 火 土, -1 for "未".
    int elementIndex(std::string_view ch) const;
    std::string pinyinOf(std::string_view ch) const;
    std::string traditionalForm(std::string_view text) const;

private:
    // Two-byte units use slots 0..65535 by code, one-byte texts
    // 65536 + byte.
    static constexpr std::size_t kSlots = 65536 + 256;
    static std::size_t slotOf(std::string_view unit);

    // The build, one source after another.
    void decodeSimplifiedStrokes(const CharTables& t);
    void splitPinyinLines(const CharTables& t);
    void indexKangxiSources(const CharTables& t);
    void indexElementSections(const CharTables& t);
    void indexTraditionalMap(const CharTables& t);

    std::vector<int> kangxi_ = std::vector<int>(kSlots, 0);
    std::vector<std::int8_t> element_ = std::vector<std::int8_t>(kSlots, -1);
    std::vector<std::uint16_t> traditional_ = std::vector<std::uint16_t>(65536, 0);
    std::vector<int> simplified_;
    std::vector<std::string_view> pinyin_;
    // Codes of the five class characters, which are their own class.
    std::uint16_t elementCodes_[5] = {};
};

} // namespace corvanta
