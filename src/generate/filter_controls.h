// The controls of the filter window "设置筛选条件", declared once: object
// names (UTF-8) and captions. The window builds its widgets from these
// tables, the window's logic reads its conditions through them, and the
// headless view knows its drop-down lists by them.
#pragma once

#include <string_view>

namespace corvanta::generate::filter_controls {

// Page 0: a condition box and its five element boxes (金 木 水 火 土).
struct ElementRow {
    const char* box;
    const char* caption;
    const char* elementBoxes[5];
};
inline constexpr ElementRow kElementChar[4] = {
    {"选择框33", "第一个字五行限定", {"选择框34", "选择框35", "选择框36", "选择框37", "选择框38"}},
    {"选择框4", "第二个字五行限定", {"选择框8", "选择框9", "选择框10", "选择框11", "选择框12"}},
    {"选择框5", "第三个字五行限定", {"选择框13", "选择框14", "选择框15", "选择框16", "选择框17"}},
    {"选择框39", "第四个字五行限定", {"选择框40", "选择框41", "选择框42", "选择框43", "选择框44"}},
};
inline constexpr ElementRow kElementMustHave = {
    "选择框19", "所有的字必须带五行", {"选择框20", "选择框21", "选择框22", "选择框23", "选择框24"}};
inline constexpr ElementRow kElementMustNot = {
    "选择框25", "所有的字不能带五行", {"选择框26", "选择框27", "选择框28", "选择框29", "选择框30"}};
inline constexpr const char* kElementCaptions[5] = {"金", "木", "水", "火", "土"};

// Page 1: the kind of count, and range conditions with "from"/"to" lists.
inline constexpr const char* kSimplifiedRadio = "单选框1"; // "简体笔画", selected at creation
inline constexpr const char* kKangxiRadio = "单选框2";     // "康熙笔画"
struct RangeRow {
    const char* box;
    const char* caption;
    const char* from;
    const char* to;
    int items; // the lists hold "1" .. items
};
inline constexpr RangeRow kStrokeChar[4] = {
    {"选择框51", "第一个字笔画数范围", "组合框7", "组合框8", 30},
    {"选择框2", "第二个字笔画数范围", "组合框4", "组合框3", 30},
    {"选择框3", "第三个字笔画数范围", "组合框6", "组合框5", 30},
    {"选择框52", "第四个字笔画数范围", "组合框9", "组合框10", 30},
};
inline constexpr RangeRow kStrokeTotal = {"选择框1", "名称总笔画数范围", "组合框2", "组合框1", 60};

// Page 2: a condition box, its edit box and the hint beside it.
struct PinyinRow {
    const char* box;
    const char* caption;
    const char* edit;
    const char* hint;
};
inline constexpr PinyinRow kPinyinChar[4] = {
    {"选择框54", "第一个字拼音限定", "编辑框7", "透明标签19"},
    {"选择框6", "第二个字拼音限定", "编辑框2", "透明标签1"},
    {"选择框7", "第三个字拼音限定", "编辑框3", "透明标签2"},
    {"选择框55", "第四个字拼音限定", "编辑框8", "透明标签20"},
};
inline constexpr PinyinRow kPinyinAny = {"选择框18", "所有的字含拼音", "编辑框4", "透明标签21"};

// Page 3: the text that must occur.
inline constexpr const char* kTextEdit = "编辑框1";

// Below the pages, applied with whichever page shows: keep only the names
// that may pass registration and sound like nothing embarrassing.
inline constexpr const char* kCleanOnlyBox = "选择框56";
inline constexpr const char* kCleanOnlyCaption = "只保留可能合规、无不良谐音的名称";

// The boxes of each character position, for the creation rules: five
// elements, strokes, pinyin.
inline constexpr const char* kPositionBoxes[4][3] = {
    {"选择框33", "选择框51", "选择框54"},
    {"选择框4", "选择框2", "选择框6"},
    {"选择框5", "选择框3", "选择框7"},
    {"选择框39", "选择框52", "选择框55"},
};

// The range row whose "from" or "to" list has this name, or null.
inline const RangeRow* rangeOfList(std::string_view name)
{
    for (const RangeRow& r : kStrokeChar)
        if (name == r.from || name == r.to) return &r;
    if (name == kStrokeTotal.from || name == kStrokeTotal.to) return &kStrokeTotal;
    return nullptr;
}

} // namespace corvanta::generate::filter_controls
