#pragma once
// The print offset: how far everything printed is shifted right and down on the paper, to
// make up for the printer's own feed. One pair for the program, whatever the printer, kept
// in the settings ("Drucker", "OffsetX"/"OffsetY", mm). Also the two pictures of the
// calibration: the sheet with arrows on the screen and the test page on the printer.

#include <QString>

class TCanvas;
class TEtikett;

class TDruckPositionData {
public:
    // Reads the offset.
    TDruckPositionData();

    void Load();
    void Save() const;

    // "1,5 mm nach rechts", "keine Verschiebung", "2 mm nach links" (the locale's number form).
    QString HorizontalText() const;
    // The same with "nach unten" and "nach oben".
    QString VerticalText() const;

    // The sheet (paper and label outlines) scaled into a box of the given pixel size, with a
    // red arrow from the box's centre for each axis that has an offset.
    void PaintPreview(TCanvas& canvas, const TEtikett& sheet, int boxWidth, int boxHeight) const;
    // The test page on a printer's page canvas: paper and label outlines in printer setup,
    // shifted by the offset as every print is.
    void PaintTestSheet(TCanvas& printerCanvas, const TEtikett& sheet) const;
    // Prints the test page on the current printer, upright, as one job of that title; the
    // paper and the printer were chosen before. False when the printer refused the job.
    bool PrintTestSheet(const TEtikett& sheet, const QString& title) const;

    double FOffsetX = 0; // mm to the right (negative: to the left)
    double FOffsetY = 0; // mm downwards (negative: upwards)
};
