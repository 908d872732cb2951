// The XLSX writer lives in a module of its own (corvanta-xlsx.so), loaded on
// the first XLSX export, so that programs which never write one do not load
// libxlsxwriter and its compression and crypto libraries at every start.
// This is the module's whole interface: plain C, cells already in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {

enum CorvantaXlsxKind : std::uint8_t { CorvantaXlsxText = 0, CorvantaXlsxNumber = 1, CorvantaXlsxBold = 2 };

struct CorvantaXlsxCell {
    std::uint32_t row;
    std::uint16_t column;
    std::uint8_t kind;
    const char* text; // text and bold cells: NUL-terminated UTF-8
    double number;    // number cells
};

// Writes the cells into a new workbook at `file`, on one sheet named
// `sheetName` (UTF-8; null or a name the format refuses: the default name),
// with the first row frozen; 1 on success, 0 on failure.
using CorvantaXlsxWriteFn = int (*)(const char* file, const char* sheetName, const CorvantaXlsxCell* cells,
                                    std::size_t count);
inline constexpr const char* kCorvantaXlsxWriteSymbol = "corvanta_xlsx_write";
}
