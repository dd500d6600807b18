#pragma once
// Two-dimensional codes: the settings of one symbol (symbology, data, error correction,
// size, quiet zone, colours), its module matrix as the encoding library builds it, and the
// drawing of that matrix through the scaled canvas as vector squares at any angle.

#include <QString>
#include <cstdint>
#include <vector>

#include "platform/Types.h"

class TEtikettFiler;
class TMemoryStream;
class TScaleCanvas;

// The symbologies, by the numbers stored in files.
enum TCode2DSymbology : std::int32_t {
    csQRCode = 0,
    csMicroQR = 1,
    csDataMatrix = 2,
    csPDF417 = 3,
    csAztec = 4,
};
inline constexpr int kCode2DSymbologyCount = 5;

// The symbology's name as the dialog and the command-line tool show it.
QString Code2DSymbologyName(int symbology);
// Whether the symbology takes GS1 element strings with application identifiers.
bool Code2DSupportsGS1(int symbology);
// Error-correction levels the user may choose (1..n; 0 is the library's choice), with a
// caption each; none for symbologies without a choice.
std::vector<QString> Code2DErrorLevels(int symbology);
// Sizes or versions the user may choose (1..n; 0 is the smallest that fits).
std::vector<QString> Code2DSizes(int symbology);
// The quiet zone the symbology asks for, in modules per side.
int Code2DDefaultQuietZone(int symbology);

// The module matrix of an encoded symbol: dark modules row by row, each row with its height
// in modules (PDF417 rows are taller than its modules are wide).
struct TCode2DMatrix {
    int Rows = 0;
    int Columns = 0;
    std::vector<std::uint8_t> Dark; // Rows x Columns, 1 = dark
    std::vector<float> RowHeights;  // per row, in module widths
    bool IsDark(int row, int column) const { return Dark[std::size_t(row) * std::size_t(Columns) + std::size_t(column)] != 0; }
    float TotalHeight() const;
};

class TCode2D {
public:
    TCode2D();

    int Symbology() const { return FSymbology; }
    const QString& Data() const { return FData; }
    bool GS1() const { return FGS1; }
    int ErrorLevel() const { return FErrorLevel; }
    int Size() const { return FSize; }
    // Modules per side; -1 is the symbology's own quiet zone.
    int QuietZone() const { return FQuietZone; }
    TColor Foreground() const { return FForeground; }
    // No colour (1) leaves the background unpainted.
    TColor Background() const { return FBackground; }

    // Unknown symbologies become QR Code; levels, sizes and quiet zones are held to what the
    // symbology offers. GS1 is dropped for symbologies without it.
    void SetSymbology(int value);
    void SetData(const QString& value);
    void SetGS1(bool value);
    void SetErrorLevel(int value);
    void SetSize(int value);
    void SetQuietZone(int value);
    void SetForeground(TColor value);
    void SetBackground(TColor value);
    void AssignSettings(const TCode2D& source);

    // The quiet zone in effect, in modules per side.
    int EffectiveQuietZone() const;
    // Whether the symbol is square whatever its data (the figure's box then stays square).
    bool IsSquare() const;

    // Encodes the data (placeholders already replaced); the result is kept until the data or
    // a setting changes. False with the library's message in Error() when it cannot be encoded.
    bool Encode(const QString& data);
    const TCode2DMatrix& Matrix() const { return FMatrix; }
    const QString& Error() const { return FError; }
    // Encodes the stored data and returns the library's message, empty when it encodes.
    QString Check();

    // The symbol with its quiet zone in whole modules across and down (0 when not encoded).
    double ModulesAcross() const;
    double ModulesDown() const;

    // Draws the encoded data centred in the box (mm, turned by the angle about its centre),
    // as large as fits with square modules. Data that does not encode draws the crossed box
    // with the library's message; empty data draws nothing.
    void Draw(TScaleCanvas& canvas, const QString& data, double centerX, double centerY, double width,
              double height, double angle);

    // The record after the rectangle's values, and the undo snapshot.
    void WriteValues(TEtikettFiler& filer) const;
    void ReadValues(TEtikettFiler& filer);
    void WriteSnapshot(TMemoryStream& stream) const;
    void ReadSnapshot(TMemoryStream& stream);

private:
    void Invalidate();
    void DrawMessage(TScaleCanvas& canvas, const QString& text, double cx, double cy, double w, double h,
                     double angle);

    int FSymbology = csQRCode;
    QString FData;
    bool FGS1 = false;
    int FErrorLevel = 0;
    int FSize = 0;
    int FQuietZone = -1;
    TColor FForeground = clBlack;
    TColor FBackground = clWhite;

    // The last encoding: valid while its key matches.
    bool FEncoded = false;
    bool FValid = false;
    QString FEncodedData;
    TCode2DMatrix FMatrix;
    QString FError;
};
