// The evaluation window "公司名称测算": one name judged by its Kangxi stroke
// totals, the report page, and one tab per character showing that
// character's dictionary page.
//
//     auto* w = openEvaluationWindow(dataDir, prefix, body, suffix, mainWindow);
//     // not modal; shown maximized; a non-empty body is evaluated at once
//
// Controls carry their names as objectName: "高级选择夹1", "单选框1",
// "单选框2", "透明标签1", "编辑框1" (prefix), "编辑框2" (body), "编辑框3"
// (suffix), "按钮1", "超文本浏览框1" (report), "图片框1" (hint picture) and
// "超文本浏览框被复制" (dictionary page over the tabs).
#pragma once

#include "assess/evaluation_session.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <filesystem>
#include <thread>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace corvanta::ui {

class EmbeddedBrowser;
class GuiCallQueue;

class EvaluationWindow : public QWidget {
    Q_OBJECT
public:
    EvaluationWindow(std::filesystem::path dataDir, const QString& prefix, const QString& body,
                     const QString& suffix, QWidget* parent = nullptr);
    ~EvaluationWindow() override;

    // "立刻测算 >>": checks the boxes, then evaluates.
    void evaluateClicked();
    // An evaluation without the checks (the window's opening).
    void startEvaluation();
    bool isEvaluating() const { return busy_; }
    void setCompanyMode(bool company);

    EmbeddedBrowser* reportBrowser() const { return report_; }
    EmbeddedBrowser* dictionaryBrowser() const { return dictionary_; }

signals:
    // The evaluation has ended and the report is being loaded.
    void evaluationFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class View;
    void buildControls(const QString& prefix, const QString& body, const QString& suffix);
    void showHint(int box);
    void onTabChanged(int index);
    void setCharacterTabs(const std::vector<std::string>& characters);
    void stopWorker();

    std::filesystem::path dataDir_;
    GuiCallQueue* queue_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QRadioButton* company_ = nullptr;
    QRadioButton* general_ = nullptr;
    QLineEdit* boxes_[3] = {};
    QPushButton* evaluate_ = nullptr;
    EmbeddedBrowser* report_ = nullptr;
    QLabel* hint_ = nullptr;
    EmbeddedBrowser* dictionary_ = nullptr;
    bool busy_ = false;
    std::jthread worker_;
};

// Creates the window with the opener's three texts and shows it maximized.
EvaluationWindow* openEvaluationWindow(const std::filesystem::path& dataDir, const QString& prefix,
                                       const QString& body, const QString& suffix, QWidget* parent);

// The picture shown beside a box of company mode: 0 prefix, 1 body, 2 suffix.
QPixmap evaluationHintPicture(int box);
// Its four lines (two beside the bolt, 168 px wide; two under it, 194 px)
// and their font.
QStringList evaluationHintLines(int box);
QFont evaluationHintFont();

} // namespace corvanta::ui
