#pragma once
// The two content indexes shipped with the program (GBK, CR LF lines of
// "text|page"), generated from the content sources by corvanta-content.
#include <string_view>

namespace corvanta::online {

// "character|page number": the dictionary's pages under html3/.
std::string_view embeddedDictionaryIndex();
// "title|page file": the naming knowledge collection; the first line is the
// article to read first.
std::string_view embeddedKnowledgeIndex();

} // namespace corvanta::online
