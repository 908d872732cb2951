#include "updater/update_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta::updater {

using namespace Qt::StringLiterals;

UpdateWindow::UpdateWindow(UpdateRequest request, std::function<void()> beforeStart, QWidget* parent)
    : QWidget(parent), request_(std::move(request)), beforeStart_(std::move(beforeStart))
{
    const QString title = QString::fromStdString(request_.handOver.title);
    setWindowTitle((title.isEmpty() ? u"Corvanta"_s : title) + u" 软件升级"_s);
    setObjectName(u"软件升级"_s);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(u"正在下载新版本..."_s, this);
    bar_ = new QProgressBar(this);
    bar_->setObjectName(u"进度条1"_s);
    bar_->setRange(0, 0);
    cancel_ = new QPushButton(u"取消"_s, this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->addWidget(cancel_, 0, Qt::AlignRight);
    resize(420, 130);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        cancel_->setEnabled(false);
        worker_.request_stop();
    });
}

UpdateWindow::~UpdateWindow()
{
    worker_.request_stop();
}

void UpdateWindow::begin()
{
    worker_ = std::jthread([this](std::stop_token stop) {
        UpdateRequest req = request_;
        req.stop = stop;
        req.onProgress = [this](const Progress& p) {
            QMetaObject::invokeMethod(
                this, [this, p] { showProgress(p); }, Qt::QueuedConnection);
        };
        UpdateResult r = runUpdate(req);
        if (r.outcome == Outcome::Installed) {
            if (beforeStart_) beforeStart_();
            r = startAndConfirm(std::move(r));
        }
        QMetaObject::invokeMethod(
            this, [this, r] { finish(r); }, Qt::QueuedConnection);
    });
}

void UpdateWindow::showProgress(Progress p)
{
    if (p.total <= 0) return;
    bar_->setRange(0, 1000);
    bar_->setValue(static_cast<int>(p.done * 1000 / p.total));
    label_->setText(u"正在下载新版本... %1 / %2 KB"_s.arg(p.done / 1024).arg(p.total / 1024));
}

void UpdateWindow::finish(const UpdateResult& r)
{
    cancel_->setEnabled(false);
    const QString text = QString::fromStdString(outcomeMessage(r, request_.runningVersion));
    if (r.outcome == Outcome::Installed) {
        label_->setText(text);
    } else {
        QMessageBox box(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
        box.setDetailedText(QString::fromStdString(r.detail));
        box.exec();
    }
    QApplication::quit();
}

} // namespace corvanta::updater
