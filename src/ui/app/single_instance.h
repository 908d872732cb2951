// One running application per data root. The first start holds an advisory
// lock on ".corvanta.lock" in the data root (released by the kernel however
// the process ends) and listens on a local socket; a later start with the
// same root finds the lock taken, asks the running one to come to the front
// and exits, so two processes never write the same settings and lists.
#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QWidget;

namespace corvanta::ui {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& dataRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this process is the one for the data root (and now listens);
    // false after the running one has been asked to show itself.
    bool acquire();

    // Brings the window to the front whenever another start asks for it.
    void raiseOnRequest(QWidget* window);

signals:
    void activationRequested();

private:
    QString socketName_;
    QString lockPath_;
    int lockFd_ = -1;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace corvanta::ui
