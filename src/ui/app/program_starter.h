// Starting other programs for the user: a file in the desktop's application
// for it (a .txt file: its text editor) and the calculator. Programs get an
// argument vector or a file URL, never a command line.
//
// Opening goes through a replaceable handler so that tests can catch the
// call instead of launching an editor.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QWidget;

namespace corvanta::ui {

// Returns whether an application took the file.
using FileOpenHandler = std::function<bool(const std::filesystem::path&)>;

// Replaces the opener; an empty handler restores the desktop's. Returns the
// previous handler. GUI thread only.
FileOpenHandler setFileOpenHandler(FileOpenHandler handler);

// Opens the file without waiting; false when no application took it.
bool openFileForUser(const std::filesystem::path& file);

// Opens the file, or, when no application takes it, tells the user where it
// is so that the work is not lost from sight.
void openFileOrShowWhere(QWidget* parent, const std::filesystem::path& file);

// Starts the first desktop calculator found (gnome-calculator, kcalc,
// galculator, xcalc); says so in a box when there is none.
void startCalculator(QWidget* parent);

// The note file "记事本.txt" in the data directory (created empty when
// missing), opened as above.
void openNotepad(QWidget* parent, const std::string& dataDir);

} // namespace corvanta::ui
