#include "ui/online/document_download_viewer.h"

#include "online/content.h"
#include "ui/online/viewer_parts.h"
#include "ui/web/embedded_browser.h"

#include <QLabel>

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
    browser_->navigateGbk(online::documentListUrl());
}

} // namespace corvanta::ui
