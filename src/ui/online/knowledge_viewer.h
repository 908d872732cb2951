#pragma once
// "通用知识查看": the naming knowledge collection, an index list on the left
// (filled on a worker while the window is already up) and the chosen page
// on the right. The chosen row is remembered in the settings.
#include "app/settings_store.h"

#include <QMainWindow>

#include <string>
#include <thread>

class QTreeWidget;

namespace corvanta::ui {

class EmbeddedBrowser;

class KnowledgeViewer : public QMainWindow {
    Q_OBJECT
public:
    // `index`: lines of "title|page" joined by CR LF (GBK).
    KnowledgeViewer(std::string index, app::SettingsStore settings, QWidget* parent = nullptr);
    ~KnowledgeViewer() override;

    EmbeddedBrowser* browser() const { return browser_; }
    QTreeWidget* list() const { return list_; }
    // True once the worker has filled the list.
    bool filled() const { return filled_; }

signals:
    void listFilled();

private:
    void appendRows(const QList<QStringList>& rows);
    void finishFill();
    void chooseRow(int row);

    app::SettingsStore settings_;
    QTreeWidget* list_ = nullptr;
    EmbeddedBrowser* browser_ = nullptr;
    bool filled_ = false;
    std::jthread worker_;
};

} // namespace corvanta::ui
