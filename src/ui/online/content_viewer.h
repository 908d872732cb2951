#pragma once
// The viewer "历史上的今天": one mirror page (an article, a calendar page) in
// a browser with a small toolbar. "返回首页" returns to the page this window
// was opened on.
#include <QMainWindow>

#include <string>

namespace corvanta::ui {

class EmbeddedBrowser;

class ContentViewer : public QMainWindow {
    Q_OBJECT
public:
    // title and url are GBK; an empty title keeps the caption "历史上的今天".
    ContentViewer(const std::string& title, const std::string& url, QWidget* parent = nullptr);

    EmbeddedBrowser* browser() const { return browser_; }
    const std::string& homeUrl() const { return url_; }

private:
    std::string url_;
    EmbeddedBrowser* browser_ = nullptr;
};

} // namespace corvanta::ui
