#include "assess/spreadsheet.h"

#include "app/file_io.h"
#include "assess/name_attributes.h"
#include "charbase/gbk.h"
#include "check/name_check.h"

#include <xlsxwriter.h>

#include <cstdlib>
#include <optional>
#include <system_error>

namespace corvanta::assess {

using namespace corvanta::literals;

namespace {

bool isNumber(std::string_view s)
{
    if (s.empty() || s.size() > 15) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string csvField(std::string_view gbk)
{
    const std::string utf8 = toUtf8(gbk);
    if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string csvLine(const std::vector<std::string>& cells)
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += ',';
        line += csvField(cells[i]);
    }
    return line + "\r\n";
}

std::string cannotWrite(const std::filesystem::path& file)
{
    // The path is the file system's (UTF-8); GBK may not hold all of it.
    return toGbk("无法写入文件：" + file.string()).value_or("无法写入导出文件。"_gbk);
}

void writeCells(lxw_worksheet* sheet, lxw_row_t row, const std::vector<std::string>& cells,
                lxw_format* format)
{
    for (std::size_t col = 0; col < cells.size(); ++col) {
        const auto c = static_cast<lxw_col_t>(col);
        if (isNumber(cells[col]) && !format)
            worksheet_write_number(sheet, row, c, std::stod(cells[col]), nullptr);
        else
            worksheet_write_string(sheet, row, c, toUtf8(cells[col]).c_str(), format);
    }
}

bool writeXlsx(const std::filesystem::path& file, const Table& table)
{
    lxw_workbook* book = workbook_new(file.c_str());
    if (!book) return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, toUtf8(table.sheetName).c_str());
    if (!sheet) sheet = workbook_add_worksheet(book, nullptr); // a name the format refuses
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    writeCells(sheet, 0, table.header, bold);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        writeCells(sheet, static_cast<lxw_row_t>(r + 1), table.rows[r], nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    return workbook_close(book) == LXW_NO_ERROR;
}

// libxlsxwriter writes only to a named file: the workbook is built in a
// private scratch directory and read back, so that the export itself goes
// through the atomic writer.
std::optional<std::string> xlsxBytes(const Table& table)
{
    std::string scratch = (std::filesystem::temp_directory_path() / "corvanta-xlsx-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) return std::nullopt;
    const std::filesystem::path book = std::filesystem::path(scratch) / "book.xlsx";
    std::optional<std::string> bytes;
    if (writeXlsx(book, table)) {
        app::FileRead read = app::readFile(book);
        if (read.ok()) bytes = std::move(read.bytes);
    }
    std::error_code ec;
    std::filesystem::remove_all(scratch, ec);
    return bytes;
}

std::vector<std::string> checkCells(std::string_view prefix, std::string_view body, std::string_view suffix)
{
    const auto hint = check::hintFor(prefix, body, suffix);
    return {hint.mark.empty() ? "通过"_gbk : hint.mark, hint.reasons};
}

} // namespace

std::vector<std::string> candidateHeader()
{
    return {"编号"_gbk,     "公司名"_gbk, "简体笔画"_gbk, "繁体字"_gbk, "康熙笔画"_gbk,
            "五行属性"_gbk, "评分"_gbk,   "主体"_gbk,     "检查"_gbk,   "提示"_gbk};
}

std::vector<std::string> candidateRow(const generate::NameCandidate& c, std::string_view prefix,
                                      std::string_view suffix)
{
    std::vector<std::string> row = {
        std::to_string(c.number),      c.fullName,     std::to_string(c.simplifiedTotal), c.traditionalText,
        std::to_string(c.kangxiTotal), c.fiveElements, std::to_string(c.score),           c.body};
    for (auto& cell : checkCells(prefix, c.body, suffix))
        row.push_back(std::move(cell));
    return row;
}

Table resultsTable(const generate::RowStore::Snapshot& rows, std::stop_token stop)
{
    Table t{candidateHeader(), {}, "本次生成的公司名"_gbk};
    for (std::size_t c = 0; c < rows.chunks.size() && !stop.stop_requested(); ++c) {
        const generate::RowAffixes& affixes = rows.chunks[c]->affixes();
        for (std::uint32_t i = 0; i < rows.counts[c] && !stop.stop_requested(); ++i)
            t.rows.push_back(candidateRow(rows.chunks[c]->candidate(i), affixes.prefix, affixes.suffix));
    }
    return t;
}

SheetFormat sheetFormatOf(const std::filesystem::path& file)
{
    std::string suffix = file.extension().string();
    for (char& c : suffix)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return suffix == ".csv" ? SheetFormat::Csv : SheetFormat::Xlsx;
}

Table shortlistTable(const std::vector<std::string>& bodies, std::string_view prefix, std::string_view suffix)
{
    Table t;
    t.sheetName = "自选列表"_gbk;
    t.header = {"公司名"_gbk,   "字号"_gbk,       "拼音"_gbk, "简体笔画"_gbk, "简体总笔画"_gbk,
                "康熙笔画"_gbk, "康熙总笔画"_gbk, "五行"_gbk, "检查"_gbk,     "提示"_gbk};
    for (const auto& body : bodies) {
        const std::string name = std::string(prefix) + body + std::string(suffix);
        const auto a = nameAttributeTexts(name);
        std::vector<std::string> row = {name,
                                        body,
                                        a.pinyin,
                                        a.simplified,
                                        std::to_string(a.simplifiedTotal),
                                        a.kangxi,
                                        std::to_string(a.kangxiTotal),
                                        a.elements};
        for (auto& cell : checkCells(prefix, body, suffix))
            row.push_back(std::move(cell));
        t.rows.push_back(std::move(row));
    }
    return t;
}

std::string csvText(const Table& table)
{
    std::string out = "\xEF\xBB\xBF";
    out += csvLine(table.header);
    for (const auto& row : table.rows)
        out += csvLine(row);
    return out;
}

bool writeSpreadsheet(const std::filesystem::path& file, const Table& table, SheetFormat format,
                      std::string& error)
{
    // A file the user named goes into a directory that exists; a mistyped
    // directory is reported, not created.
    std::error_code ec;
    const auto parent = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    if (!std::filesystem::is_directory(parent, ec)) {
        error = cannotWrite(file);
        return false;
    }
    std::string bytes;
    if (format == SheetFormat::Xlsx) {
        const auto built = xlsxBytes(table);
        if (!built) {
            error = cannotWrite(file);
            return false;
        }
        bytes = *built;
    } else {
        bytes = csvText(table);
    }
    // Through the one atomic writer, so an export replaces a file whole or
    // not at all, like every other file of ours.
    if (app::writeFileAtomic(file, bytes) != app::FileError::None) {
        error = cannotWrite(file);
        return false;
    }
    return true;
}

} // namespace corvanta::assess
