// "Save as" questions go through a replaceable handler, as message boxes do,
// so that tests answer them without a modal dialog.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvanta::ui {

struct SaveRequest {
    QWidget* parent = nullptr;
    QString title;
    QString suggested; // the file offered, with its folder
    QString filters;   // "Excel 表格 (*.xlsx);;CSV 表格 (*.csv)"
};

// Returns the file chosen, empty when the user cancels.
using SaveFileHandler = std::function<QString(const SaveRequest&)>;

// Replaces the handler; an empty handler restores the real dialog. Returns
// the previous handler. GUI thread only.
SaveFileHandler setSaveFileHandler(SaveFileHandler handler);

// Asks where to write a file of the one kind `filters` names ("文本文件 (*.txt)").
QString askSaveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filters);

// Asks where to write a spreadsheet: XLSX or CSV, the format following the
// suffix; a name typed without one gets that of the filter chosen.
QString askSpreadsheetFile(QWidget* parent, const QString& title, const QString& suggested);

} // namespace corvanta::ui
