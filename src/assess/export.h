// Exports of the shortlist and of all result names to text files in the data
// directory, handed to the desktop's text editor by the caller's opener.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

// Opens a written file for the user (the GUI: the desktop's text editor).
using FileOpener = std::function<void(const std::filesystem::path&)>;

// Appends spaces up to `width` bytes; a longer text stays whole.
std::string padRight(std::string_view text, std::size_t width);

// One line per name, CR LF after each. With attributes: name, pinyin,
// simplified, Kangxi and element fields padded to 10, W+4, W, W, W bytes,
// W being 26 when the first name has four characters and 20 otherwise.
std::string shortlistExportText(const std::vector<std::string>& names, bool withAttributes);

// Writes "导出列表.txt" from the shortlist file and opens it; returns its path.
// When the list cannot be read or the export cannot be written nothing is
// opened (an older export would be shown as if it were this one), the path is
// empty and `gbkProblem` says why.
std::filesystem::path exportShortlist(const std::filesystem::path& dataDir,
                                      const std::filesystem::path& shortlistFile, bool withAttributes,
                                      const FileOpener& open, std::string* gbkProblem = nullptr);
// Writes `resultNames` as they stand to "本次生成的所有公司名.txt" and opens it;
// an empty path when it cannot be written, as above.
std::filesystem::path exportAllNames(const std::filesystem::path& dataDir, std::string_view resultNames,
                                     const FileOpener& open);

} // namespace corvanta::assess
