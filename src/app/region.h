// The region picker's province and city lists, read from the embedded texts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace corvanta::app {

// GBK texts as stored (CR LF lines).
std::string_view provinceText();
std::string_view cityText();

// Province names in text order: the first quoted name of every "insert" line.
std::vector<std::string> provinceNames(std::string_view provinceText);
// The cities listed after the first occurrence of the province name up to the
// next "--"; a province without a section gives the one row of its own name.
std::vector<std::string> citiesOf(std::string_view cityText, std::string_view province);
// The region text for the prefix box: the name without any "省" or "市".
std::string regionPrefixFrom(std::string_view name);

} // namespace corvanta::app
