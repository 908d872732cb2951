#include "ui/app/program_starter.h"

#include "app/file_io.h"
#include "app/main_logic.h"
#include "app/paths.h"
#include "charbase/gbk.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

FileOpenHandler& handlerSlot()
{
    static FileOpenHandler handler;
    return handler;
}

QString nativePath(const std::filesystem::path& file)
{
    return QDir::toNativeSeparators(QString::fromStdString(file.string()));
}

} // namespace

FileOpenHandler setFileOpenHandler(FileOpenHandler handler)
{
    return std::exchange(handlerSlot(), std::move(handler));
}

bool openFileForUser(const std::filesystem::path& file)
{
    if (const FileOpenHandler& h = handlerSlot()) return h(file);
    // A file URL, never a command line: the path reaches the desktop as one
    // argument whatever characters it holds.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

void openFileOrShowWhere(QWidget* parent, const std::filesystem::path& file)
{
    if (openFileForUser(file)) return;
    showInformation(parent, u"提示"_s, u"没有找到打开此文件的程序。文件已保存在：\n"_s + nativePath(file));
}

void startCalculator(QWidget* parent)
{
    for (const QString& name : {u"gnome-calculator"_s, u"kcalc"_s, u"galculator"_s, u"xcalc"_s}) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && QProcess::startDetached(path, {})) return;
    }
    showInformation(parent, u"提示"_s, fromGbk(app::texts::noCalculator()));
}

void openNotepad(QWidget* parent, const std::string& dataDir)
{
    using namespace corvanta::literals;
    const std::filesystem::path file = app::diskPath(dataDir, "记事本.txt"_gbk);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) app::writeFileAtomic(file, {});
    openFileOrShowWhere(parent, file);
}

} // namespace corvanta::ui
