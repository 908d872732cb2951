#include "online/content.h"

#include "charbase/gbk.h"
#include "online/project_links.h"
#include "online/site.h"

#include <iterator>

namespace corvanta::online {

using namespace corvanta::literals;

namespace {

// The article menus in menu order: menu, submenu, caption, "local|remote"
// page names, and the mirror folder the remote page lives in.
constexpr ArticleEntry kArticleEntries[] = {
    {"[&D]相关文档", "", "企业名称预先核准申请书", "企业名称预先核准申请书.htm|doc1.htm", "/page_gs/"},
    {"[&D]相关文档", "", "企业名称预先核准通知书", "企业名称预先核准通知书.htm|doc2.htm", "/page_gs/"},
    {"[&D]相关文档", "", "中华人民共和国公司法", "中华人民共和国公司法.htm|Gong_Si_Fa.htm", "/page_gs/"},
    {"[&D]相关文档", "", "更多下载...", "相关文档下载.htm|doc888.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "三十六计", "三十六计.htm|sslj.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "常用多音字表", "常用多音字表.htm|cydyzb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "容易读错音的一些字", "容易读错音的一些字.htm|rydcydyxz.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中国古代的姓氏名字号", "中国古代的姓氏名字号.htm|zggddxsmzh.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中国主要亲属关系简表", "中国主要亲属关系简表.htm|zgzyqsgxjb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "古代文化常识汇编", "古代文化常识汇编.htm|gdwhcshb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中国历史朝代对照简表", "中国历史朝代对照简表.htm|zglscdgydzjb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中国古代的计时法", "中国古代的计时法.htm|zggddjsf.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中国各个城市市花", "中国各个城市市花.htm|zgggcssh.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中国少数民族分布简表", "中国少数民族分布简表.htm|zgssmzfbjb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "中外重要节日简表", "中外重要节日简表.htm|zwzyjrjb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "二十四节气表", "二十四节气表.htm|essjqb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "国内长途区号表", "国内长途区号表.htm|gnctqhb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "国际长途区号表", "国际长途区号表.htm|gjctqhb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "省自治区直辖市简表", "省自治区直辖市简表.htm|wgszzqzxsjb.htm", "/page_gs/"},
    {"[&M]民俗知识", "", "绕口令选集", "绕口令选集.htm|rklxj.htm", "/page_gs/"},
    {"[&Z]占卜算命", "家居风水", "改变运势的装修技巧", "改变运势的装修技巧.htm|20099252224626.htm", "/qtzs/"},
    {"[&Z]占卜算命", "家居风水", "通用12种风水方式", "通用12种风水方式.htm|20099252224627.htm", "/qtzs/"},
    {"[&Z]占卜算命", "家居风水", "六大贫贱家居风水", "六大贫贱家居风水.htm|20099252224625.htm", "/qtzs/"},
    {"[&Z]占卜算命", "家居风水", "七项阳宅应注意事项", "七项阳宅应注意事项.htm|20099252224630.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "种种面相大剖析", "种种面相大剖析.htm|20099252224631.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "如何从嘴形看爱情", "如何从嘴形看爱情.htm|20099252224638.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "命中注定会相亲的面相", "命中注定会相亲的面相.htm|20099252224642.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "哪些人结婚后好运会跟着来",
     "哪些人结婚后好运会跟着来.htm|20099252224654.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "吃准女人的男人面相", "吃准女人的男人面相.htm|20099252224643.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "眼睛清奇多具潜能", "眼睛清奇多具潜能.htm|20099252224644.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "能够逢凶化吉的面相", "能够逢凶化吉的面相.htm|20099252224636.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "从耳相可以看出她的感情", "从耳相可以看出她的感情.htm|20099252224647.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "看眼睛知秘密", "看眼睛知秘密.htm|20099252224648.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "面相与相亲", "面相与相亲.htm|20099252224649.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "面相看出女人好与坏", "面相看出女人好与坏.htm|20099252224657.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "看面相找中意的老婆", "看面相找中意的老婆.htm|20099252224659.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "女人是否红杏出墙的面相特征",
     "女人是否红杏出墙的面相特征.htm|20099252224660.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "相术中女人三大看点", "相术中女人三大看点.htm|20099252224663.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "漂亮女人没有好运的面相", "漂亮女人没有好运的面相.htm|20099252224665.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "哪种面相注定有桃花命", "哪种面相注定有桃花命.htm|20099252224675.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "报复心最重的女人长相", "报复心最重的女人长相.htm|20099252224633.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "男女好色的特征", "男女好色的特征.htm|20099252224651.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "比男人还风流的女人面相", "比男人还风流的女人面相.htm|20099252224652.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "面相揭示男人的性爱秘密", "面相揭示男人的性爱秘密.htm|20099252224645.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与生活", "从面相判断女强人", "从面相判断女强人.htm|20099252224646.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "人中之龙的面相特征", "人中之龙的面相特征.htm|20099252224676.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "小气财神爷的手面相", "小气财神爷的手面相.htm|20099252224655.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "能吸引有钱人的面貌特征", "能吸引有钱人的面貌特征.htm|20099252224656.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "你有富贵长寿的面相吗", "你有富贵长寿的面相吗.htm|20099252224632.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "九大富贵桃花面相", "九大富贵桃花面相.htm|20099252224658.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "桃花运不断的几种面相", "桃花运不断的几种面相.htm|20099252224661.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "最难管理的下属面相", "最难管理的下属面相.htm|20099252224664.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "可以轻松赚钱的面相", "可以轻松赚钱的面相.htm|20099252224666.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "吃空老公钱财的面相", "吃空老公钱财的面相.htm|20099252224667.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "九种头形能看出男女性格", "九种头形能看出男女性格.htm|20099252224668.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "哪些老板面相能折磨员工", "哪些老板面相能折磨员工.htm|20099252224669.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "会趁人之危的男面相", "会趁人之危的男面相.htm|20099252224671.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "面相看你是不是长舌妇", "面相看你是不是长舌妇.htm|20099252224672.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "开运面相会生带财小孩的人",
     "开运面相会生带财小孩的人.htm|20099252224673.htm", "/qtzs/"},
    {"[&Z]占卜算命", "面相与财运", "改变面相增加工作运势", "改变面相增加工作运势.htm|20099252224674.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "手相学简概", "手相学简概.htm|200992522246129.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "论五指得失", "论五指得失.htm|200992522246115.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "成功线", "成功线.htm|200992522246116.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "感情线", "感情线.htm|200992522246117.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "金星带", "金星带.htm|200992522246118.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "智慧线", "智慧线.htm|200992522246119.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "生命线", "生命线.htm|200992522246120.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "婚姻线", "婚姻线.htm|200992522246121.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "命运线", "命运线.htm|200992522246122.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "手相占卜", "手相占卜.htm|200992522246130.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "掌丘占卜", "掌丘占卜.htm|200992522246131.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "指甲占卜", "指甲占卜.htm|200992522246132.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "指纹占卜", "指纹占卜.htm|200992522246133.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "姆指的占卜", "姆指的占卜.htm|200992522246138.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "五指的占卜", "五指的占卜.htm|200992522246139.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "笔迹辨人格", "笔迹辨人格.htm|200992522246125.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "爱情花心看掌纹", "爱情花心看掌纹.htm|200992522246123.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "配偶会有外遇的手相", "配偶会有外遇的手相.htm|200992522246124.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "指纹命定你的婚姻爱情", "指纹命定你的婚姻爱情.htm|200992522246126.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "一掌了然桃花运", "一掌了然桃花运.htm|200992522246127.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "情关过不去的手相", "情关过不去的手相.htm|200992522246128.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "指甲扮靓靓开运法", "指甲扮靓靓开运法.htm|200992522246134.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "手相挑工作", "手相挑工作.htm|200992522246135.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "四种手相一辈子富裕", "四种手相一辈子富裕.htm|200992522246136.htm",
     "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "财运手相金手指", "财运手相金手指.htm|200992522246137.htm", "/qtzs/"},
    {"[&Z]占卜算命", "手相占卜", "手相与性格分析", "手相与性格分析.htm|200992522246140.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "易学起源", "易学起源.htm|200992522246142.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "周易全文", "周易全文.htm|200992522246141.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "称骨算命法", "称骨算命法.htm|2009925222464.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "麻衣相法", "麻衣相法.htm|20099252224699.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "孝经", "孝经.htm|20099252224613.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "孝悌歌", "孝悌歌.htm|20099252224614.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "孝顺歌", "孝顺歌.htm|20099252224615.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "亲恩歌", "亲恩歌.htm|20099252224616.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "血型测命", "血型测命.htm|2009925222465.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "命自我立", "命自我立.htm|2009925222469.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "三世因果经", "三世因果经.htm|20099252224610.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "心命歌", "心命歌.htm|20099252224611.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "太上感应篇", "太上感应篇.htm|20099252224612.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "孝道良心歌", "孝道良心歌.htm|20099252224617.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "闺训千字文", "闺训千字文.htm|20099252224618.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "孔子与小儿论", "孔子与小儿论.htm|20099252224619.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "朱子治家格言", "朱子治家格言.htm|20099252224620.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "百忍歌", "百忍歌.htm|20099252224621.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "许负相法十六篇", "许负相法十六篇.htm|20099252224692.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "达摩祖师相法秘诀", "达摩祖师相法秘诀.htm|20099252224693.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "神相铁关刀", "神相铁关刀.htm|20099252224695.htm", "/qtzs/"},
    {"[&Z]占卜算命", "易学原文", "鬼谷子神奇相法全书", "鬼谷子神奇相法全书.htm|20099252224696.htm", "/qtzs/"},
};

} // namespace

const std::vector<ArticleEntry>& articleEntries()
{
    static const std::vector<ArticleEntry> entries(std::begin(kArticleEntries), std::end(kArticleEntries));
    return entries;
}

const ArticleEntry* findArticleEntry(std::string_view menuPath, std::string_view caption)
{
    for (const ArticleEntry& e : articleEntries()) {
        if (e.caption != caption || !menuPath.starts_with(e.menu)) continue;
        const std::string_view rest = menuPath.substr(e.menu.size());
        // "手相占卜" is both a submenu and an entry of it: the path decides.
        if (e.submenu.empty()
                ? rest.empty()
                : rest.size() == e.submenu.size() + 1 && rest.front() == '/' && rest.substr(1) == e.submenu)
            return &e;
    }
    return nullptr;
}

std::string articleTitle(std::string_view entryUtf8)
{
    const std::string_view local = entryUtf8.substr(0, entryUtf8.find('|'));
    return toGbk(local.substr(0, local.find('.'))).value_or(std::string());
}

std::string articleUrl(std::string_view entryUtf8, std::string_view folder)
{
    const std::size_t bar = entryUtf8.find('|');
    const std::string_view remote =
        bar == std::string_view::npos ? std::string_view{} : entryUtf8.substr(bar + 1);
    return baseUrl() + std::string(siteFolder) + std::string(folder) + std::string(remote);
}

PageRequest historyTodayPage(int month, int day, int year)
{
    const std::string date = std::to_string(month) + "月"_gbk + std::to_string(day) + "日"_gbk;
    return {"历史上的今天"_gbk + date,
            baseUrl() + "today/index.asp?key=" + date + (year > 0 ? "&year=" + std::to_string(year) : "")};
}

PageRequest auspiciousDaysPage()
{
    // The mirror serves the page: the menu entry works offline with the
    // built-in mirror, like the other calendar pages.
    return {"黄道吉日"_gbk, baseUrl() + std::string(siteFolder) + "/j2011.htm"};
}

PageRequest perpetualCalendarPage(int year, int month)
{
    std::string url = baseUrl() + "wnl2/index.html";
    if (year > 0)
        url += "?year=" + std::to_string(year) + (month > 0 ? "&month=" + std::to_string(month) : "");
    return {"万年历"_gbk, url};
}

PageRequest openingDaysPage(int year)
{
    return {std::to_string(year) + "年新公司开张,选个吉日,图个好兆头!"_gbk,
            baseUrl() + std::string(siteFolder) + "/j2011.htm?year=" + std::to_string(year)};
}

const std::string& knowledgeKey()
{
    static const std::string key = "取名知识"_gbk;
    return key;
}

std::vector<KnowledgeRow> knowledgeRows(std::string_view index)
{
    std::vector<KnowledgeRow> rows;
    for (const std::string& line : splitAligned(index, "\r\n")) {
        if (line.empty()) continue;
        const std::size_t bar = findAligned(line, "|");
        if (bar == kNotFound)
            rows.push_back({line, {}});
        else
            rows.push_back({line.substr(0, bar), line.substr(bar + 1)});
    }
    return rows;
}

std::string knowledgePageUrl(std::string_view page)
{
    return baseUrl() + std::string(siteFolder) + "/" + std::string(kKnowledgeFolder) + "/" +
           std::string(page);
}

std::string dictionaryPinyinUrl()
{
    return baseUrl() + std::string(siteFolder) + "/html2/";
}

std::string dictionaryRadicalUrl()
{
    return baseUrl() + std::string(siteFolder) + "/html/";
}

std::string documentListUrl()
{
    return baseUrl() + std::string(siteFolder) + "/doc/list.asp";
}

} // namespace corvanta::online
