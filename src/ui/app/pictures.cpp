#include "ui/app/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace corvanta::ui {

namespace {

QFont pictureFont(int pixelSize, bool bold = true)
{
    QFont f;
    f.setFamilies({u"WenQuanYi Micro Hei"_s, u"Noto Sans CJK SC"_s, u"Noto Sans SC"_s, u"sans-serif"_s});
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

QPixmap blank(QSize size)
{
    QPixmap pm(size);
    pm.fill(Qt::transparent);
    return pm;
}

void roundedLabel(QPainter& p, QRectF r, const QColor& top, const QColor& bottom, const QColor& border,
                  const QString& text, const QColor& textColor)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 1));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.setPen(textColor);
    p.setFont(pictureFont(qMax(9, static_cast<int>(r.height() * 0.6))));
    p.drawText(r, Qt::AlignCenter, text);
}

} // namespace

QPixmap modePicture(int mode, bool selected, QSize size)
{
    static const QStringList names = {u"自动模式1"_s, u"自动模式2"_s, u"组合模式"_s};
    QPixmap pm = blank(size);
    QPainter p(&pm);
    const QString text = names.value(mode);
    if (selected)
        roundedLabel(p, QRectF(QPointF(0, 0), size), QColor(0xff, 0x9a, 0x3c), QColor(0xd9, 0x4a, 0x0b),
                     QColor(0xa3, 0x32, 0x00), text, Qt::white);
    else
        roundedLabel(p, QRectF(QPointF(0, 0), size), QColor(0xf4, 0xf4, 0xf4), QColor(0xd6, 0xdb, 0xe2),
                     QColor(0x9a, 0xa4, 0xb0), text, QColor(0x33, 0x44, 0x55));
    return pm;
}

QPixmap lengthPicture(int row, QSize size)
{
    static const QStringList names = {u"二字"_s, u"三字"_s, u"四字"_s};
    QPixmap pm = blank(size);
    QPainter p(&pm);
    const QRectF r(QPointF(0, 0), size);
    roundedLabel(p, r, QColor(0xe8, 0xf1, 0xff), QColor(0xb7, 0xcf, 0xf2), QColor(0x4a, 0x78, 0xb8),
                 names.value(row, names.front()) + u" ▾"_s, QColor(0x10, 0x3a, 0x80));
    return pm;
}

QPixmap genderPicture(bool female, QSize size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    const QColor a = female ? QColor(0xff, 0xd6, 0xe7) : QColor(0xd8, 0xea, 0xff);
    const QColor b = female ? QColor(0xf2, 0x8d, 0xb5) : QColor(0x7d, 0xb1, 0xec);
    const QColor edge = female ? QColor(0xc0, 0x3c, 0x78) : QColor(0x2a, 0x64, 0xb0);
    roundedLabel(p, QRectF(QPointF(0, 0), size), a, b, edge, female ? u"♀ 女"_s : u"♂ 男"_s,
                 edge.darker(140));
    return pm;
}

QPixmap placeholderPicture(QSize size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0xfd, 0xfb, 0xf5));
    g.setColorAt(1, QColor(0xf1, 0xe6, 0xcf));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0xc9, 0xb0, 0x7a), 1));
    p.drawRect(pm.rect().adjusted(0, 0, -1, -1));
    // A seal-like mark and a short invitation.
    const int d = qMin(size.height() / 2, 110);
    const QRectF seal(size.width() / 2.0 - d / 2.0, size.height() * 0.16, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x2a, 0x1c));
    p.drawRoundedRect(seal, 12, 12);
    p.setPen(QColor(0xff, 0xf4, 0xe0));
    p.setFont(pictureFont(d / 3));
    p.drawText(seal, Qt::AlignCenter, u"取名"_s);
    p.setPen(QColor(0x6b, 0x4a, 0x1a));
    p.setFont(pictureFont(16));
    p.drawText(QRectF(0, seal.bottom() + 10, size.width(), 26), Qt::AlignCenter,
               u"设置好地区前缀、字词限定和行业后缀，点击右下角的“生成”"_s);
    p.setFont(pictureFont(12, false));
    p.drawText(QRectF(0, seal.bottom() + 38, size.width(), 20), Qt::AlignCenter,
               u"生成的公司名称将显示在这里"_s);
    return pm;
}

QPixmap logoPicture(QSize size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = size.height();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x2a, 0x1c));
    p.drawEllipse(QRectF(1, 1, h - 2, h - 2));
    p.setPen(Qt::white);
    p.setFont(pictureFont(static_cast<int>(h * 0.55)));
    p.drawText(QRectF(1, 1, h - 2, h - 2), Qt::AlignCenter, u"名"_s);
    p.setPen(QColor(0x8a, 0x1c, 0x12));
    p.setFont(pictureFont(static_cast<int>(h * 0.42)));
    p.drawText(QRectF(h + 2, 0, size.width() - h - 2, h), Qt::AlignVCenter | Qt::AlignLeft, u"Corvanta"_s);
    return pm;
}

QPixmap balancePicture(QSize size)
{
    QPixmap pm = blank(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Five dots in the element colours around a ring.
    const QColor colours[] = {QColor(0xd4, 0xa0, 0x17), QColor(0x2e, 0x8b, 0x3a), QColor(0x1f, 0x5f, 0xbf),
                              QColor(0xd2, 0x3a, 0x22), QColor(0x8b, 0x5a, 0x2b)};
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const qreal r = qMin(size.width(), size.height()) / 2.0 - 3;
    for (int i = 0; i < 5; ++i) {
        const qreal a = (-90 + 72 * i) * 3.14159265 / 180.0;
        p.setPen(Qt::NoPen);
        p.setBrush(colours[i]);
        p.drawEllipse(QPointF(c.x() + r * 0.7 * std::cos(a), c.y() + r * 0.7 * std::sin(a)), r * 0.3,
                      r * 0.3);
    }
    return pm;
}

QIcon toolbarIcon(int index)
{
    static const QStringList glyphs = {u"名"_s, u"测"_s, u"查"_s, u"典"_s, u"吉"_s, u"档"_s, u"退"_s};
    static const QColor colours[] = {QColor(0xc0, 0x2a, 0x1c), QColor(0x1f, 0x6f, 0xbf),
                                     QColor(0x2e, 0x8b, 0x3a), QColor(0x8b, 0x5a, 0x2b),
                                     QColor(0xd4, 0x8a, 0x17), QColor(0x5a, 0x4a, 0xa8),
                                     QColor(0x55, 0x55, 0x55)};
    QPixmap pm = blank(QSize(32, 32));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colours[qBound(0, index, 6)]);
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 7, 7);
    p.setPen(Qt::white);
    p.setFont(pictureFont(17));
    p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, glyphs.value(index));
    return QIcon(pm);
}

QIcon appIcon()
{
    QPixmap pm = blank(QSize(64, 64));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x2a, 0x1c));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    p.setPen(Qt::white);
    p.setFont(pictureFont(36));
    p.drawText(QRectF(2, 2, 60, 60), Qt::AlignCenter, u"名"_s);
    return QIcon(pm);
}

} // namespace corvanta::ui
