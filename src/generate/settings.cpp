#include "generate/settings.h"

#include "charbase/gbk.h"
#include "charbase/lookup.h"

namespace corvanta::generate {

using namespace corvanta::literals;

const std::string& stripList()
{
    static const std::string list = "0123456789abcdefghijklmnopqrstuvwxyz?!.()[]{};:,<>|\\/-+=";
    return list;
}

const std::string& leadCharPool()
{
    static const std::string pool =
        "梦邦酷福东圣同利吉凯美瑞星泽千胜科龙兰博正惠嘉联悦奥维中风云德月天通万真欧达元亚信"
        "羽飞宝彩尚富高盛百汇华海世迈新冠远泰顺茂润亿启凡康智金银微爱振耀苏贝优蓝雷双玉创"
        "清精大白全速水时缘花铁"_gbk;
    return pool;
}

std::string removeStripChars(std::string_view text)
{
    std::string out(text);
    for (const char c : stripList())
        out = removeAsciiCaseless(out, c);
    return out;
}

std::string stripNote(std::string_view text)
{
    std::string note;
    for (const char c : stripList())
        if (containsAsciiCaseless(text, c)) note.push_back(c);
    return note;
}

void cleanRestrictedChars(MainWindowView& view)
{
    static const std::string fullWidthSpace = "　"_gbk;
    for (int i = 1; i <= 4; ++i) {
        const Box box = restrictedBox(i);
        std::string text = replaceAllAligned(removeAsciiCaseless(view.boxText(box), ' '), fullWidthSpace, "");
        view.setBoxText(box, text);
        text = removeStripChars(text);
        view.setBoxText(box, text);
    }
}

std::string prefixQuestion(std::string_view note)
{
    return "'地区前缀'内含非中文字符'"_gbk + std::string(note) + "',是否清除?"_gbk;
}

std::string suffixQuestion(std::string_view note)
{
    return "'行业后缀'内含非中文字符'"_gbk + std::string(note) + "',是否清除?"_gbk;
}

void checkAffixes(MainWindowView& view)
{
    const std::string prefixNote = stripNote(view.boxText(Box::RegionPrefix));
    const std::string suffixNote = stripNote(view.boxText(Box::IndustrySuffix));
    if (!prefixNote.empty() && view.askYesNo(prefixQuestion(prefixNote)))
        view.setBoxText(Box::RegionPrefix, removeStripChars(view.boxText(Box::RegionPrefix)));
    if (!suffixNote.empty() && view.askYesNo(suffixQuestion(suffixNote)))
        view.setBoxText(Box::IndustrySuffix, removeStripChars(view.boxText(Box::IndustrySuffix)));
    view.focusBox(Box::Restricted1);
}

AffixAttributes affixAttributes(std::string_view text)
{
    AffixAttributes a;
    CharAttributes attrs;
    for (std::size_t i = 0; i + 2 <= text.size(); i += 2) {
        lookupCharAttributes(text.substr(i, 2), kFieldSimplified | kFieldKangxi | kFieldTraditional, attrs);
        a.simplifiedTotal += attrs.simplifiedStrokes;
        a.traditionalText += attrs.traditional;
        a.kangxiTotal += attrs.kangxiStrokes;
    }
    return a;
}

std::vector<std::string> splitChars(std::string_view text)
{
    return cutUnits(text, 2);
}
std::vector<std::string> splitWords(std::string_view text)
{
    return cutUnits(text, 4);
}

} // namespace corvanta::generate
