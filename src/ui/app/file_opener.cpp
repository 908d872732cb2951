#include "ui/app/file_opener.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include <utility>

namespace corvanta::ui {

namespace {

FileOpenHandler& handlerSlot()
{
    static FileOpenHandler handler;
    return handler;
}

} // namespace

FileOpenHandler setFileOpenHandler(FileOpenHandler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}

void openFileForUser(const std::filesystem::path& file)
{
    if (const FileOpenHandler& h = handlerSlot()) {
        h(file);
        return;
    }
    // A file URL, never a command line: the path reaches the desktop as one
    // argument whatever characters it holds.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

} // namespace corvanta::ui
