#include "assess/xlsx_module.h"

#include <xlsxwriter.h>

extern "C" __attribute__((visibility("default"))) int
corvanta_xlsx_write(const char* file, const char* sheetName, const CorvantaXlsxCell* cells, std::size_t count)
{
    lxw_workbook* book = workbook_new(file);
    if (!book) return 0;
    lxw_worksheet* sheet = workbook_add_worksheet(book, sheetName);
    if (!sheet) sheet = workbook_add_worksheet(book, nullptr); // a name the format refuses
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    for (std::size_t i = 0; i < count; ++i) {
        const CorvantaXlsxCell& c = cells[i];
        if (c.kind == CorvantaXlsxNumber)
            worksheet_write_number(sheet, c.row, c.column, c.number, nullptr);
        else
            worksheet_write_string(sheet, c.row, c.column, c.text,
                                   c.kind == CorvantaXlsxBold ? bold : nullptr);
    }
    worksheet_freeze_panes(sheet, 1, 0);
    return workbook_close(book) == LXW_NO_ERROR ? 1 : 0;
}
