#pragma once
// "公司常用文档下载": the mirror's document list under a banner.
#include <QMainWindow>

namespace corvanta::ui {

class EmbeddedBrowser;

class DocumentDownloadViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit DocumentDownloadViewer(QWidget* parent = nullptr);
    EmbeddedBrowser* browser() const { return browser_; }

private:
    EmbeddedBrowser* browser_ = nullptr;
};

} // namespace corvanta::ui
