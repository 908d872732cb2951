#include "ui/web/dictionary_opener.h"

#include "assess/evaluation_session.h"
#include "online/site.h"
#include "ui/charbase/gbk_text.h"
#include "ui/web/embedded_browser.h"

#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

DictionaryOpener& installed()
{
    static DictionaryOpener opener;
    return opener;
}

void openPlainWindow(QWidget* parent, const std::string& gbkChar)
{
    auto* w = new QWidget(parent, Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowTitle(fromGbk(assess::characterTabCaption(gbkChar)));
    auto* layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* browser = new EmbeddedBrowser(w);
    browser->setObjectName(u"超文本浏览框1"_s);
    layout->addWidget(browser);
    w->resize(760, 560);
    browser->navigateGbk(dictionaryAddress(gbkChar));
    w->show();
}

} // namespace

DictionaryOpener setDictionaryOpener(DictionaryOpener opener)
{
    return std::exchange(installed(), std::move(opener));
}

void openDictionaryOn(QWidget* parent, const std::string& gbkChar)
{
    if (installed())
        installed()(parent, gbkChar);
    else
        openPlainWindow(parent, gbkChar);
}

std::string dictionaryAddress(const std::string& gbkChar)
{
    std::string url = online::dictionaryPageUrl(gbkChar);
    if (url.empty()) url = online::baseUrl() + std::string(online::siteFolder) + "/html2/";
    return url;
}

} // namespace corvanta::ui
