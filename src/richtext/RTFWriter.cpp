/*
 * Turns a plain text into a minimal RTF document. EscapeRTFText quotes each character for an RTF
 * body. PlainTextToRTF wraps the escaped lines in a header with one font, one colour, and the
 * format's size and styles, one paragraph per line.
 */
#include "richtext/RTFWriter.h"

#include "platform/Win1252.h"

QByteArray EscapeRTFText(QStringView text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Backslash and braces are RTF control characters, so each gets a backslash before it.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 0x20 && u < 0x80) {
            out += char(u);
        } else if (u < 0x20) {
            continue;
        } else {
            const QByteArray b = ToWin1252(QString(c));
            if (b.size() == 1 && b[0] != '?') {
                out += "\\'" + QByteArray::number(std::uint8_t(b[0]), 16).rightJustified(2, '0');
            } else {
                // Signed 16-bit as the format wants, then the fallback for older readers.
                out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
            }
        }
    }
    return out;
}

QByteArray PlainTextToRTF(const QString& text, const TRTFFormat& format)
{
    const QString face = format.Name.isEmpty() ? QStringLiteral("Arial") : format.Name;
    const TColor c = format.Color;
    // Red is the lowest byte of the colour, then green, then blue; for example 0x0000FF gives
    // \red255\green0\blue0. The size is doubled because \fs counts half-points.
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 " + EscapeRTFText(face) +
        ";}}{\\colortbl ;\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) +
        "\\blue" + QByteArray::number((c >> 16) & 0xFF) + ";}\n\\pard\\plain\\f0\\fs" +
        QByteArray::number(ClampRTFFontSize(format.Size) * 2) + "\\cf1";
    if (format.Style & fsBold)
        rtf += "\\b";
    if (format.Style & fsItalic)
        rtf += "\\i";
    if (format.Style & fsUnderline)
        rtf += "\\ul";
    if (format.Style & fsStrikeOut)
        rtf += "\\strike";
    rtf += ' ';
    QString normal = text;
    // CR LF is replaced first so that it becomes one break and not two; only then do lone CRs
    // become LF.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = normal.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // \par goes only between lines, so an empty text yields one empty paragraph and a trailing
        // newline yields an empty last one.
        if (i > 0)
            rtf += "\\par\n";
        rtf += EscapeRTFText(lines[i]);
    }
    rtf += "}";
    return rtf;
}
