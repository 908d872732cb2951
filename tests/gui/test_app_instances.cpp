// The application as a process: where its files land for a home directory
// whose name GBK cannot spell, one running instance per data root, and the
// mirror selection it starts with its window.
#include "charbase/gbk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

bool waitFor(const std::function<bool()>& condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms) return false;
        QTest::qWait(50);
    }
    return true;
}

} // namespace

class AppInstances : public QObject {
    Q_OBJECT
private slots:
    void filesLandUnderAHomeGbkCannotSpellAndASecondStartDefers();
    void startUpSelectsTheBuiltInMirror();
    void fifosAtItsFilesNeverHangTheStart();
    void theFirstSignalEndsItWhileTheStartUpNoticeIsOpen();
};

void AppInstances::filesLandUnderAHomeGbkCannotSpellAndASecondStartDefers()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString home = dir.path() + u"/홈 ö ñ ß 😀"_s;
    QVERIFY(QDir().mkpath(home));

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& key : {u"XDG_DATA_HOME"_s, u"XDG_CACHE_HOME"_s, u"XDG_CONFIG_HOME"_s})
        env.remove(key);
    env.insert(u"HOME"_s, home);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    const QString app = u"" CORVANTA_BIN_DIR "/corvanta"_s;
    const QString root = home + u"/.local/share/Velmara/"_s;

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(app, {});
    QVERIFY(first.waitForStarted());
    QVERIFY(waitFor([&] { return QFile::exists(root + u".corvanta.lock"_s); }, 30000));
    QVERIFY(QFile::exists(root + u"用户注意.txt"_s));
    QVERIFY(QDir(root + u"Corvanta"_s).exists());

    QProcess second;
    second.setProcessEnvironment(env);
    second.start(app, {});
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    // A termination signal closes the window the ordinary way, saving the settings.
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    QVERIFY(first.waitForFinished(30000));
    QVERIFY(QFile::exists(root + u"Velmarasoft.p"_s));
    // Nothing went anywhere else: no mangled sibling of the home directory.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{u"홈 ö ñ ß 😀"_s});

    // The lock went with the process: a new start runs.
    QProcess third;
    third.setProcessEnvironment(env);
    third.start(app, {});
    QVERIFY(third.waitForStarted());
    QVERIFY(!third.waitForFinished(1500));
    ::kill(static_cast<pid_t>(third.processId()), SIGTERM);
    QVERIFY(third.waitForFinished(30000));
}

void AppInstances::startUpSelectsTheBuiltInMirror()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, dir.path() + u"/data"_s);
    env.insert(u"XDG_CACHE_HOME"_s, dir.path() + u"/cache"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, dir.path() + u"/config"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(CORVANTA_BIN_DIR) + u"/corvanta"_s, {});
    QVERIFY(app.waitForStarted());
    // Without a mirror list of the user's the three mirrors are the built-in
    // one; once it has answered, the window's poll remembers it as configured.
    QFile settings(dir.path() + u"/data/Velmara/Velmarasoft.p"_s);
    const QByteArray remembered =
        QByteArray::fromStdString(corvanta::toGbk("[最佳速度的站点]\r\n站点地址=local").value_or(""));
    QVERIFY(!remembered.isEmpty());
    const bool chosen = waitFor(
        [&] {
            if (!settings.open(QIODevice::ReadOnly)) return false;
            const bool found = settings.readAll()
                                   .replace("\r\n", "\n")
                                   .contains(QByteArray(remembered).replace("\r\n", "\n"));
            settings.close();
            return found;
        },
        30000);
    QCOMPARE(app.state(), QProcess::Running);
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    QVERIFY(app.waitForFinished(30000));
    QVERIFY(chosen);
}

namespace {

QProcessEnvironment privateEnvironment(const QString& dir)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_DATA_HOME"_s, dir + u"/data"_s);
    env.insert(u"XDG_CACHE_HOME"_s, dir + u"/cache"_s);
    env.insert(u"XDG_CONFIG_HOME"_s, dir + u"/config"_s);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return env;
}

bool settingsHold(const QString& file, const char* utf8)
{
    QFile settings(file);
    if (!settings.open(QIODevice::ReadOnly)) return false;
    const QByteArray wanted = QByteArray::fromStdString(corvanta::toGbk(utf8).value_or(""));
    return settings.readAll().replace("\r\n", "\n").contains(QByteArray(wanted).replace("\r\n", "\n"));
}

} // namespace

void AppInstances::fifosAtItsFilesNeverHangTheStart()
{
    // A FIFO at the lock and one at the mirror list, then /dev/zero at the
    // mirror list: the window comes up, picks the installed mirror list and
    // ends on the first signal.
    for (const bool zero : {false, true}) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString root = dir.path() + u"/data/Velmara/"_s;
        QVERIFY(QDir().mkpath(root));
        QCOMPARE(::mkfifo(QFile::encodeName(root + u".corvanta.lock"_s).constData(), 0600), 0);
        if (zero)
            QVERIFY(QFile::link(u"/dev/zero"_s, root + u"mirrors.ini"_s));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(root + u"mirrors.ini"_s).constData(), 0600), 0);
        QProcess app;
        app.setProcessEnvironment(privateEnvironment(dir.path()));
        app.start(QStringLiteral(CORVANTA_BIN_DIR) + u"/corvanta"_s, {});
        QVERIFY(app.waitForStarted());
        const bool selected = waitFor(
            [&] { return settingsHold(root + u"Velmarasoft.p"_s, "[最佳速度的站点]\r\n站点地址=local"); },
            30000);
        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        const bool ended = app.waitForFinished(30000);
        if (!ended) app.kill();
        QVERIFY2(selected, zero ? "/dev/zero at mirrors.ini" : "FIFOs at the lock and mirrors.ini");
        QVERIFY(ended);
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
    }
}

void AppInstances::theFirstSignalEndsItWhileTheStartUpNoticeIsOpen()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString root = dir.path() + u"/data/Velmara/"_s;
    QVERIFY(QDir().mkpath(root));
    // An unclosed section line: the file reads as damaged, and a notice says so.
    QFile settings(root + u"Velmarasoft.p"_s);
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[Corvanta\r\n");
    settings.close();
    QProcess app;
    app.setProcessEnvironment(privateEnvironment(dir.path()));
    app.start(QStringLiteral(CORVANTA_BIN_DIR) + u"/corvanta"_s, {});
    QVERIFY(app.waitForStarted());
    QVERIFY(waitFor([&] { return QFile::exists(root + u".corvanta.lock"_s); }, 30000));
    QTest::qWait(3000); // the window and its notice are up
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    const bool ended = app.waitForFinished(20000);
    if (!ended) app.kill();
    QVERIFY2(ended, "the first SIGTERM was not honoured");
    QCOMPARE(app.exitStatus(), QProcess::NormalExit);
}

QTEST_MAIN(AppInstances)
#include "test_app_instances.moc"
