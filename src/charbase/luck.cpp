/*
 * Maps a numerology number to its luck class: it folds the number into 1..81, then finds "|N|" in
 * the embedded luck table and reads the text up to the next bar. luckScore turns the three known
 * classes into ranked numbers.
 */
#include "charbase/luck.h"

#include "charbase/gbk.h"
#include "charbase/tables.h"

#include <array>

namespace corvanta {

using namespace literals;

// At most five subtractions of 80. For example, 170 becomes 90, then 10. Anything above 481 stays
// above 81, and luckClass then answers empty.
int foldLuckNumber(int n)
{
    for (int i = 0; i < 5; ++i) {
        if (n > 81) n -= 80;
    }
    return n;
}

std::string luckClass(int n)
{
    const int folded = foldLuckNumber(n);
    if (folded < 1 || folded > 81) return {};
    const std::string_view table = embeddedTables().luckTable;
    // The bars on both sides keep "|1|" from matching inside "|11|".
    const std::string key = "|" + std::to_string(folded) + "|";
    const std::size_t at = findAligned(table, key);
    if (at == kNotFound) return {};
    const std::size_t from = at + key.size();
    const std::size_t end = findAligned(table, "|", from);
    return std::string(table.substr(from, end == kNotFound ? std::string_view::npos : end - from));
}

int luckScore(int n)
{
    static const std::array<std::string, 3> classes = {"吉"_gbk, "半吉"_gbk, "凶"_gbk};
    const std::string c = luckClass(n);
    for (std::size_t i = 0; i < classes.size(); ++i) {
        // The position in classes sets the score: 吉 100, 半吉 99, 凶 98.
        if (c == classes[i]) return 100 - static_cast<int>(i);
    }
    return 0;
}

} // namespace corvanta
