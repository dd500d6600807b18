#pragma once
// Windows-1252, the 8-bit text of label files and the tagged stream. Our own table, so files
// from the original platform read and write unchanged whatever the system's locale.

#include <QByteArray>
#include <QString>

QString FromWin1252(const char* data, qsizetype size);
inline QString FromWin1252(const QByteArray& bytes) { return FromWin1252(bytes.constData(), bytes.size()); }
// Characters without a Windows-1252 code become '?'.
QByteArray ToWin1252(const QString& text);
// The same into out, which has room for text.size() bytes.
void ToWin1252(const QString& text, char* out);
