// Captions of the article menus, in menu order (the viewers come later).
#pragma once

#include <QString>
#include <vector>

namespace corvanta::ui {

struct ArticleMenu {
    QString menu;    // top-level menu
    QString submenu; // empty: entries go straight into the menu
    std::vector<QString> entries;
};

inline const std::vector<ArticleMenu>& articleMenus()
{
    static const std::vector<ArticleMenu> menus = {
        {QStringLiteral("[&D]相关文档"),
         QString(),
         {QStringLiteral("企业名称预先核准申请书"), QStringLiteral("企业名称预先核准通知书"),
          QStringLiteral("中华人民共和国公司法"), QStringLiteral("更多下载...")}},
        {QStringLiteral("[&M]民俗知识"),
         QString(),
         {QStringLiteral("三十六计"), QStringLiteral("常用多音字表"), QStringLiteral("容易读错音的一些字"),
          QStringLiteral("中国古代的姓氏名字号"), QStringLiteral("中国主要亲属关系简表"),
          QStringLiteral("古代文化常识汇编"), QStringLiteral("中国历史朝代对照简表"),
          QStringLiteral("中国古代的计时法"), QStringLiteral("中国各个城市市花"),
          QStringLiteral("中国少数民族分布简表"), QStringLiteral("中外重要节日简表"),
          QStringLiteral("二十四节气表"), QStringLiteral("国内长途区号表"), QStringLiteral("国际长途区号表"),
          QStringLiteral("省自治区直辖市简表"), QStringLiteral("绕口令选集")}},
        {QStringLiteral("[&Z]占卜算命"),
         QStringLiteral("家居风水"),
         {QStringLiteral("改变运势的装修技巧"), QStringLiteral("通用12种风水方式"),
          QStringLiteral("六大贫贱家居风水"), QStringLiteral("七项阳宅应注意事项")}},
        {QStringLiteral("[&Z]占卜算命"),
         QStringLiteral("面相与生活"),
         {QStringLiteral("种种面相大剖析"),
          QStringLiteral("如何从嘴形看爱情"),
          QStringLiteral("命中注定会相亲的面相"),
          QStringLiteral("哪些人结婚后好运会跟着来"),
          QStringLiteral("吃准女人的男人面相"),
          QStringLiteral("眼睛清奇多具潜能"),
          QStringLiteral("能够逢凶化吉的面相"),
          QStringLiteral("从耳相可以看出她的感情"),
          QStringLiteral("看眼睛知秘密"),
          QStringLiteral("面相与相亲"),
          QStringLiteral("面相看出女人好与坏"),
          QStringLiteral("看面相找中意的老婆"),
          QStringLiteral("女人是否红杏出墙的面相特征"),
          QStringLiteral("相术中女人三大看点"),
          QStringLiteral("漂亮女人没有好运的面相"),
          QStringLiteral("哪种面相注定有桃花命"),
          QStringLiteral("报复心最重的女人长相"),
          QStringLiteral("男女好色的特征"),
          QStringLiteral("比男人还风流的女人面相"),
          QStringLiteral("面相揭示男人的性爱秘密"),
          QStringLiteral("从面相判断女强人")}},
        {QStringLiteral("[&Z]占卜算命"),
         QStringLiteral("面相与财运"),
         {QStringLiteral("人中之龙的面相特征"), QStringLiteral("小气财神爷的手面相"),
          QStringLiteral("能吸引有钱人的面貌特征"), QStringLiteral("你有富贵长寿的面相吗"),
          QStringLiteral("九大富贵桃花面相"), QStringLiteral("桃花运不断的几种面相"),
          QStringLiteral("最难管理的下属面相"), QStringLiteral("可以轻松赚钱的面相"),
          QStringLiteral("吃空老公钱财的面相"), QStringLiteral("九种头形能看出男女性格"),
          QStringLiteral("哪些老板面相能折磨员工"), QStringLiteral("会趁人之危的男面相"),
          QStringLiteral("面相看你是不是长舌妇"), QStringLiteral("开运面相会生带财小孩的人"),
          QStringLiteral("改变面相增加工作运势")}},
        {QStringLiteral("[&Z]占卜算命"),
         QStringLiteral("手相占卜"),
         {QStringLiteral("手相学简概"),
          QStringLiteral("论五指得失"),
          QStringLiteral("成功线"),
          QStringLiteral("感情线"),
          QStringLiteral("金星带"),
          QStringLiteral("智慧线"),
          QStringLiteral("生命线"),
          QStringLiteral("婚姻线"),
          QStringLiteral("命运线"),
          QStringLiteral("手相占卜"),
          QStringLiteral("掌丘占卜"),
          QStringLiteral("指甲占卜"),
          QStringLiteral("指纹占卜"),
          QStringLiteral("姆指的占卜"),
          QStringLiteral("五指的占卜"),
          QStringLiteral("笔迹辨人格"),
          QStringLiteral("爱情花心看掌纹"),
          QStringLiteral("配偶会有外遇的手相"),
          QStringLiteral("指纹命定你的婚姻爱情"),
          QStringLiteral("一掌了然桃花运"),
          QStringLiteral("情关过不去的手相"),
          QStringLiteral("指甲扮靓靓开运法"),
          QStringLiteral("手相挑工作"),
          QStringLiteral("四种手相一辈子富裕"),
          QStringLiteral("财运手相金手指"),
          QStringLiteral("手相与性格分析")}},
        {QStringLiteral("[&Z]占卜算命"),
         QStringLiteral("易学原文"),
         {QStringLiteral("易学起源"),       QStringLiteral("周易全文"),
          QStringLiteral("称骨算命法"),     QStringLiteral("麻衣相法"),
          QStringLiteral("孝经"),           QStringLiteral("孝悌歌"),
          QStringLiteral("孝顺歌"),         QStringLiteral("亲恩歌"),
          QStringLiteral("血型测命"),       QStringLiteral("命自我立"),
          QStringLiteral("三世因果经"),     QStringLiteral("心命歌"),
          QStringLiteral("太上感应篇"),     QStringLiteral("孝道良心歌"),
          QStringLiteral("闺训千字文"),     QStringLiteral("孔子与小儿论"),
          QStringLiteral("朱子治家格言"),   QStringLiteral("百忍歌"),
          QStringLiteral("许负相法十六篇"), QStringLiteral("达摩祖师相法秘诀"),
          QStringLiteral("神相铁关刀"),     QStringLiteral("鬼谷子神奇相法全书")}},
    };
    return menus;
}

} // namespace corvanta::ui
