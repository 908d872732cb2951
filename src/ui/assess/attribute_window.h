// The attribute window "查看各名字属性": the result names 25 to a page with
// every character's attributes (first tab) and the shortlist (second tab).
//
//     auto* w = new AttributeWindow(dataDir, suffix, prefix, mainWindow);
//     w->setAttribute(Qt::WA_DeleteOnClose);
//     w->showMaximized();                    // not modal; builds page 1
//
// Controls carry their names as objectName: "选择夹1"; first tab
// "超文本浏览框1", "透明标签2", "组合框1", "透明标签3", "按钮3" (上一页),
// "按钮4" (下一页), "外形框1" holding "透明标签5", timer "时钟2"; second tab
// the ShortlistPane ("超文本浏览框2", "按钮1", "按钮5", "按钮2").
// Pages are built on worker threads; the names come from the program's
// result list unless another source is given.
#pragma once

#include "assess/shortlist_session.h"

#include <QWidget>

#include <atomic>
#include <filesystem>
#include <list>
#include <memory>
#include <thread>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTimer;

namespace corvanta::generate {
class ResultList;
}

namespace corvanta::ui {

class EmbeddedBrowser;
class GuiCallQueue;
class ShortlistPane;

// The names of a result list, by default the program's (sharedResults()).
assess::NameSource resultListNames(const generate::ResultList* list = nullptr);

class AttributeWindow : public QWidget, private assess::AttributePagesView {
    Q_OBJECT
public:
    AttributeWindow(const std::filesystem::path& dataDir, const QString& suffix, const QString& prefix,
                    QWidget* parent = nullptr, assess::NameSource names = resultListNames());
    ~AttributeWindow() override;

    void previousPage(); // "按钮3"
    void nextPage();     // "按钮4"
    void choosePage(int page);
    EmbeddedBrowser* pageBrowser() const { return browser_; }
    ShortlistPane* shortlistPane() const { return pane_; }
    assess::AttributePages& pages() { return *pages_; }

signals:
    // A page build has shown its page file (the page itself may still load).
    void pageBuilt();

private:
    void buildFirstTab(QWidget* tab);
    void requestBuild(int page);
    void onTabChanged(int index);
    void joinBuilds();

    void setPagingEnabled(bool previous, bool next) override;
    void setPageNumbers(int count) override;
    void selectPageNumber(int page) override;
    void setCaption(const std::string& gbk) override;
    void showAttributePage(const std::filesystem::path& file) override;
    void showNotice(const std::string& gbk) override;
    void openDictionary(const std::string& gbkChar) override;

    assess::NameSource names_;
    GuiCallQueue* queue_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    EmbeddedBrowser* browser_ = nullptr;
    QComboBox* combo_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    QFrame* noticeFrame_ = nullptr;
    QLabel* notice_ = nullptr;
    QTimer* noticeTimer_ = nullptr;
    ShortlistPane* pane_ = nullptr;
    std::unique_ptr<assess::AttributePages> pages_;

    struct Build {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::list<Build> builds_;
};

} // namespace corvanta::ui
