// Receives the URLs that would go to the desktop's browser, for tests of the
// outside links. A test that includes this header also includes
// "moc_link_catcher.cpp" once, after its own code.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

namespace corvanta::test {

class LinkCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

} // namespace corvanta::test
