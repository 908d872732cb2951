#include "ui/assess/shortlist_window.h"

#include "ui/assess/shortlist_pane.h"

#include <QVBoxLayout>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

ShortlistWindow::ShortlistWindow(const std::filesystem::path& dataDir, const QString& suffix,
                                 const QString& prefix, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"自选列表"_s);
    setWindowTitle(u"自选列表"_s);
    resize(588, 401);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pane_ = new ShortlistPane(
        dataDir, suffix, prefix, assess::ShortlistSession::Host::ShortlistWindow,
        [this](const QString& caption) { setWindowTitle(caption); }, this);
    layout->addWidget(pane_);
    pane_->resize(588, 401);
    pane_->place(13, 15, 301, 327);
    pane_->rebuild();
}

} // namespace corvanta::ui
