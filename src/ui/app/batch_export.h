// The result list's right-click entry "导出表格": the whole batch, every
// column and the registration check of each name, as XLSX or CSV (the
// suffix of the file chosen decides), in the order the list shows. Checking 117,600 names takes seconds,
// so the table is built and written on a thread of its own while the window
// stays usable; the file appears only once it is complete, and a failure is
// told in a box that names the file.
#pragma once

#include <QObject>

#include <filesystem>
#include <string>
#include <thread>

namespace corvanta::generate {
class ResultList;
}

namespace corvanta::ui {

class MainWindow;

class BatchExport : public QObject {
    Q_OBJECT
public:
    // A child of the window; `results` must outlive it.
    BatchExport(MainWindow& window, const generate::ResultList& results);
    // Stops a table still being built and waits for the thread.
    ~BatchExport() override;

    // Asks for the file and starts writing the rows shown now.
    void run();
    bool isRunning() const { return job_.joinable(); }

signals:
    // The file is in place (true), or the failure has been told (false).
    void finished(bool written);

private:
    void done(bool written, const std::filesystem::path& file, const std::string& gbkError);

    MainWindow& window_;
    const generate::ResultList& results_;
    std::jthread job_;
};

// Runs the window's export (its BatchExport, made on first use).
void exportBatchSheet(MainWindow& window);

} // namespace corvanta::ui
