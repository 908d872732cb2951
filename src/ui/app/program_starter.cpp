#include "ui/app/program_starter.h"

#include "app/file_io.h"
#include "app/main_logic.h"
#include "app/paths.h"
#include "charbase/gbk.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"

#include <QDesktopServices>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QWidget>

#include <utility>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

FileOpenHandler& fileHandlerSlot()
{
    static FileOpenHandler handler;
    return handler;
}

LinkOpenHandler& linkHandlerSlot()
{
    static LinkOpenHandler handler;
    return handler;
}

QString nativePath(const std::filesystem::path& file)
{
    return QDir::toNativeSeparators(QString::fromStdString(file.string()));
}

// Hands the address to the desktop's opener. QDesktopServices reports only
// whether the opener started, not whether anything took the address, so the
// opener is run here and its exit status read; `failed` runs on the GUI
// thread when it reports failure. Returns false when nothing could start.
bool desktopOpen(const QUrl& url, std::function<void()> failed)
{
    const QString opener = QStandardPaths::findExecutable(u"xdg-open"_s);
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    // Unparented and never killed: a program the opener waits for (an
    // editor) stays open when this one quits.
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError e) {
        if (e != QProcess::FailedToStart) return;
        failed();
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) failed();
                         process->deleteLater();
                     });
    process->start();
    return true;
}

// Shows the box on the parent while it lives, else without one.
std::function<void()> boxLater(QWidget* parent, QString text)
{
    return [parent = QPointer<QWidget>(parent), text = std::move(text)] {
        showInformation(parent, u"提示"_s, text);
    };
}

QString noProgramText(const std::filesystem::path& file)
{
    return u"没有找到打开此文件的程序。文件已保存在：\n"_s + nativePath(file) +
           u"\n\n请安装能打开这类文件的程序，或在文件管理器里找到它。"_s;
}

} // namespace

FileOpenHandler setFileOpenHandler(FileOpenHandler handler)
{
    return std::exchange(fileHandlerSlot(), std::move(handler));
}

LinkOpenHandler setLinkOpenHandler(LinkOpenHandler handler)
{
    return std::exchange(linkHandlerSlot(), std::move(handler));
}

bool openFileOrShowWhere(QWidget* parent, const std::filesystem::path& file)
{
    const auto failed = boxLater(parent, noProgramText(file));
    bool started = false;
    if (const FileOpenHandler& h = fileHandlerSlot())
        started = h(file);
    else
        started = desktopOpen(QUrl::fromLocalFile(QString::fromStdString(file.string())), failed);
    if (!started) failed();
    return started;
}

void openLinkOrSay(QWidget* parent, const QUrl& url)
{
    const auto failed = boxLater(parent, u"没有找到可以打开网页的浏览器。请安装一个网页浏览器，"_s
                                         u"或把下面的地址复制到浏览器里打开：\n"_s +
                                             url.toString());
    const bool started = linkHandlerSlot() ? linkHandlerSlot()(url) : desktopOpen(url, failed);
    if (!started) failed();
}

void presentExportedFile(QWidget* parent, const std::filesystem::path& file, bool open)
{
    // When no program took the file, the box saying so already tells where it is.
    if (open && !openFileOrShowWhere(parent, file)) return;
    if (showSavedFile(parent, u"已导出到：\n"_s + nativePath(file)))
        openFileOrShowWhere(parent, file.parent_path());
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
