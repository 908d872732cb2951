#include "ui/charbase/attribute_query_window.h"

#include "charbase/attribute_query.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

struct PageNames {
    QStringView caption;
    QStringView input;
    QStringView result;
    QStringView query;
    QStringView close;
};

constexpr std::array<PageNames, 4> kPages{{
    {u"五行属性查询", u"编辑框1", u"编辑框2", u"按钮2", u"按钮1"},
    {u"简体笔画查询", u"编辑框3", u"编辑框4", u"按钮3", u"按钮4"},
    {u"康熙笔画查询", u"编辑框7", u"编辑框8", u"按钮7", u"按钮8"},
    {u"拼音查询", u"编辑框5", u"编辑框6", u"按钮5", u"按钮6"},
}};

} // namespace

AttributeQueryWindow::AttributeQueryWindow(int requestedTab, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"汉字属性查询"_s);
    setWindowTitle(u"汉字属性查询"_s);
    resize(604, 387);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(u"选择夹1"_s);
    for (std::size_t i = 0; i < kPages.size(); ++i) {
        const PageNames& names = kPages[i];
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(u"请输入要查询的字 (一次输入不能超过100个字)"_s));
        Page& p = pages_[i];
        p.input = new QPlainTextEdit;
        p.input->setObjectName(names.input.toString());
        layout->addWidget(p.input, 1);
        layout->addWidget(new QLabel(u"查询结果"_s));
        p.result = new QPlainTextEdit;
        p.result->setObjectName(names.result.toString());
        layout->addWidget(p.result, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        p.query = new QPushButton(u"查询"_s);
        p.query->setObjectName(names.query.toString());
        p.close = new QPushButton(u"关闭"_s);
        p.close->setObjectName(names.close.toString());
        buttons->addWidget(p.query);
        buttons->addWidget(p.close);
        layout->addLayout(buttons);
        tabs_->addTab(page, names.caption.toString());

        const int tab = static_cast<int>(i);
        connect(p.query, &QPushButton::clicked, this, [this, tab] { runQuery(tab); });
        connect(p.close, &QPushButton::clicked, this, &QWidget::close);
    }
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(tabs_);

    tabs_->setCurrentIndex(requestedTab >= 0 && requestedTab < 4 ? requestedTab : 0);
    // The user types at once: the page shown has the focus in its input box.
    connect(tabs_, &QTabWidget::currentChanged, this, &AttributeQueryWindow::focusPage);
}

void AttributeQueryWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusPage(currentTab());
}

void AttributeQueryWindow::focusPage(int tab)
{
    if (tab >= 0 && tab < kAttributeTabCount) pages_[static_cast<std::size_t>(tab)].input->setFocus();
}

int AttributeQueryWindow::currentTab() const
{
    return tabs_->currentIndex();
}

void AttributeQueryWindow::runQuery(int tab)
{
    if (const auto which = attributeTabFromIndex(tab)) onAttributeQueryClicked(*this, *which);
}

AttributeQueryWindow::Page& AttributeQueryWindow::page(AttributeTab tab)
{
    return pages_[static_cast<std::size_t>(tab)];
}

std::string AttributeQueryWindow::inputText(AttributeTab tab)
{
    return toGbkLossy(page(tab).input->toPlainText());
}

void AttributeQueryWindow::showInformation(std::string_view message)
{
    ui::showInformation(this, u"提示"_s, fromGbk(message));
}

void AttributeQueryWindow::focusInput(AttributeTab tab)
{
    page(tab).input->setFocus();
}

void AttributeQueryWindow::setQueryEnabled(AttributeTab tab, bool enabled)
{
    page(tab).query->setEnabled(enabled);
}

void AttributeQueryWindow::setResultText(AttributeTab tab, std::string_view text)
{
    page(tab).result->setPlainText(fromGbk(text));
}

void AttributeQueryWindow::showResult(AttributeTab tab)
{
    page(tab).result->setVisible(true);
}

} // namespace corvanta::ui
