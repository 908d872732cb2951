// The window "设置筛选条件" (not modal): four pages of conditions on the
// name body. "确定" tests every body of the current batch against the page
// showing, closes the window and hands the kept bodies to the rebuild
// starter, which rebuilds the result list on a worker thread. The window
// does not block the main window, so a generation run may have started
// meanwhile: a starter that refuses (false) leaves the window open with a
// notice instead of letting two jobs write the list at once.
//
//     auto* w = new FilterWindow(settings.bodyLength, settings.restrictedChars,
//                                [] { return generate::sharedResults().resultBodies(); },
//                                mainWindow);
//     w->setRebuildStarter([&](const std::string& kept) {
//         return startFilterRebuild(bridge, generate::sharedResults(), kept);
//     });
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->show();
//
// Every control carries its name as objectName ("选择夹1", "选择框33",
// "组合框7", "编辑框7", "透明标签19", "单选框1", "进度条1", "按钮1" ...).
#pragma once

#include "generate/filter_view.h"
#include "generate/main_view.h"
#include "generate/results.h"

#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <type_traits>

class QGridLayout;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace corvanta::ui {

class WorkerBridge;

class FilterWindow : public QWidget, private generate::FilterWindowView {
    Q_OBJECT
public:
    using BodiesSource = std::function<std::string()>;
    // True when the rebuild was started.
    using RebuildStarter = std::function<bool(const std::string& keptBodies)>;

    // `bodyLength` 2..4 and the restricted texts of "编辑框A1".."编辑框A4"
    // (GBK) as the main window holds them now; `resultBodies` gives the
    // batch's bodies, each followed by CR LF, when "确定" is pressed.
    FilterWindow(int bodyLength, const std::array<std::string, 4>& restrictedTexts, BodiesSource resultBodies,
                 QWidget* parent = nullptr);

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

    void pressOk();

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

    BodiesSource bodies_;
    RebuildStarter starter_;
    std::string kept_;
    QTabWidget* tabs_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* ok_ = nullptr;
};

// Runs the rebuild of the result list from `keptBodies` on the bridge's
// worker thread (refused, false, while another job runs).
bool startFilterRebuild(WorkerBridge& bridge, generate::ResultList& results, const std::string& keptBodies);

} // namespace corvanta::ui
