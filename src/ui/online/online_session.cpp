#include "ui/online/online_session.h"

#include "online/mirror_selector.h"
#include "online/route_menu.h"
#include "online/version.h"
#include "online/version_check.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/gui_call_queue.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

// The view as the completion thread sees it: every call is carried to the GUI
// thread and waited for; at shutdown the wait ends with a harmless answer.
class ThreadView : public online::OnlineView {
public:
    ThreadView(OnlineSession* s, GuiCallQueue* q, std::stop_token stop) : s_(s), q_(q), stop_(std::move(stop))
    {
    }
    void setRouteCheck(online::Route r) override
    {
        run([=, s = s_] { s->setRouteCheck(r); });
    }
    void showMessage(const std::string& t, const std::string& x, online::MessageIcon i) override
    {
        run([=, s = s_] { s->showMessage(t, x, i); });
    }
    bool askYesNo(const std::string& t, const std::string& x) override
    {
        return q_->call([=, s = s_] { return s->askYesNo(t, x); }, stop_, false);
    }
    void minimizeMainWindow() override
    {
        run([s = s_] { s->minimizeMainWindow(); });
    }
    void restoreMainWindow() override
    {
        run([s = s_] { s->restoreMainWindow(); });
    }
    void endAfterHandOver() override
    {
        run([s = s_] { s->endAfterHandOver(); });
    }

private:
    template <class F> void run(F fn)
    {
        q_->call(
            [fn] {
                fn();
                return true;
            },
            stop_, false);
    }
    OnlineSession* s_;
    GuiCallQueue* q_;
    std::stop_token stop_;
};

} // namespace

OnlineSession::OnlineSession(QMainWindow* mainWindow, app::AppPaths paths)
    : QObject(mainWindow), main_(mainWindow), paths_(std::move(paths))
{
    mirrors_ = online::loadMirrorList(online::defaultMirrorListPaths(paths_.dataRoot));
    queue_ = new GuiCallQueue(this);
    poll_ = new QTimer(this);
    poll_->setInterval(10);
    connect(poll_, &QTimer::timeout, this, [this] {
        if (selector_ && selector_->poll()) poll_->stop();
    });
    // The main window's own "结束时钟" when it has one, so there is one timer
    // of that name.
    endTimer_ = main_->findChild<QTimer*>(u"结束时钟"_s, Qt::FindDirectChildrenOnly);
    if (endTimer_ == nullptr) {
        endTimer_ = new QTimer(this);
        endTimer_->setObjectName(u"结束时钟"_s);
        endTimer_->setSingleShot(true);
        connect(endTimer_, &QTimer::timeout, main_, &QMainWindow::close);
    }
}

OnlineSession::~OnlineSession()
{
    // Stops the selection and its completion before the queue goes away.
    selector_.reset();
}

void OnlineSession::setRouteActions(const std::array<QAction*, 4>& actions)
{
    routes_ = actions;
    for (QAction* a : routes_)
        if (a != nullptr) a->setCheckable(true);
}

void OnlineSession::buildRouteMenu(QMenu* menu)
{
    std::array<QAction*, 4> actions{};
    const QString captions[] = {u"自动选择"_s, u"线路一"_s, u"线路二"_s, u"线路三"_s};
    for (int i = 0; i < 4; ++i) {
        QAction* a = menu->addAction(captions[i]);
        a->setObjectName(captions[i]);
        actions[static_cast<std::size_t>(i)] = a;
        connect(a, &QAction::triggered, this, [this, i] { chooseRoute(i); });
    }
    setRouteActions(actions);
    QAction* help = menu->addAction(u"操作说明"_s);
    help->setObjectName(u"操作说明"_s);
    connect(help, &QAction::triggered, this, &OnlineSession::explainRoutes);
}

void OnlineSession::chooseRoute(int index)
{
    if (index < 0 || index > 3) return;
    online::chooseRoute(*this, app::SettingsStore(paths_.settingsFile), mirrors_,
                        static_cast<online::Route>(index));
}

void OnlineSession::explainRoutes()
{
    online::showRouteExplanation(*this);
}

void OnlineSession::start()
{
    online::MirrorSelector::Config config;
    config.sectionName = std::string(app::kProductName);
    config.versionFileName = "corv.txt";
    config.settings = app::SettingsStore(paths_.settingsFile);
    config.mirrors = mirrors_;
    selector_ = std::make_unique<online::MirrorSelector>(config);
    selector_->start([this](const online::MirrorSelector::Result& r, std::stop_token stop) {
        ThreadView view(this, queue_, stop);
        online::completeMirrorSelection(view, r, online::defaultUpdateEnvironment());
        QMetaObject::invokeMethod(
            this, [this] { emit selectionFinished(); }, Qt::QueuedConnection);
    });
    poll_->start();
}

bool OnlineSession::selectionCompleted() const
{
    return selector_ && selector_->completed();
}

void OnlineSession::checkForUpdateNow()
{
    if (online::checkForUpdate(*this, online::versionInfo(), true, false, online::defaultUpdateEnvironment()))
        endAfterHandOver();
}

QAction* OnlineSession::routeAction(online::Route route) const
{
    return routes_[static_cast<std::size_t>(route)];
}

void OnlineSession::setRouteCheck(online::Route route)
{
    for (QAction* a : routes_)
        if (a != nullptr) a->setChecked(false);
    if (QAction* a = routeAction(route)) a->setChecked(true);
}

void OnlineSession::showMessage(const std::string& title, const std::string& text, online::MessageIcon icon)
{
    if (icon == online::MessageIcon::Question)
        showInformationWithQuestionIcon(main_, fromGbk(title), fromGbk(text));
    else
        showInformation(main_, fromGbk(title), fromGbk(text));
}

bool OnlineSession::askYesNo(const std::string& title, const std::string& text)
{
    return ui::askYesNo(main_, fromGbk(title), fromGbk(text));
}

void OnlineSession::minimizeMainWindow()
{
    main_->showMinimized();
}

void OnlineSession::restoreMainWindow()
{
    main_->showNormal();
}

void OnlineSession::endAfterHandOver()
{
    main_->hide();
    endTimer_->start(1000);
}

} // namespace corvanta::ui
