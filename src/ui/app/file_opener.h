// Hands a file that the program has written to the desktop's text editor.
// Every "open it for the user" of the main window goes through here, so tests
// can catch the call instead of launching an editor.
#pragma once

#include <filesystem>
#include <functional>

namespace corvanta::ui {

using FileOpenHandler = std::function<void(const std::filesystem::path&)>;

// Replaces the opener; an empty handler restores the desktop's. Returns the
// previous handler. GUI thread only.
FileOpenHandler setFileOpenHandler(FileOpenHandler handler);

// Opens the file in the application the desktop associates with it (for a
// .txt file its text editor), without waiting. Failures are silent.
void openFileForUser(const std::filesystem::path& file);

} // namespace corvanta::ui
