#include "ui/app/single_instance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QWidget>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvanta::ui {

using namespace Qt::StringLiterals;

namespace {

// A short socket path (the limit is about 100 bytes) private to the user and
// tied to the data root.
QString socketNameFor(const QString& dataRoot)
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    const QByteArray hash =
        QCryptographicHash::hash(dataRoot.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return dir + u"/corvanta-"_s + QString::number(::getuid()) + u'-' + QString::fromLatin1(hash);
}

} // namespace

SingleInstance::SingleInstance(const QString& dataRoot, QObject* parent)
    : QObject(parent), socketName_(socketNameFor(dataRoot)), lockPath_(dataRoot + u".corvanta.lock"_s)
{
}

SingleInstance::~SingleInstance()
{
    if (lockFd_ >= 0) ::close(lockFd_);
}

namespace {

enum class Lock { Taken, HeldElsewhere, Unusable };

// Nothing here reads the file or waits on it: a FIFO or device planted at
// the path fails the type check at once, and the lock is asked for without
// blocking.
Lock takeLock(const QString& path, int& fd)
{
    const QByteArray name = QFile::encodeName(path);
    fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0) return Lock::Unusable;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        fd = -1;
        return Lock::Unusable;
    }
    int error = 0;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return Lock::Taken;
        error = errno;
        if (error != EWOULDBLOCK && error != EINTR) break;
        // Another start may be just ending; give it a moment.
        if (error == EWOULDBLOCK) ::usleep(50 * 1000);
    }
    const bool held = error == EWOULDBLOCK;
    ::close(fd);
    fd = -1;
    return held ? Lock::HeldElsewhere : Lock::Unusable;
}

} // namespace

bool SingleInstance::acquire()
{
    const Lock lock = takeLock(lockPath_, lockFd_);
    if (lock == Lock::Unusable) {
        // Starting is worth more than the guard against a second window.
        std::fprintf(stderr,
                     "corvanta: %s cannot be used as a lock file; not guarding against a second start\n",
                     QFile::encodeName(lockPath_).constData());
        return true;
    }
    if (lock == Lock::HeldElsewhere) {
        QLocalSocket socket;
        socket.connectToServer(socketName_);
        if (socket.waitForConnected(2000)) {
            socket.write("raise\n");
            socket.waitForBytesWritten(2000);
            socket.disconnectFromServer();
        }
        return false;
    }
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(socketName_); // left by a crashed run; we hold the lock
    if (server_->listen(socketName_)) {
        connect(server_.get(), &QLocalServer::newConnection, this, [this] {
            while (QLocalSocket* peer = server_->nextPendingConnection()) {
                connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
                emit activationRequested();
            }
        });
    }
    return true;
}

void SingleInstance::raiseOnRequest(QWidget* window)
{
    connect(this, &SingleInstance::activationRequested, window, [window] {
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        window->show();
        window->raise();
        window->activateWindow();
    });
}

} // namespace corvanta::ui
