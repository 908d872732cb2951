// The assessment windows: the evaluation of one name with its report and
// character tabs, the attribute pages with their paging and links, the
// shortlist window, and the five-element balance window.
#include "test_uiwin_support.h"
#include "web_test_support.h"

#include "app/settings_store.h"
#include "online/site.h"
#include "ui/app/program_starter.h"
#include "ui/assess/attribute_window.h"
#include "ui/assess/evaluation_window.h"
#include "ui/assess/shortlist_pane.h"
#include "ui/assess/shortlist_window.h"
#include "ui/chart/balance_window.h"
#include "ui/web/dictionary_opener.h"
#include "watchdog.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <fstream>
#include <iterator>

using namespace corvanta;
using namespace corvanta::literals;
using namespace Qt::StringLiterals;
using corvanta::test::BoxScript;
namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

template <class T> T* child(QWidget& w, const QString& name)
{
    T* found = w.findChild<T*>(name);
    if (!found) qFatal("no control named %s", qPrintable(name));
    return found;
}

QString bodyText(ui::EmbeddedBrowser& b)
{
    return test::runScript(b, u"document.body ? document.body.innerText : ''"_s).toString();
}

// `n` distinct two-character names over a few known characters.
assess::NameSource namesOf(int n)
{
    const std::string chars = "澜鹭天诺金宏昌泰"_gbk;
    auto all = std::make_shared<std::vector<std::string>>();
    for (int i = 0; i < n; ++i) {
        const auto a = static_cast<std::size_t>(i % 8) * 2, b = static_cast<std::size_t>((i / 8) % 8) * 2;
        all->push_back(chars.substr(a, 2) + chars.substr(b, 2) + std::to_string(i));
    }
    return [all](std::size_t first, std::size_t count) {
        assess::NameSlice s{all->size(), {}};
        for (std::size_t i = first; i < all->size() && i < first + count; ++i)
            s.names.push_back((*all)[i]);
        return s;
    };
}

std::size_t countOf(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

} // namespace

class AssessWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void evaluationFromARowShowsTheWorkedNumbers();
    void evaluationFromTheToolbarWaitsAndChecksTheBoxes();
    void characterTabShowsTheDictionaryPageOfTheMirror();
    void attributePagesPageByTwentyFive_data();
    void attributePagesPageByTwentyFive();
    void pageLinksAddToAndRemoveFromTheShortlistFile();
    void clearingAsksFirst();
    void exportsThatCannotBeWrittenAreReported();
    void theShortlistBecomesASpreadsheetWithItsCheck();
    void balanceWindowReadsTheExample();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path data_;
    std::vector<fs::path> opened_;
    ui::FileOpenHandler previousOpener_;
    std::vector<std::string> dictionaryCalls_;
    ui::DictionaryOpener previousDictionary_;
};

void AssessWindowsTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    data_ = fs::path(dir_->path().toStdString()) / "data";
    opened_.clear();
    dictionaryCalls_.clear();
    previousOpener_ = ui::setFileOpenHandler([this](const fs::path& f) {
        opened_.push_back(f);
        return true;
    });
    previousDictionary_ =
        ui::setDictionaryOpener([this](QWidget*, const std::string& c) { dictionaryCalls_.push_back(c); });
}

void AssessWindowsTest::cleanup()
{
    ui::setFileOpenHandler(std::move(previousOpener_));
    ui::setDictionaryOpener(std::move(previousDictionary_));
    dir_.reset();
}

void AssessWindowsTest::evaluationFromARowShowsTheWorkedNumbers()
{
    test::Watchdog dog("evaluation");
    auto* w = ui::openEvaluationWindow(data_, u"苏州"_s, u"澜鹭"_s, u"软件有限公司"_s, nullptr);
    QSignalSpy finished(w, &ui::EvaluationWindow::evaluationFinished);
    QSignalSpy loaded(w->reportBrowser(), &ui::EmbeddedBrowser::loadFinished);
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    QCOMPARE(w->windowTitle(), u"公司名称测算"_s);
    QCOMPARE(child<QLineEdit>(*w, u"编辑框2"_s)->text(), u"澜鹭"_s);
    QVERIFY(test::waitForLoad(loaded));
    QVERIFY(w->reportBrowser()->currentAddress().endsWith(u"temp.htm"_s));
    QCOMPARE(test::runScript(*w->reportBrowser(), u"document.characterSet"_s).toString(), u"GBK"_s);
    const QString text = bodyText(*w->reportBrowser());
    // Body: 44 Kangxi strokes, block 44, 凶 → 98. Whole: 118 folds to 38, 半吉 → 99.
    QVERIFY2(text.contains(u"澜鹭 （44）"_s), qPrintable(text));
    QVERIFY(text.contains(u"虽用心计，事难遂愿"_s));
    QVERIFY(text.contains(u"苏州澜鹭软件有限公司 （118）"_s));
    QVERIFY(text.contains(u"名虽可得，利则难获"_s));
    const qsizetype bodyScore = text.indexOf(
        QRegularExpression(u"评分：\\s*98\\s*分"_s, QRegularExpression::UseUnicodePropertiesOption));
    const qsizetype wholeBlock = text.indexOf(u"苏州澜鹭软件有限公司 （118）"_s);
    const qsizetype wholeScore = text.indexOf(
        QRegularExpression(u"评分：\\s*99\\s*分"_s, QRegularExpression::UseUnicodePropertiesOption));
    QVERIFY(bodyScore > 0 && bodyScore < wholeBlock && wholeBlock < wholeScore);
    auto* tabs = child<QTabWidget>(*w, u"高级选择夹1"_s);
    QCOMPARE(tabs->count(), 11);
    const QString expected[] = {u"苏"_s, u"州"_s, u"澜"_s, u"鹭"_s, u"软"_s,
                                u"件"_s, u"有"_s, u"限"_s, u"公"_s, u"司"_s};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(tabs->tabText(i + 1), expected[i]);
    w->close();
}

void AssessWindowsTest::evaluationFromTheToolbarWaitsAndChecksTheBoxes()
{
    BoxScript boxes;
    ui::EvaluationWindow w(data_, u"苏州"_s, QString(), u"软件有限公司"_s);
    QCOMPARE(w.windowTitle(), u"公司名称测算"_s);
    QVERIFY(!w.isEvaluating());
    QVERIFY(!fs::exists(data_ / "temp.htm"));

    // Company mode checks prefix, body, suffix in this order; general mode the body.
    struct Case {
        bool company;
        QString prefix, body, suffix, message;
    };
    const Case cases[] = {
        {true, {}, u"澜鹭"_s, u"公司"_s, u"请输入公司前缀"_s},
        {true, u"苏州"_s, {}, u"公司"_s, u"请输入公司主体名称"_s},
        {true, u"苏州"_s, u"澜鹭"_s, {}, u"请输入公司后缀"_s},
        {false, u"苏州"_s, {}, u"公司"_s, u"请输入公司主体名称、商标、产品名等内容"_s},
    };
    for (const Case& c : cases) {
        w.setCompanyMode(c.company);
        child<QLineEdit>(w, u"编辑框1"_s)->setText(c.prefix);
        child<QLineEdit>(w, u"编辑框2"_s)->setText(c.body);
        child<QLineEdit>(w, u"编辑框3"_s)->setText(c.suffix);
        boxes.shown.clear();
        child<QPushButton>(w, u"按钮1"_s)->click();
        QCOMPARE(boxes.shown.size(), std::size_t(1));
        QCOMPARE(boxes.shown[0].title, u"提示"_s);
        QCOMPARE(boxes.shown[0].text, c.message);
        QVERIFY(!w.isEvaluating());
    }
    QVERIFY(child<QLineEdit>(w, u"编辑框1"_s)->isHidden()); // general mode hides the affixes

    // General mode judges the body alone: ABC123 strips to nothing, a blank page and no tabs.
    child<QLineEdit>(w, u"编辑框2"_s)->setText(u"ABC123"_s);
    QSignalSpy finished(&w, &ui::EvaluationWindow::evaluationFinished);
    child<QPushButton>(w, u"按钮1"_s)->click();
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    QCOMPARE(child<QLineEdit>(w, u"编辑框2"_s)->text(), QString());
    QCOMPARE(readBytes(data_ / "temp.htm"), std::string());
    QCOMPARE(child<QTabWidget>(w, u"高级选择夹1"_s)->count(), 1);
}

void AssessWindowsTest::characterTabShowsTheDictionaryPageOfTheMirror()
{
    test::Watchdog dog("dictionary tab");
    online::setChosenBase("http://127.0.0.1:9/");
    ui::EvaluationWindow w(data_, {}, u"澜鹭"_s, {});
    w.setCompanyMode(false);
    w.show();
    QSignalSpy finished(&w, &ui::EvaluationWindow::evaluationFinished);
    w.startEvaluation();
    QVERIFY(finished.count() > 0 || finished.wait(20000));
    auto* tabs = child<QTabWidget>(w, u"高级选择夹1"_s);
    QCOMPARE(tabs->count(), 3);
    QSignalSpy loaded(w.dictionaryBrowser(), &ui::EmbeddedBrowser::loadFinished);
    tabs->setCurrentIndex(1);
    QCOMPARE(w.windowTitle(), u"『澜』的字典解释"_s);
    QVERIFY(w.dictionaryBrowser()->isVisible());
    const QString expected = ui::fromGbk(ui::dictionaryAddress("澜"_gbk));
    QVERIFY(expected.startsWith(u"http://127.0.0.1:9/"_s));
    QCOMPARE(w.dictionaryBrowser()->currentUrl(), ui::urlFromGbk(ui::dictionaryAddress("澜"_gbk)));
    // Nothing answers there: the engine's own error page.
    QVERIFY(!test::waitForLoad(loaded));
    tabs->setCurrentIndex(0);
    QCOMPARE(w.windowTitle(), u"公司名称测算"_s);
    QVERIFY(!w.dictionaryBrowser()->isVisible());
    online::setChosenBase({});
}

void AssessWindowsTest::attributePagesPageByTwentyFive_data()
{
    QTest::addColumn<int>("names");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOfLastPage");
    QTest::newRow("0") << 0 << 0 << 0;
    QTest::newRow("25") << 25 << 1 << 25;
    QTest::newRow("26") << 26 << 2 << 1;
    QTest::newRow("50") << 50 << 2 << 25;
}

void AssessWindowsTest::attributePagesPageByTwentyFive()
{
    QFETCH(int, names);
    QFETCH(int, pages);
    QFETCH(int, rowsOfLastPage);
    test::Watchdog dog("paging");
    ui::AttributeWindow w(data_, u"软件有限公司"_s, u"苏州"_s, nullptr, namesOf(names));
    QSignalSpy built(&w, &ui::AttributeWindow::pageBuilt);
    QVERIFY(built.count() > 0 || built.wait(20000));
    const auto rows = [&] { return countOf(readBytes(data_ / "namelist.htm"), "ok.htm?name="); };
    auto* combo = child<QComboBox>(w, u"组合框1"_s);
    auto* previous = child<QPushButton>(w, u"按钮3"_s);
    auto* next = child<QPushButton>(w, u"按钮4"_s);
    QCOMPARE(combo->count(), pages);
    QCOMPARE(w.windowTitle(), u"查看各名称属性 (当前页 1 / 总页数 %1) "_s.arg(pages));
    QVERIFY(!previous->isEnabled());
    QCOMPARE(next->isEnabled(), pages > 1);
    QCOMPARE(rows(), std::size_t(pages == 1 ? rowsOfLastPage : std::min(names, 25)));
    if (pages < 2) return;
    next->click();
    QVERIFY(built.wait(20000));
    QCOMPARE(w.windowTitle(), u"查看各名称属性 (当前页 2 / 总页数 %1) "_s.arg(pages));
    QCOMPARE(combo->currentText(), u"2"_s);
    QVERIFY(previous->isEnabled());
    QVERIFY(!next->isEnabled());
    QCOMPARE(rows(), std::size_t(rowsOfLastPage));
}

void AssessWindowsTest::pageLinksAddToAndRemoveFromTheShortlistFile()
{
    test::Watchdog dog("links");
    ui::AttributeWindow w(data_, u"软件有限公司"_s, u"苏州"_s, nullptr, namesOf(3));
    w.show();
    QSignalSpy loaded(w.pageBrowser(), &ui::EmbeddedBrowser::loadFinished);
    QVERIFY(test::waitForLoad(loaded));
    const fs::path list = data_ / "软件有限公司_苏州__Name.txt";
    const std::string first = "澜澜0"_gbk;
    // The add icon of the first row, twice: the second says it is listed already.
    const QString clickAdd = u"document.querySelector(\"a[href^='ok.htm']\").click()"_s;
    test::runScript(*w.pageBrowser(), clickAdd);
    QVERIFY(test::waitUntil([&] { return readBytes(list) == first + "\r\n"; }));
    auto* notice = child<QLabel>(w, u"透明标签5"_s);
    QVERIFY(test::waitUntil([&] { return child<QFrame>(w, u"外形框1"_s)->isVisible(); }));
    QCOMPARE(notice->text(), u"提示：澜澜0 成功加入到自选列表"_s);
    test::runScript(*w.pageBrowser(), clickAdd);
    QVERIFY(test::waitUntil([&] { return notice->text() == u"提示：澜澜0 已存在于自选列表中！"_s; }));
    QCOMPARE(readBytes(list), first + "\r\n");
    QVERIFY(w.pageBrowser()->currentAddress().endsWith(u"namelist.htm"_s));

    // A character link opens the dictionary and leaves the page alone.
    test::runScript(*w.pageBrowser(), u"document.querySelector(\"a[href^='zidian.htm']\").click()"_s);
    QVERIFY(test::waitUntil([&] { return !dictionaryCalls_.empty(); }));
    QCOMPARE(ui::fromGbk(dictionaryCalls_[0]), u"澜"_s);

    // The shortlist tab lists it; its remove icon empties the file.
    auto* pane = w.shortlistPane();
    QSignalSpy listLoaded(pane->browser(), &ui::EmbeddedBrowser::loadFinished);
    child<QTabWidget>(w, u"选择夹1"_s)->setCurrentIndex(1);
    QCOMPARE(w.windowTitle(), u"自选列表 (个数 1)"_s);
    QVERIFY(test::waitForLoad(listLoaded));
    test::runScript(*pane->browser(), clickAdd);
    QVERIFY(test::waitUntil([&] { return readBytes(list).empty(); }));
    QVERIFY(test::waitUntil([&] { return w.windowTitle() == u"自选列表 (个数 0)"_s; }));
}

void AssessWindowsTest::clearingAsksFirst()
{
    const fs::path list = data_ / "软件有限公司_苏州__Name.txt";
    fs::create_directories(data_);
    std::ofstream(list, std::ios::binary) << "澜鹭\r\n天诺\r\n"_gbk;
    BoxScript boxes(false);
    ui::ShortlistWindow w(data_, u"软件有限公司"_s, u"苏州"_s);
    QCOMPARE(w.windowTitle(), u"自选列表 (个数 2)"_s);
    child<QPushButton>(w, u"按钮5"_s)->click();
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].title, u"询问"_s);
    QCOMPARE(boxes.shown[0].text, u"是否清空自选列表？"_s);
    QCOMPARE(readBytes(list), "澜鹭\r\n天诺\r\n"_gbk);
    boxes.answer(true);
    child<QPushButton>(w, u"按钮5"_s)->click();
    QVERIFY(fs::exists(list));
    QCOMPARE(fs::file_size(list), 0u);
    QCOMPARE(w.windowTitle(),
             u"自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)"_s);
}

void AssessWindowsTest::exportsThatCannotBeWrittenAreReported()
{
    fs::create_directories(data_);
    std::ofstream(data_ / "软件有限公司_苏州__Name.txt", std::ios::binary) << "澜鹭\r\n"_gbk;
    BoxScript boxes(false);
    ui::ShortlistWindow w(data_, u"软件有限公司"_s, u"苏州"_s);
    auto* exportButton = child<QPushButton>(w, u"按钮2"_s);
    exportButton->click();
    QCOMPARE(readBytes(data_ / "导出列表.txt"), "澜鹭\r\n"_gbk);
    QCOMPARE(opened_.size(), std::size_t(1));
    // The question, then where the file is (its folder is not asked for).
    QCOMPARE(boxes.shown.size(), std::size_t(2));
    QCOMPARE(boxes.shown[1].kind, ui::BoxKind::SavedFile);
    QVERIFY(boxes.shown[1].text.contains(u"导出列表.txt"_s));

    // A directory in the file's place: the write fails, nothing is opened.
    fs::remove(data_ / "导出列表.txt");
    fs::create_directory(data_ / "导出列表.txt");
    exportButton->click();
    QCOMPARE(opened_.size(), std::size_t(1));
    QCOMPARE(boxes.shown.size(), std::size_t(4));
    QCOMPARE(boxes.shown[3].title, u"提示"_s);
    QCOMPARE(boxes.shown[3].kind, ui::BoxKind::Information);
    QVERIFY(boxes.shown[3].text.contains(u"导出列表.txt"_s));
}

void AssessWindowsTest::theShortlistBecomesASpreadsheetWithItsCheck()
{
    fs::create_directories(data_);
    std::ofstream(data_ / "软件有限公司_苏州__Name.txt", std::ios::binary) << "澜鹭\r\n中华\r\n"_gbk;
    BoxScript boxes(false);
    ui::ShortlistWindow w(data_, u"软件有限公司"_s, u"苏州"_s);
    QCOMPARE(child<QPushButton>(w, u"按钮6"_s)->text(), u"导出表格"_s);
    auto* pane = w.findChild<ui::ShortlistPane*>();
    QVERIFY(pane);
    QVERIFY(pane->exportSheet(data_ / "list.csv"));
    const std::string csv = readBytes(data_ / "list.csv");
    QVERIFY(csv.starts_with("\xEF\xBB\xBF"));
    QVERIFY(csv.find("苏州澜鹭软件有限公司,澜鹭,") != std::string::npos);
    QVERIFY(csv.find("苏州中华软件有限公司,中华,") != std::string::npos);
    QVERIFY(csv.find("不合规") != std::string::npos);
    QVERIFY(pane->exportSheet(data_ / "list.xlsx"));
    QVERIFY(readBytes(data_ / "list.xlsx").starts_with("PK"));
    QCOMPARE(boxes.shown.size(), std::size_t(0));

    QVERIFY(!pane->exportSheet(data_ / "missing" / "list.xlsx"));
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].title, u"提示"_s);
    QVERIFY(boxes.shown[0].text.contains(u"无法写入文件"_s));
}

void AssessWindowsTest::balanceWindowReadsTheExample()
{
    const std::string settings = (fs::path(dir_->path().toStdString()) / "settings.ini").string();
    app::SettingsStore store(settings);
    {
        ui::BalanceWindow w(store);
        child<QLineEdit>(w, u"编辑框1"_s)->setText(u"张"_s);
        child<QLineEdit>(w, u"编辑框2"_s)->setText(u"三"_s);
        const std::pair<const char16_t*, const char16_t*> fields[] = {
            {u"组合框18", u"2008"}, {u"组合框21", u"9"}, {u"组合框22", u"10"}, {u"组合框23", u"15"}};
        for (const auto& [name, value] : fields) {
            auto* box = child<QComboBox>(w, QString::fromUtf16(name));
            box->setCurrentIndex(box->findText(QString::fromUtf16(value)));
        }
        child<QPushButton>(w, u"按钮1"_s)->click();
        QCOMPARE(child<QPlainTextEdit>(w, u"八字编辑框"_s)->toPlainText(),
                 u"公司老板姓名:张三  (zhang  san)\n"
                 "简体笔画:10  康熙字:張三  康熙笔画:14  五行属性:火金\n"
                 "天格:12  地格:4  人格:14  外格:2  总格:14  三才:木火火\n"
                 "\n"
                 "公历：2008年9月10日15时(星期三)\n"
                 "农历：戊子年八月十一日申时\n"
                 "春节：2月7日\n"
                 "天运五行：火\n"
                 "纳音：霹雳火  石榴木  桑怀木  石榴木\n"
                 "八字：戊子  辛酉  癸丑  庚申\n"
                 "五行：土水  金金  水土  金金 (五行缺木火)\n"
                 "生肖：鼠\n"
                 "\n"
                 "姓名生辰八字五行总计:火金  土水  金金  水土  金金\n"
                 "偏重的五行元素:金  缺少的五行元素:木\n"
                 "\n"
                 "公司取名用字建议:不带偏重的五行元素,补上缺少的五行元素,五行平衡,风调雨顺\n"_s);
    }
    // Closed and opened again: the six values come back.
    ui::BalanceWindow again(store);
    QCOMPARE(child<QLineEdit>(again, u"编辑框1"_s)->text(), u"张"_s);
    QCOMPARE(child<QLineEdit>(again, u"编辑框2"_s)->text(), u"三"_s);
    QCOMPARE(child<QComboBox>(again, u"组合框18"_s)->currentText(), u"2008"_s);
    QCOMPARE(child<QComboBox>(again, u"组合框23"_s)->currentText(), u"15"_s);
}

CORVANTA_BROWSER_TEST_MAIN(AssessWindowsTest)
#include "test_assess_windows.moc"
