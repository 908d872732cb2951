// The conversions done by the ICU converter alone, without the stored
// tables: the reference the tables are made from (tools/gbk_table.cpp) and
// tested against.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanta::detail {

std::optional<std::string> toGbkByIcu(std::string_view utf8);
std::string toUtf8ByIcu(std::string_view gbk);
// Appends the UTF-8 of one BMP code point, as the tables spell it.
void appendUtf8(std::string& out, unsigned cp);

} // namespace corvanta::detail
