#include "richtext/RTFDocumentWriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/Types.h"
#include "richtext/RTFBasicDrawer.h"
#include "richtext/RTFDocumentImporter.h"
#include "richtext/RTFWriter.h"

namespace {

constexpr int kAnsiCharset = 0;

struct TTables {
    std::vector<std::pair<QString, int>> Fonts;
    std::vector<TColor> Colors;

    int Font(const QString& name, int charset)
    {
        for (std::size_t i = 0; i < Fonts.size(); ++i)
            if (Fonts[i].first == name && Fonts[i].second == charset)
                return int(i);
        Fonts.emplace_back(name, charset);
        return int(Fonts.size()) - 1;
    }
    // Index 0 is the empty entry of the table.
    int Color(TColor c)
    {
        for (std::size_t i = 0; i < Colors.size(); ++i)
            if (Colors[i] == c)
                return int(i) + 1;
        Colors.push_back(c);
        return int(Colors.size());
    }
};

TColor ColorOf(const QTextCharFormat& f)
{
    if (f.hasProperty(RTFDocumentProperty::Color))
        return TColor(f.property(RTFDocumentProperty::Color).toLongLong());
    const QColor c = f.foreground().color();
    return TColor(c.red() | (c.green() << 8) | (c.blue() << 16));
}

int CharsetOf(const QTextCharFormat& f)
{
    return f.hasProperty(RTFDocumentProperty::Charset) ? f.intProperty(RTFDocumentProperty::Charset) : kAnsiCharset;
}

QString FaceOf(const QTextCharFormat& f)
{
    const QStringList families = f.fontFamilies().toStringList();
    return families.isEmpty() ? f.font().family() : families.front();
}

// Outside the Windows-1252 character set every character goes as \uN.
QByteArray TextFor(QStringView text, int charset)
{
    if (charset == kAnsiCharset)
        return EscapeRTFText(text);
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x80)
            out += EscapeRTFText(QStringView(&c, 1));
        else if (u == '\t')
            out += "\\tab ";
        else if (u >= 0x80)
            out += "\\u" + QByteArray::number(int(std::int16_t(u))) + '?';
    }
    return out;
}

QByteArray AlignWord(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return "\\qc";
    if (a & Qt::AlignRight)
        return "\\qr";
    if (a & Qt::AlignJustify)
        return "\\qj";
    return "\\ql";
}

} // namespace

QByteArray TRTFDocumentWriter::Write(const QTextDocument& document)
{
    TTables tables;
    QByteArray body;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            body += "\\par\n";
        body += "\\pard" + AlignWord(block.blockFormat().alignment()) + ' ';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            const int charset = CharsetOf(f);
            const double points = f.hasProperty(RTFDocumentProperty::Size) ? f.doubleProperty(RTFDocumentProperty::Size)
                                                                             : f.fontPointSize();
            const int size = std::isfinite(points) ? int(std::lround(points)) : 0;
            QByteArray group = "{\\plain\\f" + QByteArray::number(tables.Font(FaceOf(f), charset)) + "\\fs" +
                QByteArray::number(ClampRTFFontSize(size > 0 ? size : 12) * 2);
            if (f.fontWeight() >= QFont::Bold)
                group += "\\b";
            if (f.fontItalic())
                group += "\\i";
            if (f.fontUnderline())
                group += "\\ul";
            if (f.fontStrikeOut())
                group += "\\strike";
            group += "\\cf" + QByteArray::number(tables.Color(ColorOf(f))) + ' ';
            const QString text = fragment.text();
            if (f.hasProperty(RTFDocumentProperty::FieldName)) {
                // Neighbouring copies of one field share a fragment: one group each.
                const QString name = f.stringProperty(RTFDocumentProperty::FieldName);
                const QString shown = QLatin1Char('<') + name + QLatin1Char('>');
                const qsizetype copies = std::max<qsizetype>(1, text.size() / std::max<qsizetype>(1, shown.size()));
                for (qsizetype i = 0; i < copies; ++i)
                    group += "{\\field{\\*\\fldinst " + TextFor(name, charset) + "}{\\fldrslt " +
                        TextFor(shown, charset) + "}}";
            } else {
                group += TextFor(text, charset);
            }
            body += group + '}';
        }
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (std::size_t i = 0; i < tables.Fonts.size(); ++i)
        rtf += "{\\f" + QByteArray::number(int(i)) + "\\fnil\\fcharset" + QByteArray::number(tables.Fonts[i].second) +
            ' ' + EscapeRTFText(tables.Fonts[i].first) + ";}";
    rtf += "}{\\colortbl ;";
    for (TColor c : tables.Colors)
        rtf += "\\red" + QByteArray::number(c & 0xFF) + "\\green" + QByteArray::number((c >> 8) & 0xFF) + "\\blue" +
            QByteArray::number((c >> 16) & 0xFF) + ';';
    rtf += "}\n" + body + "}";
    return rtf;
}
