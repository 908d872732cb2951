// The eighty-one number luck table of name numerology.
#pragma once

#include <string>

namespace corvanta {

// Five times: above 81, subtract 80.
int foldLuckNumber(int n);
// GBK "吉", "半吉", "凶", or empty when the folded number has no row.
std::string luckClass(int n);
// 100, 99, 98, or 0 for no class.
int luckScore(int n);

} // namespace corvanta
