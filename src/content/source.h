// Reading the UTF-8 sources of the content: every line must be writable in
// GBK, or the build stops naming the file and the line.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::content {

struct ContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The file's text (UTF-8, LF line ends); throws ContentError naming the file
// and line of the first character that GBK cannot hold, or when unreadable.
std::string readSource(const std::filesystem::path& file);

// Rows of a TSV source: lines split at tabs, "#" comment lines and empty
// lines skipped. Each row remembers its line number for messages.
struct TsvRow {
    int line = 0;
    std::vector<std::string> fields;
    const std::string& at(std::size_t i) const;
};
std::vector<TsvRow> readTsv(const std::filesystem::path& file);

// The UTF-8 text as GBK; throws ContentError naming `where` when a character
// cannot be written.
std::string utf8ToGbk(std::string_view utf8, std::string_view where);

// Splits UTF-8 text into its code points as separate strings.
std::vector<std::string> utf8Chars(std::string_view text);
// Number of Chinese characters (CJK ideographs) in UTF-8 text.
std::size_t hanziCount(std::string_view text);

// & < > " ' as entities; safe on UTF-8.
std::string escapeHtml(std::string_view utf8);

} // namespace corvanta::content
