#pragma once
// Shared set-up of the barcode tests: a current printer of known resolution (the module
// rule works in its dots), rendering an engine onto a bitmap at a given resolution and
// angle, and reading the bitmap back with an independent decoder.

#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "platform/RecordingCanvas.h"

class TBarcode;
class QTemporaryDir;

// Makes a PDF printer of the given horizontal and vertical resolution the current printer.
void UsePdfPrinter(int dpi);

// Test suites whose symbols are sized for a 600-dpi printer.
class BarcodeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { UsePdfPrinter(600); }
};

// Bounding boxes of the polygons drawn with a solid brush of the colour and no pen, in
// drawing order: the bars (black) or spaces (white) of a symbol.
std::vector<TRect> FilledBoxes(const TRecordingCanvas& canvas, TColor color);
// The calls of that name.
std::vector<TRecordedCall> CallsNamed(const TRecordingCanvas& canvas, const QString& name);

// The figure printed at the resolution onto a white bitmap that holds all of it with a
// margin; its centre is moved, its size and angle are kept.
QImage RenderFigure(TBarcode& figure, int dpi = 600);

struct TDecoded {
    bool Found = false;
    std::string Format;
    std::string Text;
    std::string SymbologyId;
};
// Reads the one linear symbol of the image with ZXing.
TDecoded DecodeWithZXing(const QImage& image);
// Reads a Code 2/5 Standard symbol along the line through the image centre at the angle
// (degrees, clockwise); empty when none is found. Written from the symbology's rules
// (weights 1-2-4-7-0 of the wide bars), not from the program's tables.
QString DecodeCode25Standard(const QImage& image, double angle);
