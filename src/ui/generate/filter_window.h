// The window "设置筛选条件" (not modal): four pages of conditions on the
// name body. "确定" tests every body of the current batch against the page
// showing, closes the window and hands the kept bodies to the rebuild
// starter, which rebuilds the result list on a worker thread:
//
//     auto* w = new FilterWindow(settings.bodyLength, settings.restrictedChars,
//                                [] { return generate::sharedResults().resultBodies(); },
//                                mainWindow);
//     w->setRebuildStarter([&](std::string kept) { startFilterRebuild(bridge, results, kept); });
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

class QProgressBar;
class QPushButton;
class QTabWidget;

namespace corvanta::ui {

class WorkerBridge;

class FilterWindow : public QWidget, private generate::FilterWindowView {
    Q_OBJECT
public:
    using BodiesSource = std::function<std::string()>;
    using RebuildStarter = std::function<void(const std::string& keptBodies)>;

    // `bodyLength` 2..4 and the restricted texts of "编辑框A1".."编辑框A4"
    // (GBK) as the main window holds them now; `resultBodies` gives the
    // batch's bodies, each followed by CR LF, when "确定" is pressed.
    FilterWindow(int bodyLength, const std::array<std::string, 4>& restrictedTexts, BodiesSource resultBodies,
                 QWidget* parent = nullptr);

    void setRebuildStarter(RebuildStarter starter) { starter_ = std::move(starter); }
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
