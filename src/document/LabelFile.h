#pragma once
// Reading the parts of a label file that come before the designs: header, optional
// database block and the label sheet. LabelFile.cpp also holds the whole-document operations
// of TEtikettFiler (SaveToFile, LoadFromFile, ReadDocument).

#include <QString>

#include "platform/MemoryStream.h"

class TEtikett;
class TEtikettFiler;

// The whole file in memory; IDS_CANNOTREADFILE when it cannot be read.
TMemoryStream ReadFileIntoStream(const QString& fileName);

// Reads the optional database block (kept opaque in databaseBlock) and the sheet marker and
// record from the filer's position. False when the sheet marker is missing.
bool ReadSheetSection(TEtikettFiler& filer, TEtikett& sheet, TMemoryStream& databaseBlock);

struct TLabelFileSheet {
    bool OldFormat = false;
};
// Header and sheet of a file. Raises IDS_INVALIDFILE for a foreign file and
// IDS_CANNOTREADFILE (with the file name) for a damaged or truncated one.
TLabelFileSheet ReadSheetOfFile(const QString& fileName, TEtikett& sheet);
