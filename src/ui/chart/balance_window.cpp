#include "ui/chart/balance_window.h"

#include "charbase/gbk.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace corvanta::ui {

using namespace Qt::StringLiterals;
using namespace corvanta::literals;

namespace {

constexpr chart::BirthField kFields[] = {chart::BirthField::Year, chart::BirthField::Month,
                                         chart::BirthField::Day, chart::BirthField::Hour};
const char16_t* const kFieldNames[] = {u"组合框18", u"组合框21", u"组合框22", u"组合框23"};
const char16_t* const kFieldUnits[] = {u"年", u"月", u"日", u"时"};
const std::string kFieldKeys[] = {"选项18"_gbk, "选项21"_gbk, "选项22"_gbk, "选项23"_gbk};

} // namespace

BalanceWindow::BalanceWindow(app::SettingsStore store, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(std::move(store))
{
    setObjectName(u"公司五行平衡取名法"_s);
    setWindowTitle(u"公司五行平衡取名法"_s);
    resize(568, 394);
    buildControls();
    restore();
}

BalanceWindow::~BalanceWindow()
{
    save();
}

void BalanceWindow::closeEvent(QCloseEvent* event)
{
    save();
    emit saved();
    QWidget::closeEvent(event);
}

void BalanceWindow::buildControls()
{
    auto* grid = new QGridLayout(this);
    const auto label = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(text);
        return l;
    };
    grid->addWidget(label(u"公司老板姓名"_s), 0, 0);
    grid->addWidget(label(u"姓"_s), 0, 1);
    surname_ = new QLineEdit(this);
    surname_->setObjectName(u"编辑框1"_s);
    grid->addWidget(surname_, 0, 2);
    grid->addWidget(label(u"名"_s), 0, 3);
    givenName_ = new QLineEdit(this);
    givenName_->setObjectName(u"编辑框2"_s);
    grid->addWidget(givenName_, 0, 4, 1, 3);
    grid->addWidget(label(u"公司老板生日"_s), 1, 0);
    auto* row = new QHBoxLayout;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        fields_[i] = new QComboBox(this);
        fields_[i]->setObjectName(QString::fromUtf16(kFieldNames[i]));
        for (const std::string& item : chart::birthFieldItems(kFields[i]))
            fields_[i]->addItem(fromGbk(item));
        row->addWidget(fields_[i]);
        row->addWidget(label(QString::fromUtf16(kFieldUnits[i])));
    }
    row->addStretch();
    grid->addLayout(row, 1, 1, 1, 6);
    auto* run = new QPushButton(u"测算"_s, this);
    run->setObjectName(u"按钮1"_s);
    grid->addWidget(run, 0, 7, 2, 1);
    output_ = new QPlainTextEdit(this);
    output_->setObjectName(u"八字编辑框"_s);
    grid->addWidget(output_, 2, 0, 1, 8);
    grid->setRowStretch(2, 1);
    connect(run, &QPushButton::clicked, this, &BalanceWindow::analyse);
}

void BalanceWindow::restore()
{
    const std::string& sec = app::productSection();
    const QDate today = QDate::currentDate();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const int fallback =
            chart::defaultBirthFieldIndex(kFields[i], today.year(), today.month(), today.day());
        storedIndex_[i] = store_.readNumber(sec, kFieldKeys[i], fallback);
        fields_[i]->setCurrentIndex(storedIndex_[i] < fields_[i]->count() ? storedIndex_[i] : -1);
    }
    const std::string missing = "\x01";
    const std::string surname = store_.readSetting(sec, "老板姓名1"_gbk, missing);
    const std::string given = store_.readSetting(sec, "老板姓名2"_gbk, missing);
    if (surname != missing) surname_->setText(fromGbk(surname));
    if (given != missing) givenName_->setText(fromGbk(given));
}

void BalanceWindow::save() const
{
    const std::string& sec = app::productSection();
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        // A stored index this box has no item for (the main window's "未知"
        // hour) stays as it was.
        const int shown = fields_[i]->currentIndex();
        store_.writeNumber(sec, kFieldKeys[i], shown >= 0 ? shown : storedIndex_[i]);
    }
    store_.writeSetting(sec, "老板姓名1"_gbk, toGbkLossy(surname_->text()));
    store_.writeSetting(sec, "老板姓名2"_gbk, toGbkLossy(givenName_->text()));
}

void BalanceWindow::analyse()
{
    chart::runBalanceAnalysis(*this);
}

std::string BalanceWindow::birthFieldText(chart::BirthField field) const
{
    return toGbkLossy(fields_[static_cast<std::size_t>(field)]->currentText());
}

std::string BalanceWindow::chartBoxText() const
{
    QString text = output_->toPlainText();
    text.replace(u'\n', u"\r\n"_s);
    return toGbkLossy(text);
}

void BalanceWindow::setChartBoxText(const std::string& text)
{
    QString shown = fromGbk(text);
    shown.replace(u"\r\n"_s, u"\n"_s);
    output_->setPlainText(shown);
}

std::string BalanceWindow::surnameText() const
{
    return toGbkLossy(surname_->text());
}

void BalanceWindow::setSurnameText(const std::string& text)
{
    surname_->setText(fromGbk(text));
}

std::string BalanceWindow::givenNameText() const
{
    return toGbkLossy(givenName_->text());
}

bool BalanceWindow::askYesNo(const std::string& title, const std::string& text)
{
    return ui::askYesNo(this, fromGbk(title), fromGbk(text));
}

} // namespace corvanta::ui
