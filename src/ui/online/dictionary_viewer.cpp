#include "ui/online/dictionary_viewer.h"

#include "online/content.h"
#include "online/site.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/online/viewer_parts.h"
#include "ui/web/embedded_browser.h"

#include <QInputDialog>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

std::string& requested()
{
    static std::string value;
    return value;
}

DictionaryViewer::InputHandler& inputHandler()
{
    static DictionaryViewer::InputHandler handler;
    return handler;
}

} // namespace

void DictionaryViewer::setRequestedCharacter(std::string gbk)
{
    requested() = std::move(gbk);
}

const std::string& DictionaryViewer::requestedCharacter()
{
    return requested();
}

void DictionaryViewer::setInputHandler(InputHandler handler)
{
    inputHandler() = std::move(handler);
}

DictionaryViewer::DictionaryViewer(QWidget* parent) : QMainWindow(parent, Qt::Window)
{
    browser_ = setUpViewerWindow(this, u"新华字典(收录20998个汉字,已包含全部常用字)"_s, 636, 558);
    addViewerToolbar(this,
                     {
                         {u"按拼音查字"_s, [this] { browser_->navigateGbk(online::dictionaryPinyinUrl()); }},
                         {u"按部首查字"_s, [this] { browser_->navigateGbk(online::dictionaryRadicalUrl()); }},
                         {u"汉字检索"_s, [this] { searchCharacter(); }},
                         {u"后退"_s, [this] { browser_->back(); }},
                         {u"前进"_s, [this] { browser_->forward(); }},
                         {u"打印"_s, [this] { browser_->print(); }},
                         {u"关闭"_s, [this] { close(); }},
                     });
    const std::string& ch = requested();
    if (ch.empty()) {
        browser_->navigateGbk(online::dictionaryPinyinUrl());
    } else if (const std::string url = online::dictionaryPageUrl(ch); url.empty()) {
        setWindowTitle(u"对不起,未找到此字 -- "_s + fromGbk(ch));
    } else {
        browser_->navigateGbk(url);
    }
}

void DictionaryViewer::searchCharacter()
{
    const QString prompt = u"请输入要查找的汉字"_s;
    const QString answer =
        inputHandler() ? inputHandler()(this, prompt) : QInputDialog::getText(this, windowTitle(), prompt);
    if (answer.isEmpty()) return;
    const std::string url = online::dictionaryPageUrl(toGbkLossy(answer));
    if (url.empty()) {
        showInformation(this, QString(), u"对不起,未找到此字"_s);
        return;
    }
    browser_->navigateGbk(url);
}

} // namespace corvanta::ui
