// The main window's pictures, drawn in code so that they scale with the
// font and need no image files.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

namespace corvanta::ui {

// The three mode selectors (0 自动模式1, 1 自动模式2, 2 组合模式).
QPixmap modePicture(int mode, bool selected, QSize size);
// Body length rows 0..2 ("二字", "三字", "四字").
QPixmap lengthPicture(int row, QSize size);
QPixmap genderPicture(bool female, QSize size);
// Shown behind the empty result list.
QPixmap placeholderPicture(QSize size);
// The product mark in the top-right corner.
QPixmap logoPicture(QSize size);
// The small picture at the end of the owner row.
QPixmap balancePicture(QSize size);
// Toolbar glyphs, by button index.
QIcon toolbarIcon(int index);
// The window icon.
QIcon appIcon();

} // namespace corvanta::ui
