// The online windows against a real corvanta-mirror on loopback: an article
// and a dictionary page opened in their viewers, the knowledge list, the
// duplicate-name query with its pause, the route menu and the outside links.
#include "web_test_support.h"

#include "link_catcher.h"

#include "app/settings_keys.h"
#include "app/settings_store.h"
#include "charbase/gbk.h"
#include "online/content.h"
#include "online/duplicate_query.h"
#include "online/mirror_selector.h"
#include "online/site.h"
#include "support/mirror_process.h"
#include "ui/charbase/message_box.h"
#include "ui/online/content_viewer.h"
#include "ui/online/dictionary_viewer.h"
#include "ui/online/duplicate_name_query.h"
#include "ui/online/knowledge_viewer.h"
#include "ui/online/online_session.h"
#include "ui/online/online_windows.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

using namespace corvanta;
using namespace Qt::StringLiterals;

namespace {
// Converts UTF-8 test text to GBK, the encoding the content and indexes use; if conversion fails
// the result is an empty string, not an error.
std::string G(std::string_view utf8)
{
    return toGbk(utf8).value_or(std::string());
}
} // namespace

namespace fs = std::filesystem;

class TestOnlineWindows : public QObject {
    Q_OBJECT

    fs::path dir_;
    // Stays null when the mirror binary is absent or the name import fails, so the content checks
    // below are gated on haveMirror().
    std::unique_ptr<test::MirrorProcess> mirror_;
    // Every message box the code under test raises is recorded here by the handler from
    // initTestCase, and init() clears it, so each test counts only its own boxes.
    QList<ui::BoxRequest> boxes_;
    // The reply the box handler gives, so confirm boxes never block; init() resets it to false
    // before each test.
    bool answer_ = false;

    // Writes under dir_/root, the tree the mirror serves, creating parent directories first and
    // storing the text as GBK.
    void writeGbk(const fs::path& rel, const std::string& utf8)
    {
        fs::create_directories((dir_ / "root" / rel).parent_path());
        std::ofstream(dir_ / "root" / rel, std::ios::binary) << G(utf8);
    }

    // The title is also the body, and the page declares gbk, so a viewer's decoded title can be
    // compared with the UTF-8 caption.
    static std::string page(const std::string& title)
    {
        return "<html><head><meta charset=\"gbk\"><title>" + title + "</title></head><body>" + title +
               "</body></html>";
    }

    // True only when a mirror process exists and reported a base URL; without it tests check built
    // URLs but not loaded pages.
    bool haveMirror() const { return mirror_ && !mirror_->base().empty(); }

    // Looks a child up by object name; the result is used without a null check, so a renamed child
    // crashes the test instead of failing it.
    template <class W> static W* find(QWidget* w, const QString& name) { return w->findChild<W*>(name); }

private slots:
    void initTestCase()
    {
        char tmpl[] = "/tmp/online-gui-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        writeGbk("P20111229/page_gs/essjqb.htm", page("二十四节气表"));
        writeGbk("P20111229/html3/13183.html", page("水"));
        // page_Gs differs in case from page_gs above; the served paths are case-sensitive and must
        // match the URLs built by the knowledge viewer.
        writeGbk("P20111229/page_Gs/xuzhi.htm", page("重要取名知识"));
        writeGbk("P20111229/page_Gs/C20107QR1.htm", page("公司起名六大注意"));
        // Kept in UTF-8, unlike the pages, because it is input to the mirror's import command, not
        // a served page.
        std::ofstream(dir_ / "names.txt") << "苏州澜鹭软件有限公司\n上海澜鹭贸易有限公司\n";
        const std::string db = "sqlite:" + (dir_ / "names.db").string();
        // The mirror is started only when its binary exists and the import of names.txt into the
        // SQLite database exits with 0.
        if (test::mirrorAvailable() && test::runProgram({test::mirrorBinary(), "import", "--quiet", "--db",
                                                         db, (dir_ / "names.txt").string()}) == 0) {
            test::MirrorProcess::Options o{dir_ / "root"};
            o.db = db;
            mirror_ = std::make_unique<test::MirrorProcess>(o);
            online::setMirror1Base(mirror_->base());
        } else {
            // Port 1 on loopback: URLs are still built from this base, but nothing answers there.
            online::setMirror1Base("http://127.0.0.1:1/");
        }
        online::setChosenBase({});
        // GBK index of character|number lines with CRLF ends; a number maps to
        // html3/<number>.html, so 水 gives 13183.html and 天 gives 4932.html, as checked below.
        online::setDictionaryIndex(G("♀|25725\r\n水|13183\r\n天|4932\r\n"));
        // Replaces modal boxes for the whole run: each request is stored and answered with
        // answer_.
        ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
            boxes_.push_back(r);
            return answer_;
        });
    }

    void cleanupTestCase()
    {
        // Stops the mirror before its root and database are deleted.
        mirror_.reset();
        fs::remove_all(dir_);
    }

    void init()
    {
        boxes_.clear();
        answer_ = false;
    }

    void articleOpensItsPage()
    {
        const online::ArticleEntry* solarTerms = nullptr;
        for (const auto& e : online::articleEntries())
            if (e.caption == "二十四节气表") solarTerms = &e;
        QVERIFY(solarTerms != nullptr);
        QPointer<ui::ContentViewer> viewer = ui::openArticle(nullptr, *solarTerms);
        QCOMPARE(viewer->windowTitle(), u"二十四节气表"_s);
        // The object name is fixed and independent of the caption.
        QCOMPARE(viewer->objectName(), u"历史上的今天"_s);
        QCOMPARE(viewer->homeUrl(), online::baseUrl() + "P20111229/page_gs/essjqb.htm");
        if (haveMirror()) {
            QVERIFY(viewer->browser()->waitUntilPainted());
            QCOMPARE(viewer->browser()->view()->title(), u"二十四节气表"_s);
            // "返回首页" comes back to the page it was opened on.
            viewer->browser()->navigateGbk(online::baseUrl() + "P20111229/html3/13183.html");
            QVERIFY(viewer->browser()->waitUntilPainted());
            find<QAction>(viewer, u"返回首页"_s)->trigger();
            QVERIFY(viewer->browser()->waitUntilPainted());
            QCOMPARE(viewer->browser()->view()->title(), u"二十四节气表"_s);
        }
        viewer->close();
        // Closing deletes the viewer later, not at once; QTRY waits until the QPointer goes null.
        QTRY_VERIFY(viewer.isNull());
    }

    void dictionaryOpensTheCharacterOrRefuses()
    {
        QPointer<ui::DictionaryViewer> viewer = ui::openDictionaryViewerOn(nullptr, G("水"));
        QCOMPARE(viewer->browser()->currentUrl().toString(),
                 QString::fromStdString(online::baseUrl() + "P20111229/html3/13183.html"));
        if (haveMirror()) {
            QVERIFY(viewer->browser()->waitUntilPainted());
            QCOMPARE(viewer->browser()->view()->title(), u"水"_s);
        }
        viewer->close();

        // 龘 is not in the index, so the viewer opens with a refusal title and loads no URL.
        viewer = ui::openDictionaryViewerOn(nullptr, G("龘"));
        QCOMPARE(viewer->windowTitle(), u"对不起,未找到此字 -- 龘"_s);
        QVERIFY(viewer->browser()->currentUrl().isEmpty());
        // The search button: an empty answer does nothing, an unknown
        // character is refused, a known one is shown.
        QStringList answers = {QString(), u"龘"_s, u"天"_s};
        // Each trigger takes the next answer in order: empty, unknown, then known.
        ui::DictionaryViewer::setInputHandler([&](QWidget*, const QString&) { return answers.takeFirst(); });
        QAction* search = find<QAction>(viewer, u"汉字检索"_s);
        search->trigger();
        QCOMPARE(boxes_.size(), 0);
        search->trigger();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].text, u"对不起,未找到此字"_s);
        search->trigger();
        QCOMPARE(viewer->browser()->currentUrl().toString(),
                 QString::fromStdString(online::baseUrl() + "P20111229/html3/4932.html"));
        // Cleared because the handler captures the local list by reference, which later tests must
        // not reach.
        ui::DictionaryViewer::setInputHandler({});
        viewer->close();
        // The character stays requested for the next opening.
        QCOMPARE(ui::DictionaryViewer::requestedCharacter(), G("龘"));
    }

    void knowledgeListFillsAndRemembersTheRow()
    {
        // Caption|file lines; each file is resolved under P20111229/page_Gs/.
        const std::string index = G("重要取名知识(必看)|xuzhi.htm\r\n公司起名六大注意|C20107QR1.htm\r\n");
        const app::SettingsStore settings((dir_ / "settings.p").string());
        auto* viewer = new ui::KnowledgeViewer(index, settings);
        viewer->show();
        // Filling happens later, after show(); the list is polled until filled() holds.
        QTRY_VERIFY(viewer->filled());
        QCOMPARE(viewer->list()->topLevelItemCount(), 2);
        QVERIFY(viewer->list()->isEnabled());
        // With no stored row, the first row is current.
        QCOMPARE(viewer->list()->currentItem()->text(0), u"重要取名知识(必看)"_s);
        // Selecting row 1 loads its page and stores the row index "1" under the knowledge setting.
        viewer->list()->setCurrentItem(viewer->list()->topLevelItem(1));
        QCOMPARE(viewer->browser()->currentUrl().toString(),
                 QString::fromStdString(online::baseUrl() + "P20111229/page_Gs/C20107QR1.htm"));
        QCOMPARE(settings.readSetting("Corvanta", G("取名知识")), "1");
        viewer->close();

        // Same settings file, so the new viewer starts on the stored row 1.
        auto* again = new ui::KnowledgeViewer(index, settings);
        again->show();
        QTRY_VERIFY(again->filled());
        QCOMPARE(again->list()->currentItem()->text(0), u"公司起名六大注意"_s);
        again->close();
    }

    void queryWithOnlyStrippedCharactersSendsNothing()
    {
        // Clears any pause left by an earlier query so the three-second refusal cannot interfere.
        online::endQueryPause();
        QPointer<ui::DuplicateNameQuery> w = ui::openDuplicateNameQuery(nullptr, {});
        auto* input = find<QLineEdit>(w, u"编辑框1"_s);
        QVERIFY(input->text().isEmpty());
        // Every character here is stripped, so the field empties, nothing is sent and the button
        // stays enabled.
        input->setText(u"12-3.(x)"_s);
        find<QPushButton>(w, u"按钮1"_s)->click();
        QCOMPARE(input->text(), QString());
        QVERIFY(find<QPushButton>(w, u"按钮1"_s)->isEnabled());
        QCOMPARE(w->windowTitle(), u"公司重名查询"_s);
        QVERIFY(find<QPlainTextEdit>(w, u"编辑框2"_s)->toPlainText().startsWith(u"相关提示:"_s));
        w->close();
    }

    void duplicateQueryOfLanluAndItsPause()
    {
        if (!haveMirror()) QSKIP("corvanta-mirror is not built");
        online::endQueryPause();
        // The query strips Latin letters and digits, so ABC澜鹭123 becomes 澜鹭.
        QPointer<ui::DuplicateNameQuery> w = ui::openDuplicateNameQuery(nullptr, G("ABC澜鹭123"));
        auto* input = find<QLineEdit>(w, u"编辑框1"_s);
        auto* button = find<QPushButton>(w, u"按钮1"_s);
        QCOMPARE(input->text(), u"ABC澜鹭123"_s);
        QSignalSpy done(w.data(), &ui::DuplicateNameQuery::queryFinished);
        button->click();
        QCOMPARE(input->text(), u"澜鹭"_s);
        // The reply may already have arrived during click(); only otherwise does it wait, up to 20
        // s.
        QVERIFY(done.count() > 0 || done.wait(20000));
        const QString answer = find<QPlainTextEdit>(w, u"编辑框2"_s)->toPlainText();
        QVERIFY2(answer.contains(u"澜鹭"_s), qPrintable(answer));
        QVERIFY(!answer.contains(u"<br>"_s));
        QVERIFY(button->isEnabled());

        // Within three seconds: refused, also after closing and reopening.
        button->click();
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].text, u"两次查询间隔不能少于3秒钟,请稍后重试"_s);
        w->close();
        QTRY_VERIFY(w.isNull());
        w = ui::openDuplicateNameQuery(nullptr, G("澜鹭"));
        find<QPushButton>(w, u"按钮1"_s)->click();
        // A second box shows the reopened window was refused too.
        QCOMPARE(boxes_.size(), 2);
        w->close();
    }

    void routeMenuWritesAndMovesTheCheckMark()
    {
        app::AppPaths paths;
        paths.dataRoot = (dir_ / "data").string() + "/";
        paths.settingsFile = (dir_ / "route-settings.p").string();
        QMainWindow main;
        // Parented to main, so it is destroyed with the window at the end of the test.
        auto* session = new ui::OnlineSession(&main, paths);
        QMenu menu;
        session->buildRouteMenu(&menu);
        find<QAction>(&menu, u"线路二"_s)->trigger();
        QVERIFY(session->routeAction(online::Route::Mirror2)->isChecked());
        QVERIFY(!session->routeAction(online::Route::Automatic)->isChecked());
        const app::SettingsStore settings(paths.settingsFile);
        const auto& site = app::settingKeyInfo(app::SettingKey::MirrorSite);
        QCOMPARE(settings.readSetting(site.section, site.key, "<none>"), "local");
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_[0].text, u"设置已经更改，如果需要立即生效，请重新打开软件！"_s);
        find<QAction>(&menu, u"自动选择"_s)->trigger();
        QCOMPARE(settings.readSetting(site.section, site.key, "<none>"), "<none>");
        find<QAction>(&menu, u"操作说明"_s)->trigger();
        QCOMPARE(boxes_.last().title, u"说明"_s);
        QVERIFY(boxes_.last().text.contains(u"当前软件访问节点为："_s));
    }

    void outsideLinksGoToTheDesktopBrowser()
    {
        test::LinkCatcher catcher;
        // The GBK name is decoded and sent as the UTF-8 wd parameter of a search URL.
        ui::openWebSearch(nullptr, G("苏州澜鹭软件有限公司"));
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(catcher.urls[0].query(QUrl::FullyDecoded), u"ie=utf-8&wd=苏州澜鹭软件有限公司"_s);
        answer_ = false;
        // The trademark query asks first; with answer_ false no URL is opened, with true one is.
        ui::openTrademarkQuery(nullptr);
        QCOMPARE(catcher.urls.size(), 1);
        QCOMPARE(boxes_.last().title, u"是否打开查询网站？"_s);
        answer_ = true;
        ui::openTrademarkQuery(nullptr);
        QCOMPARE(catcher.urls.size(), 2);
        // The home page opens a third URL in the desktop browser.
        ui::openHomePage(nullptr);
        QCOMPARE(catcher.urls.size(), 3);
    }
};

CORVANTA_BROWSER_TEST_MAIN(TestOnlineWindows)
#include "moc_link_catcher.cpp"
#include "test_online_windows.moc"
