// The combination window's logic: extracting the characters from free text,
// the archive of the last input, and the refusal of more than 50.
#pragma once

#include "generate/combination_view.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::generate {

inline constexpr std::size_t kMaxCombinationChars = 50;

// File name of the archive in the data directory.
std::filesystem::path combinationArchivePath(const std::filesystem::path& dataDir);
// The characters back to back, GBK, no separator, no line end.
std::string readCombinationArchive(const std::filesystem::path& dataDir);
void writeCombinationArchive(const std::filesystem::path& dataDir,
                             const std::vector<std::string>& characters);

// Cleans the text (full-width to half-width, strip list, punctuation list) and
// returns the distinct two-byte characters in order of first appearance.
// `cleaned` receives the text as the box shows it afterwards; `leftOut` the
// distinct GBK characters the extraction cannot take (a trail byte of 0x80
// or below, as in 倆 and 儉), in order of first appearance.
std::vector<std::string> extractCharacters(std::string_view text, std::string* cleaned = nullptr,
                                           std::vector<std::string>* leftOut = nullptr);
// "有 N 个字无法用于组合，已略去：…" (GBK).
std::string leftOutCharactersText(const std::vector<std::string>& leftOut);

// The default text of "编辑框1" and the refusal (GBK).
std::string combinationDefaultText();
std::string tooManyCharactersText(std::size_t count); // ends in the count

// Window created: the archive, when not empty, replaces the default text.
void onCombinationWindowCreated(CombinationWindowView& view, const std::filesystem::path& dataDir);
// "确定(&O)": extracts, writes the cleaned text back and the archive, then
// either refuses (more than 50; the window stays open, result false) or says
// which characters were left out, if any, and calls
// startRun with the characters (the caller starts runCombination on its
// worker), lets events run and closes the window (result true).
bool onCombinationOk(CombinationWindowView& view, const std::filesystem::path& dataDir,
                     const std::function<void(std::vector<std::string>)>& startRun);

} // namespace corvanta::generate
