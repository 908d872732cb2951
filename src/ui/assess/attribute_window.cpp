#include "ui/assess/attribute_window.h"

#include "generate/results.h"
#include "ui/app/control_anchor.h"
#include "ui/assess/shortlist_pane.h"
#include "ui/charbase/gbk_text.h"
#include "ui/generate/gui_call_queue.h"
#include "ui/web/dictionary_opener.h"
#include "ui/web/embedded_browser.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

assess::NameSource resultListNames(const generate::ResultList* list)
{
    return [list](std::size_t first, std::size_t count) {
        const generate::ResultList& from = list ? *list : generate::sharedResults();
        generate::ResultList::BodySlice slice = from.bodiesSlice(first, count);
        return assess::NameSlice{slice.total, std::move(slice.bodies)};
    };
}

namespace {

template <class W> W* placed(W* w, const QString& name, QRect geometry, int preset)
{
    w->setObjectName(name);
    w->setGeometry(geometry);
    anchorPreset(w, preset);
    return w;
}

} // namespace

AttributeWindow::AttributeWindow(const std::filesystem::path& dataDir, const QString& suffix,
                                 const QString& prefix, QWidget* parent, assess::NameSource names)
    : QWidget(parent, Qt::Window), names_(std::move(names)), queue_(new GuiCallQueue(this))
{
    setObjectName(u"查看各名字属性"_s);
    setWindowTitle(u"查看各名字属性"_s);
    resize(588, 421);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"选择夹1"_s);
    tabs_->setGeometry(1, 3, 581, 387);
    auto* first = new QWidget;
    tabs_->addTab(first, u"查看各名字属性"_s);
    pane_ = new ShortlistPane(
        dataDir, suffix, prefix, assess::ShortlistSession::Host::AttributeWindow,
        [this](const QString& caption) { setWindowTitle(caption); }, nullptr);
    tabs_->addTab(pane_, u"自选列表"_s);
    // The tab pages get their size from the tab control only once it is
    // laid out; the anchors measure against this size.
    const QSize pageSize = tabPageSize(tabs_);
    first->resize(pageSize);
    pane_->resize(pageSize);
    const int shift = 3 + tabs_->tabBar()->sizeHint().height();
    pane_->place(10, 34 - shift, 301, 346 - shift);
    assess::AttributePagesView& view = *this;
    pages_ = std::make_unique<assess::AttributePages>(dataDir, pane_->session().file(), view);
    buildFirstTab(first);
    anchorPreset(tabs_, 1);
    connect(tabs_, &QTabWidget::currentChanged, this, &AttributeWindow::onTabChanged);
    requestBuild(1);
}

AttributeWindow::~AttributeWindow()
{
    joinBuilds();
}

void AttributeWindow::buildFirstTab(QWidget* tab)
{
    // Positions are the window's; the page starts below the tab bar.
    const int top = 3 + tabs_->tabBar()->sizeHint().height();
    const auto at = [top](int x, int y, int w, int h) { return QRect(x - 1, y - top, w, h); };
    browser_ = placed(new EmbeddedBrowser(tab), u"超文本浏览框1"_s, at(11, 34, 556, 307), 1);
    placed(new QLabel(u"跳转到"_s, tab), u"透明标签2"_s, at(195, 349, 43, 24), 3);
    combo_ = placed(new QComboBox(tab), u"组合框1"_s, at(243, 350, 56, 20), 3);
    placed(new QLabel(u"页"_s, tab), u"透明标签3"_s, at(308, 349, 17, 24), 3);
    previous_ = placed(new QPushButton(u"上一页"_s, tab), u"按钮3"_s, at(349, 346, 96, 28), 3);
    next_ = placed(new QPushButton(u"下一页"_s, tab), u"按钮4"_s, at(453, 346, 96, 28), 3);
    noticeFrame_ = new QFrame(tab);
    noticeFrame_->setObjectName(u"外形框1"_s);
    noticeFrame_->setGeometry(at(201, 67, 344, 32));
    noticeFrame_->setFrameShape(QFrame::Box);
    noticeFrame_->setStyleSheet(u"#外形框1 { background: #FFFFE1; }"_s);
    notice_ = new QLabel(u"Name 已成功加入到自选列表"_s, noticeFrame_);
    notice_->setObjectName(u"透明标签5"_s);
    notice_->setGeometry(8, 4, 296, 24);
    noticeFrame_->hide();
    noticeTimer_ = new QTimer(this);
    noticeTimer_->setObjectName(u"时钟2"_s);
    noticeTimer_->setSingleShot(true);
    noticeTimer_->setInterval(1000);
    connect(noticeTimer_, &QTimer::timeout, noticeFrame_, &QWidget::hide);
    connect(previous_, &QPushButton::clicked, this, &AttributeWindow::previousPage);
    connect(next_, &QPushButton::clicked, this, &AttributeWindow::nextPage);
    connect(combo_, &QComboBox::activated, this, [this](int index) {
        choosePage(combo_->itemText(index).toInt());
        next_->setFocus();
    });
    routeProgramLinks(browser_, [this](const QByteArray& target) {
        pages_->beforeNavigate(std::string_view(target.constData(), static_cast<std::size_t>(target.size())));
    });
}

void AttributeWindow::previousPage()
{
    if (const int p = pages_->previousPage(); p > 0) requestBuild(p);
}

void AttributeWindow::nextPage()
{
    requestBuild(pages_->nextPage());
}

void AttributeWindow::choosePage(int page)
{
    requestBuild(pages_->choosePage(page));
}

void AttributeWindow::requestBuild(int page)
{
    // Finished threads are joined here; a running build takes a request
    // that arrives meanwhile over and ends its thread at once.
    builds_.remove_if([](Build& b) {
        if (!b.done->load()) return false;
        b.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([this, page, source = names_, done] {
        pages_->build(page, source);
        done->store(true);
    });
    builds_.push_back({std::move(thread), std::move(done)});
}

void AttributeWindow::joinBuilds()
{
    for (Build& b : builds_)
        if (b.thread.joinable()) b.thread.join();
    builds_.clear();
}

void AttributeWindow::onTabChanged(int index)
{
    if (index == 0) {
        setWindowTitle(fromGbk(pages_->caption()));
        return;
    }
    setWindowTitle(u"自选列表"_s);
    pane_->rebuild();
}

void AttributeWindow::setPagingEnabled(bool previous, bool next)
{
    queue_->post([this, previous, next] {
        previous_->setEnabled(previous);
        next_->setEnabled(next);
    });
}

void AttributeWindow::setPageNumbers(int count)
{
    queue_->post([this, count] {
        combo_->clear();
        for (int i = 1; i <= count; ++i)
            combo_->addItem(QString::number(i));
    });
}

void AttributeWindow::selectPageNumber(int page)
{
    queue_->post([this, page] { combo_->setCurrentIndex(combo_->findText(QString::number(page))); });
}

void AttributeWindow::setCaption(const std::string& gbk)
{
    queue_->post([this, gbk] {
        if (tabs_->currentIndex() == 0) setWindowTitle(fromGbk(gbk));
    });
}

void AttributeWindow::showAttributePage(const std::filesystem::path& file)
{
    queue_->post([this, file] {
        browser_->navigateFile(file);
        emit pageBuilt();
    });
}

void AttributeWindow::showNotice(const std::string& gbk)
{
    queue_->post([this, gbk] {
        notice_->setText(fromGbk(gbk));
        noticeFrame_->show();
        noticeFrame_->raise();
        noticeTimer_->start();
    });
}

void AttributeWindow::openDictionary(const std::string& gbkChar)
{
    queue_->post([this, gbkChar] { openDictionaryOn(this, gbkChar); });
}

} // namespace corvanta::ui
