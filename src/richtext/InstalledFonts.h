#pragma once
// Whether a face name can be drawn with a font of this system: an installed family, or a
// name that fontconfig's configuration maps to an installed metric twin (a document's
// "Times New Roman" is drawn with its twin). A name that would only fall back to the generic
// default face is not installed.

#include <QString>

// Looking up a twin costs a configuration pass; aliasBudget, when given, bounds how many such
// passes a caller may start (font tables of hostile files name endless faces). A name beyond
// the budget counts as not installed unless it is an installed family or was looked up before.
bool IsFontInstalled(const QString& face, int* aliasBudget = nullptr);
