// Every message box of these windows goes through here, so that tests (and a
// future non-modal front end) can answer them without a modal loop.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace corvanta::ui {

enum class BoxKind {
    Information,
    Question,
    // An information box (OK only) that shows the question icon, as help does.
    InformationWithQuestionIcon,
    // Where a written file is, with the buttons "打开所在文件夹" (true) and "确定".
    SavedFile,
};

struct BoxRequest {
    BoxKind kind = BoxKind::Information;
    QString title; // empty: the platform's default title "信息："
    QString text;
    QWidget* parent = nullptr;
};

// Returns true for Yes (questions); the value is ignored for information boxes.
using MessageBoxHandler = std::function<bool(const BoxRequest&)>;

// Replaces the handler; an empty handler restores the real modal boxes.
// Returns the previous handler. GUI thread only.
MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler);

// Information box; the usual title is "提示".
void showInformation(QWidget* parent, const QString& title, const QString& text);
// Information box with the question icon.
void showInformationWithQuestionIcon(QWidget* parent, const QString& title, const QString& text);
// Says where a file was written ("提示"); true when the user asks for its folder.
bool showSavedFile(QWidget* parent, const QString& text);
// Yes/No question box; the usual title is "询问". True for Yes.
bool askYesNo(QWidget* parent, const QString& title, const QString& text);

// Closes every real box now on screen, as if cancelled (a question answers
// No): for a shutdown that cannot wait for the user. Boxes answered by a
// handler are the handler's own business. Any thread.
void closeOpenBoxes();

} // namespace corvanta::ui
