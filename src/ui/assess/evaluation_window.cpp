#include "ui/assess/evaluation_window.h"

#include "charbase/gbk.h"
#include "ui/app/control_anchor.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/gui_call_queue.h"
#include "ui/web/dictionary_opener.h"
#include "ui/web/embedded_browser.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

// The worker's view: every write is carried to the window in call order.
// Posted calls die with the window's queue, so a closed window gets none.
class EvaluationWindow::View : public assess::EvaluationView {
public:
    explicit View(EvaluationWindow* w) : w_(w) {}

    void setCaption(const std::string& gbk) override
    {
        post([gbk](EvaluationWindow* w) { w->setWindowTitle(fromGbk(gbk)); });
    }
    void setEvaluateEnabled(bool enabled) override
    {
        post([enabled](EvaluationWindow* w) { w->evaluate_->setEnabled(enabled); });
    }
    void setInputTexts(const std::string& prefix, const std::string& body, const std::string& suffix) override
    {
        post([prefix, body, suffix](EvaluationWindow* w) {
            w->boxes_[0]->setText(fromGbk(prefix));
            w->boxes_[1]->setText(fromGbk(body));
            w->boxes_[2]->setText(fromGbk(suffix));
        });
    }
    void showReport(const std::filesystem::path& file) override
    {
        post([file](EvaluationWindow* w) { w->report_->navigateFile(file); });
    }
    void setCharacterTabs(const std::vector<std::string>& characters) override
    {
        post([characters](EvaluationWindow* w) { w->setCharacterTabs(characters); });
    }

private:
    template <class F> void post(F fn)
    {
        EvaluationWindow* w = w_;
        w->queue_->post([w, fn = std::move(fn)] { fn(w); });
    }
    EvaluationWindow* w_;
};

namespace {

template <class W> W* placed(W* w, const QString& name, QRect geometry)
{
    w->setObjectName(name);
    w->setGeometry(geometry);
    return w;
}

} // namespace

QStringList evaluationHintLines(int box)
{
    static const QString parts[] = {u"地区前缀"_s, u"公司主体"_s, u"行业后缀"_s};
    static const QString examples[] = {u"苏州"_s, u"澜鹭"_s, u"软件有限公司"_s};
    const int i = box < 0 || box > 2 ? 0 : box;
    // Broken by hand: Chinese text wraps between any two characters, which
    // would split a quoted term.
    return {u"这是公司名称的"_s, u"『%1』部分"_s.arg(parts[i]), u"例如：苏州澜鹭软件有限公司"_s,
            u"中的“%1”"_s.arg(examples[i])};
}

QFont evaluationHintFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

QPixmap evaluationHintPicture(int box)
{
    const QStringList lines = evaluationHintLines(box);
    QPixmap pixmap(210, 100);
    pixmap.fill(QColor(0xFF, 0xFF, 0xE1));
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(0, 0, 209, 99);
    QPainterPath bolt;
    bolt.moveTo(22, 10);
    bolt.lineTo(12, 32);
    bolt.lineTo(20, 32);
    bolt.lineTo(14, 52);
    bolt.lineTo(30, 26);
    bolt.lineTo(22, 26);
    bolt.lineTo(28, 10);
    bolt.closeSubpath();
    p.fillPath(bolt, QColor(0xF0, 0xA0, 0x10));
    p.setFont(evaluationHintFont());
    p.setPen(Qt::black);
    p.drawText(QRect(38, 8, 168, 20), Qt::AlignLeft | Qt::AlignVCenter, lines[0]);
    p.drawText(QRect(38, 28, 168, 20), Qt::AlignLeft | Qt::AlignVCenter, lines[1]);
    p.setPen(QColor(0x00, 0x00, 0xC0));
    p.drawText(QRect(12, 54, 194, 20), Qt::AlignLeft | Qt::AlignVCenter, lines[2]);
    p.drawText(QRect(12, 74, 194, 20), Qt::AlignLeft | Qt::AlignVCenter, lines[3]);
    return pixmap;
}

EvaluationWindow::EvaluationWindow(std::filesystem::path dataDir, const QString& prefix, const QString& body,
                                   const QString& suffix, QWidget* parent)
    : QWidget(parent), dataDir_(std::move(dataDir)), queue_(new GuiCallQueue(this))
{
    setWindowFlag(Qt::Window, true);
    setObjectName(u"公司名称测算"_s);
    setWindowTitle(fromGbk(assess::idleEvaluationCaption()));
    resize(678, 486);
    buildControls(prefix, body, suffix);
}

EvaluationWindow::~EvaluationWindow()
{
    stopWorker();
}

void EvaluationWindow::buildControls(const QString& prefix, const QString& body, const QString& suffix)
{
    tabs_ = placed(new QTabWidget(this), u"高级选择夹1"_s, {2, 3, 665, 447});
    auto* page = new QWidget;
    tabs_->addTab(page, u"公司名称测算"_s);
    // The anchors below measure against the page: it must have the size the
    // tab control will give it, not Qt's default for a widget never shown.
    page->resize(tabPageSize(tabs_));
    // Child positions below are the window's; the page starts below the tab bar.
    const int top = 3 + tabs_->tabBar()->sizeHint().height();
    const auto at = [top](int x, int y, int w, int h) { return QRect(x - 2, y - top, w, h); };
    company_ = placed(new QRadioButton(u"公司、店铺、工厂等名称"_s, page), u"单选框1"_s, at(20, 46, 200, 24));
    general_ = placed(new QRadioButton(u"一般名称（如商标、产品名称等，无前后缀）"_s, page), u"单选框2"_s,
                      at(236, 46, 272, 24));
    company_->setChecked(true);
    placed(new QLabel(u"输入您要测试的名称"_s, page), u"透明标签1"_s, at(21, 83, 131, 24));
    const QString texts[] = {prefix, body, suffix};
    const QRect boxAt[] = {at(156, 83, 88, 22), at(252, 83, 88, 22), at(348, 83, 144, 22)};
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = placed(new QLineEdit(texts[i], page), u"编辑框%1"_s.arg(i + 1), boxAt[i]);
        boxes_[i]->installEventFilter(this);
    }
    evaluate_ = placed(new QPushButton(u"立刻测算 >>"_s, page), u"按钮1"_s, at(530, 50, 113, 36));
    report_ = placed(new EmbeddedBrowser(page), u"超文本浏览框1"_s, at(13, 125, 642, 307));
    hint_ = placed(new QLabel(page), u"图片框1"_s, at(156, 128, 210, 100));
    hint_->hide();
    hint_->installEventFilter(this);
    dictionary_ = placed(new EmbeddedBrowser(this), u"超文本浏览框被复制"_s, {15, 41, 642, 396});
    dictionary_->hide();
    for (QWidget* w :
         {static_cast<QWidget*>(tabs_), static_cast<QWidget*>(report_), static_cast<QWidget*>(dictionary_)})
        anchorPreset(w, 1);

    connect(company_, &QRadioButton::clicked, this, [this] { setCompanyMode(true); });
    connect(general_, &QRadioButton::clicked, this, [this] { setCompanyMode(false); });
    connect(evaluate_, &QPushButton::clicked, this, &EvaluationWindow::evaluateClicked);
    connect(tabs_, &QTabWidget::currentChanged, this, &EvaluationWindow::onTabChanged);
}

void EvaluationWindow::setCompanyMode(bool company)
{
    company_->setChecked(company);
    general_->setChecked(!company);
    boxes_[0]->setVisible(company);
    boxes_[2]->setVisible(company);
    QRect body = boxes_[1]->geometry();
    if (company) {
        body.setLeft(boxes_[0]->geometry().left() + 100);
        body.setWidth(88);
    } else {
        body.setLeft(boxes_[0]->geometry().left());
        body.setWidth(350);
    }
    boxes_[1]->setGeometry(body);
}

void EvaluationWindow::evaluateClicked()
{
    if (busy_) return;
    assess::EvaluationInput input{company_->isChecked(), toGbkLossy(boxes_[0]->text()),
                                  toGbkLossy(boxes_[1]->text()), toGbkLossy(boxes_[2]->text())};
    if (const auto problem = assess::checkEvaluationInput(input)) {
        showInformation(this, u"提示"_s, fromGbk(problem->message));
        boxes_[problem->box - 1]->setFocus();
        return;
    }
    startEvaluation();
}

void EvaluationWindow::startEvaluation()
{
    if (busy_) return;
    busy_ = true;
    evaluate_->setEnabled(false);
    assess::EvaluationInput input{company_->isChecked(), toGbkLossy(boxes_[0]->text()),
                                  toGbkLossy(boxes_[1]->text()), toGbkLossy(boxes_[2]->text())};
    if (worker_.joinable()) worker_.join(); // the last one has posted its end already
    worker_ = std::jthread([this, input, dir = dataDir_](std::stop_token stop) {
        View view(this);
        assess::runEvaluation(view, dir, input, stop);
        if (stop.stop_requested()) return;
        queue_->post([this] {
            busy_ = false;
            emit evaluationFinished();
        });
    });
}

void EvaluationWindow::stopWorker()
{
    if (!worker_.joinable()) return;
    worker_.request_stop();
    worker_.join();
    queue_->dropPendingWrites();
}

void EvaluationWindow::setCharacterTabs(const std::vector<std::string>& characters)
{
    tabs_->setCurrentIndex(0);
    for (int i = tabs_->count() - 1; i > 0; --i) {
        QWidget* page = tabs_->widget(i);
        tabs_->removeTab(i);
        delete page;
    }
    for (const std::string& c : characters)
        tabs_->addTab(new QWidget, fromGbk(c));
}

void EvaluationWindow::onTabChanged(int index)
{
    if (index <= 0) {
        setWindowTitle(fromGbk(assess::idleEvaluationCaption()));
        dictionary_->hide();
        return;
    }
    const std::string c = toGbkLossy(tabs_->tabText(index));
    setWindowTitle(fromGbk(assess::characterTabCaption(c)));
    dictionary_->show();
    dictionary_->raise();
    dictionary_->navigateGbk(dictionaryAddress(c));
}

void EvaluationWindow::showHint(int box)
{
    if (!company_->isChecked()) return;
    hint_->setPixmap(evaluationHintPicture(box));
    hint_->move(boxes_[box]->x(), hint_->y());
    hint_->show();
    hint_->raise();
}

bool EvaluationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == hint_ && event->type() == QEvent::MouseButtonPress) {
        hint_->hide();
    } else {
        for (int i = 0; i < 3; ++i) {
            if (watched != boxes_[i]) continue;
            if (event->type() == QEvent::FocusIn) showHint(i);
            if (event->type() == QEvent::FocusOut) hint_->hide();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EvaluationWindow::closeEvent(QCloseEvent* event)
{
    stopWorker();
    QWidget::closeEvent(event);
}

EvaluationWindow* openEvaluationWindow(const std::filesystem::path& dataDir, const QString& prefix,
                                       const QString& body, const QString& suffix, QWidget* parent)
{
    auto* w = new EvaluationWindow(dataDir, prefix, body, suffix, parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->showMaximized();
    if (!body.isEmpty())
        w->startEvaluation();
    else
        w->findChild<QLineEdit*>(u"编辑框2"_s)->setFocus();
    return w;
}

} // namespace corvanta::ui
