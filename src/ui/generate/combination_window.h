// The modal window "组合模式 (将您自行输入的字进行组合产生名字)": the user
// types free text; OK extracts the distinct characters, writes the archive
// "组词模式存档.txt" in the data directory and, with at most 50 of them,
// hands them to the run starter (which starts the combination run on the
// worker), lets events run and accepts:
//
//     CombinationWindow w(dataDir, mainWindow);
//     w.setRunStarter([&](std::vector<std::string> chars) {
//         startCombinationRun(bridge, data, generate::sharedResults(), std::move(chars));
//     });
//     w.exec();   // Accepted: a run was started; Rejected: cancelled
//
// More than 50 characters: the refusal box (through ui::showInformation),
// the cleaned text stays in the box and the window stays open.
// Controls: "编辑框1", "透明标签1", "按钮1" (OK), "按钮2" (cancel), "图片框1".
#pragma once

#include "generate/combination_view.h"

#include <QDialog>

#include "generate/data.h"
#include "generate/results.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

class QPlainTextEdit;

namespace corvanta::ui {

class WorkerBridge;

class CombinationWindow : public QDialog, private generate::CombinationWindowView {
    Q_OBJECT
public:
    // Reads the archive of `dataDir` (the product data directory) on creation.
    explicit CombinationWindow(std::filesystem::path dataDir, QWidget* parent = nullptr);

    using RunStarter = std::function<void(std::vector<std::string> characters)>;
    void setRunStarter(RunStarter starter) { starter_ = std::move(starter); }

    // The characters extracted by the accepted OK press (GBK, one per entry).
    const std::vector<std::string>& characters() const { return characters_; }

    void pressOk();

private:
    std::string inputText() override;
    void setInputText(const std::string& text) override;
    void focusInput() override;
    void showInformation(const std::string& text, const std::string& title) override;
    void processEvents() override;
    void closeWindow() override;

    std::filesystem::path dataDir_;
    std::vector<std::string> characters_;
    RunStarter starter_;
    QPlainTextEdit* input_ = nullptr;
};

// Runs the combination mode over `characters` on the bridge's worker thread,
// with a clock-seeded random source (refused, false, while another job runs).
bool startCombinationRun(WorkerBridge& bridge, const generate::GenerationData& data,
                         generate::ResultList& results, std::vector<std::string> characters);

} // namespace corvanta::ui
