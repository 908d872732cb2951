#pragma once
// "公司常用文档下载": the mirror's document list under a banner, with 后退
// and 前进. A document's text file is not shown but saved: it is fetched,
// and the save dialog offers it under its Chinese title (the file's first
// line), in the user's download folder.
#include <QMainWindow>
#include <QUrl>

#include <string>
#include <thread>

namespace corvanta::ui {

class EmbeddedBrowser;

class DocumentDownloadViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit DocumentDownloadViewer(QWidget* parent = nullptr);
    ~DocumentDownloadViewer() override;
    EmbeddedBrowser* browser() const { return browser_; }

    // Fetches the text file and asks where to save it.
    void download(const QUrl& url);

    // The file name offered for a fetched document (GBK bytes): its first
    // line, without characters a file name cannot hold, and ".txt".
    static QString suggestedName(const std::string& gbkText, const QUrl& url);

signals:
    // A download has ended: saved, cancelled or failed.
    void downloadFinished(bool saved);

private:
    void fetched(const QUrl& url, const std::string& body);

    EmbeddedBrowser* browser_ = nullptr;
    bool downloading_ = false;
    std::jthread fetch_;
};

} // namespace corvanta::ui
