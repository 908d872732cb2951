#pragma once
// Loading names into a store: a text file (one name a line) or a CSV file
// (name, province, industry), in UTF-8 or GBK. One transaction per file:
// either every good line is in the store afterwards or none is. Loading the
// same file again adds nothing.
#include "mirror/name_store.h"

#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::mirror {

struct BadLine {
    std::size_t number = 0; // 1-based
    std::string reason;
};

struct ParsedNames {
    std::vector<NameRecord> records; // UTF-8
    std::vector<std::size_t> lineNumbers;
    std::vector<BadLine> bad;
    std::size_t lines = 0;
    bool gbk = false; // the file was read as GBK
};

// Splits and checks the lines of a file's bytes; no store involved.
ParsedNames parseNameFile(std::string_view bytes, bool csv);

struct ImportReport {
    std::size_t lines = 0;
    std::size_t added = 0;
    std::size_t present = 0;
    std::size_t skipped = 0;  // bad lines
    std::vector<BadLine> bad; // the first thousand of them
};

// Imports `file` as it reads it (memory does not grow with the file),
// reporting each bad line on `messages` ("FILE:LINE: ...") and drawing a
// progress bar with the rate there when `progress`. Throws StoreError (with
// nothing imported) when the file cannot be read or the store fails.
ImportReport importNameFile(NameStore& store, const std::filesystem::path& file, std::ostream& messages,
                            bool progress);

} // namespace corvanta::mirror
