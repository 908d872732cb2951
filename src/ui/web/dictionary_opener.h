// Where the list pages' character links lead: the dictionary viewer. The
// viewer belongs to the content windows; until one is installed, a plain
// browser window shows the character's dictionary page on the mirror in use.
#pragma once

#include <functional>
#include <string>

class QWidget;

namespace corvanta::ui {

// Opens the dictionary on one GBK character, not modal, over `parent`.
using DictionaryOpener = std::function<void(QWidget* parent, const std::string& gbkChar)>;

// Replaces the opener (the viewer, tests); empty restores the plain window.
// Returns the previous one. GUI thread only.
DictionaryOpener setDictionaryOpener(DictionaryOpener opener);
void openDictionaryOn(QWidget* parent, const std::string& gbkChar);

// The address of a character's page, or the dictionary's start page when the
// index has none (GBK).
std::string dictionaryAddress(const std::string& gbkChar);

} // namespace corvanta::ui
