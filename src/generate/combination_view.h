// The combination window "组合模式 (将您自行输入的字进行组合产生名字)".
// Its handlers run on the GUI thread; the core decides, the window shows.
// All texts are GBK.
#pragma once

#include <string>

namespace corvanta::generate {

class CombinationWindowView {
public:
    virtual ~CombinationWindowView() = default;

    // The free-text box "编辑框1" (line breaks allowed).
    virtual std::string inputText() = 0;
    virtual void setInputText(const std::string& text) = 0;
    virtual void focusInput() = 0;
    // Information box with the given title ("提示").
    virtual void showInformation(const std::string& text, const std::string& title) = 0;
    virtual void processEvents() = 0;
    // Closes the window (after OK has started a run, or on cancel).
    virtual void closeWindow() = 0;
};

} // namespace corvanta::generate
