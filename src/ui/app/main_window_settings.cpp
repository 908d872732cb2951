// The main window's inputs and owner row against the settings file: read at
// start, the owner row saved on each change and taken back from a closed
// balance window, everything saved at shutdown.
#include "ui/app/main_window.h"

#include "chart/balance.h"
#include "ui/app/pictures.h"
#include "ui/charbase/gbk_text.h"

#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

void selectRow(QComboBox* box, int row)
{
    // A row outside the box leaves it without a selection.
    box->setCurrentIndex(row >= 0 && row < box->count() ? row : -1);
}

} // namespace

app::MainSettings MainWindow::currentSettings() const
{
    app::MainSettings s;
    s.bodyLengthRow = ui_.bodyLength->currentIndex();
    s.region = regionPrefix();
    s.suffix = industrySuffix();
    for (std::size_t i = 0; i < s.restricted.size(); ++i)
        s.restricted[i] = toGbkLossy(ui_.restricted[i]->text());
    s.windowState = isMaximized() ? app::kWindowMaximized : app::kWindowNormal;
    s.yearRow = ui_.birth[0]->currentIndex();
    s.monthRow = ui_.birth[1]->currentIndex();
    s.dayRow = ui_.birth[2]->currentIndex();
    s.hourRow = ui_.birth[3]->currentIndex();
    s.genderRow = ui_.gender->currentIndex();
    s.surname = toGbkLossy(ui_.surname->text());
    s.givenName = toGbkLossy(ui_.givenName->text());
    return s;
}

void MainWindow::fillBirthBoxes()
{
    constexpr chart::BirthField fields[] = {chart::BirthField::Year, chart::BirthField::Month,
                                            chart::BirthField::Day, chart::BirthField::Hour};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        ui_.birth[i]->clear();
        for (const std::string& item : chart::birthFieldItems(fields[i]))
            ui_.birth[i]->addItem(QString::fromStdString(item));
    }
    // Only the main window knows an unknown hour.
    ui_.birth[3]->addItem(u"未知"_s);
}

void MainWindow::restoreSettings()
{
    fillBirthBoxes();
    const QDate today = QDate::currentDate();
    saved_ = app::readMainSettings(store_, currentSettings(),
                                   app::birthDefaultsFor(today.year(), today.month(), today.day()));
    selectRow(ui_.bodyLength, saved_.bodyLengthRow);
    ui_.region->setText(fromGbk(saved_.region));
    ui_.suffix->setText(fromGbk(saved_.suffix));
    for (std::size_t i = 0; i < saved_.restricted.size(); ++i)
        ui_.restricted[i]->setText(fromGbk(saved_.restricted[i]));
    selectRow(ui_.birth[0], saved_.yearRow);
    selectRow(ui_.birth[1], saved_.monthRow);
    selectRow(ui_.birth[2], saved_.dayRow);
    selectRow(ui_.birth[3], saved_.hourRow);
    selectRow(ui_.gender, saved_.genderRow);
    ui_.genderButton->setIcon(
        QIcon(genderPicture(ui_.gender->currentIndex() == 1, ui_.genderButton->iconSize())));
    ui_.surname->setText(fromGbk(saved_.surname));
    ui_.givenName->setText(fromGbk(saved_.givenName));
}

void MainWindow::showAsSaved()
{
    if (saved_.windowState == app::kWindowMaximized)
        showMaximized();
    else
        show();
}

void MainWindow::saveOwnerSettings()
{
    app::saveOwnerSettings(store_, currentSettings());
}

void MainWindow::saveAllSettings()
{
    const app::MainSettings s = currentSettings();
    app::writeMainSettings(store_, s);
    app::saveOwnerSettings(store_, s);
}

void MainWindow::reloadOwnerRow()
{
    const QDate today = QDate::currentDate();
    const app::MainSettings s = app::readMainSettings(
        store_, currentSettings(), app::birthDefaultsFor(today.year(), today.month(), today.day()));
    selectRow(ui_.birth[0], s.yearRow);
    selectRow(ui_.birth[1], s.monthRow);
    selectRow(ui_.birth[2], s.dayRow);
    selectRow(ui_.birth[3], s.hourRow);
    ui_.surname->setText(fromGbk(s.surname));
    ui_.givenName->setText(fromGbk(s.givenName));
}

} // namespace corvanta::ui
