#pragma once
// "公司重名查询": looks a company name body up on the mirror in use and shows
// the names found. Queries run on a worker; a three-second pause between
// queries holds program-wide.
#include <QWidget>

#include <string>
#include <thread>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace corvanta::ui {

class DuplicateNameQuery : public QWidget {
    Q_OBJECT
public:
    // `prefillBody` (GBK): the body of the result row it was opened from.
    explicit DuplicateNameQuery(const std::string& prefillBody, QWidget* parent = nullptr);
    ~DuplicateNameQuery() override;

    void startQuery();

signals:
    // The answer is on screen (or the query ended without sending anything).
    void queryFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAnswer(const std::string& gbkText);

    QLineEdit* input_ = nullptr;
    QPushButton* button_ = nullptr;
    QPlainTextEdit* answer_ = nullptr;
    QTimer* pause_ = nullptr;
    std::jthread worker_;
};

} // namespace corvanta::ui
