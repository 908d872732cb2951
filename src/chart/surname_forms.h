// Surnames counted as themselves. The general lookup gives a character the
// traditional form of its common word (于 → 於, 余 → 餘), but a surname is its
// own character and name study counts it in that form (于 3, not 於 8).
#pragma once

#include <string>
#include <string_view>

namespace corvanta::chart {

// The Kangxi count of a surname character: its own form where the table
// holds it, else the general lookup's count.
int surnameKangxiStrokes(std::string_view unit);
// The form shown for a surname character: itself where the table holds it,
// else the general traditional form.
std::string surnameTraditionalForm(std::string_view unit);

} // namespace corvanta::chart
