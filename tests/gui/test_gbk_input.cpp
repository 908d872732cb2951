// Text GBK cannot hold is refused where it is typed, with a box naming the
// character, in the main window's boxes and in a plain-text input; nothing
// of it reaches the settings or the shortlist's file name as "?".
#include "assess/shortlist.h"
#include "charbase/gbk.h"
#include "gui_test.h"
#include "ui/app/main_window.h"
#include "ui/charbase/attribute_query_window.h"
#include "ui/charbase/gbk_input_guard.h"
#include "ui/charbase/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace corvanta;
using namespace corvanta::literals;

class GbkInputTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { ui::installGbkInputGuard(); }
    void init()
    {
        shown_.clear();
        previous_ = ui::setMessageBoxHandler([this](const ui::BoxRequest& r) {
            shown_.push_back(r.title + u'|' + r.text);
            return true;
        });
    }
    void cleanup() { ui::setMessageBoxHandler(std::move(previous_)); }

    void namesTheFirstCharacterGbkLacks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("first");
        QTest::newRow("euro") << u"软件€有限公司"_s << u"€"_s;
        QTest::newRow("hangul") << u"한국"_s << u"한"_s;
        QTest::newRow("astral") << u"澜😀鹭"_s << u"😀"_s;
        QTest::newRow("all gbk") << u"苏州澜鹭 ABC"_s << QString();
    }
    void namesTheFirstCharacterGbkLacks()
    {
        QFETCH(QString, text);
        QFETCH(QString, first);
        QCOMPARE(ui::firstCharacterOutsideGbk(text), first);
    }

    void mainWindowBoxesRefuseAndNothingReachesTheFiles()
    {
        QTemporaryDir dir;
        auto w = std::make_unique<ui::MainWindow>(test::appPathsIn(dir));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        auto* suffix = test::findControl<QLineEdit>(w.get(), u"编辑框2"_s);
        auto* region = test::findControl<QLineEdit>(w.get(), u"编辑框1"_s);

        // A paste into the suffix box and Hangul typed into the region box.
        suffix->clear();
        suffix->insert(u"软件€有限公司"_s);
        QCOMPARE(suffix->text(), QString());
        QTRY_COMPARE(shown_.size(), 1);
        QVERIFY2(shown_[0].startsWith(u"提示|“€”(U+20AC)"_s), qPrintable(shown_[0]));
        region->clear();
        region->setFocus();
        commit(region, u"苏"_s);
        commit(region, u"한"_s);
        QCOMPARE(region->text(), u"苏"_s);
        QTRY_COMPARE(shown_.size(), 2);
        QVERIFY2(shown_[1].contains(u"“한”"_s), qPrintable(shown_[1]));

        // What GBK holds is taken as typed.
        suffix->insert(u"软件有限公司"_s);
        QCOMPARE(suffix->text(), u"软件有限公司"_s);
        QCOMPARE(w->industrySuffix(), "软件有限公司"_gbk);
        QCOMPARE(assess::shortlistFileName(w->industrySuffix(), w->regionPrefix()),
                 "软件有限公司_苏__Name.txt"_gbk);
        w->close();
        const std::string saved = w->settings().readSetting("Corvanta", "类别名"_gbk);
        QCOMPARE(saved, "软件有限公司"_gbk);
        QVERIFY(saved.find('?') == std::string::npos);
        QCOMPARE(shown_.size(), 2);
    }

    void plainTextInputDropsWhatGbkLacks()
    {
        ui::AttributeQueryWindow query;
        query.show();
        QVERIFY(QTest::qWaitForWindowExposed(&query));
        QPlainTextEdit* input = nullptr;
        // The first visible one is the input of the shown tab.
        for (auto* edit : query.findChildren<QPlainTextEdit*>())
            if (input == nullptr && edit->isVisible()) input = edit;
        QVERIFY(input != nullptr);
        input->setFocus();
        input->insertPlainText(u"澜€鹭"_s);
        QCOMPARE(input->toPlainText(), u"澜鹭"_s);
        QTRY_COMPARE(shown_.size(), 1);
        QVERIFY2(shown_[0].contains(u"“€”"_s), qPrintable(shown_[0]));
    }

    void fileDialogsTakeAnyName()
    {
        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (auto* edit : dialog.findChildren<QLineEdit*>()) {
            edit->clear();
            edit->insert(u"보고서 jörg.xlsx"_s);
            QCOMPARE(edit->text(), u"보고서 jörg.xlsx"_s);
        }
        QTest::qWait(20);
        QVERIFY(shown_.isEmpty());
    }

private:
    // What an input method hands over when the user picks a character.
    static void commit(QWidget* w, const QString& text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(w, &event);
    }
    QStringList shown_;
    ui::MessageBoxHandler previous_;
};

QTEST_MAIN(GbkInputTest)
#include "test_gbk_input.moc"
