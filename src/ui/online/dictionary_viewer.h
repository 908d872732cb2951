#pragma once
// "新华字典(...)": the mirror's dictionary by pinyin, by radical, or on one
// character. The requested character is program-wide and kept between
// openings, so the toolbar's dictionary button reopens the last one asked for.
#include <QMainWindow>

#include <functional>
#include <string>

namespace corvanta::ui {

class EmbeddedBrowser;

class DictionaryViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit DictionaryViewer(QWidget* parent = nullptr);
    EmbeddedBrowser* browser() const { return browser_; }

    // GBK; empty opens the start page.
    static void setRequestedCharacter(std::string gbk);
    static const std::string& requestedCharacter();

    // Replaces the input box of "汉字检索" (tests); empty restores it.
    using InputHandler = std::function<QString(QWidget* parent, const QString& prompt)>;
    static void setInputHandler(InputHandler handler);

private:
    void searchCharacter();

    EmbeddedBrowser* browser_ = nullptr;
};

} // namespace corvanta::ui
