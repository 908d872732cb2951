// The region picker "外形框dq": a province list "超级列表框sj" and a city list
// "超级列表框cj" that the region box "编辑框1" opens. It remembers its rows in
// the settings keys "地区1" and "地区2" and changes the region box only
// through regionPicked, when the user picks.
#pragma once

#include <QFrame>

class QListWidget;

namespace corvanta::app {
class SettingsStore;
}

namespace corvanta::ui {

class RegionPicker : public QFrame {
    Q_OBJECT
public:
    explicit RegionPicker(QWidget* parent = nullptr);

    // The settings file of the rows; the picker keeps no rows without one.
    void setSettings(const app::SettingsStore* store) { store_ = store; }

    // A click into the region box: moves the picker to `left` and toggles it.
    // Opening restores the saved province and city rows without picking.
    void toggleAt(int left);

    QListWidget* provinces() const { return provinces_; }
    QListWidget* cities() const { return cities_; }

signals:
    // The user chose a province (double-click) or a city: the region text,
    // the name without "省" and "市".
    void regionPicked(const QString& region);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restoreRows();
    void rebuildCities();
    void onCityChanged();
    void saveRows(bool withCity);

    const app::SettingsStore* store_ = nullptr;
    QListWidget* provinces_ = nullptr;
    QListWidget* cities_ = nullptr;
};

} // namespace corvanta::ui
