#pragma once
// The current printer's own settings dialog (paper, orientation, margins), over the printer
// support's current printer.

class QWidget;

// True when the user confirmed and the printer took the settings. Raises IDS_PRINTSUPP1
// without showing anything when the printer has no usable settings. With busyCursor the
// wait cursor shows while the dialog is being prepared.
bool ShowPrinterProperties(QWidget* owner, bool busyCursor = false);
