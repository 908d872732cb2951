// The main window's online entries against a real corvanta-mirror on
// loopback: the start-up mirror selection, "公司重名查询" on a result row,
// the article and calendar entries, the route menu and the outside links.
// Skipped with a message when corvanta-mirror has not been built.
#include "web_test_support.h"

#include "link_catcher.h"

#include "app/paths.h"
#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "charbase/gbk.h"
#include "generate/data.h"
#include "gui_test.h"
#include "online/content.h"
#include "online/duplicate_query.h"
#include "online/site.h"
#include "support/mirror_process.h"
#include "ui/app/main_menus.h"
#include "ui/app/main_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/result_list_model.h"
#include "ui/online/content_viewer.h"
#include "ui/online/dictionary_viewer.h"
#include "ui/online/document_download_viewer.h"
#include "ui/online/duplicate_name_query.h"
#include "ui/online/knowledge_viewer.h"
#include "ui/online/online_session.h"
#include "watchdog.h"

#include <QAction>
#include <QDate>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

using namespace corvanta;
using namespace corvanta::literals;
using namespace Qt::StringLiterals;

namespace fs = std::filesystem;

namespace {

// Mirrors 2 and 3 of the test's list: nothing listens there.
constexpr const char* kDeadMirror2 = "http://127.0.0.1:1/";
constexpr const char* kDeadMirror3 = "http://127.0.0.1:2/";

// The page declares GBK and carries the title in both <title> and body; callers pass GBK bytes,
// matched to the declared charset.
std::string page(std::string_view title)
{
    return "<html><head><meta charset=\"gbk\"><title>"_gbk + std::string(title) + "</title></head><body>" +
           std::string(title) + "</body></html>";
}

// Parent directories are created first, so nested mirror paths such as root/P20111229/... can be
// written.
void writeFile(const fs::path& file, const std::string& bytes)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

// The one visible top-level window of this kind.
template <class W> W* openedWindow()
{
    // The last visible match in the top-level list wins; it is null when none is visible.
    W* found = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* w = qobject_cast<W*>(top); w && w->isVisible()) found = w;
    return found;
}

} // namespace

// One mirror process serves the whole case, from initTestCase on. Each test gets fresh app paths
// and a window whose mirrors.ini lists that mirror first, followed by the two dead ones.
class MainOnlineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void startUpChoosesTheAnsweringMirrorWithoutAsking();
    void newerVersionIsOfferedAtStartAndFromTheMenu();
    void duplicateQueryEntryOnLanluAnswersFromTheMirror();
    void solarTermsEntryOpensItsPage();
    void everyOnlineEntryOpensItsWindow();
    void routeMenuWritesTheSettingAndMovesTheCheckMark();
    void outsideLinksGoToTheDesktopBrowser();

private:
    QAction* menuAction(const QString& caption) const
    {
        return test::findControl<QAction>(w_->menuBar(), caption);
    }
    std::string savedMirror() const
    {
        const auto& k = app::settingKeyInfo(app::SettingKey::MirrorSite);
        return app::SettingsStore(paths_.settingsFile).readSetting(k.section, k.key, "<none>");
    }
    bool routeChecked(const QString& caption) const { return menuAction(caption)->isChecked(); }
    void startSelection()
    {
        // The spy comes before start(), so a selection that finishes at once is still counted.
        QSignalSpy finished(w_->online(), &ui::OnlineSession::selectionFinished);
        w_->online()->start();
        QVERIFY(finished.count() > 0 || finished.wait(20000));
    }
    void closeAll()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w_.get() && top->isVisible()) top->close();
        // Deferred deletions are handled now, so windows queued for deletion by closing are
        // destroyed before the next lookup.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Holds the mirror's document root, the names list and the SQLite database for every test.
    QTemporaryDir mirrorDir_;
    std::unique_ptr<test::MirrorProcess> mirror_;
    std::unique_ptr<QTemporaryDir> dir_;
    app::AppPaths paths_;
    std::vector<ui::BoxRequest> boxes_;
    // The answer every message box gets; cleanup() sets it back to yes.
    bool answer_ = true;
    ui::MessageBoxHandler previousBoxes_;
    std::unique_ptr<ui::MainWindow> w_;
};

void MainOnlineTest::initTestCase()
{
    if (!test::mirrorAvailable()) QSKIP("corvanta-mirror is not built; the online entries are not tested");
    const fs::path dir = mirrorDir_.path().toStdString();
    // The mirror serves root/, so this page's URL is the mirror base followed by
    // P20111229/page_gs/essjqb.htm.
    writeFile(dir / "root/P20111229/page_gs/essjqb.htm", page("二十四节气表"_gbk));
    writeFile(dir / "names.txt", "苏州澜鹭软件有限公司\n上海澜鹭贸易有限公司\n");
    const std::string db = "sqlite:" + (dir / "names.db").string();
    // The two names are imported into the database the duplicate query answers from; the import
    // must exit with status 0.
    QCOMPARE(test::runProgram(
                 {test::mirrorBinary(), "import", "--quiet", "--db", db, (dir / "names.txt").string()}),
             0);
    test::MirrorProcess::Options o{dir / "root"};
    o.db = db;
    mirror_ = std::make_unique<test::MirrorProcess>(o);
    // An empty base means the mirror did not start.
    QVERIFY(!mirror_->base().empty());
}

void MainOnlineTest::cleanupTestCase()
{
    mirror_.reset();
}

void MainOnlineTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    paths_ = test::appPathsIn(*dir_);
    // mirrors.ini is written before the window is built, because the window reads it when it
    // starts.
    writeFile(fs::path(paths_.dataRoot) / "mirrors.ini", "[mirrors]\nmirror1=" + mirror_->base() +
                                                             "\nmirror2=" + kDeadMirror2 +
                                                             "\nmirror3=" + kDeadMirror3 + "\n");
    previousBoxes_ = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
        boxes_.push_back(r);
        return answer_;
    });
    online::endQueryPause();
    w_ = std::make_unique<ui::MainWindow>(paths_);
    w_->show();
}

void MainOnlineTest::cleanup()
{
    closeAll();
    w_.reset();
    ui::setMessageBoxHandler(std::move(previousBoxes_));
    boxes_.clear();
    answer_ = true;
    // The chosen base is cleared, so the next test's selection starts from nothing.
    online::setChosenBase({});
    dir_.reset();
}

void MainOnlineTest::startUpChoosesTheAnsweringMirrorWithoutAsking()
{
    test::Watchdog dog("start-up mirror selection");
    QCOMPARE(savedMirror(), "<none>");
    startSelection();
    // Selection picks mirror 1, the only one that answers, and stores it as the setting.
    QCOMPARE(online::baseUrl(), mirror_->base());
    QCOMPARE(savedMirror(), mirror_->base());
    QVERIFY(routeChecked(u"线路一"_s));
    QVERIFY(!routeChecked(u"自动选择"_s));
    // The mirror offers this very version: nothing is asked, the window stays.
    QVERIFY(boxes_.empty());
    QVERIFY(w_->isVisible());
    // "软件升级" then says there is nothing newer.
    menuAction(u"软件升级"_s)->trigger();
    QCOMPARE(boxes_.size(), 1u);
    QCOMPARE(boxes_[0].title, u"检测结果"_s);
    QCOMPARE(boxes_[0].text, u"您的版本是最新的!"_s);
}

void MainOnlineTest::newerVersionIsOfferedAtStartAndFromTheMenu()
{
    test::Watchdog dog("upgrade offer");
    // A second mirror on the same root reports 8.01 as the latest version; its download link
    // points at a port where nothing listens.
    test::MirrorProcess::Options o{fs::path(mirrorDir_.path().toStdString()) / "root"};
    o.latest = "8.01";
    o.download = "http://127.0.0.1:1/corvanta-8.01.tar.gz";
    test::MirrorProcess newer(o);
    QVERIFY(!newer.base().empty());
    // The first window is dropped before mirrors.ini is rewritten, so the new window sees only the
    // newer mirror.
    w_.reset();
    writeFile(fs::path(paths_.dataRoot) / "mirrors.ini", "[mirrors]\nmirror1=" + newer.base() + "\n");
    w_ = std::make_unique<ui::MainWindow>(paths_);
    w_->show();
    answer_ = false; // "否": nothing is handed over, the program goes on

    const QString question = u"网上最新的版本号为:V8.01\r\n您正使用的版本号为:V8.0\r\n\r\n是否更新?"_s;
    startSelection();
    QCOMPARE(boxes_.size(), 1u);
    QCOMPARE(boxes_[0].title, u"升级提示"_s);
    QCOMPARE(boxes_[0].text, question);
    menuAction(u"软件升级"_s)->trigger();
    QCOMPARE(boxes_.size(), 2u);
    QCOMPARE(boxes_[1].text, question);
    QVERIFY(w_->isVisible());
    // Declining leaves the window shown and not minimised, and does not start the "结束时钟" timer.
    QVERIFY(!w_->isMinimized());
    QVERIFY(!test::findControl<QTimer>(w_.get(), u"结束时钟"_s)->isActive());
}

void MainOnlineTest::duplicateQueryEntryOnLanluAnswersFromTheMirror()
{
    test::Watchdog dog("duplicate query from the result list");
    startSelection();
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->startCombinationRun({"澜"_gbk, "鹭"_gbk});
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    // Waits until the run is fully done, beyond runFinished, before the rows are read.
    w_->waitForRun();
    int row = -1;
    for (int i = 0; i < w_->resultModel()->rowCount(); ++i)
        if (w_->resultModel()->body(i) == "澜鹭"_gbk) row = i;
    QVERIFY(row >= 0);

    QVERIFY(w_->prepareContextMenu(row));
    QAction* entry = test::findControl<QAction>(w_->contextMenu(), u"公司重名查询"_s);
    // The entry's caption carries the row's body in brackets.
    QCOMPARE(entry->text(), u"公司重名查询[澜鹭]"_s);
    entry->trigger();
    // QPointer becomes null once the window is deleted, which the QTRY_VERIFY after close() waits
    // for.
    QPointer<ui::DuplicateNameQuery> query = openedWindow<ui::DuplicateNameQuery>();
    QVERIFY(query);
    QCOMPARE(test::findControl<QLineEdit>(query, u"编辑框1"_s)->text(), u"澜鹭"_s);
    QSignalSpy answered(query.data(), &ui::DuplicateNameQuery::queryFinished);
    test::findControl<QPushButton>(query, u"按钮1"_s)->click();
    QVERIFY(answered.count() > 0 || answered.wait(20000));
    // The answer lists both imported company names that contain 澜鹭.
    const QString answer = test::findControl<QPlainTextEdit>(query, u"编辑框2"_s)->toPlainText();
    QVERIFY2(answer.contains(u"苏州澜鹭软件有限公司"_s), qPrintable(answer));
    QVERIFY2(answer.contains(u"上海澜鹭贸易有限公司"_s), qPrintable(answer));
    QVERIFY(boxes_.empty());
    query->close();
    QTRY_VERIFY(query.isNull());

    // The toolbar's "重名查询" opens it with an empty input.
    test::findControl<QAction>(w_->findChild<QToolBar*>(u"工具条1"_s), u"重名查询"_s)->trigger();
    query = openedWindow<ui::DuplicateNameQuery>();
    QVERIFY(query);
    QCOMPARE(test::findControl<QLineEdit>(query, u"编辑框1"_s)->text(), QString());
}

void MainOnlineTest::solarTermsEntryOpensItsPage()
{
    test::Watchdog dog("solar terms page");
    startSelection();
    menuAction(u"二十四节气表"_s)->trigger();
    auto* viewer = openedWindow<ui::ContentViewer>();
    QVERIFY(viewer);
    QCOMPARE(viewer->objectName(), u"历史上的今天"_s);
    QCOMPARE(viewer->windowTitle(), u"二十四节气表"_s);
    QCOMPARE(viewer->homeUrl(), mirror_->base() + "P20111229/page_gs/essjqb.htm");
    QVERIFY(viewer->browser()->waitUntilPainted());
    QCOMPARE(viewer->browser()->view()->title(), u"二十四节气表"_s);
    QVERIFY(boxes_.empty());
}

void MainOnlineTest::everyOnlineEntryOpensItsWindow()
{
    test::Watchdog dog("online entries");
    // Every article entry of the menus has its page in the content table.
    std::set<const online::ArticleEntry*> found;
    // Only OpenArticle groups are checked; each caption must resolve in the content table under
    // its group's path.
    for (const ui::MenuGroup& g : ui::mainMenuGroups()) {
        if (g.command != ui::Command::OpenArticle) continue;
        for (QStringView caption : g.captions) {
            const auto* e =
                online::findArticleEntry(g.path.toString().toStdString(), caption.toString().toStdString());
            QVERIFY2(e != nullptr, qPrintable(caption.toString()));
            found.insert(e);
        }
    }
    // The set removes duplicates, so 108 distinct article entries are found.
    QCOMPARE(found.size(), 108u);

    // The other viewers: the window each entry opens and its caption
    // ("黄道吉日" lives on our web site, not on a mirror: not opened here).
    startSelection();
    // Two captions carry today's month and day, and one carries the year, so they are built from
    // the current date.
    const QDate today = QDate::currentDate();
    struct Case {
        QString entry;
        bool toolbar;
        QString window; // objectName
        QString caption;
    };
    const Case cases[] = {
        {u"历史上的今天"_s, false, u"历史上的今天"_s,
         u"历史上的今天%1月%2日"_s.arg(today.month()).arg(today.day())},
        {u"万年历"_s, false, u"历史上的今天"_s, u"万年历"_s},
        {u"更多下载..."_s, false, u"历史上的今天"_s, u"相关文档下载"_s},
        {u"开张吉日"_s, true, u"历史上的今天"_s, u"%1年新公司开张,选个吉日,图个好兆头!"_s.arg(today.year())},
        {u"公司取名文章大全"_s, false, u"通用知识查看"_s, u"取名知识"_s},
        {u"新华字典"_s, true, u"新华字典(收录20998个汉字,已包含全部常用字)"_s,
         u"新华字典(收录20998个汉字,已包含全部常用字)"_s},
        {u"常用文档"_s, true, u"公司常用文档下载"_s, u"公司常用文档下载"_s},
    };
    auto* toolbar = w_->findChild<QToolBar*>(u"工具条1"_s);
    for (const Case& c : cases) {
        QAction* a = c.toolbar ? test::findControl<QAction>(toolbar, c.entry) : menuAction(c.entry);
        a->trigger();
        // The last visible top-level window other than the main window is taken as the one the
        // entry opened.
        QWidget* opened = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != w_.get() && top->isVisible()) opened = top;
        QVERIFY2(opened, qPrintable(c.entry));
        QCOMPARE(opened->objectName(), c.window);
        QCOMPARE(opened->windowTitle(), c.caption);
        // Closing between cases keeps an earlier viewer from being found for the next entry.
        closeAll();
    }
    QVERIFY(boxes_.empty());
}

void MainOnlineTest::routeMenuWritesTheSettingAndMovesTheCheckMark()
{
    struct Case {
        QString entry;
        std::string saved; // "<none>": the key is removed
    };
    // The cases end on 自动选择, which removes the key and leaves the setting absent, as it was before
    // the test.
    const Case cases[] = {
        {u"线路二"_s, kDeadMirror2},
        {u"线路三"_s, kDeadMirror3},
        {u"线路一"_s, mirror_->base()},
        {u"自动选择"_s, "<none>"},
    };
    startSelection();
    const QString routes[] = {u"自动选择"_s, u"线路一"_s, u"线路二"_s, u"线路三"_s};
    for (const Case& c : cases) {
        // Cleared each time, so every change must show exactly one 提示 box.
        boxes_.clear();
        menuAction(c.entry)->trigger();
        QCOMPARE(savedMirror(), c.saved);
        for (const QString& r : routes)
            QCOMPARE(routeChecked(r), r == c.entry);
        QCOMPARE(boxes_.size(), 1u);
        QCOMPARE(boxes_[0].title, u"提示"_s);
        QCOMPARE(boxes_[0].text, u"设置已经更改，如果需要立即生效，请重新打开软件！"_s);
    }
    // The mirror in use stays until the next start.
    QCOMPARE(online::baseUrl(), mirror_->base());

    boxes_.clear();
    menuAction(u"操作说明"_s)->trigger();
    QCOMPARE(boxes_.size(), 1u);
    QCOMPARE(boxes_[0].title, u"说明"_s);
    // 操作说明 shows the access node in use.
    QVERIFY(boxes_[0].text.contains(u"当前软件访问节点为："_s));
}

void MainOnlineTest::outsideLinksGoToTheDesktopBrowser()
{
    test::LinkCatcher catcher;
    QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
    w_->startCombinationRun({"澜"_gbk, "鹭"_gbk});
    QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
    w_->waitForRun();
    // The context menu is prepared for row 0, so 百度搜索 searches that row's full name.
    QVERIFY(w_->prepareContextMenu(0));
    const QString fullName = ui::fromGbk(w_->resultModel()->fullName(0));

    test::findControl<QAction>(w_->contextMenu(), u"百度搜索"_s)->trigger();
    menuAction(u"商标在线查询"_s)->trigger(); // the handler answers Yes
    menuAction(u"软件主页"_s)->trigger();
    menuAction(u"版权声明"_s)->trigger();
    QCOMPARE(catcher.urls.size(), 4);
    // The search query, decoded, ends with wd= and the full name.
    QVERIFY2(catcher.urls[0].query(QUrl::FullyDecoded).endsWith(u"wd="_s + fullName),
             qPrintable(catcher.urls[0].toString()));
    // Only the trademark entry asks before opening; the handler's yes lets it through.
    QCOMPARE(boxes_.size(), 1u);
    QCOMPARE(boxes_[0].title, u"是否打开查询网站？"_s);
    QSet<QString> hosts;
    for (const QUrl& u : catcher.urls)
        hosts.insert(u.host());
    // 软件主页 and 版权声明 go to the same host, so four URLs have three hosts.
    QCOMPARE(hosts.size(), 3); // search engine, trademark office, our own site
}

CORVANTA_BROWSER_TEST_MAIN(MainOnlineTest)
#include "moc_link_catcher.cpp"
#include "test_main_online.moc"
