// The logic of the attribute window and the shortlist window over abstract
// views. The Qt windows implement the views; tests implement them headlessly.
#pragma once

#include "assess/export.h"
#include "assess/pages.h"
#include "assess/shortlist.h"

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

namespace corvanta::assess {

// The shortlist page and its buttons, in either window.
class ShortlistView {
public:
    virtual ~ShortlistView() = default;
    virtual void showShortlistPage(const std::filesystem::path& file) = 0;
    virtual void setCaption(const std::string& gbk) = 0;
    // A Yes/No question box titled "询问"; true for Yes.
    virtual bool askYesNo(const std::string& gbkQuestion) = 0;
    virtual void openDictionary(const std::string& gbkChar) = 0;
    // Opens an exported file in the desktop's text editor.
    virtual void openFile(const std::filesystem::path& file) = 0;
};

class ShortlistSession {
public:
    enum class Host { ShortlistWindow, AttributeWindow };

    // Fixes the shortlist file for the window's lifetime and writes the files
    // that the pages link to.
    ShortlistSession(std::filesystem::path dataDir, std::string_view suffix, std::string_view prefix,
                     Host host, ShortlistView& view);

    const std::filesystem::path& file() const { return file_; }
    // Builds "namelist2.htm", shows it and sets the caption; returns the count.
    int rebuild();
    // Before-navigation handler of the shortlist browser: true cancels it.
    bool beforeNavigate(std::string_view target);
    // The "清空" button: asks first.
    void clear();
    // The "导出" button: asks whether to include attributes. False when the
    // export file could not be written (nothing is opened then).
    bool exportList();

private:
    std::filesystem::path dataDir_;
    std::filesystem::path file_;
    Host host_;
    ShortlistView& view_;
};

// The attribute page of the first tab of the attribute window.
class AttributePagesView {
public:
    virtual ~AttributePagesView() = default;
    virtual void setPagingEnabled(bool previous, bool next) = 0;
    // Fill the page combo with "1" .. count (nothing for 0).
    virtual void setPageNumbers(int count) = 0;
    virtual void selectPageNumber(int page) = 0;
    virtual void setCaption(const std::string& gbk) = 0;
    virtual void showAttributePage(const std::filesystem::path& file) = 0;
    // Show the notice frame with this text for about a second (the view's timer).
    virtual void showNotice(const std::string& gbk) = 0;
    virtual void openDictionary(const std::string& gbkChar) = 0;
};

// The names of the attribute pages, read afresh at every build: how many
// there are and the `count` names from index `first` on.
struct NameSlice {
    std::size_t total = 0;
    std::vector<std::string> names;
};
using NameSource = std::function<NameSlice(std::size_t first, std::size_t count)>;

class AttributePages {
public:
    AttributePages(std::filesystem::path dataDir, std::filesystem::path shortlistFile,
                   AttributePagesView& view);

    // Page requests of the buttons and the combo (GUI thread). Each returns
    // the page to build, or 0 when nothing is to be built.
    int previousPage();
    int nextPage();
    int choosePage(int page);
    int currentPage() const { return page_; }

    // Builds and shows one page of `resultBodies` (CR LF separated); meant for
    // a worker thread. Builds run one at a time so that two never write the
    // page file at once: a request that arrives while one runs is left to the
    // running build, which shows the latest such request when it is done
    // (false is returned then).
    bool build(int page, std::string_view resultBodies);
    // The same over a source that hands out one page of names, so a page
    // turn costs the same whatever the length of the list.
    bool build(int page, NameSource source);

    // Before-navigation handler of the attribute browser: true cancels it.
    bool beforeNavigate(std::string_view target);

    // The caption of the last page built, restored when the first tab returns.
    std::string caption() const;

private:
    std::filesystem::path dataDir_;
    std::filesystem::path shortlistFile_;
    AttributePagesView& view_;
    int page_ = 1;
    void buildOne(int page, const NameSource& source);

    mutable std::mutex mutex_; // guards everything below
    bool comboFilled_ = false;
    std::string caption_;
    bool building_ = false;
    int pendingPage_ = -1; // -1: none
    NameSource pendingSource_;
};

} // namespace corvanta::assess

namespace corvanta::assess {

// The result list's context-menu item "将[body]加入自选列表": adds the body to
// the shortlist of the main window's current suffix and prefix. Returns the
// status-bar text: the success text, the failure notice when the file could
// not be written, or empty when the body was already listed.
std::string addRowBodyToShortlist(const std::filesystem::path& dataDir, std::string_view suffix,
                                  std::string_view prefix, std::string_view body);

} // namespace corvanta::assess
