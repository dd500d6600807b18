#pragma once
// Writing RTF that our reader reads back: a plain text in one character format.

#include <QByteArray>
#include <QString>

#include "richtext/RTFBasicDrawer.h"

// One paragraph per line of the text (CR LF, LF or CR); characters of Windows-1252 as \'xx,
// others as \uN with "?" for readers without Unicode.
QByteArray PlainTextToRTF(const QString& text, const TRTFFormat& format);
// The text escaped for an RTF body: backslash and braces quoted, 8-bit and Unicode
// characters as above.
QByteArray EscapeRTFText(QStringView text);
