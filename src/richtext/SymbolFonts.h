#pragma once
// The scalable font families of this system for the symbol dialog, and which of them are
// symbol fonts: faces in the symbol encoding, or faces that cover no language at all
// (dingbats and pictographs).

#include <QString>
#include <QStringList>

// Sorted, a name that differs from the one before only in case left out; bitmap faces are
// not listed.
QStringList ScalableFontFamilies(bool onlySymbols);
// The family to open the dialog with: wanted when installed, else the first symbol font,
// else a face that has many symbols of its own, else the first family there is.
QString SymbolFontOrFallback(const QString& wanted);
