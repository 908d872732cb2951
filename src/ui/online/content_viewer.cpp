#include "ui/online/content_viewer.h"

#include "ui/charbase/gbk_text.h"
#include "ui/online/viewer_parts.h"
#include "ui/web/embedded_browser.h"

namespace corvanta::ui {

using namespace Qt::StringLiterals;

ContentViewer::ContentViewer(const std::string& title, const std::string& url, QWidget* parent)
    : QMainWindow(parent, Qt::Window), url_(url)
{
    browser_ = setUpViewerWindow(this, u"历史上的今天"_s, 636, 558);
    if (!title.empty()) setWindowTitle(fromGbk(title));
    addViewerToolbar(this, {
                               {u"返回首页"_s, [this] { browser_->navigateGbk(url_); }},
                               {u"后退"_s, [this] { browser_->back(); }},
                               {u"前进"_s, [this] { browser_->forward(); }},
                               {u"打印本页"_s, [this] { browser_->print(); }},
                               {u"关闭"_s, [this] { close(); }},
                           });
    browser_->navigateGbk(url_);
}

} // namespace corvanta::ui
