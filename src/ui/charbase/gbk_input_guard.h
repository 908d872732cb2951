// Text boxes that take only what GBK can hold. Everything the user types
// becomes GBK for the core (settings, shortlist file names, pages, exports);
// a character GBK lacks is refused where it is typed or pasted, with a box
// naming it, instead of turning into "?" later without a word.
#pragma once

#include <QString>

class QWidget;

namespace corvanta::ui {

// The first character (a whole code point) of the text that GBK cannot
// hold, or an empty text when GBK holds all of it.
QString firstCharacterOutsideGbk(const QString& text);

// "「€」(U+20AC) 不在 GBK 字符集中……"
QString outsideGbkMessage(const QString& character);

// Guards every line edit and plain-text edit of the application's windows as
// it is first shown: line edits through a validator, which keeps the text as
// it was; plain-text edits by taking the refused characters out again. A box
// titled "提示" names the first refused character. Widgets of file dialogs
// (file names are bytes on disk, not GBK text), read-only widgets and widgets
// that already have a validator are left alone. Call once after the
// QApplication exists.
void installGbkInputGuard();

// Guards one widget now (the same rules), for windows shown before the
// guard was installed.
void guardGbkInput(QWidget* widget);

} // namespace corvanta::ui
