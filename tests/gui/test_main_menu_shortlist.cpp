// The result list's right-click entries that hand the batch to the assessment
// core: adding a row's body to the shortlist file of the boxes' suffix and
// prefix, exporting every full name to a text file opened for the user, and
// exporting the whole batch as a CSV or XLSX table.
#include "app/paths.h"
#include "charbase/gbk.h"
#include "gui_test.h"
#include "ui/app/batch_export.h"
#include "ui/app/main_window.h"
#include "ui/app/program_starter.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/charbase/save_dialog.h"
#include "ui/generate/result_list_model.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

using namespace corvanta;
using namespace corvanta::literals;
namespace fs = std::filesystem;

namespace {

// Reads the whole file in binary mode so CRLF endings and GBK bytes compare exactly; a file that
// cannot be opened gives an empty string. The extra parentheses around the first iterator keep the
// line from parsing as a function declaration.
std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every test generates from these fixed pools. The word list holds 美, so filterByText(u"美") later
// keeps some rows. 龙 is in neither pool, so a text filter on it keeps none.
generate::GenerationData testData()
{
    generate::GenerationData d;
    d.twoCharPool = "美达易通华信康思晟宏昌泰旭天宇洪日月辰张来暑秋冬云腾雨露结为金"_gbk;
    d.longPool = d.twoCharPool;
    d.wordList = "美达华信康思宏昌天宇日月云腾"_gbk;
    return d;
}

} // namespace

// Each test gets a fresh window from init(). Message boxes and file opening go to handlers that
// record into boxes_ and opened_ instead of showing anything, and the tests then check those
// vectors.
class MainMenuShortlistTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void addEntryAppendsTheRowBodyToTheShortlistOfTheBoxes();
    void shortlistFileFollowsTheBoxesAtTheMomentOfTheClick();
    void exportWritesEveryFullNameAndOpensTheFile();
    void exportThatCannotBeWrittenIsReportedAndNotOpened();
    void sheetExportAsCsvHoldsEveryRow();
    void sheetExportAsXlsxHoldsEveryColumn();
    void sheetExportOfASortedListKeepsItsOrder();
    void sheetExportThatCannotBeWrittenIsReported();

private:
    // Temporary home for the test; init() points the homes into it, so the data directory and
    // every shortlist or export file live under it.
    std::unique_ptr<QTemporaryDir> dir_;
    std::vector<ui::BoxRequest> boxes_;
    // The handler that was installed before init(); cleanup() puts it back after the window is
    // gone.
    ui::MessageBoxHandler previousBoxes_;
    std::vector<fs::path> opened_;
    ui::FileOpenHandler previousOpener_;
    // Reset first in cleanup(), so any box or open during the window's teardown still reaches this
    // test's handlers.
    std::unique_ptr<ui::MainWindow> w_;

    // Comes from the window's resolved paths; init() checks that it lies under the temporary
    // directory's data/ folder.
    fs::path dataDir() const { return fs::path(w_->paths().dataDir); }
    QAction* entry(const QString& name) const { return test::findControl<QAction>(w_->contextMenu(), name); }
    QLineEdit* box(const QString& name) const { return test::findControl<QLineEdit>(w_.get(), name); }
    QString statusText() const
    {
        // The status bar's text is read from the first QLabel child of "状态条1".
        return test::findControl<QStatusBar>(w_.get(), u"状态条1"_s)->findChild<QLabel*>()->text();
    }
    int rows() const { return w_->resultModel()->rowCount(); }
    // Right-clicks the row and chooses the entry, as the menu would.
    void choose(int row, const QString& name)
    {
        // prepareContextMenu must accept the row before the entry is triggered, as the real
        // right-click does.
        QVERIFY(w_->prepareContextMenu(row));
        entry(name)->trigger();
    }
    void generateBatch()
    {
        // The spy is made before generate(), so a run that ends at once is still counted; the
        // count is checked before waiting for the same reason.
        QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
        w_->generate();
        QVERIFY(finished.count() > 0 || finished.wait(test::kRunTimeoutMs));
        // At least two rows are needed, because the shortlist test adds rows 0 and 1.
        QVERIFY(rows() >= 2);
    }
    // The filter window's text page, as the user fills it; waits for the rebuild.
    void filterByText(const QString& text)
    {
        // Waits for exactly one runFinished, which is the rebuild after the filter is applied.
        QSignalSpy finished(w_.get(), &ui::MainWindow::runFinished);
        test::findControl<QPushButton>(w_.get(), u"按钮2"_s)->click();
        QWidget* filter = nullptr;
        // If several visible top-level windows carry this name, the last one in the list is used.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == u"设置筛选条件"_s && top->isVisible()) filter = top;
        QVERIFY(filter);
        // Index 3 is the text page of the filter window's tabs.
        test::findControl<QTabWidget>(filter, u"选择夹1"_s)->setCurrentIndex(3);
        test::findControl<QLineEdit>(filter, u"编辑框1"_s)->setText(text);
        test::findControl<QPushButton>(filter, u"按钮1"_s)->click();
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, test::kRunTimeoutMs);
    }
    // Chooses "导出表格" on the first row, answers the file dialog with
    // `file` and waits for the export's end; returns whether it wrote.
    bool exportSheet(const fs::path& file)
    {
        QString offered;
        // The save-file handler is swapped only around choose(), so only this export's dialog is
        // answered; `offered` keeps the path the dialog suggested.
        const ui::SaveFileHandler previous = ui::setSaveFileHandler([&](const ui::SaveRequest& r) {
            offered = r.suggested;
            return QString::fromStdString(file.string());
        });
        choose(0, u"导出表格"_s);
        ui::setSaveFileHandler(previous);
        // Without a BatchExport child, no export was started, and the export counts as not
        // written.
        auto* exporter = w_->findChild<ui::BatchExport*>();
        if (!exporter) return false;
        // The spy is created after the entry was chosen; the first argument of the first emission
        // is read as the success flag.
        QSignalSpy finished(exporter, &ui::BatchExport::finished);
        if (!finished.wait(test::kRunTimeoutMs)) return false;
        // The dialog offers the data directory.
        return offered == QString::fromStdString((dataDir() / "本次生成的所有公司名.xlsx").string()) &&
               finished.front().front().toBool();
    }
    // The boxes saying where an export went, and all the others.
    std::size_t savedFileBoxes(const QString& naming) const
    {
        // Counts SavedFile boxes whose text names the given file; otherBoxes() counts every other
        // kind, so the tests can require that nothing else was shown.
        return static_cast<std::size_t>(
            std::count_if(boxes_.begin(), boxes_.end(), [&](const ui::BoxRequest& b) {
                return b.kind == ui::BoxKind::SavedFile && b.text.contains(naming);
            }));
    }
    std::size_t otherBoxes() const
    {
        return static_cast<std::size_t>(
            std::count_if(boxes_.begin(), boxes_.end(),
                          [](const ui::BoxRequest& b) { return b.kind != ui::BoxKind::SavedFile; }));
    }
    // The cells of the list's row, as the table's first eight columns hold them (UTF-8).
    QStringList rowCells(int r) const
    {
        // Numbers are turned into decimal text, and GBK fields are converted, so the joined cells
        // match a CSV line's prefix or the sheet's shared strings.
        const generate::NameCandidate c = w_->resultModel()->candidate(r);
        return {QString::number(c.number),          ui::fromGbk(c.fullName),
                QString::number(c.simplifiedTotal), ui::fromGbk(c.traditionalText),
                QString::number(c.kangxiTotal),     ui::fromGbk(c.fiveElements),
                QString::number(c.score),           ui::fromGbk(c.body)};
    }
};

// The temporary homes are set up before the window is built, because the window resolves its paths
// from the process environment when it is constructed.
void MainMenuShortlistTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    test::pointHomesInto(*dir_);
    previousBoxes_ = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
        boxes_.push_back(r);
        // Under this rule a saved-file box answers no, so no folder is opened; every other box
        // answers yes.
        return r.kind != ui::BoxKind::SavedFile; // Yes to questions; no folder opened
    });
    previousOpener_ = ui::setFileOpenHandler([this](const fs::path& file) {
        opened_.push_back(file);
        return true;
    });

    w_ = std::make_unique<ui::MainWindow>(app::resolveAppPaths(app::PathEnvironment::fromProcess()));
    w_->setGenerationData(testData());
    w_->show();
    // The shortlist file is named from 编辑框2 and 编辑框1: suffix 软件有限公司 and prefix 苏州 give
    // "软件有限公司_苏州__Name.txt".
    box(u"编辑框N1"_s)->setText(u"王"_s);
    box(u"编辑框N2"_s)->setText(u"小明"_s);
    box(u"编辑框1"_s)->setText(u"苏州"_s);
    box(u"编辑框2"_s)->setText(u"软件有限公司"_s);
    QVERIFY(QString::fromStdString(dataDir().string()).startsWith(dir_->path() + u"/data/"_s));
}

void MainMenuShortlistTest::cleanup()
{
    // The window goes first and the temporary directory last, so nothing holds files in the
    // directory when it is removed.
    w_.reset();
    ui::setFileOpenHandler(std::move(previousOpener_));
    ui::setMessageBoxHandler(std::move(previousBoxes_));
    opened_.clear();
    boxes_.clear();
    dir_.reset();
}

void MainMenuShortlistTest::addEntryAppendsTheRowBodyToTheShortlistOfTheBoxes()
{
    generateBatch();
    const std::string first = w_->resultModel()->body(0);
    const std::string second = w_->resultModel()->body(1);
    // The entry creates the data directory when it has gone.
    fs::remove_all(dataDir());

    choose(0, u"将E加入自选列表"_s);
    const fs::path file = dataDir() / "软件有限公司_苏州__Name.txt";
    // Each body is written on its own line, ending in CRLF, in the order the rows were added.
    QCOMPARE(readBytes(file), first + "\r\n");
    QCOMPARE(statusText(), ui::fromGbk(first) + u"-加入自选列表成功"_s);

    choose(1, u"将E加入自选列表"_s);
    QCOMPARE(readBytes(file), first + "\r\n" + second + "\r\n");
    QCOMPARE(statusText(), ui::fromGbk(second) + u"-加入自选列表成功"_s);

    // A body already listed changes neither the file nor the status bar.
    choose(0, u"将E加入自选列表"_s);
    QCOMPARE(readBytes(file), first + "\r\n" + second + "\r\n");
    QCOMPARE(statusText(), ui::fromGbk(second) + u"-加入自选列表成功"_s);

    // A shortlist add shows no message box and opens no file.
    QVERIFY(boxes_.empty());
    QVERIFY(opened_.empty());
}

void MainMenuShortlistTest::shortlistFileFollowsTheBoxesAtTheMomentOfTheClick()
{
    generateBatch();
    const std::string body = w_->resultModel()->body(0);
    // Each case pairs the boxes' text with the file name it must produce. An empty prefix leaves
    // three underscores: "软件有限公司___Name.txt".
    struct Case {
        QString suffix;
        QString prefix;
        const char* file;
    } cases[] = {
        {u"软件有限公司"_s, u"苏州"_s, "软件有限公司_苏州__Name.txt"},
        {u"科技有限公司"_s, u"苏州"_s, "科技有限公司_苏州__Name.txt"},
        {u"软件有限公司"_s, QString(), "软件有限公司___Name.txt"},
    };
    for (const Case& c : cases) {
        // The menu opens first; the boxes change while it is open.
        QVERIFY(w_->prepareContextMenu(0));
        box(u"编辑框2"_s)->setText(c.suffix);
        box(u"编辑框1"_s)->setText(c.prefix);
        entry(u"将E加入自选列表"_s)->trigger();
        // Each file holds only the one body, so every case wrote a new file named after the boxes
        // as they were at the trigger.
        QCOMPARE(readBytes(dataDir() / c.file), body + "\r\n");
    }
    int shortlists = 0;
    for (const auto& e : fs::directory_iterator(dataDir()))
        shortlists += e.path().filename().string().ends_with("__Name.txt");
    QCOMPARE(shortlists, 3);
}

void MainMenuShortlistTest::exportWritesEveryFullNameAndOpensTheFile()
{
    generateBatch();
    const fs::path file = dataDir() / "本次生成的所有公司名.txt";
    // Recomputed after each filter, because the rows and their full names change.
    const auto expectedNames = [this] {
        std::string all;
        for (int r = 0; r < rows(); ++r)
            all += w_->resultModel()->fullName(r) + "\r\n";
        return all;
    };

    // The last row is used to show that any row exports the whole list, not just the clicked row.
    choose(rows() - 1, u"导出所有公司名"_s);
    const std::string all = readBytes(file);
    QCOMPARE(all, expectedNames());
    // Full names begin with the prefix box, 苏州, in GBK bytes.
    QVERIFY(all.starts_with("苏州"_gbk));
    QCOMPARE(opened_, std::vector<fs::path>{file});

    // After a filter only the kept names are exported, over the earlier file.
    filterByText(u"美"_s);
    QVERIFY(rows() > 0);
    choose(0, u"导出所有公司名"_s);
    QCOMPARE(readBytes(file), expectedNames());
    // The filtered export replaced the earlier file rather than appending to it.
    QVERIFY(readBytes(file).size() < all.size());

    // A filter that keeps nothing leaves no row to click; the entry itself
    // still writes an empty file and opens it.
    filterByText(u"龙"_s);
    QCOMPARE(rows(), 0);
    // With no rows, prepareContextMenu cannot be used, so the action is triggered directly.
    entry(u"导出所有公司名"_s)->trigger();
    QVERIFY(fs::exists(file));
    QCOMPARE(fs::file_size(file), std::uintmax_t{0});
    // One open and one SavedFile box for each of the three exports, all of the same path.
    QCOMPARE(opened_, (std::vector<fs::path>{file, file, file}));
    QCOMPARE(savedFileBoxes(u"本次生成的所有公司名.txt"_s), std::size_t{3});
    QCOMPARE(otherBoxes(), std::size_t{0});
}

void MainMenuShortlistTest::exportThatCannotBeWrittenIsReportedAndNotOpened()
{
    generateBatch();
    // An older export stays on disk elsewhere; a data directory that has become
    // a plain file cannot take the new one.
    const fs::path asFile = dataDir().has_filename() ? dataDir() : dataDir().parent_path();
    fs::remove_all(asFile);
    // A one-byte regular file now takes the directory's place, so the export cannot create its
    // file inside it.
    std::ofstream(asFile, std::ios::binary) << "x";
    QVERIFY(fs::is_regular_file(asFile));
    choose(0, u"导出所有公司名"_s);
    QVERIFY(opened_.empty());
    // The single box is the 提示 that names the file; nothing is opened.
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_.front().title, u"提示"_s);
    QVERIFY(boxes_.front().text.contains(u"本次生成的所有公司名.txt"_s));
}

void MainMenuShortlistTest::sheetExportAsCsvHoldsEveryRow()
{
    generateBatch();
    const fs::path file = fs::path(dir_->path().toStdString()) / "批次.csv";
    QVERIFY(exportSheet(file));
    const std::string bytes = readBytes(file);
    // The CSV begins with the UTF-8 byte order mark, which the next line strips before decoding.
    QVERIFY(bytes.starts_with("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes.substr(3)).split(u"\r\n"_s);
    QCOMPARE(lines.front(),
             u"编号,公司名,简体笔画,繁体字,康熙笔画,五行属性,评分,主体,检查,提示,推荐度,推荐理由"_s);
    // For example, five rows split into seven parts: the header, five lines and the empty part
    // after the last CRLF.
    QCOMPARE(lines.size(), rows() + 2); // the header, every row, and the last line end
    QVERIFY(lines.back().isEmpty());
    for (int r = 0; r < rows(); ++r) {
        const QString line = lines[r + 1];
        QVERIFY2(line.startsWith(rowCells(r).join(u',') + u','), qPrintable(line));
        // Section 8 is the ninth column, 检查; each row must carry one of the three marks.
        const QString mark = line.section(u',', 8, 8);
        QVERIFY2(mark == u"通过"_s || mark == u"注意"_s || mark == u"不合规"_s, qPrintable(line));
    }
    QCOMPARE(opened_, std::vector<fs::path>{file});
    QCOMPARE(savedFileBoxes(u"批次.csv"_s), std::size_t{1});
    QCOMPARE(otherBoxes(), std::size_t{0});
    // No leftover ".part" file remains next to the finished export.
    QVERIFY(!fs::exists(fs::path(file).concat(".part")));
}

void MainMenuShortlistTest::sheetExportOfASortedListKeepsItsOrder()
{
    generateBatch();
    auto* model = w_->resultModel();
    const auto numbers = [&] {
        std::vector<int> out;
        for (int r = 0; r < rows(); ++r)
            out.push_back(model->candidate(r).number);
        return out;
    };
    const std::vector<int> runOrder = numbers();
    // The list is sorted by the Kangxi column, descending, before export.
    model->sort(ui::ResultListModel::KangxiColumn, Qt::DescendingOrder);
    QVERIFY(model->isSorted());
    // If sorting left the run's order unchanged, the later check could not tell the sorted order
    // from the run's order.
    QVERIFY(numbers() != runOrder); // otherwise the run's order would pass too
    const fs::path file = fs::path(dir_->path().toStdString()) / "排序.csv";
    QVERIFY(exportSheet(file));
    const QStringList lines = QString::fromUtf8(readBytes(file).substr(3)).split(u"\r\n"_s);
    QCOMPARE(lines.size(), rows() + 2);
    for (int r = 0; r < rows(); ++r)
        QVERIFY2(lines[r + 1].startsWith(rowCells(r).join(u',') + u','), qPrintable(lines[r + 1]));
}

void MainMenuShortlistTest::sheetExportAsXlsxHoldsEveryColumn()
{
    generateBatch();
    const fs::path file = fs::path(dir_->path().toStdString()) / "批次.XLSX"; // the suffix in any case
    QVERIFY(exportSheet(file));
    // unzip -p writes the archive member to stdout. After the 20-second timeout it gives an empty
    // string, and the contains checks that follow then fail.
    const auto unzip = [&file](const QString& member) {
        QProcess p;
        p.start(u"unzip"_s, {u"-p"_s, QString::fromStdString(file.string()), member});
        if (!p.waitForFinished(20000)) return QString();
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    const QString sheet = unzip(u"xl/worksheets/sheet1.xml"_s);
    const QString strings = unzip(u"xl/sharedStrings.xml"_s);
    // The header row has all twelve columns, A to L, and every row the first nine.
    for (const QString& title :
         {u"编号"_s, u"公司名"_s, u"简体笔画"_s, u"繁体字"_s, u"康熙笔画"_s, u"五行属性"_s, u"评分"_s,
          u"主体"_s, u"检查"_s, u"提示"_s, u"推荐度"_s, u"推荐理由"_s})
        QVERIFY2(strings.contains(u"<t>"_s + title + u"</t>"_s), qPrintable(title));
    // Row 1 is the header, with cells A1 to L1.
    for (const QChar column : u"ABCDEFGHIJKL"_s)
        QVERIFY2(sheet.contains(u"<c r=\"%1%2\""_s.arg(column).arg(1)), qPrintable(column));
    // Data rows start at sheet row 2. Each must have columns A to I, and its full name must be
    // among the shared strings.
    for (int r = 0; r < rows(); ++r) {
        for (const QChar column : u"ABCDEFGHI"_s)
            QVERIFY(sheet.contains(u"<c r=\"%1%2\""_s.arg(column).arg(r + 2)));
        QVERIFY(strings.contains(u"<t>"_s + ui::fromGbk(w_->resultModel()->fullName(r)) + u"</t>"_s));
    }
    // No row lies past the last one: with five rows, A7 must be absent.
    QVERIFY(!sheet.contains(u"<c r=\"A%1\""_s.arg(rows() + 2)));
    QCOMPARE(savedFileBoxes(u"批次.XLSX"_s), std::size_t{1});
    QCOMPARE(otherBoxes(), std::size_t{0});
}

void MainMenuShortlistTest::sheetExportThatCannotBeWrittenIsReported()
{
    generateBatch();
    // The folder "gone" does not exist, so the export cannot be written.
    const fs::path file = fs::path(dir_->path().toStdString()) / "gone" / "批次.xlsx";
    QVERIFY(!exportSheet(file));
    // The failed export does not create the missing folder.
    QVERIFY(!fs::exists(file.parent_path()));
    QVERIFY(opened_.empty());
    QCOMPARE(boxes_.size(), std::size_t{1});
    QCOMPARE(boxes_.front().title, u"提示"_s);
    QVERIFY(boxes_.front().text.contains(u"批次.xlsx"_s));
}

QTEST_MAIN(MainMenuShortlistTest)
#include "test_main_menu_shortlist.moc"
