// The commands the main window serves itself. A window opened from the main
// window registers its opener here too, one line per command (see
// ARCHITECTURE.md, "How to add a window").
#include "app/main_logic.h"
#include "assess/export.h"
#include "assess/shortlist_session.h"
#include "generate/results.h"
#include "online/content.h"
#include "ui/app/batch_export.h"
#include "ui/app/child_window.h"
#include "ui/app/contact_window.h"
#include "ui/app/main_window.h"
#include "ui/app/program_starter.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/online/online_session.h"
#include "ui/online/online_windows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

void copyFullName(MainWindow& w)
{
    if (w.menuState()) QGuiApplication::clipboard()->setText(fromGbk(w.menuState()->fullName));
}

void setRestricted(MainWindow& w, int index)
{
    if (w.menuState() && index >= 0 && index < 4)
        w.controls().restricted[static_cast<std::size_t>(index)]->setText(
            fromGbk(w.menuState()->restrictChars[static_cast<std::size_t>(index)]));
}

void addRowToShortlist(MainWindow& w)
{
    if (!w.menuState()) return;
    // The boxes are read now, not when the menu opened: the file follows the
    // prefix and suffix that the user sees at the moment of the click.
    const std::string status =
        assess::addRowBodyToShortlist(w.dataDir(), w.industrySuffix(), w.regionPrefix(), w.menuState()->body);
    if (!status.empty()) w.showStatus(fromGbk(status));
}

void exportAllNames(MainWindow& w)
{
    const auto file =
        assess::exportAllNames(w.dataDir(), generate::sharedResults().resultNames(),
                               [&w](const std::filesystem::path& f) { presentExportedFile(&w, f, true); });
    if (file.empty())
        showInformation(&w, u"提示"_s, u"未能写入文件“本次生成的所有公司名.txt”，请检查数据目录是否可写。"_s);
}

// Runs `command` on the body of the row the menu was opened on.
void runOnRowBody(MainWindow& w, Command command, std::string body)
{
    if (!w.menuState()) return;
    CommandArgs args;
    args.body = std::move(body);
    w.dispatcher().run(command, args);
}

void openAttributeQuery(MainWindow& w, int tab)
{
    showChildWindow(new AttributeQueryWindow(tab, &w), &w);
}

// An article entry is found by its menu path and caption in the content table.
void openArticleOf(MainWindow& w, const CommandArgs& a)
{
    const QByteArray path = a.menu.toUtf8(), caption = a.caption.toUtf8();
    if (const online::ArticleEntry* e = online::findArticleEntry(path.toStdString(), caption.toStdString()))
        openArticle(&w, *e);
}

// "历史上的今天", "黄道吉日", "万年历" by their index in the menu.
void openCalendarPage(MainWindow& w, int index)
{
    using Opener = ContentViewer* (*)(QWidget*);
    static constexpr Opener openers[] = {openHistoryToday, openAuspiciousDays, openPerpetualCalendar};
    if (index >= 0 && index < 3) openers[index](&w);
}

} // namespace

void registerMainCommands(MainWindow& w)
{
    CommandDispatcher& d = w.dispatcher();
    // The main window's own.
    d.on(Command::ShowHelp, [&w](const CommandArgs&) { w.showHelpText(); });
    d.on(Command::Exit, [&w](const CommandArgs&) { w.close(); });
    d.on(Command::OpenFilter, [&w](const CommandArgs&) { w.openFilter(); });
    // Result rows.
    d.on(Command::CopyFullName, [&w](const CommandArgs&) { copyFullName(w); });
    d.on(Command::SetRestricted, [&w](const CommandArgs& a) { setRestricted(w, a.index); });
    d.on(Command::AddRowToShortlist, [&w](const CommandArgs&) { addRowToShortlist(w); });
    d.on(Command::ExportAllNames, [&w](const CommandArgs&) { exportAllNames(w); });
    d.on(Command::ExportBatchSheet, [&w](const CommandArgs&) { exportBatchSheet(w); });
    d.on(Command::EvaluateRow, [&w](const CommandArgs&) {
        if (w.menuState())
            runOnRowBody(w, Command::Evaluate,
                         app::evaluationBody(w.menuState()->fullName, w.regionPrefix(), w.industrySuffix()));
    });
    d.on(Command::DuplicateQueryRow, [&w](const CommandArgs&) {
        if (w.menuState()) runOnRowBody(w, Command::DuplicateQuery, w.menuState()->body);
    });
    // Tools.
    d.on(Command::OpenAttributeQuery, [&w](const CommandArgs& a) { openAttributeQuery(w, a.index); });
    d.on(Command::StartCalculator, [&w](const CommandArgs&) { startCalculator(&w); });
    d.on(Command::OpenTextEditor, [&w](const CommandArgs&) { openNotepad(&w, w.paths().dataDir); });
    // Windows of the other subsystems register their openers below.
    d.on(Command::Evaluate, [&w](const CommandArgs& a) { w.openEvaluation(fromGbk(a.body)); });
    d.on(Command::OpenAttributePages, [&w](const CommandArgs&) { w.openAttributeWindow(); });
    d.on(Command::OpenShortlist, [&w](const CommandArgs&) { w.openShortlistWindow(); });
    d.on(Command::OpenBalance, [&w](const CommandArgs&) { w.openBalanceWindow(); });
    registerOnlineCommands(w);
}

void registerOnlineCommands(MainWindow& w)
{
    CommandDispatcher& d = w.dispatcher();
    d.on(Command::DuplicateQuery, [&w](const CommandArgs& a) { openDuplicateNameQuery(&w, a.body); });
    d.on(Command::WebSearchRow, [&w](const CommandArgs&) {
        if (w.menuState()) openWebSearch(&w, w.menuState()->fullName);
    });
    d.on(Command::OpenArticle, [&w](const CommandArgs& a) { openArticleOf(w, a); });
    d.on(Command::OpenCalendarPage, [&w](const CommandArgs& a) { openCalendarPage(w, a.index); });
    d.on(Command::OpenKnowledge, [&w](const CommandArgs&) { openKnowledgeViewer(&w); });
    d.on(Command::OpenDictionary, [&w](const CommandArgs&) { openDictionaryViewer(&w); });
    d.on(Command::OpenOpeningDay, [&w](const CommandArgs&) { openOpeningDays(&w); });
    d.on(Command::OpenDocuments, [&w](const CommandArgs&) { openDocumentDownloadViewer(&w); });
    d.on(Command::OpenTrademarkQuery, [&w](const CommandArgs&) { openTrademarkQuery(&w); });
    d.on(Command::ChooseRoute, [&w](const CommandArgs& a) { w.online()->chooseRoute(a.index); });
    d.on(Command::ExplainRoutes, [&w](const CommandArgs&) { w.online()->explainRoutes(); });
    d.on(Command::CheckUpgrade, [&w](const CommandArgs&) { w.online()->checkForUpdateNow(); });
    d.on(Command::OpenLegalNotice, [&w](const CommandArgs&) { openLegalNotice(&w); });
    d.on(Command::OpenContact, [&w](const CommandArgs&) { openContactWindow(&w); });
    d.on(Command::OpenHomePage, [&w](const CommandArgs&) { openHomePage(&w); });
}

} // namespace corvanta::ui
