#include "ui/app/region_picker.h"

#include "app/main_logic.h"
#include "app/region.h"
#include "app/settings_keys.h"
#include "ui/charbase/gbk_text.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

int rowOr(int row, const QListWidget* list, int fallback)
{
    return row >= 0 && row < list->count() ? row : fallback;
}

} // namespace

RegionPicker::RegionPicker(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto place = [this](QWidget* w, const QString& name, QRect r) {
        w->setObjectName(name);
        w->setParent(this);
        w->setGeometry(r);
        return w;
    };
    auto* hint = new QLabel(fromGbk(app::texts::regionHint()));
    place(hint, u"透明标签sj"_s, {8, 6, 280, 18})->installEventFilter(this);
    auto* closeMark = new QLabel(u"x"_s);
    closeMark->setCursor(Qt::PointingHandCursor);
    place(closeMark, u"透明标签xp1"_s, {300, 4, 12, 18})->installEventFilter(this);
    auto* closeButton = new QPushButton(u"关闭地区列表"_s);
    closeButton->setFlat(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    place(closeButton, u"图形按钮姓氏选择框"_s, {8, 240, 303, 24});
    connect(closeButton, &QPushButton::clicked, this, &QWidget::hide);
    provinces_ = new QListWidget;
    place(provinces_, u"超级列表框sj"_s, {8, 28, 148, 208});
    cities_ = new QListWidget;
    place(cities_, u"超级列表框cj"_s, {163, 28, 148, 208});

    for (const std::string& name : app::provinceNames(app::provinceText()))
        provinces_->addItem(fromGbk(name));
    cities_->addItem(u"北京市"_s);

    connect(provinces_, &QListWidget::currentRowChanged, this, &RegionPicker::rebuildCities);
    connect(provinces_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        hide();
        emit regionPicked(fromGbk(app::regionPrefixFrom(toGbkLossy(item->text()))));
    });
    connect(cities_, &QListWidget::currentRowChanged, this, &RegionPicker::onCityChanged);
    connect(cities_, &QListWidget::itemDoubleClicked, this, &QWidget::hide);
}

void RegionPicker::toggleAt(int left)
{
    move(left, y());
    setVisible(!isVisible());
    raise();
    if (isVisible()) restoreRows();
}

void RegionPicker::restoreRows()
{
    const int saved = store_ ? app::readKey(*store_, app::SettingKey::Province, provinces_->currentRow())
                             : provinces_->currentRow();
    {
        QSignalBlocker block(provinces_);
        // Without a saved or current province the picker opens on the first
        // one, matching the city list's start row.
        provinces_->setCurrentRow(rowOr(saved, provinces_, 0));
    }
    rebuildCities();
    const int city =
        store_ ? app::readKey(*store_, app::SettingKey::City, cities_->currentRow()) : cities_->currentRow();
    // Showing the saved city is not picking it: the region box keeps what
    // the user typed.
    QSignalBlocker block(cities_);
    if (rowOr(city, cities_, -1) >= 0) cities_->setCurrentRow(city);
}

void RegionPicker::rebuildCities()
{
    {
        QSignalBlocker block(cities_);
        cities_->clear();
        QListWidgetItem* item = provinces_->currentItem();
        const std::string province = item ? toGbkLossy(item->text()) : std::string();
        for (const std::string& city : app::citiesOf(app::cityText(), province))
            cities_->addItem(fromGbk(city));
        cities_->setCurrentRow(0);
    }
    saveRows(false);
}

void RegionPicker::onCityChanged()
{
    QListWidgetItem* item = cities_->currentItem();
    if (!item) return;
    emit regionPicked(fromGbk(app::regionPrefixFrom(toGbkLossy(item->text()))));
    saveRows(true);
}

void RegionPicker::saveRows(bool withCity)
{
    if (!store_) return;
    app::writeKey(*store_, app::SettingKey::Province, provinces_->currentRow());
    if (withCity) app::writeKey(*store_, app::SettingKey::City, cities_->currentRow());
}

bool RegionPicker::eventFilter(QObject* watched, QEvent* event)
{
    // The hint and the close mark hide the picker like a click beside it.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && watched->parent() == this)
        hide();
    return QFrame::eventFilter(watched, event);
}

} // namespace corvanta::ui
