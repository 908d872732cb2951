// The tool window "汉字属性查询": four tabs, each turning typed text into
// one attribute per Chinese character (five-element class, simplified
// strokes, traditional form with Kangxi strokes, pinyin).
//
//     auto* w = new AttributeQueryWindow(tabIndex, mainWindow);  // 0..3
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->show();                                                  // not modal
//
// Controls carry their names as objectName: "选择夹1"; per tab the input box,
// result box, "查询" and "关闭" buttons ("编辑框1"/"编辑框2"/"按钮2"/"按钮1"
// on tab 0, "编辑框3"/"编辑框4"/"按钮3"/"按钮4" on tab 1,
// "编辑框7"/"编辑框8"/"按钮7"/"按钮8" on tab 2, "编辑框5"/"编辑框6"/"按钮5"/
// "按钮6" on tab 3). Refusals go through ui::showInformation.
#pragma once

#include "charbase/attribute_query.h"

#include <QWidget>

#include <array>

class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace corvanta::ui {

class AttributeQueryWindow : public QWidget, private AttributeQueryView {
    Q_OBJECT
public:
    // `requestedTab` (0..3) is the tab shown on opening; out of range shows tab 0.
    explicit AttributeQueryWindow(int requestedTab = 0, QWidget* parent = nullptr);

    // The "查询" handler of a tab.
    void runQuery(int tab);
    int currentTab() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void focusPage(int tab);
    std::string inputText(AttributeTab tab) override;
    void showInformation(std::string_view message) override;
    void focusInput(AttributeTab tab) override;
    void setQueryEnabled(AttributeTab tab, bool enabled) override;
    void setResultText(AttributeTab tab, std::string_view text) override;
    void showResult(AttributeTab tab) override;

    struct Page {
        QPlainTextEdit* input = nullptr;
        QPlainTextEdit* result = nullptr;
        QPushButton* query = nullptr;
        QPushButton* close = nullptr;
    };
    Page& page(AttributeTab tab);

    std::array<Page, 4> pages_;
    QTabWidget* tabs_ = nullptr;
};

} // namespace corvanta::ui
