// The small Markdown dialect of the written pages: headings (## and ###),
// paragraphs, "-" and "1." lists, "|" tables, ">" quotes, **bold** and
// [text](link). Links starting with "@/" are relative to the content root.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::content {

struct MarkdownPage {
    std::string title; // the text of the first "# " line
    std::string html;  // the rest, as HTML (UTF-8)
    std::string plain; // the rest without markup, for length checks
};

MarkdownPage renderMarkdown(std::string_view utf8);

// **bold** and [text](link) inside one line, the text escaped.
std::string renderInline(std::string_view line);

} // namespace corvanta::content
