#include "ui/app/main_menus.h"

#include "ui/app/pictures.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

void CommandDispatcher::run(Command command, const CommandArgs& args) const
{
    const auto it = handlers_.find(command);
    if (it != handlers_.end())
        it->second(args);
    else if (fallback_)
        fallback_(args);
}

namespace {

const std::vector<MenuGroup> kMenuGroups = {
    {u"[&C]快速菜单", Command::ShowHelp, {u"公司取名"}},
    {u"[&C]快速菜单", Command::OpenShortlist, {u"自选列表"}},
    {u"[&C]快速菜单", Command::OpenBalance, {u"五行平衡取名法"}},
    {u"[&C]快速菜单", Command::Exit, {u"退出"}, true},
    {u"[&D]相关文档",
     Command::OpenArticle,
     {u"企业名称预先核准申请书", u"企业名称预先核准通知书", u"中华人民共和国公司法"}},
    {u"[&D]相关文档", Command::OpenKnowledge, {u"公司取名文章大全"}},
    {u"[&D]相关文档", Command::OpenArticle, {u"更多下载..."}, true},
    {u"[&M]民俗知识",
     Command::OpenArticle,
     {u"三十六计", u"常用多音字表", u"容易读错音的一些字", u"中国古代的姓氏名字号", u"中国主要亲属关系简表",
      u"古代文化常识汇编", u"中国历史朝代对照简表", u"中国古代的计时法", u"中国各个城市市花",
      u"中国少数民族分布简表", u"中外重要节日简表", u"二十四节气表", u"国内长途区号表", u"国际长途区号表",
      u"省自治区直辖市简表", u"绕口令选集"}},
    {u"[&M]民俗知识", Command::OpenCalendarPage, {u"历史上的今天", u"黄道吉日", u"万年历"}, true},
    {u"[&Z]占卜算命/家居风水",
     Command::OpenArticle,
     {u"改变运势的装修技巧", u"通用12种风水方式", u"六大贫贱家居风水", u"七项阳宅应注意事项"}},
    {u"[&Z]占卜算命/面相与生活",
     Command::OpenArticle,
     {u"种种面相大剖析",
      u"如何从嘴形看爱情",
      u"命中注定会相亲的面相",
      u"哪些人结婚后好运会跟着来",
      u"吃准女人的男人面相",
      u"眼睛清奇多具潜能",
      u"能够逢凶化吉的面相",
      u"从耳相可以看出她的感情",
      u"看眼睛知秘密",
      u"面相与相亲",
      u"面相看出女人好与坏",
      u"看面相找中意的老婆",
      u"女人是否红杏出墙的面相特征",
      u"相术中女人三大看点",
      u"漂亮女人没有好运的面相",
      u"哪种面相注定有桃花命",
      u"报复心最重的女人长相",
      u"男女好色的特征",
      u"比男人还风流的女人面相",
      u"面相揭示男人的性爱秘密",
      u"从面相判断女强人"}},
    {u"[&Z]占卜算命/面相与财运",
     Command::OpenArticle,
     {u"人中之龙的面相特征", u"小气财神爷的手面相", u"能吸引有钱人的面貌特征", u"你有富贵长寿的面相吗",
      u"九大富贵桃花面相", u"桃花运不断的几种面相", u"最难管理的下属面相", u"可以轻松赚钱的面相",
      u"吃空老公钱财的面相", u"九种头形能看出男女性格", u"哪些老板面相能折磨员工", u"会趁人之危的男面相",
      u"面相看你是不是长舌妇", u"开运面相会生带财小孩的人", u"改变面相增加工作运势"}},
    {u"[&Z]占卜算命/手相占卜",
     Command::OpenArticle,
     {u"手相学简概",
      u"论五指得失",
      u"成功线",
      u"感情线",
      u"金星带",
      u"智慧线",
      u"生命线",
      u"婚姻线",
      u"命运线",
      u"手相占卜",
      u"掌丘占卜",
      u"指甲占卜",
      u"指纹占卜",
      u"姆指的占卜",
      u"五指的占卜",
      u"笔迹辨人格",
      u"爱情花心看掌纹",
      u"配偶会有外遇的手相",
      u"指纹命定你的婚姻爱情",
      u"一掌了然桃花运",
      u"情关过不去的手相",
      u"指甲扮靓靓开运法",
      u"手相挑工作",
      u"四种手相一辈子富裕",
      u"财运手相金手指",
      u"手相与性格分析"}},
    {u"[&Z]占卜算命/易学原文",
     Command::OpenArticle,
     {u"易学起源",       u"周易全文",         u"称骨算命法", u"麻衣相法",          u"孝经",         u"孝悌歌",
      u"孝顺歌",         u"亲恩歌",           u"血型测命",   u"命自我立",          u"三世因果经",   u"心命歌",
      u"太上感应篇",     u"孝道良心歌",       u"闺训千字文", u"孔子与小儿论",      u"朱子治家格言", u"百忍歌",
      u"许负相法十六篇", u"达摩祖师相法秘诀", u"神相铁关刀", u"鬼谷子神奇相法全书"}},
    {u"[&P]其他功能",
     Command::OpenAttributeQuery,
     {u"五行属性查询", u"简体笔画查询", u"康熙笔画查询", u"拼音查询"}},
    {u"[&P]其他功能", Command::OpenTrademarkQuery, {u"商标在线查询"}, true},
    {u"[&P]其他功能/软件设置/访问线路设置",
     Command::ChooseRoute,
     {u"自动选择", u"线路一", u"线路二", u"线路三"},
     false,
     true},
    {u"[&P]其他功能/软件设置/访问线路设置", Command::ExplainRoutes, {u"操作说明"}},
    {u"[&P]其他功能", Command::StartCalculator, {u"计算器"}, true},
    {u"[&P]其他功能", Command::OpenTextEditor, {u"记事本"}},
    {u"[&H]帮助", Command::OpenContact, {u"联系客服"}},
    {u"[&H]帮助", Command::OpenLegalNotice, {u"版权声明"}},
    {u"[&H]帮助", Command::CheckUpgrade, {u"软件升级"}},
    {u"[&H]帮助", Command::OpenHomePage, {u"软件主页"}},
};

} // namespace

const std::vector<MenuGroup>& mainMenuGroups()
{
    return kMenuGroups;
}

const std::vector<ToolbarEntry>& toolbarEntries()
{
    static const std::vector<ToolbarEntry> entries = {
        {u"公司取名", Command::ShowHelp, 0},
        {u"名称测算", Command::Evaluate, 1},
        {u"重名查询", Command::DuplicateQuery, 2},
        {u"新华字典", Command::OpenDictionary, 3},
        {u"开张吉日", Command::OpenOpeningDay, 4},
        {u"常用文档", Command::OpenDocuments, 5},
        {u"退出", Command::Exit, 6},
    };
    return entries;
}

const std::vector<ContextEntry>& contextMenuEntries()
{
    static const std::vector<ContextEntry> entries = {
        {u"复制公司名", Command::CopyFullName},
        {u"测算公司名", Command::EvaluateRow, 0, true},
        {u"百度搜索", Command::WebSearchRow},
        {u"公司重名查询", Command::DuplicateQueryRow},
        {u"将A设置为限定词", Command::SetRestricted, 0, true},
        {u"将B设置为限定词", Command::SetRestricted, 1},
        {u"将C设置为限定词", Command::SetRestricted, 2},
        {u"将D设置为限定词", Command::SetRestricted, 3},
        {u"将E加入自选列表", Command::AddRowToShortlist, 0, true},
        {u"导出所有公司名", Command::ExportAllNames},
        {u"导出表格", Command::ExportBatchSheet},
    };
    return entries;
}

namespace {

QAction* addEntry(QWidget* target, const QString& caption, Command command, CommandArgs args,
                  const CommandDispatcher& dispatcher)
{
    auto* action = new QAction(caption, target);
    action->setObjectName(caption);
    target->addAction(action);
    QObject::connect(action, &QAction::triggered, target,
                     [&dispatcher, command, args = std::move(args)] { dispatcher.run(command, args); });
    return action;
}

// The menu of a path, created with its parents on first use.
QMenu* menuAt(QMenuBar* bar, QHash<QString, QMenu*>& menus, const QString& path)
{
    if (QMenu* m = menus.value(path)) return m;
    const qsizetype cut = path.lastIndexOf(u'/');
    QMenu* m = cut < 0 ? bar->addMenu(path) : menuAt(bar, menus, path.left(cut))->addMenu(path.mid(cut + 1));
    menus.insert(path, m);
    return m;
}

} // namespace

void buildMainMenus(QMenuBar* bar, const CommandDispatcher& dispatcher)
{
    QHash<QString, QMenu*> menus;
    for (const MenuGroup& g : mainMenuGroups()) {
        const QString path = g.path.toString();
        QMenu* menu = menuAt(bar, menus, path);
        if (g.separatorBefore) menu->addSeparator();
        for (std::size_t i = 0; i < g.captions.size(); ++i) {
            const QString caption = g.captions[i].toString();
            QAction* a =
                addEntry(menu, caption, g.command, {caption, path, static_cast<int>(i), {}}, dispatcher);
            a->setCheckable(g.checkable);
        }
    }
}

void buildToolbar(QToolBar* toolbar, const CommandDispatcher& dispatcher)
{
    for (const ToolbarEntry& e : toolbarEntries()) {
        const QString caption = e.caption.toString();
        addEntry(toolbar, caption, e.command, {caption, {}, 0, {}}, dispatcher)->setIcon(toolbarIcon(e.icon));
    }
}

void buildContextMenu(QMenu* menu, const CommandDispatcher& dispatcher)
{
    for (const ContextEntry& e : contextMenuEntries()) {
        if (e.separatorBefore) menu->addSeparator();
        const QString name = e.name.toString();
        addEntry(menu, name, e.command, {name, {}, e.index, {}}, dispatcher);
    }
}

} // namespace corvanta::ui
