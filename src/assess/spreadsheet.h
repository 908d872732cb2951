// Lists as spreadsheets a founder can share: CSV in UTF-8 with a BOM (so
// spreadsheet programs guess the encoding right) and XLSX.
#pragma once

#include "generate/candidate.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvanta::assess {

// Cells are GBK; a cell of decimal digits only is written as a number.
struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The result list's columns, then the check's mark and reasons.
std::vector<std::string> candidateHeader();
std::vector<std::string> candidateRow(const generate::NameCandidate& c, std::string_view prefix,
                                      std::string_view suffix);

// A shortlist's names with every attribute column, then the check's.
Table shortlistTable(const std::vector<std::string>& bodies, std::string_view prefix, std::string_view suffix);

// UTF-8 text with a BOM and CR LF line ends, fields quoted where needed.
std::string csvText(const Table& table);

enum class SheetFormat { Csv, Xlsx };

// Writes the table beside `file` and renames it into place; on failure
// returns false and a message (GBK) that names the file.
bool writeSpreadsheet(const std::filesystem::path& file, const Table& table, SheetFormat format,
                      std::string& error);

} // namespace corvanta::assess
