#pragma once
// Writes a QTextDocument (filled by TRTFDocumentImporter and edited) as RTF that our reader
// turns into the same tokens: font and colour tables, one paragraph per block with its
// alignment, each fragment in its own group with its complete format, fields as \field
// groups with their instruction.

#include <QByteArray>

class QTextDocument;

class TRTFDocumentWriter {
public:
    static QByteArray Write(const QTextDocument& document);
};
