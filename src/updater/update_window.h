#pragma once
// The updater's progress window: the download's progress, a cancel button,
// and at the end either the new version started or the reason it was not.
#include "updater/updater.h"

#include <QWidget>

#include <functional>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

namespace corvanta::updater {

class UpdateWindow : public QWidget {
    Q_OBJECT
public:
    UpdateWindow(UpdateRequest request, std::function<void()> beforeStart, QWidget* parent = nullptr);
    ~UpdateWindow() override;

    // Starts the work on a worker thread.
    void begin();

private:
    void showProgress(Progress p);
    void finish(const UpdateResult& r);

    UpdateRequest request_;
    std::function<void()> beforeStart_;
    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::jthread worker_;
};

} // namespace corvanta::updater
