// The window "设置筛选条件" (not modal): four pages of conditions on the
// name body, and below them the check box "只保留可能合规、无不良谐音的名称"
// that applies with whichever page shows. "确定" tests every row of the
// batch in place against the page showing, closes the window and hands the
// kept bodies to the rebuild starter, which rebuilds the result list on a
// worker thread. A large batch, or any batch with the registration check
// (which takes seconds), is tested on a thread of the window's own while
// the window shows progress ("取消" stops it); a small one at once. The window does not block the main
// window, so a generation run may have started meanwhile: a starter that refuses (false) leaves the window
// open with a notice instead of letting two jobs write the list at once.
//
//     auto* w = new FilterWindow(settings.bodyLength, settings.restrictedChars,
//                                generate::sharedResults(), mainWindow);
//     w->setRebuildStarter([&](const std::string& kept) {
//         return startFilterRebuild(bridge, generate::sharedResults(), kept);
//     });
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->show();
//
// Every control carries its name as objectName ("选择夹1", "选择框33",
// "组合框7", "编辑框7", "透明标签19", "单选框1", "进度条1", "按钮1" ...).
#pragma once

#include "generate/filter.h"
#include "generate/filter_view.h"
#include "generate/main_view.h"
#include "generate/results.h"

#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>

class QGridLayout;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTimer;

namespace corvanta::ui {

class WorkerBridge;

class FilterWindow : public QWidget, private generate::FilterWindowView {
    Q_OBJECT
public:
    // True when the rebuild was started.
    using RebuildStarter = std::function<bool(const std::string& keptBodies)>;

    // `bodyLength` 2..4 and the restricted texts of "编辑框A1".."编辑框A4"
    // (GBK) as the main window holds them now; `results` is the batch that
    // "确定" filters, as it stands then. It must outlive the window.
    FilterWindow(int bodyLength, const std::array<std::string, 4>& restrictedTexts,
                 const generate::ResultList& results, QWidget* parent = nullptr);
    ~FilterWindow() override;

    // A starter that returns nothing is taken to have started the rebuild.
    template <class F> void setRebuildStarter(F&& starter)
    {
        if constexpr (std::is_void_v<std::invoke_result_t<F&, const std::string&>>)
            starter_ = [s = std::forward<F>(starter)](const std::string& kept) mutable {
                s(kept);
                return true;
            };
        else
            starter_ = std::forward<F>(starter);
    }
    // The kept bodies of the last "确定" (GBK, each followed by CR LF).
    const std::string& keptBodies() const { return kept_; }
    // True while the rows are tested on the window's thread.
    bool isFiltering() const { return job_.joinable(); }

    void pressOk();

signals:
    // The rows have been tested; keptBodies() holds the result.
    void filtered();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int currentPage() override;
    bool isChecked(std::string_view name) override;
    int comboNumber(std::string_view name) override;
    void selectComboEdge(std::string_view name, bool last) override;
    std::string editText(std::string_view name) override;
    void setControlEnabled(std::string_view name, bool enabled) override;
    void setControlVisible(std::string_view name, bool visible) override;
    void focusControl(std::string_view name) override;
    void setOkEnabled(bool enabled) override;
    void setProgressVisible(bool visible) override;
    void setProgress(int position) override;
    void processEvents() override;

    QWidget* control(std::string_view name) const;
    void addConditionBox(QGridLayout* grid, int row, const char* name, const char* caption);
    QWidget* buildElementPage();
    QWidget* buildStrokePage();
    QWidget* buildPinyinPage();
    QWidget* buildTextPage();

    void filterOnThread(const generate::FilterConditions& conditions);
    void threadDone(int job, std::string kept);
    void stopFiltering();
    void finishOk(std::string kept);

    const generate::ResultList& results_;
    RebuildStarter starter_;
    std::string kept_;
    QTabWidget* tabs_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* ok_ = nullptr;
    QTimer* progressPoll_ = nullptr;
    std::atomic<int> threadPercent_{0};
    int jobNumber_ = 0;                         // a stopped job's late answer is not the current one's
    generate::RowStore::Snapshot filteredRows_; // what the thread tests
    std::jthread job_;
};

// Runs the rebuild of the result list from `keptBodies` on the bridge's
// worker thread (refused, false, while another job runs).
bool startFilterRebuild(WorkerBridge& bridge, generate::ResultList& results, const std::string& keptBodies);

} // namespace corvanta::ui
