#include "ui/charbase/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <vector>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

// The real boxes now in their modal loops, innermost last (GUI thread only).
std::vector<QPointer<QMessageBox>>& openBoxes()
{
    static std::vector<QPointer<QMessageBox>> boxes;
    return boxes;
}

bool savedFileBox(const BoxRequest& req, const QString& title)
{
    QMessageBox box(QMessageBox::Information, title, req.text, QMessageBox::NoButton, req.parent);
    // The path can be selected and copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* folder = box.addButton(u"打开所在文件夹"_s, QMessageBox::ActionRole);
    folder->setObjectName(u"打开所在文件夹"_s);
    box.setDefaultButton(box.addButton(QMessageBox::Ok));
    box.button(QMessageBox::Ok)->setText(u"确定"_s);
    openBoxes().emplace_back(&box);
    box.exec();
    std::erase_if(openBoxes(), [&box](const QPointer<QMessageBox>& b) { return !b || b == &box; });
    return box.clickedButton() == folder;
}

bool realBox(const BoxRequest& req)
{
    const QString title = req.title.isEmpty() ? u"信息："_s : req.title;
    if (req.kind == BoxKind::SavedFile) return savedFileBox(req, title);
    const bool question = req.kind == BoxKind::Question;
    const QMessageBox::Icon icon =
        req.kind == BoxKind::Information ? QMessageBox::Information : QMessageBox::Question;
    QMessageBox box(icon, title, req.text, question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok,
                    req.parent);
    box.setDefaultButton(question ? QMessageBox::Yes : QMessageBox::Ok);
    openBoxes().emplace_back(&box);
    box.exec();
    std::erase_if(openBoxes(), [&box](const QPointer<QMessageBox>& b) { return !b || b == &box; });
    if (!question) return true;
    QAbstractButton* clicked = box.clickedButton();
    return clicked && box.standardButton(clicked) == QMessageBox::Yes;
}

MessageBoxHandler& handlerSlot()
{
    static MessageBoxHandler handler;
    return handler;
}

bool dispatch(const BoxRequest& req)
{
    const MessageBoxHandler& h = handlerSlot();
    return h ? h(req) : realBox(req);
}

} // namespace

MessageBoxHandler setMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = std::move(handlerSlot());
    handlerSlot() = std::move(handler);
    return previous;
}

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    dispatch(BoxRequest{BoxKind::Information, title, text, parent});
}

void showInformationWithQuestionIcon(QWidget* parent, const QString& title, const QString& text)
{
    dispatch(BoxRequest{BoxKind::InformationWithQuestionIcon, title, text, parent});
}

bool showSavedFile(QWidget* parent, const QString& text)
{
    return dispatch(BoxRequest{BoxKind::SavedFile, u"提示"_s, text, parent});
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return dispatch(BoxRequest{BoxKind::Question, title, text, parent});
}

void closeOpenBoxes()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (QThread::currentThread() != app->thread()) {
        QMetaObject::invokeMethod(
            app, [] { closeOpenBoxes(); }, Qt::QueuedConnection);
        return;
    }
    // Copied: a closed box leaves the list when its loop returns.
    const std::vector<QPointer<QMessageBox>> boxes = openBoxes();
    for (const QPointer<QMessageBox>& box : boxes)
        if (box) box->reject();
}

} // namespace corvanta::ui
