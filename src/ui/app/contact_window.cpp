#include "ui/app/contact_window.h"

#include "app/paths.h"
#include "online/project_links.h"
#include "ui/app/child_window.h"
#include "ui/online/online_windows.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

QString link(std::string_view url, const QString& caption)
{
    const QString href = QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size()));
    return u"<a href=\""_s + href.toHtmlEscaped() + u"\">"_s + caption + u"</a>"_s;
}

} // namespace

ContactWindow::ContactWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"联系我们"_s);
    setWindowTitle(u"联系我们"_s);
    auto* text = new QLabel(this);
    text->setObjectName(u"联系方式"_s);
    text->setTextFormat(Qt::RichText);
    text->setText(u"<p><b>Corvanta 公司取名</b> "_s + QString::fromStdString(app::appVersion()) +
                  u"</p><p>项目主页："_s + link(online::links::kHomePage, u"corvanta.org"_s) +
                  u"</p><p>问题反馈与建议："_s + link(online::links::kIssueTracker, u"问题跟踪"_s) +
                  u"</p><p>反馈时请写明版本号、所做的操作和看到的提示，我们会尽快答复。</p>"_s);
    // The hand-over, not QLabel's own opener, so that links leave the program
    // the one way every outside link does.
    text->setOpenExternalLinks(false);
    connect(text, &QLabel::linkActivated, this,
            [this](const QString& url) { openExternalLink(this, url.toStdString()); });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(u"关闭"_s);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(buttons);
}

ContactWindow* openContactWindow(QWidget* parent)
{
    if (auto* open = parent->findChild<ContactWindow*>()) {
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* w = new ContactWindow(parent);
    showChildWindow(w, parent);
    return w;
}

} // namespace corvanta::ui
