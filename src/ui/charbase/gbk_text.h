// Crossing between the core's GBK bytes and the widgets' QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvanta::ui {

QString fromGbk(std::string_view gbk);

// Characters GBK cannot hold become "?", as the system's ANSI conversion of
// typed text would make them; the core then treats them as ASCII.
std::string toGbkLossy(const QString& text);

} // namespace corvanta::ui
