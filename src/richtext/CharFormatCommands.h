#pragma once
// The character formats of the format commands (font, size, style, colour) that every rich
// text figure applies to all of its text.

#include <QString>
#include <QTextCharFormat>
#include <cstdint>
#include <optional>

#include "platform/Types.h"

QTextCharFormat FontNameFormat(const QString& name);
QTextCharFormat FontSizeFormat(int size);
// Bold, italic and underline from the style bits; which = 0 sets all three, 1..3 one of them.
// Nothing for another value of which.
std::optional<QTextCharFormat> FontStyleFormat(unsigned style, std::uint8_t which);
// Nothing for the "no colour" value.
std::optional<QTextCharFormat> FontColorFormat(TColor color);
