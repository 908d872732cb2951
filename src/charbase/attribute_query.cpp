#include "charbase/attribute_query.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"

namespace corvanta {

using namespace literals;

namespace {

std::string attributeOf(AttributeTab tab, const std::string& unit)
{
    switch (tab) {
    case AttributeTab::FiveElement:
        return unit + "(" + fiveElementOf(unit) + ")";
    case AttributeTab::Simplified:
        return unit + "(" + std::to_string(simplifiedStrokes(unit)) + ")";
    case AttributeTab::Kangxi:
        return traditionalForm(unit) + "(" + std::to_string(kangxiStrokes(unit)) + ")";
    case AttributeTab::Pinyin:
        return unit + "(" + pinyinOf(unit) + ")";
    }
    return {};
}

} // namespace

std::optional<AttributeTab> attributeTabFromIndex(int index)
{
    if (index < 0 || index >= kAttributeTabCount) return std::nullopt;
    return static_cast<AttributeTab>(index);
}

std::string AttributeQueryResult::message() const
{
    switch (status) {
    case Status::Ok:
        return {};
    case Status::EmptyInput:
        return "请输入至少一个字"_gbk;
    case Status::TooLong:
        return "输入的文字不能超过100个"_gbk;
    }
    return {};
}

AttributeQueryResult runAttributeQuery(AttributeTab tab, std::string_view input)
{
    AttributeQueryResult result;
    if (input.empty()) {
        result.status = AttributeQueryResult::Status::EmptyInput;
        return result;
    }
    if (input.size() > kAttributeQueryMaxBytes) {
        result.status = AttributeQueryResult::Status::TooLong;
        return result;
    }
    forEachQueryUnit(input, [&](std::string_view unit) {
        result.text += unit == " " ? std::string(unit) : attributeOf(tab, std::string(unit));
    });
    return result;
}

void onAttributeQueryClicked(AttributeQueryView& view, AttributeTab tab)
{
    const AttributeQueryResult result = runAttributeQuery(tab, view.inputText(tab));
    if (!result.ok()) {
        view.showInformation(result.message());
        view.focusInput(tab);
        return;
    }
    view.setQueryEnabled(tab, false);
    view.setResultText(tab, {});
    if (!result.text.empty()) {
        view.showResult(tab);
        view.setResultText(tab, result.text);
    }
    view.setQueryEnabled(tab, true);
}

} // namespace corvanta
