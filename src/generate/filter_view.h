// The filter window "设置筛选条件". Controls are named by their object names
// (UTF-8, e.g. "选择框33", "组合框7", "编辑框7"), so a Qt window answers each
// call with findChild. Every call comes from the GUI thread. Texts in edit
// boxes are GBK.
#pragma once

#include <string>
#include <string_view>

namespace corvanta::generate {

class FilterWindowView {
public:
    virtual ~FilterWindowView() = default;

    // Index of the page showing in "选择夹1": 0 五行, 1 笔画, 2 拼音, 3 文字.
    virtual int currentPage() = 0;
    // Tick state of a check box ("选择框N") or radio button ("单选框1"/"单选框2").
    virtual bool isChecked(std::string_view name) = 0;
    // The number a drop-down list ("组合框N") shows; 0 when it shows none.
    virtual int comboNumber(std::string_view name) = 0;
    // Select a drop-down list's first (or last) item.
    virtual void selectComboEdge(std::string_view name, bool last) = 0;
    // GBK text of an edit box ("编辑框N").
    virtual std::string editText(std::string_view name) = 0;

    virtual void setControlEnabled(std::string_view name, bool enabled) = 0;
    virtual void setControlVisible(std::string_view name, bool visible) = 0;
    virtual void focusControl(std::string_view name) = 0;

    // "确定" ("按钮1"), the window's progress bar "进度条1".
    virtual void setOkEnabled(bool enabled) = 0;
    virtual void setProgressVisible(bool visible) = 0;
    virtual void setProgress(int position) = 0;
    virtual void processEvents() = 0;
};

} // namespace corvanta::generate
