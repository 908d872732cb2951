// Starting other programs for the user: a file in the desktop's application
// for it (a .txt file: its text editor), a web address in the browser, a
// folder in the file manager, and the calculator. Programs get an argument
// vector, never a command line.
//
// Nothing here fails silently: when no program takes the file or address,
// now or when the desktop's opener reports back, a box says so and what to
// do. Opening goes through replaceable handlers so that tests can catch the
// call instead of launching a program.
#pragma once

#include <QUrl>

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace corvanta::ui {

// Returns whether an application took the file.
using FileOpenHandler = std::function<bool(const std::filesystem::path&)>;
// Returns whether a browser took the address.
using LinkOpenHandler = std::function<bool(const QUrl&)>;

// Replace the openers; an empty handler restores the desktop's. Return the
// previous handler. GUI thread only.
FileOpenHandler setFileOpenHandler(FileOpenHandler handler);
LinkOpenHandler setLinkOpenHandler(LinkOpenHandler handler);

// Opens the file (or folder), or, when no application takes it, tells the
// user where it is so that the work is not lost from sight. False when that
// was known at once (a failure the desktop reports later is told later).
bool openFileOrShowWhere(QWidget* parent, const std::filesystem::path& file);

// Opens a web address in the desktop's browser; when none takes it, a box
// gives the address to open by hand.
void openLinkOrSay(QWidget* parent, const QUrl& url);

// After an export: opens the file when `open` is set, then says where it is,
// with a button that opens its folder (a failure to open it says where it is
// instead).
void presentExportedFile(QWidget* parent, const std::filesystem::path& file, bool open);

// Starts the first desktop calculator found (gnome-calculator, kcalc,
// galculator, xcalc); says so in a box when there is none.
void startCalculator(QWidget* parent);

// The note file "记事本.txt" in the data directory (created empty when
// missing), opened as above.
void openNotepad(QWidget* parent, const std::string& dataDir);

} // namespace corvanta::ui
