#include "richtext/CharFormatCommands.h"

#include <QColor>
#include <QFont>
#include <QStringList>

#include "platform/Canvas.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDocumentImporter.h"

QTextCharFormat FontNameFormat(const QString& name)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{name});
    return f;
}

QTextCharFormat FontSizeFormat(int size)
{
    QTextCharFormat f;
    f.setFontPointSize(ClampRTFFontSize(size));
    return f;
}

std::optional<QTextCharFormat> FontStyleFormat(unsigned style, std::uint8_t which)
{
    if (which > 3)
        return std::nullopt;
    QTextCharFormat f;
    if (which == 0 || which == 1)
        f.setFontWeight((style & fsBold) ? QFont::Bold : QFont::Normal);
    if (which == 0 || which == 2)
        f.setFontItalic(style & fsItalic);
    if (which == 0 || which == 3)
        f.setFontUnderline(style & fsUnderline);
    return f;
}

std::optional<QTextCharFormat> FontColorFormat(TColor color)
{
    if (color == 0xFFFFFFFFu)
        return std::nullopt;
    QTextCharFormat f;
    f.setForeground(QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF)));
    f.setProperty(RTFDocumentProperty::Color, qint64(color));
    return f;
}
