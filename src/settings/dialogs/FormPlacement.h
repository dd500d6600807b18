#pragma once
// Saves and restores the state and bounds of a top-level window in a settings section:
// "WindowState" (0 normal, 1 minimised, 2 maximised) and, unless maximised, "Left", "Top",
// "Width", "Height".

#include <QString>

class QWidget;
class TKtRegIniFile;

void SaveFormPlacement(QWidget* form, const QString& section);
void SaveFormPlacement(QWidget* form, const QString& section, TKtRegIniFile& store);

// Applies the stored state (default: the current one); only a window that is then in the
// normal state gets the stored bounds (default: the current ones), fitted onto the available
// area of the screen they lie on.
void RestoreFormPlacement(QWidget* form, const QString& section);
void RestoreFormPlacement(QWidget* form, const QString& section, TKtRegIniFile& store);
