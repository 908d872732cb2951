// Crossing between the core's GBK bytes and the widgets' QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace corvanta::ui {

QString fromGbk(std::string_view gbk);

// Characters GBK cannot hold become "?". The input guard
// (gbk_input_guard.h) keeps them out of every text box, so typed text never
// reaches this with one; it stays a last resort for other texts.
std::string toGbkLossy(const QString& text);

} // namespace corvanta::ui
