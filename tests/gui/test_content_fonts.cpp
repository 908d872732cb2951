// The tone letters of pinyin on the content pages: a page made with the
// site's own template, shown in the embedded browser, each letter drawn in
// the font the page resolves to and its ink counted. A font that maps the
// letters to blank glyphs (WenQuanYi Micro Hei) leaves no ink.
#include "web_test_support.h"

#include "content/site_writer.h"
#include "watchdog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace corvanta;
using namespace Qt::StringLiterals;
namespace fs = std::filesystem;

namespace {

const QString kToneLetters = u"āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü"_s;

// Draws each letter alone on a canvas in the computed font of #py once the
// page's fonts are loaded; window.inks = JSON {letter: inked pixels}.
const QString kMeasure = uR"(
(function () {
  window.inks = null;
  document.fonts.ready.then(function () {
    var el = document.getElementById('py');
    var cs = getComputedStyle(el);
    var font = cs.fontSize + ' ' + cs.fontFamily;
    var canvas = document.createElement('canvas');
    canvas.width = 80; canvas.height = 80;
    var g = canvas.getContext('2d');
    var out = {};
    for (const ch of 'a' + %1) {
      g.clearRect(0, 0, 80, 80);
      g.font = font; g.fillStyle = '#000'; g.textBaseline = 'top';
      g.fillText(ch, 8, 8);
      var d = g.getImageData(0, 0, 80, 80).data, n = 0;
      for (var i = 3; i < d.length; i += 4) if (d[i] > 0) ++n;
      out[ch] = n;
    }
    window.inks = JSON.stringify(out);
  });
})();
)"_s;

} // namespace

class ContentFontsTest : public QObject {
    Q_OBJECT
private slots:
    void everyToneLetterIsDrawn();
};

void ContentFontsTest::everyToneLetterIsDrawn()
{
    test::Watchdog dog("content fonts");
    QTemporaryDir dir;
    const fs::path out(dir.path().toStdString());
    content::SiteWriter site(fs::path(CORVANTA_SOURCE_DIR) / "content", out);
    const std::string line =
        "<p id=\"py\" class=\"pinyin\">shuǐ dǒng lǜ " + kToneLetters.toStdString() + "</p>\n";
    site.write("P20111229/html3/13183.html", site.page("汉字 水", line));

    ui::EmbeddedBrowser browser;
    browser.resize(800, 600);
    browser.show();
    QSignalSpy loaded(&browser, &ui::EmbeddedBrowser::loadFinished);
    browser.navigateFile(out / "P20111229/html3/13183.html");
    QVERIFY(test::waitForLoad(loaded));
    QCOMPARE(test::runScript(browser, u"document.getElementById('py').textContent"_s).toString(),
             u"shuǐ dǒng lǜ "_s + kToneLetters);

    const QString quoted = u"'"_s + kToneLetters + u"'"_s;
    test::runScript(browser, kMeasure.arg(quoted));
    QString json;
    QVERIFY(test::waitUntil([&] {
        json = test::runScript(browser, u"window.inks"_s).toString();
        return !json.isEmpty();
    }));
    const QJsonObject inks = QJsonDocument::fromJson(json.toUtf8()).object();
    // The plain letter shows that drawing and counting work at all.
    QVERIFY2(inks.value(u"a"_s).toInt() > 0, qPrintable(json));
    for (const QChar ch : kToneLetters)
        QVERIFY2(inks.value(QString(ch)).toInt() > 0, qPrintable(u"no ink for "_s + ch + u": "_s + json));
}

CORVANTA_BROWSER_TEST_MAIN(ContentFontsTest)
#include "test_content_fonts.moc"
