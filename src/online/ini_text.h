#pragma once
// Reads one value out of an INI text held in memory (the version file, the
// mirror list). Section and key names compare without regard to ASCII case,
// white space around names and values is dropped, and a missing value is empty.
#include <string>
#include <string_view>

namespace corvanta::online {

std::string iniValue(std::string_view text, std::string_view section, std::string_view key);

} // namespace corvanta::online
