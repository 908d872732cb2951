#include "ui/assess/shortlist_pane.h"

#include "assess/pages.h"
#include "assess/shortlist.h"
#include "assess/spreadsheet.h"
#include "ui/app/control_anchor.h"
#include "ui/app/program_starter.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/charbase/save_dialog.h"
#include "ui/web/dictionary_opener.h"
#include "ui/web/embedded_browser.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

void routeProgramLinks(EmbeddedBrowser* browser, std::function<void(const QByteArray& target)> act)
{
    QPointer<EmbeddedBrowser> guard(browser);
    browser->setBeforeNavigate([guard, act = std::move(act)](const QUrl& target) {
        const QByteArray encoded = target.toEncoded();
        const std::string_view view(encoded.constData(), static_cast<std::size_t>(encoded.size()));
        if (assess::classifyLink(view).kind == assess::LinkAction::Proceed) return false;
        // The action may rebuild the page or open windows: not inside the
        // engine's navigation callback.
        QTimer::singleShot(0, guard, [guard, act, encoded] {
            if (guard) act(encoded);
        });
        return true;
    });
}

ShortlistPane::ShortlistPane(const std::filesystem::path& dataDir, const QString& suffix,
                             const QString& prefix, assess::ShortlistSession::Host host,
                             std::function<void(const QString&)> setCaption, QWidget* parent)
    : QWidget(parent), caption_(std::move(setCaption)), dataDir_(dataDir), suffix_(toGbkLossy(suffix)),
      prefix_(toGbkLossy(prefix))
{
    browser_ = new EmbeddedBrowser(this);
    browser_->setObjectName(u"超文本浏览框2"_s);
    auto* note = new QLabel(u"建议使用横向打印方式"_s, this);
    note->setObjectName(u"透明标签1"_s);
    const std::pair<const char16_t*, const char16_t*> buttons[] = {
        {u"按钮1", u"打印(&P)"}, {u"按钮5", u"清空"}, {u"按钮2", u"导出"}, {u"按钮6", u"导出表格"}};
    for (const auto& [name, text] : buttons) {
        auto* b = new QPushButton(QString::fromUtf16(text), this);
        b->setObjectName(QString::fromUtf16(name));
    }
    connect(findChild<QPushButton*>(u"按钮1"_s), &QPushButton::clicked, browser_,
            &EmbeddedBrowser::printPreview);
    connect(findChild<QPushButton*>(u"按钮5"_s), &QPushButton::clicked, this, &ShortlistPane::clearList);
    connect(findChild<QPushButton*>(u"按钮2"_s), &QPushButton::clicked, this, &ShortlistPane::exportList);
    connect(findChild<QPushButton*>(u"按钮6"_s), &QPushButton::clicked, this,
            &ShortlistPane::askAndExportSheet);
    findChild<QPushButton*>(u"按钮6"_s)
        ->setToolTip(u"把自选列表连同各项属性和登记规则检查导出为 Excel（.xlsx）或 CSV 表格"_s);

    assess::ShortlistView& view = *this;
    session_ = std::make_unique<assess::ShortlistSession>(dataDir, toGbkLossy(suffix), toGbkLossy(prefix),
                                                          host, view);
    routeProgramLinks(browser_, [this](const QByteArray& target) {
        session_->beforeNavigate(
            std::string_view(target.constData(), static_cast<std::size_t>(target.size())));
    });
}

ShortlistPane::~ShortlistPane() = default;

void ShortlistPane::place(int browserX, int browserY, int browserHeight, int buttonsY)
{
    browser_->setGeometry(browserX, browserY, 556, browserHeight);
    findChild<QLabel*>(u"透明标签1"_s)->setGeometry(161, buttonsY + 1, 128, 24);
    findChild<QPushButton*>(u"按钮1"_s)->setGeometry(295, buttonsY, 80, 26);
    findChild<QPushButton*>(u"按钮5"_s)->setGeometry(384, buttonsY, 80, 26);
    findChild<QPushButton*>(u"按钮2"_s)->setGeometry(472, buttonsY, 80, 26);
    findChild<QPushButton*>(u"按钮6"_s)->setGeometry(browserX, buttonsY, 90, 26);
    anchorPreset(browser_, 1);
    for (QWidget* w : {static_cast<QWidget*>(findChild<QLabel*>(u"透明标签1"_s)),
                       static_cast<QWidget*>(findChild<QPushButton*>(u"按钮1"_s)),
                       static_cast<QWidget*>(findChild<QPushButton*>(u"按钮5"_s)),
                       static_cast<QWidget*>(findChild<QPushButton*>(u"按钮2"_s)),
                       static_cast<QWidget*>(findChild<QPushButton*>(u"按钮6"_s))})
        anchorPreset(w, 3);
}

int ShortlistPane::rebuild()
{
    return session_->rebuild();
}

void ShortlistPane::clearList()
{
    session_->clear();
}

void ShortlistPane::exportList()
{
    // A failure is told through showMessage, with its reason.
    session_->exportList();
}

void ShortlistPane::showMessage(const std::string& gbk)
{
    showInformation(this, u"提示"_s, fromGbk(gbk));
}

bool ShortlistPane::exportSheet(const std::filesystem::path& file)
{
    const auto names = assess::readShortlist(assess::shortlistPath(dataDir_, suffix_, prefix_));
    std::string error;
    if (assess::writeSpreadsheet(file, assess::shortlistTable(names, prefix_, suffix_),
                                 assess::sheetFormatOf(file), error))
        return true;
    showInformation(this, u"提示"_s, fromGbk(error));
    return false;
}

void ShortlistPane::askAndExportSheet()
{
    const QString file = askSpreadsheetFile(this, u"导出表格"_s,
                                            QString::fromStdString((dataDir_ / "自选列表.xlsx").string()));
    if (file.isEmpty()) return;
    if (exportSheet(std::filesystem::path(file.toStdString())))
        presentExportedFile(this, std::filesystem::path(file.toStdString()), true);
}

void ShortlistPane::showShortlistPage(const std::filesystem::path& file)
{
    browser_->navigateFile(file);
}

void ShortlistPane::setCaption(const std::string& gbk)
{
    if (caption_) caption_(fromGbk(gbk));
}

bool ShortlistPane::askYesNo(const std::string& gbkQuestion)
{
    return ui::askYesNo(this, u"询问"_s, fromGbk(gbkQuestion));
}

void ShortlistPane::openDictionary(const std::string& gbkChar)
{
    openDictionaryOn(window(), gbkChar);
}

void ShortlistPane::openFile(const std::filesystem::path& file)
{
    // Only an export hands a file here.
    presentExportedFile(this, file, true);
}

} // namespace corvanta::ui
