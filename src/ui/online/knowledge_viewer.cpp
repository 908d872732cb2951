#include "ui/online/knowledge_viewer.h"

#include "app/settings_keys.h"
#include "online/content.h"
#include "ui/charbase/gbk_text.h"
#include "ui/online/viewer_parts.h"
#include "ui/web/embedded_browser.h"

#include <QHeaderView>
#include <QMetaObject>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {
constexpr int kBatchRows = 64;
}

KnowledgeViewer::KnowledgeViewer(std::string index, app::SettingsStore settings, QWidget* parent)
    : QMainWindow(parent, Qt::Window), settings_(std::move(settings))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"通用知识查看"_s);
    resize(629, 553);
    setWindowTitle(fromGbk(online::knowledgeKey()));
    auto* split = new QSplitter(this);
    list_ = new QTreeWidget(split);
    list_->setObjectName(u"超级列表框1"_s);
    list_->setColumnCount(2);
    list_->setHeaderLabels({u"标题"_s, u"页面"_s});
    list_->setColumnHidden(1, true);
    list_->setRootIsDecorated(false);
    list_->header()->setStretchLastSection(true);
    browser_ = new EmbeddedBrowser(split);
    browser_->setObjectName(u"超文本浏览框1"_s);
    split->addWidget(list_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    split->setSizes({200, 429});
    setCentralWidget(split);
    statusBar()->setObjectName(u"状态条1"_s);
    addViewerToolbar(this, historyRows(browser_));
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        chooseRow(item == nullptr ? -1 : list_->indexOfTopLevelItem(item));
    });

    // A half-filled list cannot be chosen from.
    list_->setEnabled(false);
    // Calls queued to this window are dropped by Qt if it is gone by then;
    // the destructor stops the worker and waits for it.
    worker_ = std::jthread([this, index = std::move(index)](std::stop_token stop) {
        QList<QStringList> batch;
        for (const auto& row : online::knowledgeRows(index)) {
            if (stop.stop_requested()) return;
            batch.push_back({fromGbk(row.title), fromGbk(row.page)});
            if (batch.size() < kBatchRows) continue;
            QMetaObject::invokeMethod(
                this, [this, batch] { appendRows(batch); }, Qt::QueuedConnection);
            batch.clear();
        }
        QMetaObject::invokeMethod(
            this,
            [this, batch] {
                appendRows(batch);
                finishFill();
            },
            Qt::QueuedConnection);
    });
}

KnowledgeViewer::~KnowledgeViewer()
{
    worker_.request_stop();
}

void KnowledgeViewer::appendRows(const QList<QStringList>& rows)
{
    QList<QTreeWidgetItem*> items;
    for (const auto& r : rows)
        items.push_back(new QTreeWidgetItem(r));
    list_->addTopLevelItems(items);
}

void KnowledgeViewer::finishFill()
{
    list_->setEnabled(true);
    const int row = app::readKey(settings_, app::SettingKey::Knowledge, 0);
    if (QTreeWidgetItem* item = list_->topLevelItem(row)) {
        list_->setCurrentItem(item);
        list_->scrollToItem(item, QAbstractItemView::PositionAtCenter);
    }
    filled_ = true;
    emit listFilled();
}

void KnowledgeViewer::chooseRow(int row)
{
    if (row < 0) return;
    const QTreeWidgetItem* item = list_->topLevelItem(row);
    if (item == nullptr) return;
    browser_->navigateGbk(online::knowledgePageUrl(toGbkLossy(item->text(1))));
    app::writeKey(settings_, app::SettingKey::Knowledge, row);
}

} // namespace corvanta::ui
