/*
 * Paints every tool, command and cursor picture with QPainter at run time. Each icon goes through
 * Draw, which sets a common ink pen on a 24-unit grid and hands the painter to a drawing lambda.
 * Small helpers draw the shared letter, stacked-sheet and magnifier motifs. ToolIcon picks a
 * picture by tool code, and CommandIcon picks one by exact command name. ToolCursor puts a
 * crosshair and a reduced ToolIcon picture onto a 32 x 32 cursor image.
 */
#include "editor/windows/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

#include "editor/windows/ToolCodes.h"
#include "editor/windows/ToolbarDrawing.h"

namespace {

const QColor kInk(40, 40, 40);
const QColor kAccent(40, 110, 200);

// Draws on a 24 x 24 grid.
QIcon Draw(const std::function<void(QPainter&)>& paint)
{
    // paint is held by reference, which is valid because PaintedIcon calls it before returning.
    // The pen is set again for each resolution, since each pixmap gets a new painter.
    return PaintedIcon(
        [&paint](QPainter& p, const QRectF&) {
            // This pen is the default for every picture. Helpers that change it affect only the
            // rest of that one picture.
            p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            paint(p);
        },
        24);
}

void Letter(QPainter& p, const QString& text, int pixelSize = 13, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    p.setFont(font);
    // The text is centred in the whole 24 x 24 square, so callers set only the size and weight.
    p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, text);
}

// Two overlapping sheets; the upper one in front or behind, an arrow up or down.
void Stack(QPainter& p, bool front, bool whole)
{
    const QRectF back(3, 3, 12, 12), fore(9, 9, 12, 12);
    // With front true, the grey sheet at top left is drawn first and the accent sheet at lower
    // right covers it. With front false, the accent sheet is drawn first and the grey one covers
    // it, putting it behind.
    p.setBrush(front ? QColor(220, 220, 220) : kAccent);
    p.drawRect(front ? back : fore);
    p.setBrush(front ? kAccent : QColor(220, 220, 220));
    p.drawRect(front ? fore : back);
    // whole adds a short bar at the bottom left, drawn with a thinner pen.
    if (whole) {
        p.setPen(QPen(kInk, 1.2));
        p.drawLine(QPointF(2, 21), QPointF(8, 21));
    }
}

void Magnifier(QPainter& p, bool plus)
{
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(3, 3, 12, 12));
    // The handle is thicker than the lens rim. The pen then returns to normal width for the minus
    // bar, and plus adds a vertical bar to it.
    p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(21, 21));
    p.setPen(QPen(kInk, 1.6));
    p.drawLine(QPointF(6, 9), QPointF(12, 9));
    if (plus)
        p.drawLine(QPointF(9, 6), QPointF(9, 12));
}

} // namespace

QIcon ToolIcon(int toolCode)
{
    switch (toolCode) {
    case tcSelect:
        // The cursor arrow is filled white with the ink outline, with its tip at (6, 3).
        return Draw([](QPainter& p) {
            QPainterPath arrow;
            arrow.moveTo(6, 3);
            arrow.lineTo(6, 19);
            arrow.lineTo(10, 15);
            arrow.lineTo(13, 21);
            arrow.lineTo(15.5, 20);
            arrow.lineTo(12.5, 14);
            arrow.lineTo(18, 14);
            arrow.closeSubpath();
            p.setBrush(Qt::white);
            p.drawPath(arrow);
        });
    case tcLine:
        return Draw([](QPainter& p) { p.drawLine(QPointF(4, 20), QPointF(20, 4)); });
    case tcRectangle:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(200, 220, 245));
            p.drawRect(QRectF(3.5, 6.5, 17, 11));
        });
    case tcEllipse:
        return Draw([](QPainter& p) {
            p.setBrush(QColor(200, 220, 245));
            p.drawEllipse(QRectF(3, 6, 18, 12));
        });
    case tcText:
        return Draw([](QPainter& p) { Letter(p, QStringLiteral("A"), 16); });
    case tcRTF:
        return Draw([](QPainter& p) {
            Letter(p, QStringLiteral("Ab"), 12);
            p.drawLine(QPointF(4, 20), QPointF(20, 20));
        });
    case tcRotateText:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree; this arc runs 120 degrees
            // counter-clockwise from 30 degrees, over the top of the circle.
            p.drawArc(QRectF(3, 3, 18, 18), 30 * 16, 120 * 16);
            Letter(p, QStringLiteral("a"), 10);
        });
    case tcFieldText:
        return Draw([](QPainter& p) { Letter(p, QStringLiteral("{}"), 13); });
    case tcWordart:
        return Draw([](QPainter& p) {
            // Letter draws text with the current pen, so the W comes out in the accent colour.
            p.setPen(QPen(kAccent, 1.6));
            Letter(p, QStringLiteral("W"), 15);
        });
    case tcAutoForm:
        return Draw([](QPainter& p) {
            QPainterPath star;
            for (int i = 0; i < 10; ++i) {
                // Even points lie on radius 9 and odd points on radius 4, 36 degrees apart. The
                // -90 degree offset puts point 0 straight above the centre at (12, 3.5), giving a
                // five-pointed star.
                const double r = i % 2 ? 4.0 : 9.0, a = i * 3.14159265358979 / 5 - 1.5708;
                const QPointF pt(12 + r * std::cos(a), 12.5 + r * std::sin(a));
                // The first point starts the path and each later one extends it.
                i ? star.lineTo(pt) : star.moveTo(pt);
            }
            star.closeSubpath();
            p.setBrush(QColor(250, 210, 90));
            p.drawPath(star);
        });
    case tcBarcode:
        return Draw([](QPainter& p) {
            // With no pen, each bar is exactly its x and width pair, 16 units tall, with no
            // outline.
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            const double bars[][2] = {{3, 1.5}, {6, 1}, {8, 2.5}, {12, 1}, {14.5, 2}, {18, 1}, {20, 1.5}};
            for (const auto& b : bars)
                p.drawRect(QRectF(b[0], 4, b[1], 16));
        });
    case tcPicture:
    case tcClipart:
    // Picture, clipart and index print share the same landscape picture.
    case tcIndexPrint:
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 5, 18, 14));
            p.setBrush(QColor(90, 170, 90));
            QPainterPath hill;
            hill.moveTo(4, 18);
            hill.lineTo(10, 11);
            hill.lineTo(14, 15);
            hill.lineTo(16, 13);
            hill.lineTo(20, 18);
            hill.closeSubpath();
            p.drawPath(hill);
        });
    case tcCode2D:
        return Draw([](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            // Three finder squares and a few data modules.
            for (const QPointF at : {QPointF(3, 3), QPointF(14, 3), QPointF(3, 14)}) {
                p.drawRect(QRectF(at, QSizeF(7, 7)));
                p.setBrush(Qt::white);
                p.drawRect(QRectF(at + QPointF(1.5, 1.5), QSizeF(4, 4)));
                // The dark brush is restored after each finder square, so the four data modules
                // that follow are dark.
                p.setBrush(kInk);
                p.drawRect(QRectF(at + QPointF(2.5, 2.5), QSizeF(2, 2)));
            }
            for (const QPointF at : {QPointF(14, 14), QPointF(17, 17), QPointF(19, 14), QPointF(14, 19)})
                p.drawRect(QRectF(at, QSizeF(2.5, 2.5)));
        });
    case tcSymbol:
        // Not bold, unlike the other letter pictures.
        return Draw([](QPainter& p) { Letter(p, QStringLiteral("\u2663"), 16, false); });
    case tcCounter:
        return Draw([](QPainter& p) { Letter(p, QStringLiteral("123"), 9); });
    case tcDirOutline:
        return Draw([](QPainter& p) {
            p.drawLine(QPointF(5, 4), QPointF(5, 19));
            // A vertical trunk with three entries, each a short stub and a longer line.
            for (int y : {8, 13, 18}) {
                p.drawLine(QPointF(5, y), QPointF(9, y));
                p.drawLine(QPointF(11, y), QPointF(20, y));
            }
        });
    case tcTrackTable:
    case tcRTFTable:
        // Both table tools show a frame with three rows and two columns.
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3.5, 4.5, 17, 15));
            p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
            p.drawLine(QPointF(3.5, 14.5), QPointF(20.5, 14.5));
            p.drawLine(QPointF(10, 4.5), QPointF(10, 19.5));
        });
    case tcZoom:
        return Draw([](QPainter& p) { Magnifier(p, true); });
    default:
        // A code without a picture gives a null icon; that includes unused numbers and any new
        // tool not added here.
        return {};
    }
}

QIcon CommandIcon(const QString& name)
{
    // Names are compared exactly and case-sensitively. An unknown name falls through to the null
    // icon at the end.
    if (name == QLatin1String("print"))
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7, 3, 10, 7));
            p.setBrush(QColor(180, 180, 190));
            p.drawRoundedRect(QRectF(3, 10, 18, 8), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(7, 15, 10, 6));
        });
    if (name == QLatin1String("cut"))
        return Draw([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(4, 15, 6, 6));
            p.drawEllipse(QRectF(14, 15, 6, 6));
            p.drawLine(QPointF(9, 16), QPointF(17, 3));
            p.drawLine(QPointF(15, 16), QPointF(7, 3));
        });
    if (name == QLatin1String("copy"))
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 3, 11, 14));
            p.drawRect(QRectF(9, 7, 11, 14));
        });
    if (name == QLatin1String("paste"))
        return Draw([](QPainter& p) {
            p.setBrush(QColor(210, 170, 110));
            p.drawRoundedRect(QRectF(4, 4, 14, 17), 2, 2);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(10, 9, 10, 12));
        });
    if (name == QLatin1String("oneup"))
        return Draw([](QPainter& p) { Stack(p, true, false); });
    if (name == QLatin1String("tofront"))
        return Draw([](QPainter& p) { Stack(p, true, true); });
    if (name == QLatin1String("onedown"))
        return Draw([](QPainter& p) { Stack(p, false, false); });
    if (name == QLatin1String("toback"))
        return Draw([](QPainter& p) { Stack(p, false, true); });
    if (name == QLatin1String("zoomin"))
        return Draw([](QPainter& p) { Magnifier(p, true); });
    if (name == QLatin1String("zoomout"))
        return Draw([](QPainter& p) { Magnifier(p, false); });
    if (name == QLatin1String("borders"))
        return Draw([](QPainter& p) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 3, 16, 18));
            p.setPen(QPen(QColor(200, 60, 60), 1.2, Qt::DashLine));
            p.drawRect(QRectF(7, 6, 10, 12));
        });
    if (name == QLatin1String("grid"))
        return Draw([](QPainter& p) {
            p.setPen(QPen(kInk, 1.0));
            for (int i = 4; i <= 20; i += 4) {
                p.drawLine(QPointF(i, 4), QPointF(i, 20));
                p.drawLine(QPointF(4, i), QPointF(20, i));
            }
        });
    if (name == QLatin1String("clip"))
        return Draw([](QPainter& p) {
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3, 3, 18, 18));
            p.drawEllipse(QRectF(9, 9, 6, 6));
        });
    return {};
}

QCursor ToolCursor(int toolCode)
{
    // The hot spot and the crosshair centre share pixel (8, 8), so the click lands where the lines
    // cross.
    constexpr int kHot = 8;
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // A white rim keeps the crosshair visible on dark figures.
    for (const auto& [color, width] : {std::pair{QColor(Qt::white), 3.0}, std::pair{QColor(Qt::black), 1.0}}) {
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::FlatCap));
        // The 0.5 offset puts the 1-pixel line on the centre of pixel column 8. The lines run 17
        // pixels, from 0 to 2 * kHot + 1. Flat caps keep them from running past their ends.
        p.drawLine(QPointF(kHot + 0.5, 0), QPointF(kHot + 0.5, 2 * kHot + 1));
        p.drawLine(QPointF(0, kHot + 0.5), QPointF(2 * kHot + 1, kHot + 0.5));
    }
    // The tool picture is reduced to 18 x 18 below and to the right of the hot spot, clear of the
    // crosshair arms.
    p.drawPixmap(QRect(kHot + 4, kHot + 4, 18, 18), ToolIcon(toolCode).pixmap(24, 24));
    // Painting must end before the pixmap is handed to the cursor.
    p.end();
    return QCursor(pixmap, kHot, kHot);
}
