#include "ui/charbase/save_dialog.h"

#include <QFileDialog>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

SaveFileHandler& handlerSlot()
{
    static SaveFileHandler handler;
    return handler;
}

QString realDialog(const SaveRequest& req)
{
    QFileDialog dialog(req.parent, req.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(req.filters);
    dialog.setDefaultSuffix(u"xlsx"_s);
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
        dialog.setDefaultSuffix(filter.contains(u"*.csv"_s) ? u"csv"_s : u"xlsx"_s);
    });
    dialog.selectFile(req.suggested);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

SaveFileHandler setSaveFileHandler(SaveFileHandler handler)
{
    SaveFileHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

QString askSpreadsheetFile(QWidget* parent, const QString& title, const QString& suggested)
{
    const SaveRequest req{parent, title, suggested, u"Excel 表格 (*.xlsx);;CSV 表格 (*.csv)"_s};
    const SaveFileHandler& h = handlerSlot();
    return h ? h(req) : realDialog(req);
}

} // namespace corvanta::ui
