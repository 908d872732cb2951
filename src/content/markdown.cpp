#include "content/markdown.h"

#include "content/source.h"

#include <sstream>
#include <vector>

namespace corvanta::content {

namespace {

bool isOrderedItem(std::string_view line, std::size_t& textAt)
{
    std::size_t i = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    if (i == 0 || i + 1 >= line.size() || line[i] != '.' || line[i + 1] != ' ') return false;
    textAt = i + 2;
    return true;
}

std::vector<std::string> tableCells(std::string_view line)
{
    std::vector<std::string> cells;
    std::string_view rest = line;
    if (rest.starts_with('|')) rest.remove_prefix(1);
    if (rest.ends_with('|')) rest.remove_suffix(1);
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = rest.find('|', start);
        std::string cell(rest.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        const auto first = cell.find_first_not_of(' ');
        const auto last = cell.find_last_not_of(' ');
        cells.push_back(first == std::string::npos ? std::string() : cell.substr(first, last - first + 1));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return cells;
}

bool isSeparatorRow(std::string_view line)
{
    return line.find("---") != std::string_view::npos && line.find_first_not_of("|-: ") == std::string_view::npos;
}

std::string stripMarkup(std::string_view line)
{
    std::string out;
    for (char c : line)
        if (c != '*' && c != '|' && c != '#' && c != '>') out.push_back(c);
    return out;
}

struct Renderer {
    std::ostringstream html;
    std::string plain;
    std::string open; // "p", "ul", "ol", "table", "blockquote" or empty
    bool tableHead = false;

    void close()
    {
        if (!open.empty()) html << "</" << open << ">\n";
        open.clear();
    }
    void ensure(const std::string& tag)
    {
        if (open == tag) return;
        close();
        html << "<" << tag << (tag == "table" ? " class=\"grid\"" : "") << ">";
        open = tag;
        tableHead = tag == "table";
    }
    void tableRow(std::string_view line)
    {
        if (isSeparatorRow(line)) return;
        const char* cellTag = tableHead ? "th" : "td";
        html << "<tr>";
        for (const std::string& cell : tableCells(line)) html << "<" << cellTag << ">" << renderInline(cell) << "</" << cellTag << ">";
        html << "</tr>\n";
        tableHead = false;
    }
    void line(std::string_view text)
    {
        std::size_t at = 0;
        if (text.empty()) {
            close();
        } else if (text.starts_with("### ") || text.starts_with("## ")) {
            close();
            const int level = text[2] == '#' ? 3 : 2;
            html << "<h" << level << ">" << renderInline(text.substr(level + 1)) << "</h" << level << ">\n";
        } else if (text.starts_with("- ")) {
            ensure("ul");
            html << "<li>" << renderInline(text.substr(2)) << "</li>\n";
        } else if (isOrderedItem(text, at)) {
            ensure("ol");
            html << "<li>" << renderInline(text.substr(at)) << "</li>\n";
        } else if (text.starts_with('|')) {
            ensure("table");
            tableRow(text);
        } else if (text.starts_with("> ")) {
            ensure("blockquote");
            html << renderInline(text.substr(2)) << "<br>\n";
        } else {
            if (open != "p") ensure("p");
            else html << "\n";
            html << renderInline(text);
        }
        plain += stripMarkup(text);
        plain.push_back('\n');
    }
};

} // namespace

std::string renderInline(std::string_view line)
{
    std::string out;
    bool bold = false;
    for (std::size_t i = 0; i < line.size();) {
        if (line.substr(i, 2) == "**") {
            out += bold ? "</b>" : "<b>";
            bold = !bold;
            i += 2;
            continue;
        }
        if (line[i] == '[') {
            const std::size_t close = line.find("](", i);
            const std::size_t end = close == std::string_view::npos ? close : line.find(')', close);
            if (end != std::string_view::npos) {
                const auto text = line.substr(i + 1, close - i - 1);
                const auto href = line.substr(close + 2, end - close - 2);
                out += "<a href=\"" + escapeHtml(href) + "\">" + escapeHtml(text) + "</a>";
                i = end + 1;
                continue;
            }
        }
        const std::size_t next = line.find_first_of("*[", i + 1);
        out += escapeHtml(line.substr(i, next == std::string_view::npos ? std::string_view::npos : next - i));
        i = next == std::string_view::npos ? line.size() : next;
    }
    if (bold) out += "</b>";
    return out;
}

MarkdownPage renderMarkdown(std::string_view utf8)
{
    MarkdownPage page;
    Renderer r;
    std::istringstream in{std::string(utf8)};
    std::string text;
    bool titleSeen = false;
    while (std::getline(in, text)) {
        if (!titleSeen && text.starts_with("# ")) {
            page.title = text.substr(2);
            titleSeen = true;
            continue;
        }
        r.line(text);
    }
    r.close();
    page.html = r.html.str();
    page.plain = std::move(r.plain);
    return page;
}

} // namespace corvanta::content
