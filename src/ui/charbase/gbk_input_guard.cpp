#include "ui/charbase/gbk_input_guard.h"

#include "charbase/gbk.h"
#include "ui/charbase/message_box.h"

#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTimer>
#include <QValidator>

#include <algorithm>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

bool gbkHolds(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return toGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))).has_value();
}

// One box per burst of refusals (a paste of many characters, a held key).
void tellRefused(QWidget* widget, const QString& character)
{
    static bool pending = false;
    if (pending) return;
    pending = true;
    QPointer<QWidget> target(widget);
    QTimer::singleShot(0, qApp, [target, character] {
        pending = false;
        showInformation(target ? target->window() : nullptr, u"提示"_s, outsideGbkMessage(character));
    });
}

// Keeps a line edit's text as it was when an edit would bring in a
// character GBK lacks (typing, pasting, dropping, an input method).
class GbkValidator : public QValidator {
public:
    explicit GbkValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int&) const override
    {
        const QString bad = firstCharacterOutsideGbk(input);
        if (bad.isEmpty()) return Acceptable;
        tellRefused(edit_, bad);
        return Invalid;
    }

private:
    QLineEdit* edit_;
};

void guardPlainText(QPlainTextEdit* edit)
{
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        static bool cleaning = false;
        if (cleaning) return;
        const QString text = edit->toPlainText();
        const QString bad = firstCharacterOutsideGbk(text);
        if (bad.isEmpty()) return;
        QString kept;
        kept.reserve(text.size());
        for (const char32_t cp : text.toUcs4()) {
            const QString one = QString::fromUcs4(&cp, 1);
            if (gbkHolds(one)) kept += one;
        }
        const int removed = static_cast<int>(text.size() - kept.size());
        const int cursor = edit->textCursor().position();
        cleaning = true;
        edit->setPlainText(kept);
        cleaning = false;
        QTextCursor c = edit->textCursor();
        c.setPosition(std::clamp(cursor - removed, 0, static_cast<int>(kept.size())));
        edit->setTextCursor(c);
        tellRefused(edit, bad);
    });
}

bool exempt(QWidget* w)
{
    for (QWidget* p = w; p != nullptr; p = p->parentWidget())
        if (qobject_cast<QFileDialog*>(p)) return true;
    return false;
}

class Installer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish && watched->isWidgetType())
            guardGbkInput(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

QString firstCharacterOutsideGbk(const QString& text)
{
    if (gbkHolds(text)) return {};
    for (const char32_t cp : text.toUcs4()) {
        const QString one = QString::fromUcs4(&cp, 1);
        if (!gbkHolds(one)) return one;
    }
    return {};
}

QString outsideGbkMessage(const QString& character)
{
    const char32_t cp = character.toUcs4().value(0);
    const QString code =
        u"U+"_s + QString::number(static_cast<uint>(cp), 16).toUpper().rightJustified(4, u'0');
    return u"“"_s + character + u"”("_s + code +
           u")不在 GBK 字符集中，无法输入。名称、设置和文件都以 GBK 保存，请改用 GBK 中有的字。"_s;
}

void guardGbkInput(QWidget* widget)
{
    if (widget == nullptr || widget->property("corvantaGbkGuarded").toBool()) return;
    if (auto* line = qobject_cast<QLineEdit*>(widget)) {
        if (line->validator() != nullptr || exempt(line)) return;
        line->setValidator(new GbkValidator(line));
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(widget)) {
        if (text->isReadOnly() || exempt(text)) return;
        guardPlainText(text);
    } else {
        return;
    }
    widget->setProperty("corvantaGbkGuarded", true);
}

void installGbkInputGuard()
{
    static QPointer<Installer> installer;
    if (installer || qApp == nullptr) return;
    installer = new Installer(qApp);
    qApp->installEventFilter(installer);
}

} // namespace corvanta::ui
