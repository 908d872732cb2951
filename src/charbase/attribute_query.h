// The character attribute query: for every Chinese character (and every
// space) of a typed text, one attribute. The core computes the result text;
// a window drives it through AttributeQueryView.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvanta {

enum class AttributeTab {
    FiveElement = 0, // "五行属性查询"
    Simplified = 1,  // "简体笔画查询"
    Kangxi = 2,      // "康熙笔画查询": traditional form with its Kangxi count
    Pinyin = 3,      // "拼音查询"
};
inline constexpr int kAttributeTabCount = 4;
std::optional<AttributeTab> attributeTabFromIndex(int index);

struct AttributeQueryResult {
    enum class Status { Ok, EmptyInput, TooLong };
    Status status = Status::Ok;
    std::string text; // GBK result-box text when Ok

    bool ok() const { return status == Status::Ok; }
    // The GBK message shown for a refusal; empty when Ok.
    std::string message() const;
};

// Longest accepted input in bytes: 100 two-byte characters.
inline constexpr std::size_t kAttributeQueryMaxBytes = 200;

// The units of a typed text, left to right, as the byte pattern
// "([^\x01-\x80 ]{2}| )" finds them: two bytes that are each NUL or 0x81 and
// above, or one space. Everything else falls between the units.
template <class F> void forEachQueryUnit(std::string_view text, F&& onUnit)
{
    const auto high = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b == 0 || b >= 0x81;
    };
    for (std::size_t i = 0; i < text.size();) {
        if (i + 1 < text.size() && high(text[i]) && high(text[i + 1])) {
            onUnit(text.substr(i, 2));
            i += 2;
        } else {
            if (text[i] == ' ') onUnit(text.substr(i, 1));
            ++i;
        }
    }
}

// Pure: tab + GBK input text -> result text or refusal.
AttributeQueryResult runAttributeQuery(AttributeTab tab, std::string_view input);

// What the query needs of its window, one tab at a time. Texts are GBK.
class AttributeQueryView {
public:
    virtual ~AttributeQueryView() = default;
    virtual std::string inputText(AttributeTab tab) = 0;
    virtual void showInformation(std::string_view message) = 0;
    virtual void focusInput(AttributeTab tab) = 0;
    virtual void setQueryEnabled(AttributeTab tab, bool enabled) = 0;
    virtual void setResultText(AttributeTab tab, std::string_view text) = 0;
    virtual void showResult(AttributeTab tab) = 0;
};

// The "查询" button of a tab: refusals as information boxes with the focus
// back in the input; otherwise the result box is filled.
void onAttributeQueryClicked(AttributeQueryView& view, AttributeTab tab);

} // namespace corvanta
