#include "trackers/TrackerCursors.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QtMath>
#include <map>

namespace {
constexpr int kSize = 32;
constexpr QPointF kHotSpot(16, 16);

// Black strokes with a white rim, so the cursor shows on any background.
void StrokeBoth(QPainter& p, const QPainterPath& path)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

// A filled arrow head at tip, pointing along the direction (radians).
void ArrowHead(QPainterPath& path, QPointF tip, double direction)
{
    const double len = 5, half = 0.55;
    const QPointF a = tip - QPointF(std::cos(direction - half), std::sin(direction - half)) * len;
    const QPointF b = tip - QPointF(std::cos(direction + half), std::sin(direction + half)) * len;
    path.moveTo(a);
    path.lineTo(tip);
    path.lineTo(b);
}

// A double-headed arrow through the hot spot; degrees on the screen (y down).
QPainterPath SizeArrow(double degrees)
{
    const double r = qDegreesToRadians(degrees);
    const QPointF d(std::cos(r), std::sin(r));
    QPainterPath path;
    path.moveTo(kHotSpot - d * 11);
    path.lineTo(kHotSpot + d * 11);
    ArrowHead(path, kHotSpot + d * 11, r);
    ArrowHead(path, kHotSpot - d * 11, r + M_PI);
    return path;
}

// Three quarters of a circle around the hot spot with an arrow head at its end.
QPainterPath TurnArrow(double radius)
{
    QPainterPath path;
    const QRectF box(kHotSpot.x() - radius, kHotSpot.y() - radius, 2 * radius, 2 * radius);
    path.arcMoveTo(box, 90);
    path.arcTo(box, 90, 270);
    // arcTo runs counter-clockwise on the screen; the end lies at 0 degrees going up.
    ArrowHead(path, path.currentPosition(), -M_PI / 2);
    return path;
}

QPixmap Draw(int number)
{
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (number) {
    case crTrackRotate:
        StrokeBoth(p, TurnArrow(9));
        break;
    case crTrackRotate15:
    case crTrackRotate10:
    case crTrackRotate5:
    case crTrackRotate1:
    case crTrackRotate01: {
        StrokeBoth(p, TurnArrow(7));
        static const char* const labels[] = {"15", "10", "5", "1", ".1"};
        const QString label = QString::fromLatin1(labels[number - crTrackRotate15]);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(10);
        font.setBold(true);
        QPainterPath text;
        text.addText(QPointF(17, 31), font, label);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::white);
        p.drawPath(text);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawPath(text);
        break;
    }
    case crTrackPoint: {
        QPainterPath path;
        path.moveTo(kHotSpot.x() - 11, kHotSpot.y());
        path.lineTo(kHotSpot.x() - 4, kHotSpot.y());
        path.moveTo(kHotSpot.x() + 4, kHotSpot.y());
        path.lineTo(kHotSpot.x() + 11, kHotSpot.y());
        path.moveTo(kHotSpot.x(), kHotSpot.y() - 11);
        path.lineTo(kHotSpot.x(), kHotSpot.y() - 4);
        path.moveTo(kHotSpot.x(), kHotSpot.y() + 4);
        path.lineTo(kHotSpot.x(), kHotSpot.y() + 11);
        path.addRect(QRectF(kHotSpot.x() - 2.5, kHotSpot.y() - 2.5, 5, 5));
        StrokeBoth(p, path);
        break;
    }
    case crTrackSizeNS: StrokeBoth(p, SizeArrow(90)); break;
    case crTrackSizeNWSE: StrokeBoth(p, SizeArrow(45)); break;
    case crTrackSizeWE: StrokeBoth(p, SizeArrow(0)); break;
    case crTrackSizeNESW: StrokeBoth(p, SizeArrow(135)); break;
    default: break;
    }
    return pixmap;
}
} // namespace

bool IsTrackerCursor(int number)
{
    return (number >= crTrackRotate && number <= crTrackRotate01) ||
           (number >= crTrackPoint && number <= crTrackSizeNESW);
}

QPixmap TrackerCursorImage(int number)
{
    if (!IsTrackerCursor(number))
        return QPixmap();
    return Draw(number);
}

QCursor TrackerCursor(int number)
{
    if (!IsTrackerCursor(number))
        return QCursor(Qt::ArrowCursor);
    // Drawn once; the table lives as long as the program, like the cursor table it replaces.
    static std::map<int, QCursor> cursors;
    auto it = cursors.find(number);
    if (it == cursors.end())
        it = cursors.emplace(number, QCursor(Draw(number), int(kHotSpot.x()), int(kHotSpot.y()))).first;
    return it->second;
}
