// Helpers for the window tests: controls found by objectName that fail the
// test loudly when missing, and the named waits of the suite.
#pragma once

#include "app/paths.h"

#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <source_location>
#include <type_traits>

namespace corvanta::test {

using namespace Qt::StringLiterals;

// How long a test waits for a generation run or a filter rebuild to end.
inline constexpr int kRunTimeoutMs = 20000;
// The same for a run that is long on purpose (a stop or close during it).
inline constexpr int kLongRunTimeoutMs = 60000;

// Start-up paths inside a temporary directory.
inline app::AppPaths appPathsIn(const QTemporaryDir& dir)
{
    const std::string root = dir.path().toStdString();
    return app::resolveAppPaths({root + "/home", root + "/data", root + "/cache", root + "/config"});
}

// The same directories as the process environment, for a test whose window
// resolves its paths the way start-up does.
inline void pointHomesInto(const QTemporaryDir& dir)
{
    const QByteArray root = dir.path().toUtf8();
    qputenv("HOME", root + "/home");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_CONFIG_HOME", root + "/config");
}

namespace detail {
// Parent of the stand-ins for missing controls; lives as long as the test.
inline QWidget* standInHolder()
{
    static QWidget* holder = new QWidget;
    return holder;
}
} // namespace detail

// The control of that objectName under `parent`. A missing control fails the
// running test with its name and location and yields a stand-in of the same
// type, so that the test function ends normally and the rest of the binary
// goes on instead of crashing on a null pointer.
template <class T>
T* findControl(const QObject* parent, const QString& name,
               std::source_location where = std::source_location::current())
{
    if (parent)
        if (T* c = parent->findChild<T*>(name)) return c;
    const QString what = u"missing control \"%1\""_s.arg(name);
    QTest::qFail(qPrintable(what), where.file_name(), static_cast<int>(where.line()));
    if constexpr (std::is_abstract_v<T>)
        return nullptr;
    else
        return new T(detail::standInHolder());
}

} // namespace corvanta::test
