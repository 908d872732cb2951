// The shortlist: one GBK text file per pair of industry suffix and region
// prefix in the data directory, one name body per line, CR LF after each.
#pragma once

#include "app/file_io.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

// suffix + "_" + prefix + "__Name.txt" (GBK). Characters that would make the
// name leave the data directory (path separators, "..", control characters)
// become "_", so the name stays readable and the file stays in place.
std::string shortlistFileName(std::string_view suffix, std::string_view prefix);
std::filesystem::path shortlistPath(const std::filesystem::path& dataDir, std::string_view suffix,
                                    std::string_view prefix);

// Splits at CR LF; a final CR LF gives no empty entry. Only real GBK pairs
// are stepped over as units, so a stray byte before a CR LF (0x80, a lone
// lead) stays in its line and the line still ends there.
std::vector<std::string> splitCrLf(std::string_view text);
// Whether the name occurs anywhere in the text, starting on a unit boundary
// of that same scan (so 天诺 is found inside 金天诺).
bool containsName(std::string_view text, std::string_view name);

// The names of the file; empty for a missing file. A file that is no regular
// file, too large or unreadable also reads as empty, and `error` says why.
std::vector<std::string> readShortlist(const std::filesystem::path& file, app::FileError* error = nullptr);

// The message for a shortlist file that cannot be used (GBK).
std::string shortlistProblem(const std::filesystem::path& file, app::FileError error);

enum class AddOutcome { Added, AlreadyListed, WriteFailed, NotAFile, TooLarge };
// Appends name + CR LF unless the file's text already contains the name
// anywhere (a substring search aligned to the characters, so 天诺 counts as
// listed while 金天诺 is). Creates the directory and file as needed.
AddOutcome addToShortlist(const std::filesystem::path& file, std::string_view name);
// The text shown after the name in the notice: " 成功加入到自选列表" etc.
std::string addOutcomeText(AddOutcome outcome);

// Deletes every line equal to the name; lines that merely contain it stay.
// NotListed leaves the file untouched; Failed when it could not be read or
// rewritten (the name is then still listed).
enum class RemoveOutcome { Removed, NotListed, Failed };
RemoveOutcome removeFromShortlist(const std::filesystem::path& file, std::string_view name);
// Leaves an empty (0-byte) file.
bool clearShortlist(const std::filesystem::path& file);
// The notices of a remove that did not remove, and of a failed clear (GBK).
std::string removeFailureText(const std::filesystem::path& file, RemoveOutcome outcome,
                              std::string_view name);
std::string clearFailureText(const std::filesystem::path& file);

} // namespace corvanta::assess
