// Small helpers for the generated GBK pages.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace corvanta::assess {

// Escapes & < > " ' so that user text stays text inside a page.
std::string htmlEscape(std::string_view gbk);

// Replaces every occurrence of each placeholder in one pass over the
// template: inserted values are never searched again, so a name that happens
// to contain a placeholder word cannot disturb the page. At each position the
// first matching placeholder of the list wins.
std::string fillTemplate(std::string_view tmpl,
                         const std::vector<std::pair<std::string_view, std::string_view>>& values);

// GBK bytes as %XX (unreserved ASCII kept), for link query values.
std::string percentEncode(std::string_view bytes);
// The reverse: every valid %XX becomes its byte, anything else is kept as it
// is. Gives back exactly the GBK text that percentEncode was given.
std::string percentDecode(std::string_view text);

} // namespace corvanta::assess
