#include "ui/app/batch_export.h"

#include "assess/spreadsheet.h"
#include "generate/results.h"
#include "ui/app/main_window.h"
#include "ui/app/program_starter.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/charbase/save_dialog.h"
#include "ui/generate/result_list_model.h"

using namespace Qt::StringLiterals;

namespace corvanta::ui {

BatchExport::BatchExport(MainWindow& window, const generate::ResultList& results)
    : QObject(&window), window_(window), results_(results)
{
}

BatchExport::~BatchExport()
{
    if (job_.joinable()) {
        job_.request_stop();
        job_.join();
    }
}

void BatchExport::run()
{
    if (isRunning()) {
        showInformation(&window_, u"提示"_s, u"上一份表格还在导出，请等它完成。"_s);
        return;
    }
    if (results_.rowCount() == 0) {
        showInformation(&window_, u"提示"_s, u"结果列表里没有名字，没有可以导出的内容。"_s);
        return;
    }
    const auto suggested = window_.dataDir() / "本次生成的所有公司名.xlsx";
    const QString chosen =
        askSpreadsheetFile(&window_, u"导出表格"_s, QString::fromStdString(suggested.string()));
    if (chosen.isEmpty()) return;
    const std::filesystem::path file(chosen.toStdString());
    window_.showStatus(u"正在导出表格……"_s);
    // A list sorted by a column is written in the order it shows; the rows
    // are picked here, on the GUI thread that owns the list.
    std::vector<assess::ListedRow> listed;
    if (const ResultListModel* model = window_.resultModel(); model && model->isSorted()) {
        listed.reserve(static_cast<std::size_t>(model->rowCount()));
        model->forEachShownRow([&](const std::shared_ptr<const generate::RowChunk>& chunk, std::uint32_t i) {
            listed.push_back({chunk, i});
        });
    }
    job_ = std::jthread(
        [this, file, rows = results_.rowsShown(), listed = std::move(listed)](std::stop_token stop) {
            const assess::Table table =
                listed.empty() ? assess::resultsTable(rows, stop) : assess::resultsTable(listed, stop);
            if (stop.stop_requested()) return;
            std::string error;
            const bool written = assess::writeSpreadsheet(file, table, assess::sheetFormatOf(file), error);
            QMetaObject::invokeMethod(
                this, [this, written, file, error] { done(written, file, error); }, Qt::QueuedConnection);
        });
}

void BatchExport::done(bool written, const std::filesystem::path& file, const std::string& gbkError)
{
    if (job_.joinable()) job_.join();
    const QString name = QString::fromStdString(file.string());
    if (written) {
        window_.showStatus(u"表格已导出：%1"_s.arg(name));
        presentExportedFile(&window_, file, true);
    } else {
        window_.showStatus(u"表格未能导出"_s);
        showInformation(&window_, u"提示"_s, fromGbk(gbkError));
    }
    emit finished(written);
}

void exportBatchSheet(MainWindow& window)
{
    auto* e = window.findChild<BatchExport*>(QString(), Qt::FindDirectChildrenOnly);
    if (!e) e = new BatchExport(window, generate::sharedResults());
    e->run();
}

} // namespace corvanta::ui
