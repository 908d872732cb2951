// Captions of the article menus, in menu order (the viewers come later).
#pragma once

#include <QString>
#include <vector>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

struct ArticleMenu {
    QString menu;    // top-level menu
    QString submenu; // empty: entries go straight into the menu
    std::vector<QString> entries;
};

inline const std::vector<ArticleMenu>& articleMenus()
{
    static const std::vector<ArticleMenu> menus = {
        {u"[&D]相关文档"_s,
         QString(),
         {u"企业名称预先核准申请书"_s, u"企业名称预先核准通知书"_s, u"中华人民共和国公司法"_s,
          u"更多下载..."_s}},
        {u"[&M]民俗知识"_s,
         QString(),
         {u"三十六计"_s, u"常用多音字表"_s, u"容易读错音的一些字"_s, u"中国古代的姓氏名字号"_s,
          u"中国主要亲属关系简表"_s, u"古代文化常识汇编"_s, u"中国历史朝代对照简表"_s, u"中国古代的计时法"_s,
          u"中国各个城市市花"_s, u"中国少数民族分布简表"_s, u"中外重要节日简表"_s, u"二十四节气表"_s,
          u"国内长途区号表"_s, u"国际长途区号表"_s, u"省自治区直辖市简表"_s, u"绕口令选集"_s}},
        {u"[&Z]占卜算命"_s,
         u"家居风水"_s,
         {u"改变运势的装修技巧"_s, u"通用12种风水方式"_s, u"六大贫贱家居风水"_s, u"七项阳宅应注意事项"_s}},
        {u"[&Z]占卜算命"_s,
         u"面相与生活"_s,
         {u"种种面相大剖析"_s,
          u"如何从嘴形看爱情"_s,
          u"命中注定会相亲的面相"_s,
          u"哪些人结婚后好运会跟着来"_s,
          u"吃准女人的男人面相"_s,
          u"眼睛清奇多具潜能"_s,
          u"能够逢凶化吉的面相"_s,
          u"从耳相可以看出她的感情"_s,
          u"看眼睛知秘密"_s,
          u"面相与相亲"_s,
          u"面相看出女人好与坏"_s,
          u"看面相找中意的老婆"_s,
          u"女人是否红杏出墙的面相特征"_s,
          u"相术中女人三大看点"_s,
          u"漂亮女人没有好运的面相"_s,
          u"哪种面相注定有桃花命"_s,
          u"报复心最重的女人长相"_s,
          u"男女好色的特征"_s,
          u"比男人还风流的女人面相"_s,
          u"面相揭示男人的性爱秘密"_s,
          u"从面相判断女强人"_s}},
        {u"[&Z]占卜算命"_s,
         u"面相与财运"_s,
         {u"人中之龙的面相特征"_s, u"小气财神爷的手面相"_s, u"能吸引有钱人的面貌特征"_s,
          u"你有富贵长寿的面相吗"_s, u"九大富贵桃花面相"_s, u"桃花运不断的几种面相"_s,
          u"最难管理的下属面相"_s, u"可以轻松赚钱的面相"_s, u"吃空老公钱财的面相"_s,
          u"九种头形能看出男女性格"_s, u"哪些老板面相能折磨员工"_s, u"会趁人之危的男面相"_s,
          u"面相看你是不是长舌妇"_s, u"开运面相会生带财小孩的人"_s, u"改变面相增加工作运势"_s}},
        {u"[&Z]占卜算命"_s,
         u"手相占卜"_s,
         {u"手相学简概"_s,
          u"论五指得失"_s,
          u"成功线"_s,
          u"感情线"_s,
          u"金星带"_s,
          u"智慧线"_s,
          u"生命线"_s,
          u"婚姻线"_s,
          u"命运线"_s,
          u"手相占卜"_s,
          u"掌丘占卜"_s,
          u"指甲占卜"_s,
          u"指纹占卜"_s,
          u"姆指的占卜"_s,
          u"五指的占卜"_s,
          u"笔迹辨人格"_s,
          u"爱情花心看掌纹"_s,
          u"配偶会有外遇的手相"_s,
          u"指纹命定你的婚姻爱情"_s,
          u"一掌了然桃花运"_s,
          u"情关过不去的手相"_s,
          u"指甲扮靓靓开运法"_s,
          u"手相挑工作"_s,
          u"四种手相一辈子富裕"_s,
          u"财运手相金手指"_s,
          u"手相与性格分析"_s}},
        {u"[&Z]占卜算命"_s, u"易学原文"_s, {u"易学起源"_s,       u"周易全文"_s,
                                            u"称骨算命法"_s,     u"麻衣相法"_s,
                                            u"孝经"_s,           u"孝悌歌"_s,
                                            u"孝顺歌"_s,         u"亲恩歌"_s,
                                            u"血型测命"_s,       u"命自我立"_s,
                                            u"三世因果经"_s,     u"心命歌"_s,
                                            u"太上感应篇"_s,     u"孝道良心歌"_s,
                                            u"闺训千字文"_s,     u"孔子与小儿论"_s,
                                            u"朱子治家格言"_s,   u"百忍歌"_s,
                                            u"许负相法十六篇"_s, u"达摩祖师相法秘诀"_s,
                                            u"神相铁关刀"_s,     u"鬼谷子神奇相法全书"_s}},
    };
    return menus;
}

} // namespace corvanta::ui
