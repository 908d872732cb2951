// The material the automatic generators draw from. The pools ship inside the
// program; a file of the same name in the data directory replaces each one.
#pragma once

#include <filesystem>
#include <string>

namespace corvanta::generate {

struct GenerationData {
    std::string twoCharPool; // characters (two-byte units): auto mode 1, two-character bodies
    std::string longPool;    // characters: longer bodies, auto mode 2's random pairs
    std::string wordList;    // two-character words back to back (four-byte units)
    int runSize = 2000;
};

// File names of the overrides in the data directory.
inline constexpr const char* kTwoCharPoolFile = "two_char_pool.txt";
inline constexpr const char* kLongPoolFile = "long_pool.txt";
inline constexpr const char* kWordListFile = "word_list.txt";

// The shipped pools.
GenerationData embeddedGenerationData();
// The shipped pools, each replaced by a non-empty readable file of the same
// name in dataDir (GBK bytes; line ends and blanks in the file are ignored).
GenerationData loadGenerationData(const std::filesystem::path& dataDir);

// True when twoCharPool is not empty; a Generate click is refused otherwise.
bool generationDataReady(const GenerationData& data);
// The refusal's information box (GBK).
std::string dataRefusalText();
std::string dataRefusalTitle();

} // namespace corvanta::generate
