#include "ui/online/duplicate_name_query.h"

#include "online/duplicate_query.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

const QString kCaption = u"公司重名查询"_s;

QString hintsText()
{
    return u"相关提示:\r\n\r\n"_s
           u"（1）在全国范围内有重名也不一定不可以使用，公司注册时的，核名是以省市为范围，在此范围内同行业才不得重名。\r\n\r\n"_s
           u"（2）但是，对于知名企业，在全国范围内都有保护，不得使用与其相同的名称。\r\n\r\n"_s
           u"（3）可用于人取名字的常用字大概在3000个左右，而可用于公司取名的字仅有几百个，两个字的名称组合在一起也就几十万个左右，比较容易重名，建议使用3字名称作为公司名。"_s;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text, QRect at)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(at);
    return l;
}

} // namespace

DuplicateNameQuery::DuplicateNameQuery(const std::string& prefillBody, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(kCaption);
    setWindowTitle(kCaption);
    resize(670, 431);
    label(this, u"透明标签2"_s,
          u"软件将从全国100万公司名称中进行重名查询 (公司法规定同一省市内同行业不得重名)"_s,
          {81, 16, 558, 32});
    label(this, u"透明标签1"_s, u"请输入要查询的公司主体名称 (比如“澜鹭”)"_s, {81, 51, 290, 29});
    input_ = new QLineEdit(this);
    input_->setObjectName(u"编辑框1"_s);
    input_->setGeometry(381, 53, 174, 24);
    input_->installEventFilter(this);
    button_ = new QPushButton(u"查询(&S)"_s, this);
    button_->setObjectName(u"按钮1"_s);
    button_->setGeometry(567, 53, 74, 25);
    auto* frame = new QWidget(this);
    frame->setObjectName(u"外形框2"_s);
    frame->setGeometry(20, 100, 630, 250);
    answer_ = new QPlainTextEdit(frame);
    answer_->setObjectName(u"编辑框2"_s);
    answer_->setGeometry(8, 10, 612, 229);
    answer_->setReadOnly(true);
    answer_->setPlainText(hintsText());
    auto* status = new QStatusBar(this);
    status->setObjectName(u"状态条1"_s);
    status->setGeometry(0, 431 - 22, 670, 22);
    pause_ = new QTimer(this);
    pause_->setObjectName(u"时钟1"_s);
    pause_->setSingleShot(true);
    connect(pause_, &QTimer::timeout, this, [] { online::endQueryPause(); });
    connect(button_, &QPushButton::clicked, this, &DuplicateNameQuery::startQuery);
    connect(input_, &QLineEdit::returnPressed, this, &DuplicateNameQuery::startQuery);

    if (!prefillBody.empty()) input_->setText(fromGbk(prefillBody));
    input_->setFocus();
}

DuplicateNameQuery::~DuplicateNameQuery()
{
    // An unfinished request is aborted; its answer would have nowhere to go.
    worker_.request_stop();
}

bool DuplicateNameQuery::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == input_ && event->type() == QEvent::MouseButtonDblClick) {
        input_->clear();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DuplicateNameQuery::startQuery()
{
    if (!button_->isEnabled()) return;
    if (online::queryPaused()) {
        showInformationWithQuestionIcon(this, u"提示"_s, u"两次查询间隔不能少于3秒钟,请稍后重试"_s);
        return;
    }
    online::startQueryPause();
    pause_->start(online::kQueryPauseMs);
    button_->setEnabled(false);
    setWindowTitle(u"查询中,请稍等..."_s);
    const std::string cleaned = online::cleanQueryText(toGbkLossy(input_->text()));
    input_->setText(fromGbk(cleaned));
    if (cleaned.empty()) {
        button_->setEnabled(true);
        setWindowTitle(kCaption);
        emit queryFinished();
        return;
    }
    if (worker_.joinable()) worker_.join();
    worker_ = std::jthread([this, cleaned](std::stop_token stop) {
        const std::string text = online::queryDuplicateNames(cleaned, stop);
        if (stop.stop_requested()) return;
        QMetaObject::invokeMethod(
            this, [this, text] { showAnswer(text); }, Qt::QueuedConnection);
    });
}

void DuplicateNameQuery::showAnswer(const std::string& gbkText)
{
    QPalette p = answer_->palette();
    p.setColor(QPalette::Text, Qt::black);
    answer_->setPalette(p);
    answer_->setPlainText(fromGbk(gbkText));
    button_->setEnabled(true);
    setWindowTitle(kCaption);
    emit queryFinished();
}

} // namespace corvanta::ui
