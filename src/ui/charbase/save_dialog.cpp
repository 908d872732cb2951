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

// The suffix of a filter's first pattern: "文本文件 (*.txt)" gives "txt".
QString suffixOf(const QString& filter)
{
    const qsizetype star = filter.indexOf(u"*."_s);
    if (star < 0) return {};
    qsizetype end = star + 2;
    while (end < filter.size() && filter[end].isLetterOrNumber())
        ++end;
    return filter.mid(star + 2, end - star - 2);
}

QString realDialog(const SaveRequest& req)
{
    QFileDialog dialog(req.parent, req.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(req.filters);
    dialog.setDefaultSuffix(suffixOf(req.filters));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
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

QString askSaveFile(QWidget* parent, const QString& title, const QString& suggested, const QString& filters)
{
    const SaveRequest req{parent, title, suggested, filters};
    const SaveFileHandler& h = handlerSlot();
    return h ? h(req) : realDialog(req);
}

QString askSpreadsheetFile(QWidget* parent, const QString& title, const QString& suggested)
{
    const SaveRequest req{parent, title, suggested, u"Excel 表格 (*.xlsx);;CSV 表格 (*.csv)"_s};
    const SaveFileHandler& h = handlerSlot();
    return h ? h(req) : realDialog(req);
}

} // namespace corvanta::ui
