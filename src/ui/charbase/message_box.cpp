#include "ui/charbase/message_box.h"

#include <QMessageBox>

namespace corvanta::ui {

namespace {

bool realBox(const BoxRequest& req)
{
    const QString title = req.title.isEmpty() ? QStringLiteral("信息：") : req.title;
    if (req.kind == BoxKind::Question)
        return QMessageBox::question(req.parent, title, req.text, QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::Yes) == QMessageBox::Yes;
    QMessageBox::information(req.parent, title, req.text);
    return true;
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

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    return dispatch(BoxRequest{BoxKind::Question, title, text, parent});
}

} // namespace corvanta::ui
