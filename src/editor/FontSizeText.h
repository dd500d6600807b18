#pragma once
// The font size typed into the format toolbar's size box.

#include <QString>

// Size for the typed text: a whole number after trimming blanks; anything else, and sizes
// of zero or below, give the default size 8.
int FontSizeFromText(const QString& text);

constexpr int kDefaultTypedFontSize = 8;
