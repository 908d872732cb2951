// Lists as spreadsheets a founder can share: CSV in UTF-8 with a BOM (so
// spreadsheet programs guess the encoding right) and XLSX.
#pragma once

#include "generate/candidate.h"
#include "generate/rows.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

// Cells are GBK; a cell of decimal digits only is written as a number.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // The worksheet's name in an XLSX file (GBK, at most 31 characters).
    std::string sheetName = "\xb9\xab\xcb\xbe\xc3\xfb\xb3\xc6"; // 公司名称
};

// The result list's columns, then the check's mark and reasons.
std::vector<std::string> candidateHeader();
std::vector<std::string> candidateRow(const generate::NameCandidate& c, std::string_view prefix,
                                      std::string_view suffix);

// The rows of a result list (ResultList::rowsShown), as candidateRow gives
// them, each name checked with the prefix and suffix of its own row. Once
// `stop` is requested it returns what it has so far.
Table resultsTable(const generate::RowStore::Snapshot& rows, std::stop_token stop = {});
// One row of a result list, as a sorted list shows it.
struct ListedRow {
    std::shared_ptr<const generate::RowChunk> chunk;
    std::uint32_t index = 0;
};
// The same for rows in the order given (a list sorted by a column).
Table resultsTable(const std::vector<ListedRow>& rows, std::stop_token stop = {});

// A shortlist's names with every attribute column, then the check's.
Table shortlistTable(const std::vector<std::string>& bodies, std::string_view prefix,
                     std::string_view suffix);

// UTF-8 text with a BOM and CR LF line ends, fields quoted where needed.
std::string csvText(const Table& table);

enum class SheetFormat { Csv, Xlsx };
// The file's suffix picks the format: ".csv" (any case) is CSV, else XLSX.
SheetFormat sheetFormatOf(const std::filesystem::path& file);

// Writes the table beside `file` and renames it into place; on failure
// returns false and a message (GBK) that names the file.
bool writeSpreadsheet(const std::filesystem::path& file, const Table& table, SheetFormat format,
                      std::string& error);

} // namespace corvanta::assess
