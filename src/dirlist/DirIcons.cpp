/*
 * Paints the two fallback icons on a transparent kDirIconSide square. One is a folder outline with
 * a tab along its top left. The other is a page with a cut top-right corner and four ruled lines
 * at y = 6, 8, 10 and 12.
 */
#include "dirlist/DirIcons.h"

#include <QPainter>
#include <QPolygon>

QImage DefaultFolderIcon()
{
    QImage icon(kDirIconSide, kDirIconSide, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(QColor(150, 110, 0));
    p.setBrush(QColor(240, 200, 60));
    p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 3), QPoint(7, 5), QPoint(14, 5), QPoint(14, 13), QPoint(1, 13)}));
    return icon;
}

QImage DefaultFileIcon()
{
    QImage icon(kDirIconSide, kDirIconSide, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(10, 1), QPoint(13, 4), QPoint(13, 14), QPoint(3, 14)}));
    p.setPen(QColor(60, 90, 200));
    for (int y = 6; y <= 12; y += 2)
        p.drawLine(5, y, 11, y);
    return icon;
}
