// The check's embedded data files (UTF-8), compiled in by corvanta_embed_all.
#pragma once

#include <string_view>

namespace corvanta::embedded {
std::string_view blocklistVulgar();
std::string_view blocklistDeath();
std::string_view blocklistNegative();
std::string_view blocklistGambling();
std::string_view blocklistSuperstition();
std::string_view blocklistReligion();
std::string_view blocklistViolence();
std::string_view blocklistDiscrimination();
std::string_view blocklistState();
std::string_view blocklistForeign();
std::string_view blocklistNational();
std::string_view blocklistMisleading();
std::string_view blocklistBrands();
std::string_view blocklistIndustry();
std::string_view blocklistPersonNames();
std::string_view blocklistNonWords();
std::string_view blocklistPlaces();
std::string_view blocklistHomophones();
std::string_view checkDivisions();
std::string_view checkTones();
} // namespace corvanta::embedded
