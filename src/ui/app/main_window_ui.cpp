#include "ui/app/main_window_ui.h"

#include "app/main_logic.h"
#include "ui/app/region_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

using K = ControlKind;
using L = ControlLook;
using Ui = MainWindowUi;

template <class W> std::function<void(Ui&, QWidget*)> to(W* Ui::*member)
{
    return [member](Ui& ui, QWidget* w) { ui.*member = static_cast<W*>(w); };
}

template <class W, std::size_t N> std::function<void(Ui&, QWidget*)> to(std::array<W*, N> Ui::*member, int i)
{
    return
        [member, i](Ui& ui, QWidget* w) { (ui.*member)[static_cast<std::size_t>(i)] = static_cast<W*>(w); };
}

// A plain caption beside a control: no name, nothing bound.
ControlDecl caption(QStringView parent, QRect geometry, QStringView text)
{
    return {{}, K::Label, parent, geometry, text, L::Plain, false, {}, {}};
}

constexpr QStringView kOwner = u"外形框5";
constexpr QStringView kModeBase = u"图片框模式底";

// The declaration itself: data at namespace scope, read through
// mainWindowControls().
const std::vector<ControlDecl> kControls = {
    {u"工具条1", K::Toolbar, {}, {0, 0, 590, 38}, {}, L::Plain, false, {}, to(&Ui::toolbar)},
    {u"进度条1", K::Bar, {}, {7, 175, 727, 2}, {}, L::Hint, false, {}, to(&Ui::bars, 0)},
    {u"进度条2", K::Bar, {}, {0, 40, 3, kToBottom}, {}, L::Plain, false, {}, to(&Ui::bars, 1)},
    {u"进度条3", K::Bar, {}, {751, 40, 3, kToBottom}, {}, L::Plain, false, {}, to(&Ui::bars, 2)},
    {u"进度条5", K::Bar, {}, {0, 38, 754, 2}, {}, L::Plain, false, {}, to(&Ui::bars, 3)},
    {u"图形按钮1", K::PictureButton, {}, {656, 5, 94, 30}, {}, L::Plain, false, {}, to(&Ui::logoButton)},
    {u"透明标签4",
     K::Label,
     {},
     {592, 12, 62, 18},
     u"□ 最大化\n在最大化和正常大小之间切换",
     L::Link,
     false,
     {},
     to(&Ui::maximizeLabel)},
    // Owner row.
    {kOwner, K::Frame, {}, {40, 41, 674, 38}, {}, L::Plain, false, {}, to(&Ui::ownerFrame)},
    caption(kOwner, {12, 9, 18, 20}, u"姓"),
    {u"编辑框N1", K::Edit, kOwner, {31, 7, 38, 22}, {}, L::Plain, false, {}, to(&Ui::surname)},
    caption(kOwner, {90, 9, 20, 20}, u"名"),
    {u"编辑框N2", K::Edit, kOwner, {112, 7, 72, 22}, {}, L::Plain, false, {}, to(&Ui::givenName)},
    caption(kOwner, {205, 9, 60, 20}, u"老板性别"),
    {u"组合框SX", K::Combo, kOwner, {275, 26, 54, 19}, u"男|女", L::Plain, true, {}, to(&Ui::gender)},
    {u"图形按钮m4",
     K::PictureButton,
     kOwner,
     {265, 8, 46, 20},
     {},
     L::Plain,
     false,
     u"at 336, 47 it would cover the 生日 label; it stays in the owner row beside 老板性别",
     to(&Ui::genderButton)},
    caption(kOwner, {318, 9, 26, 20}, u"生日"),
    {u"组合框18", K::Combo, kOwner, {343, 7, 62, 22}, {}, L::Plain, false, {}, to(&Ui::birth, 0)},
    caption(kOwner, {407, 9, 14, 20}, u"年"),
    {u"组合框21", K::Combo, kOwner, {424, 7, 46, 22}, {}, L::Plain, false, {}, to(&Ui::birth, 1)},
    caption(kOwner, {472, 9, 14, 20}, u"月"),
    {u"组合框22", K::Combo, kOwner, {490, 7, 48, 22}, {}, L::Plain, false, {}, to(&Ui::birth, 2)},
    caption(kOwner, {540, 9, 14, 20}, u"日"),
    {u"组合框23", K::Combo, kOwner, {558, 7, 58, 22}, {}, L::Plain, false, {}, to(&Ui::birth, 3)},
    caption(kOwner, {618, 9, 14, 20}, u"时"),
    {u"图片框1",
     K::Picture,
     kOwner,
     {640, 6, 26, 26},
     u"\n公司五行平衡取名法",
     L::Link,
     false,
     {},
     to(&Ui::balancePicture)},
    // Inputs.
    caption({}, {30, 90, 70, 20}, u"地区前缀："),
    {u"编辑框1", K::Edit, {}, {101, 87, 83, 23}, u"苏州", L::Input, false, {}, to(&Ui::region)},
    {u"透明标签1",
     K::Label,
     {},
     {192, 90, 420, 18},
     u"如『苏州澜鹭软件有限公司』的『苏州』,代表的是公司所在地区",
     L::Hint,
     false,
     {},
     to(&Ui::hints, 0)},
    {u"选择框推荐度",
     K::Check,
     {},
     {616, 88, 100, 20},
     u"按推荐度排序",
     L::Plain,
     false,
     {},
     to(&Ui::sortByRating)},
    caption({}, {30, 120, 70, 20}, u"字词限定："),
    {u"编辑框A1", K::Edit, {}, {101, 118, 38, 22}, {}, L::Input, false, {}, to(&Ui::restricted, 0)},
    {u"编辑框A2", K::Edit, {}, {147, 118, 38, 22}, {}, L::Input, false, {}, to(&Ui::restricted, 1)},
    {u"编辑框A3", K::Edit, {}, {194, 118, 38, 22}, {}, L::Input, false, {}, to(&Ui::restricted, 2)},
    {u"编辑框A4", K::Edit, {}, {242, 118, 38, 22}, {}, L::Input, false, {}, to(&Ui::restricted, 3)},
    {u"编辑框A5", K::Edit, {}, {291, 118, 38, 22}, {}, L::Input, true, {}, to(&Ui::restricted, 4)},
    {u"组合框1",
     K::Combo,
     {},
     {347, 119, 52, 20},
     u"二字|三字|四字",
     L::Plain,
     true,
     {},
     to(&Ui::bodyLength)},
    {u"图形按钮m5",
     K::PictureButton,
     {},
     {347, 119, 54, 20},
     u"\n点击切换名称字数",
     L::Plain,
     false,
     {},
     to(&Ui::lengthButton)},
    // The text follows the body length (app::bodyLengthLayout).
    {u"透明标签2", K::Label, {}, {272, 121, 440, 18}, {}, L::Hint, false, {}, to(&Ui::hints, 1)},
    caption({}, {30, 152, 70, 20}, u"行业后缀："),
    {u"编辑框2", K::Edit, {}, {101, 149, 179, 23}, u"软件有限公司", L::Input, false, {}, to(&Ui::suffix)},
    {u"透明标签3",
     K::Label,
     {},
     {288, 152, 420, 18},
     u"如『苏州澜鹭软件有限公司』的『软件有限公司』,代表的是公司类别",
     L::Hint,
     false,
     {},
     to(&Ui::hints, 2)},
    // The result list with the placeholder picture in front while it is empty.
    {u"图片框3", K::Picture, {}, {7, 179, 727, 254}, {}, L::Plain, false, {}, to(&Ui::placeholder)},
    // Column order on screen: "繁体字", the widest column and the one read
    // least, is shown last, so that at the design width every other column,
    // "提示" (注意, 不合规) and "评分" among them, shows whole with its header
    // (MainWindow::wireResultList). The model's columns keep their order.
    {u"超级列表框1", K::List, {}, {7, 179, 727, 253}, {}, L::Plain, false, {}, to(&Ui::list)},
    // Buttons under the list.
    {u"按钮1", K::Button, {}, {592, 440, 124, 28}, u"生成", L::Bold, false, {}, to(&Ui::generateButton)},
    {u"按钮2",
     K::Button,
     {},
     {330, 440, 124, 28},
     u"从结果里筛选",
     L::Plain,
     true,
     {},
     to(&Ui::filterButton)},
    {u"按钮3",
     K::Button,
     {},
     {462, 440, 124, 28},
     u"查看各名称属性",
     L::Plain,
     true,
     {},
     to(&Ui::attributesButton)},
    {u"按钮4", K::Button, {}, {461, 440, 124, 28}, u"使用帮助", L::Plain, false, {}, to(&Ui::helpButton)},
    // Mode state (hidden radios) and the visible mode selectors.
    {kModeBase, K::Panel, {}, {17, 445, 250, 22}, {}, L::Plain, false, {}, to(&Ui::modeBase)},
    {u"单选框1", K::Radio, {}, {17, 446, 100, 20}, u"自动模式1", L::Plain, true, {}, to(&Ui::modeRadios, 0)},
    {u"单选框3", K::Radio, {}, {123, 446, 100, 20}, u"自动模式2", L::Plain, true, {}, to(&Ui::modeRadios, 1)},
    {u"单选框2", K::Radio, {}, {228, 446, 100, 20}, u"组合模式", L::Plain, true, {}, to(&Ui::modeRadios, 2)},
    {u"图形按钮m1",
     K::PictureButton,
     kModeBase,
     {0, 0, 69, 20},
     {},
     L::Plain,
     false,
     {},
     to(&Ui::modeButtons, 0)},
    {u"图形按钮m2",
     K::PictureButton,
     kModeBase,
     {88, 0, 69, 20},
     {},
     L::Plain,
     false,
     {},
     to(&Ui::modeButtons, 1)},
    {u"图形按钮m3",
     K::PictureButton,
     kModeBase,
     {175, 0, 69, 20},
     {},
     L::Plain,
     false,
     {},
     to(&Ui::modeButtons, 2)},
    {u"进度条4", K::Progress, {}, {7, 409, 543, 24}, {}, L::Plain, true, {}, to(&Ui::progress)},
    {u"外形框dq", K::RegionPicker, {}, {330, 87, 319, 270}, {}, L::Plain, true, {}, to(&Ui::regionPicker)},
    {u"超级链接框1", K::Hyperlink, {}, {0, 0, 0, 0}, {}, L::Plain, true, {}, {}},
};

} // namespace

const std::vector<ControlDecl>& mainWindowControls()
{
    return kControls;
}

namespace {

QWidget* create(const ControlDecl& d)
{
    const QString text = d.text.toString();
    const QString caption = text.section(u'\n', 0, 0);
    switch (d.kind) {
    case K::Label:
    case K::Picture: {
        auto* l = new QLabel(caption);
        l->setToolTip(text.section(u'\n', 1));
        l->setScaledContents(d.kind == K::Picture);
        return l;
    }
    case K::Edit:
        return new QLineEdit(text);
    case K::Combo: {
        auto* c = new QComboBox;
        if (!text.isEmpty()) c->addItems(text.split(u'|'));
        return c;
    }
    case K::PictureButton: {
        auto* b = new QPushButton;
        b->setFlat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setIconSize(d.geometry.size());
        b->setToolTip(text.section(u'\n', 1));
        return b;
    }
    case K::Button:
        return new QPushButton(text);
    case K::Radio:
        return new QRadioButton(text);
    case K::Frame: {
        auto* f = new QFrame;
        f->setFrameShape(QFrame::StyledPanel);
        return f;
    }
    case K::Bar:
        return new QFrame;
    case K::Panel:
        return new QWidget;
    case K::List: {
        auto* list = new QTableView;
        list->verticalHeader()->hide();
        list->verticalHeader()->setDefaultSectionSize(20);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setShowGrid(false);
        list->setAlternatingRowColors(true);
        list->setWordWrap(false);
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        return list;
    }
    case K::Progress: {
        auto* p = new QProgressBar;
        p->setRange(0, 100);
        return p;
    }
    case K::Toolbar: {
        auto* t = new QToolBar;
        t->setMovable(false);
        t->setIconSize(QSize(16, 16));
        t->setStyleSheet(u"QToolBar{spacing:0px;border:0px;} QToolButton{padding:2px 3px;}"_s);
        t->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        return t;
    }
    case K::RegionPicker:
        return new RegionPicker;
    case K::Hyperlink:
        return new QLabel;
    case K::Check:
        return new QCheckBox(caption);
    }
    return new QWidget;
}

void applyLook(QWidget* w, const ControlDecl& d)
{
    QPalette p = w->palette();
    switch (d.look) {
    case L::Plain:
        break;
    case L::Input: {
        QFont font;
        // "宋体" resolves through fontconfig to an installed CJK font.
        font.setFamilies(
            {u"宋体"_s, u"SimSun"_s, u"AR PL UMing CN"_s, u"Noto Serif CJK SC"_s, u"WenQuanYi Micro Hei"_s});
        font.setPointSize(10);
        w->setFont(font);
        p.setColor(QPalette::Text, QColor(255, 0, 0));
        break;
    }
    case L::Hint:
        p.setColor(QPalette::WindowText, QColor(0x6b, 0x6b, 0x6b));
        break;
    case L::Bold: {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
        break;
    }
    case L::Link:
        w->setCursor(Qt::PointingHandCursor);
        break;
    }
    if (d.kind == K::Bar) {
        w->setAutoFillBackground(true);
        p.setColor(QPalette::Window, d.look == L::Hint ? QColor(0xe8, 0xb4, 0xa8) : QColor(0xc8, 0x5a, 0x48));
    }
    w->setPalette(p);
}

QWidget* makeClientArea(QMainWindow* window, QLabel*& statusText)
{
    window->resize(app::kDesignWidth, app::kDesignHeight);
    auto* status = new QStatusBar(window);
    status->setObjectName(u"状态条1"_s);
    statusText = new QLabel(status);
    status->addWidget(statusText, 1);
    window->setStatusBar(status);
    window->menuBar()->setNativeMenuBar(false);

    auto* client = new QWidget(window);
    client->setObjectName(u"客户区"_s);
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, QColor(0xf6, 0xf3, 0xec));
    client->setPalette(pal);
    window->setCentralWidget(client);
    // The client area has its design size before anything is anchored to it.
    const int clientHeight =
        app::kDesignHeight - window->menuBar()->sizeHint().height() - status->sizeHint().height();
    client->resize(app::kDesignWidth, clientHeight);
    return client;
}

} // namespace

void MainWindowUi::setupUi(QMainWindow* window)
{
    client = makeClientArea(window, statusText);
    QHash<QStringView, QWidget*> byName;
    for (const ControlDecl& d : mainWindowControls()) {
        QWidget* w = create(d);
        w->setObjectName(d.name.toString());
        w->setParent(d.parent.isEmpty() ? client : byName.value(d.parent));
        QRect r = d.geometry;
        if (r.height() == kToBottom) r.setHeight(client->height() - r.top());
        w->setGeometry(r);
        applyLook(w, d);
        if (d.hidden) w->hide();
        if (!d.name.isEmpty()) byName.insert(d.name, w);
        if (d.bind) d.bind(*this, w);
    }
    // The picture lies behind the list's area but in front of the empty list.
    placeholder->raise();
}

} // namespace corvanta::ui
