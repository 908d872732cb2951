#pragma once
// Where every online address starts: the mirror in use and the dictionary's
// page numbers. Values are replaced whole, so any thread may read them.
#include <string>
#include <string_view>

namespace corvanta::online {

// First path segment of the content addresses on a mirror.
inline constexpr std::string_view siteFolder = "P20111229";

// The chosen mirror's base when one is chosen, otherwise mirror 1's base.
// Both end with "/". Empty only before start-up has set mirror 1.
std::string baseUrl();
void setMirror1Base(std::string base);
void setChosenBase(std::string base);

// Lines of "character|page number" joined by CR LF, GBK.
void setDictionaryIndex(std::string index);

// Address of one GBK character's dictionary page on the mirror in use, or
// empty when the index has no page for it.
std::string dictionaryPageUrl(const std::string& gbkCharacter);

} // namespace corvanta::online
