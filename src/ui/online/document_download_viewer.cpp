#include "ui/online/document_download_viewer.h"

#include "app/file_io.h"
#include "online/content.h"
#include "online/http.h"
#include "ui/app/program_starter.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/charbase/save_dialog.h"
#include "ui/online/viewer_parts.h"
#include "ui/web/embedded_browser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>
#include <QStatusBar>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

DocumentDownloadViewer::DocumentDownloadViewer(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    auto* banner = new QLabel(u"  公司常用文档下载  ——  表格、范本与法规，点击即可下载"_s);
    banner->setObjectName(u"图片框1"_s);
    banner->setMinimumHeight(48);
    banner->setStyleSheet(
        u"QLabel { background: #8b1a1a; color: white; font-size: 16px; font-weight: bold; }"_s);
    browser_ = setUpViewerWindow(this, u"公司常用文档下载"_s, 649, 450, banner);
    addViewerToolbar(this, historyRows(browser_));
    browser_->setBeforeNavigate([this](const QUrl& target) {
        if (!target.path().endsWith(u".txt"_s, Qt::CaseInsensitive)) return false;
        download(target);
        return true;
    });
    browser_->navigateGbk(online::documentListUrl());
}

DocumentDownloadViewer::~DocumentDownloadViewer()
{
    fetch_.request_stop();
}

void DocumentDownloadViewer::download(const QUrl& url)
{
    if (downloading_) return; // one at a time
    if (fetch_.joinable()) fetch_.join();
    downloading_ = true;
    statusBar()->showMessage(u"正在下载……"_s);
    fetch_ = std::jthread([this, url](std::stop_token stop) {
        online::HttpOptions options;
        options.stop = stop;
        std::string body = online::httpGet(url.toString(QUrl::FullyEncoded).toStdString(), options);
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            this, [this, url, body = std::move(body)] { fetched(url, body); }, Qt::QueuedConnection);
    });
}

QString DocumentDownloadViewer::suggestedName(const std::string& gbkText, const QUrl& url)
{
    QString title = fromGbk(gbkText.substr(0, gbkText.find_first_of("\r\n"))).trimmed();
    static const QString forbidden = u"/\\:*?\"<>|"_s;
    for (QChar& c : title)
        if (forbidden.contains(c) || c.category() == QChar::Other_Control) c = u'_';
    if (title.isEmpty() || title.size() > 60) title = QFileInfo(url.path()).completeBaseName();
    return title + u".txt"_s;
}

void DocumentDownloadViewer::fetched(const QUrl& url, const std::string& body)
{
    statusBar()->clearMessage();
    downloading_ = false;
    if (body.empty()) {
        showInformation(this, u"提示"_s, u"文档未能下载，请检查网络连接后再试一次。\n"_s + url.toString());
        emit downloadFinished(false);
        return;
    }
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty()) folder = QDir::homePath();
    const QString chosen = askSaveFile(this, u"保存文档"_s, QDir(folder).filePath(suggestedName(body, url)),
                                       u"文本文件 (*.txt)"_s);
    if (chosen.isEmpty()) {
        emit downloadFinished(false);
        return;
    }
    const std::filesystem::path file(chosen.toStdString());
    if (app::writeFileAtomic(file, body) != app::FileError::None) {
        showInformation(this, u"提示"_s,
                        u"文档未能保存到：\n"_s + chosen + u"\n请换一个有写入权限的文件夹。"_s);
        emit downloadFinished(false);
        return;
    }
    emit downloadFinished(true);
    presentExportedFile(this, file, false);
}

} // namespace corvanta::ui
