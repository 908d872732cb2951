// The window "公司五行平衡取名法": the owner's name and birth moment, and the
// five-element reading of name and birth chart with its naming advice.
//
//     auto* w = new BalanceWindow(settingsStore, mainWindow);
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->show();                          // not modal
//
// Controls carry their names as objectName: "编辑框1" (surname), "编辑框2"
// (given name), "组合框18"/"组合框21"/"组合框22"/"组合框23" (year, month, day,
// hour), "按钮1" ("测算"), "八字编辑框" (all output). The six values are read
// from the settings when the window opens and written back when it is
// closed (signal saved()) or destroyed.
#pragma once

#include "app/settings_store.h"
#include "chart/balance.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace corvanta::ui {

class BalanceWindow : public QWidget, private chart::BalanceView {
    Q_OBJECT
public:
    explicit BalanceWindow(app::SettingsStore store, QWidget* parent = nullptr);
    ~BalanceWindow() override;

    // "测算".
    void analyse();

signals:
    // The six values are in the settings: the main window's owner row may
    // take them over.
    void saved();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void restore();
    void save() const;

    std::string birthFieldText(chart::BirthField field) const override;
    std::string chartBoxText() const override;
    void setChartBoxText(const std::string& text) override;
    std::string surnameText() const override;
    void setSurnameText(const std::string& text) override;
    std::string givenNameText() const override;
    bool askYesNo(const std::string& title, const std::string& text) override;

    app::SettingsStore store_;
    QLineEdit* surname_ = nullptr;
    QLineEdit* givenName_ = nullptr;
    std::array<QComboBox*, 4> fields_{};
    std::array<int, 4> storedIndex_{}; // as read, for a box that cannot show it
    QPlainTextEdit* output_ = nullptr;
};

} // namespace corvanta::ui
