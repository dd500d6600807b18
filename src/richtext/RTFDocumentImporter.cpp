#include "richtext/RTFDocumentImporter.h"

#include <QTextCursor>
#include <QTextDocument>

#include "richtext/RTFBasicDrawer.h"

namespace {

QTextCharFormat FormatOf(const TRTFToken& t)
{
    QTextCharFormat f;
    f.setFontFamilies(QStringList{t.FontName});
    f.setFontPointSize(t.FontSize);
    f.setFontWeight((t.FontStyle & fsBold) ? QFont::Bold : QFont::Normal);
    f.setFontItalic(t.FontStyle & fsItalic);
    f.setFontUnderline(t.FontStyle & fsUnderline);
    f.setFontStrikeOut(t.FontStyle & fsStrikeOut);
    f.setForeground(QColor(int(t.FontColor & 0xFF), int((t.FontColor >> 8) & 0xFF), int((t.FontColor >> 16) & 0xFF)));
    f.setProperty(RTFDocumentProperty::Color, qint64(t.FontColor));
    f.setProperty(RTFDocumentProperty::Charset, int(t.Charset));
    return f;
}

Qt::Alignment AlignmentOf(std::uint8_t align)
{
    switch (align) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    case 3: return Qt::AlignJustify;
    default: return Qt::AlignLeft;
    }
}

} // namespace

void TRTFDocumentImporter::Import(const TRTFBasicDrawer& drawer, QTextDocument& document)
{
    document.clear();
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    int parity = 0;
    for (const TRTFToken& t : drawer.TokenList()) {
        switch (t.Kind) {
        case rtkWord:
        case rtkSpace: {
            QTextCharFormat f = FormatOf(t);
            f.setProperty(RTFDocumentProperty::Token, parity ^= 1);
            cursor.insertText(t.Text, f);
            break;
        }
        case rtkField: {
            QTextCharFormat f = FormatOf(t);
            f.setProperty(RTFDocumentProperty::Token, parity ^= 1);
            f.setProperty(RTFDocumentProperty::FieldName, t.FieldName);
            cursor.insertText(t.Text, f);
            break;
        }
        case rtkParagraph:
            cursor.insertBlock(cursor.blockFormat());
            break;
        case rtkAlign: {
            QTextBlockFormat b = cursor.blockFormat();
            b.setAlignment(AlignmentOf(t.Align));
            cursor.setBlockFormat(b);
            break;
        }
        default:
            break;
        }
    }
    cursor.endEditBlock();
}
