#include "assess/shortlist_session.h"

#include "app/file_io.h"
#include "charbase/gbk.h"

#include <memory>
#include <utility>

namespace corvanta::assess {

using namespace literals;

ShortlistSession::ShortlistSession(std::filesystem::path dataDir, std::string_view suffix,
                                   std::string_view prefix, Host host, ShortlistView& view)
    : dataDir_(std::move(dataDir)), file_(shortlistPath(dataDir_, suffix, prefix)), host_(host), view_(view)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    writePageSupportFiles(dataDir_);
}

int ShortlistSession::rebuild()
{
    app::FileError error = app::FileError::None;
    const std::vector<std::string> names = readShortlist(file_, &error);
    if (error != app::FileError::None) view_.showMessage(shortlistProblem(file_, error));
    app::FileError pageError = app::FileError::None;
    const auto page =
        writeListPage(dataDir_, PageKind::Shortlist, listPage(PageKind::Shortlist, names), &pageError);
    // Showing the file anyway would pass an older list off as the current one.
    if (pageError != app::FileError::None)
        view_.showMessage("无法写入列表页面“namelist2.htm”，显示的自选列表可能不是最新的。"_gbk);
    view_.showShortlistPage(page);
    const int n = static_cast<int>(names.size());
    if (n == 0 && host_ == Host::ShortlistWindow) {
        view_.setCaption(
            "自选列表 (点主界面上 生成 -> 查看各名称属性,可以选择看中的公司名称加入自选列表)"_gbk);
    } else {
        view_.setCaption("自选列表 (个数 "_gbk + std::to_string(n) + ")");
    }
    return n;
}

bool ShortlistSession::beforeNavigate(std::string_view target)
{
    const LinkAction action = classifyLink(target);
    switch (action.kind) {
    case LinkAction::Shortlist: {
        const RemoveOutcome outcome = removeFromShortlist(file_, action.text);
        if (outcome != RemoveOutcome::Removed)
            view_.showMessage(removeFailureText(file_, outcome, action.text));
        rebuild();
        return true;
    }
    case LinkAction::Dictionary:
        view_.openDictionary(action.text);
        return true;
    case LinkAction::Proceed:
        break;
    }
    return false;
}

void ShortlistSession::clear()
{
    if (!view_.askYesNo("是否清空自选列表？"_gbk)) return;
    if (!clearShortlist(file_)) view_.showMessage(clearFailureText(file_));
    rebuild();
}

bool ShortlistSession::exportList()
{
    const bool withAttributes = view_.askYesNo("是否同时导出拼音、笔画、五行等属性？"_gbk);
    std::string problem;
    const auto written = exportShortlist(
        dataDir_, file_, withAttributes, [this](const std::filesystem::path& f) { view_.openFile(f); },
        &problem);
    if (written.empty()) view_.showMessage(problem);
    return !written.empty();
}

AttributePages::AttributePages(std::filesystem::path dataDir, std::filesystem::path shortlistFile,
                               AttributePagesView& view)
    : dataDir_(std::move(dataDir)), shortlistFile_(std::move(shortlistFile)), view_(view)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    writePageSupportFiles(dataDir_);
}

int AttributePages::previousPage()
{
    --page_;
    return page_ > 0 ? page_ : 0;
}

int AttributePages::nextPage()
{
    return ++page_;
}

int AttributePages::choosePage(int page)
{
    page_ = page;
    return page_;
}

bool AttributePages::build(int page, std::string_view resultBodies)
{
    auto names = std::make_shared<const std::vector<std::string>>(splitCrLf(resultBodies));
    return build(page, [names](std::size_t first, std::size_t count) {
        NameSlice slice{names->size(), {}};
        for (std::size_t i = first; i < names->size() && i < first + count; ++i)
            slice.names.push_back((*names)[i]);
        return slice;
    });
}

bool AttributePages::build(int page, NameSource source)
{
    {
        std::lock_guard lock(mutex_);
        if (building_) {
            pendingPage_ = page;
            pendingSource_ = std::move(source);
            return false;
        }
        building_ = true;
    }
    buildOne(page, source);
    for (;;) {
        int next = 0;
        NameSource latest;
        {
            std::lock_guard lock(mutex_);
            if (pendingPage_ < 0) {
                building_ = false;
                return true;
            }
            next = std::exchange(pendingPage_, -1);
            latest = std::move(pendingSource_);
        }
        buildOne(next, latest);
    }
}

void AttributePages::buildOne(int page, const NameSource& source)
{
    const int p = page < 1 ? 1 : page;
    view_.setPagingEnabled(false, false);
    const auto per = static_cast<std::size_t>(kNamesPerPage);
    const NameSlice slice = source(static_cast<std::size_t>(p - 1) * per, per);
    const int count = pageCount(slice.total);
    bool fill = false;
    {
        std::lock_guard lock(mutex_);
        fill = !std::exchange(comboFilled_, true);
    }
    if (fill) view_.setPageNumbers(count);
    view_.selectPageNumber(p);
    const std::string html = listPage(PageKind::Attributes, slice.names);
    view_.setPagingEnabled(p > 1, p < count);
    const std::string caption =
        "查看各名称属性 (当前页 "_gbk + std::to_string(p) + " / 总页数 "_gbk + std::to_string(count) + ") ";
    {
        std::lock_guard lock(mutex_);
        caption_ = caption;
    }
    view_.setCaption(caption);
    view_.showAttributePage(writeListPage(dataDir_, PageKind::Attributes, html));
}

bool AttributePages::beforeNavigate(std::string_view target)
{
    const LinkAction action = classifyLink(target);
    switch (action.kind) {
    case LinkAction::Shortlist: {
        const AddOutcome outcome = addToShortlist(shortlistFile_, action.text);
        view_.showNotice("提示："_gbk + action.text + addOutcomeText(outcome));
        return true;
    }
    case LinkAction::Dictionary:
        view_.openDictionary(action.text);
        return true;
    case LinkAction::Proceed:
        break;
    }
    return false;
}

std::string AttributePages::caption() const
{
    std::lock_guard lock(mutex_);
    return caption_;
}

} // namespace corvanta::assess

namespace corvanta::assess {

std::string addRowBodyToShortlist(const std::filesystem::path& dataDir, std::string_view suffix,
                                  std::string_view prefix, std::string_view body)
{
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    const AddOutcome outcome = addToShortlist(shortlistPath(dataDir, suffix, prefix), body);
    switch (outcome) {
    case AddOutcome::Added:
        return std::string(body) + "-加入自选列表成功"_gbk;
    case AddOutcome::AlreadyListed:
        return {};
    case AddOutcome::WriteFailed:
    case AddOutcome::NotAFile:
    case AddOutcome::TooLarge:
        break;
    }
    return std::string(body) + addOutcomeText(outcome);
}

} // namespace corvanta::assess
