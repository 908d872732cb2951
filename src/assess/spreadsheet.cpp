#include "assess/spreadsheet.h"

#include "app/file_io.h"
#include "assess/name_attributes.h"
#include "charbase/gbk.h"
#include "check/name_check.h"
#include "rating/rating.h"

#include "assess/xlsx_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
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

// The XLSX module beside the program: <bin>/../lib/corvanta/, both in the
// build tree and installed. Loaded once, on the first XLSX export.
CorvantaXlsxWriteFn xlsxWriter()
{
    static CorvantaXlsxWriteFn writer = nullptr;
    static std::once_flag once;
    std::call_once(once, [] {
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return;
        const auto module = exe.parent_path().parent_path() / "lib" / "corvanta" / "corvanta-xlsx.so";
        void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) return;
        writer = reinterpret_cast<CorvantaXlsxWriteFn>(::dlsym(handle, kCorvantaXlsxWriteSymbol));
    });
    return writer;
}

bool writeXlsx(const std::filesystem::path& file, const Table& table)
{
    const CorvantaXlsxWriteFn write = xlsxWriter();
    if (!write) return false;
    std::vector<std::string> texts; // UTF-8, kept alive for the call
    std::vector<CorvantaXlsxCell> cells;
    auto addRow = [&](std::uint32_t row, const std::vector<std::string>& values, bool header) {
        for (std::size_t col = 0; col < values.size(); ++col) {
            CorvantaXlsxCell c{row, static_cast<std::uint16_t>(col), CorvantaXlsxText, nullptr, 0};
            if (header) {
                c.kind = CorvantaXlsxBold;
            } else if (isNumber(values[col])) {
                c.kind = CorvantaXlsxNumber;
                c.number = std::stod(values[col]);
            }
            if (c.kind != CorvantaXlsxNumber) texts.push_back(toUtf8(values[col]));
            cells.push_back(c);
        }
    };
    addRow(0, table.header, true);
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        addRow(static_cast<std::uint32_t>(r + 1), table.rows[r], false);
    // The texts are in place now; point the cells at them in order.
    std::size_t next = 0;
    for (auto& c : cells)
        if (c.kind != CorvantaXlsxNumber) c.text = texts[next++].c_str();
    const std::string sheetName = toUtf8(table.sheetName);
    return write(file.c_str(), sheetName.empty() ? nullptr : sheetName.c_str(), cells.data(), cells.size()) ==
           1;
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

// The rating and its reasons, the taken mark first.
void appendRatingCells(std::vector<std::string>& row, std::string_view body)
{
    const rating::Rating r = rating::rate(body);
    row.push_back(std::to_string(r.score));
    row.push_back(rating::reasonsText(r, "；"_gbk));
}

} // namespace

std::vector<std::string> candidateHeader()
{
    return {"编号"_gbk, "公司名"_gbk, "简体笔画"_gbk, "繁体字"_gbk, "康熙笔画"_gbk, "五行属性"_gbk,
            "评分"_gbk, "主体"_gbk,   "检查"_gbk,     "提示"_gbk,   "推荐度"_gbk,   "推荐理由"_gbk};
}

std::vector<std::string> candidateRow(const generate::NameCandidate& c, std::string_view prefix,
                                      std::string_view suffix)
{
    std::vector<std::string> row = {
        std::to_string(c.number),      c.fullName,     std::to_string(c.simplifiedTotal), c.traditionalText,
        std::to_string(c.kangxiTotal), c.fiveElements, std::to_string(c.score),           c.body};
    for (auto& cell : checkCells(prefix, c.body, suffix))
        row.push_back(std::move(cell));
    appendRatingCells(row, c.body);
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

Table resultsTable(const std::vector<ListedRow>& rows, std::stop_token stop)
{
    Table t{candidateHeader(), {}, "本次生成的公司名"_gbk};
    t.rows.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size() && !stop.stop_requested(); ++r) {
        const generate::RowAffixes& affixes = rows[r].chunk->affixes();
        t.rows.push_back(
            candidateRow(rows[r].chunk->candidate(rows[r].index), affixes.prefix, affixes.suffix));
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
    t.header = {"公司名"_gbk,     "字号"_gbk, "拼音"_gbk, "简体笔画"_gbk, "简体总笔画"_gbk, "康熙笔画"_gbk,
                "康熙总笔画"_gbk, "五行"_gbk, "检查"_gbk, "提示"_gbk,     "推荐度"_gbk,     "推荐理由"_gbk};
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
        appendRatingCells(row, body);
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
    // A writer killed here before may have left a temporary beside the file
    // (the data directory is swept at start-up, the user's folders never
    // are); the temporary lands beside a link's target, so sweep there.
    const auto resolved = std::filesystem::weakly_canonical(file, ec);
    app::sweepStaleTemporaries(ec ? parent : resolved.parent_path());
    // Through the one atomic writer, so an export replaces a file whole or
    // not at all, like every other file of ours.
    if (app::writeFileAtomic(file, bytes) != app::FileError::None) {
        error = cannotWrite(file);
        return false;
    }
    return true;
}

} // namespace corvanta::assess
