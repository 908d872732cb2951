// The shortlist page and its buttons, shown alone in the shortlist window and
// as the second tab of the attribute window: "超文本浏览框2", "透明标签1",
// "按钮1" ("打印(&P)", print preview), "按钮5" ("清空"), "按钮2" ("导出"),
// and "按钮6" ("导出表格": the list with its attributes and check as XLSX or CSV).
// Remove and dictionary links of the page act through the browser's hook.
#pragma once

#include "assess/shortlist_session.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace corvanta::ui {

class EmbeddedBrowser;

class ShortlistPane : public QWidget, private assess::ShortlistView {
    Q_OBJECT
public:
    // `setCaption` receives the captions meant for the window holding the pane.
    ShortlistPane(const std::filesystem::path& dataDir, const QString& suffix, const QString& prefix,
                  assess::ShortlistSession::Host host, std::function<void(const QString&)> setCaption,
                  QWidget* parent = nullptr);
    ~ShortlistPane() override;

    assess::ShortlistSession& session() { return *session_; }
    EmbeddedBrowser* browser() const { return browser_; }
    int rebuild();
    void clearList();
    void exportList();
    // Writes the list as a spreadsheet (".csv", else XLSX); says why when it cannot.
    bool exportSheet(const std::filesystem::path& file);

    // Control positions of the pane's host window (x, y of the browser and
    // of the button row), so both hosts keep their own layout.
    void place(int browserX, int browserY, int browserHeight, int buttonsY);

private:
    void askAndExportSheet();
    void showShortlistPage(const std::filesystem::path& file) override;
    void setCaption(const std::string& gbk) override;
    bool askYesNo(const std::string& gbkQuestion) override;
    void openDictionary(const std::string& gbkChar) override;
    void openFile(const std::filesystem::path& file) override;
    void showMessage(const std::string& gbk) override;

    std::function<void(const QString&)> caption_;
    std::filesystem::path dataDir_;
    std::string suffix_;
    std::string prefix_;
    EmbeddedBrowser* browser_ = nullptr;
    std::unique_ptr<assess::ShortlistSession> session_;
};

// Installs on `browser` the hook that turns a page's program links into calls
// of `act` (run after the engine's callback) and cancels them.
void routeProgramLinks(EmbeddedBrowser* browser, std::function<void(const QByteArray& target)> act);

} // namespace corvanta::ui
