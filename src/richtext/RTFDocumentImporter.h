#pragma once
// Feeds the tokens of our RTF reader into a QTextDocument, the editing engine of the text
// dialogs: one block per paragraph with its alignment, one fragment per token with its
// face, size, style, colour and character set; fields keep their instruction in a property
// so that editing and writing never lose them.

#include <QTextFormat>

class QTextDocument;
class TRTFBasicDrawer;

namespace RTFDocumentProperty {
constexpr int FieldName = QTextFormat::UserProperty + 1; // QString: the \field instruction
constexpr int Charset = QTextFormat::UserProperty + 2;   // int: the font's character set
constexpr int Color = QTextFormat::UserProperty + 3;     // TColor as stored, beyond QColor
// int 0 or 1, alternating from token to token: neighbouring words that the reader kept
// apart (cell ends, format runs) stay separate fragments and so separate words when written.
constexpr int Token = QTextFormat::UserProperty + 4;
// double: the size in points as stored, when an editor shows the text at another size (zoom).
constexpr int Size = QTextFormat::UserProperty + 5;
} // namespace RTFDocumentProperty

class TRTFDocumentImporter {
public:
    // Replaces the document's content by the drawer's tokens.
    static void Import(const TRTFBasicDrawer& drawer, QTextDocument& document);
};
