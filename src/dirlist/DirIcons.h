#pragma once
// Small icons of our own for folders and files, used where the desktop's icon theme has
// none (and in tests, which must not depend on the theme).

#include <QImage>

inline constexpr int kDirIconSide = 16;

QImage DefaultFolderIcon();
QImage DefaultFileIcon();
