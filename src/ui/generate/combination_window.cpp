#include "ui/generate/combination_window.h"

#include "generate/combination.h"
#include "generate/generators.h"
#include "ui/charbase/gbk_text.h"
#include "ui/charbase/message_box.h"
#include "ui/generate/worker_bridge.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

QPixmap decoration()
{
    // A few overlapping character tiles: the window's picture.
    QPixmap pix(48, 48);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fills[] = {QColor(0xd9, 0x53, 0x4f), QColor(0xf0, 0xad, 0x4e), QColor(0x5b, 0xc0, 0xde)};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Qt::white);
        p.setBrush(fills[i]);
        p.drawRoundedRect(QRectF(4 + i * 10, 4 + i * 10, 24, 24), 4, 4);
    }
    return pix;
}

} // namespace

CombinationWindow::CombinationWindow(std::filesystem::path dataDir, QWidget* parent)
    : QDialog(parent), dataDir_(std::move(dataDir))
{
    setObjectName(u"组合模式"_s);
    setWindowTitle(u"组合模式 (将您自行输入的字进行组合产生名字)"_s);
    setModal(true);
    resize(480, 300);

    auto* picture = new QLabel;
    picture->setObjectName(u"图片框1"_s);
    picture->setPixmap(decoration());
    auto* hint = new QLabel(u"请输入要用于取名的汉字。格式随意，软件会智能提取汉字。"_s);
    hint->setObjectName(u"透明标签1"_s);
    hint->setWordWrap(true);
    input_ = new QPlainTextEdit;
    input_->setObjectName(u"编辑框1"_s);
    input_->setPlainText(fromGbk(generate::combinationDefaultText()));
    auto* ok = new QPushButton(u"确定(&O)"_s);
    ok->setObjectName(u"按钮1"_s);
    ok->setDefault(false);
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(u"取消(&E)"_s);
    cancel->setObjectName(u"按钮2"_s);
    cancel->setAutoDefault(false);

    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(hint, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(input_, 1);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &CombinationWindow::pressOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    generate::onCombinationWindowCreated(*this, dataDir_);
}

void CombinationWindow::pressOk()
{
    generate::onCombinationOk(*this, dataDir_, [this](std::vector<std::string> characters) {
        characters_ = std::move(characters);
        if (starter_) starter_(characters_);
    });
}

// The core sees the box's line breaks as CR LF, the form its punctuation list removes.
std::string CombinationWindow::inputText()
{
    QString text = input_->toPlainText();
    text.replace(QLatin1Char('\n'), u"\r\n"_s);
    return toGbkLossy(text);
}

void CombinationWindow::setInputText(const std::string& text)
{
    QString shown = fromGbk(text);
    shown.replace(u"\r\n"_s, u"\n"_s);
    input_->setPlainText(shown);
}

void CombinationWindow::focusInput()
{
    input_->setFocus();
}

void CombinationWindow::showInformation(const std::string& text, const std::string& title)
{
    ui::showInformation(this, fromGbk(title), fromGbk(text));
}

void CombinationWindow::processEvents()
{
    QCoreApplication::processEvents();
}

void CombinationWindow::closeWindow()
{
    accept();
}

bool startCombinationRun(WorkerBridge& bridge, const generate::GenerationData& data,
                         generate::ResultList& results, std::vector<std::string> characters)
{
    return bridge.start([&data, &results, characters = std::move(characters)](generate::MainWindowView& view,
                                                                              std::stop_token stop) {
        generate::RandomSource random;
        generate::RunContext run{view, data, results, random, stop};
        generate::runCombination(run, characters);
    });
}

} // namespace corvanta::ui
