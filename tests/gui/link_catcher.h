// Receives the URLs that would go to the desktop's browser, for tests of the
// outside links: while it lives, it is the program's link opener. A test that
// includes this header also includes "moc_link_catcher.cpp" once, after its
// own code.
#pragma once

#include "ui/app/program_starter.h"

#include <QList>
#include <QObject>
#include <QUrl>

namespace corvanta::test {

class LinkCatcher : public QObject {
    Q_OBJECT
public:
    LinkCatcher()
        : previous_(ui::setLinkOpenHandler([this](const QUrl& url) {
              open(url);
              return browserPresent;
          }))
    {
    }
    ~LinkCatcher() override { ui::setLinkOpenHandler(std::move(previous_)); }

    QList<QUrl> urls;
    // False: the desktop has no browser that takes the address.
    bool browserPresent = true;
public slots:
    void open(const QUrl& url) { urls.push_back(url); }

private:
    ui::LinkOpenHandler previous_;
};

} // namespace corvanta::test
