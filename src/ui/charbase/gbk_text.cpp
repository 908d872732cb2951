#include "ui/charbase/gbk_text.h"

#include "charbase/gbk.h"

#include <QList>

namespace corvanta::ui {

QString fromGbk(std::string_view gbk)
{
    const std::string utf8 = toUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toGbkLossy(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    if (auto whole = toGbk(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size()))))
        return *whole;
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (const uint cp32 : text.toUcs4()) {
        const char32_t cp = cp32;
        const QByteArray one = QString::fromUcs4(&cp, 1).toUtf8();
        auto gbk = toGbk(std::string_view(one.constData(), static_cast<std::size_t>(one.size())));
        out += gbk ? *gbk : std::string("?");
    }
    return out;
}

} // namespace corvanta::ui
