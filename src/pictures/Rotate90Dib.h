#pragma once
// The raster image of a picture figure: the decoded image and, to store it without loss, the
// bytes of the file it came from with that file's extension. The bytes stay in memory (no
// temporary files). A stored picture that cannot be decoded keeps its bytes, so it is
// written back unchanged, and draws as a crossed box.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

class TCanvas;
class TMemoryStream;
struct TPoint;

class TZPTRotate90DIB {
public:
    // Reads and decodes a file; ELocalizedError IDS_CANNOTREADPICT when it cannot be read or
    // decoded (the holder is then empty).
    void LoadFromFile(const QString& path);
    // Decodes bytes with their extension; the same error.
    void LoadFromBytes(const QByteArray& bytes, const QString& ext);
    // The stored form: extension as a plain string, then the file's bytes up to the end of
    // the stream. Undecodable bytes are kept; EReadError for a damaged string.
    void LoadFromStream(TMemoryStream& stream);
    // Nothing when empty; the source's extension and bytes, or ".png" and the image as PNG.
    void SaveToStream(TMemoryStream& stream) const;

    // The image only: a copy is saved as PNG.
    void Assign(const TZPTRotate90DIB& other);
    void Clear();
    // Adopts an image without source bytes (saved as PNG).
    void SetDIB(const QImage& image);
    // Adopts an image with the file bytes that hold it.
    void SetDIBWithSource(const QImage& image, const QByteArray& bytes, const QString& ext);

    bool IsEmpty() const { return FImage.isNull() && FSource.isEmpty(); }
    bool IsDecoded() const { return !FImage.isNull(); }
    bool HasAlpha() const { return FHasAlpha; }
    bool HasSource() const { return !FSource.isEmpty(); }
    const QString& Ext() const { return FExt; }
    const QByteArray& Source() const { return FSource; }
    const QImage& Image() const { return FImage; }
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }

    // Draws turned by angle degrees (clockwise on the page) into the device box of the given
    // centre and size. Each device pixel takes the nearest image pixel; an image with alpha
    // leaves every pixel that is not fully opaque as it was. Printers get at most 360 pixels
    // per inch, scaled up by the canvas. On printers and metafiles an opaque image at a
    // right angle goes whole, turned and reduced once; that image is kept for the next draw
    // of the same size, so every label of a sheet draws the same image (a PDF holds it once).
    void Draw(TCanvas& canvas, int angle, TPoint centre, int width, int height) const;
    // In image pixels from the top: outside false, without alpha true, else alpha 255 only.
    bool IsOpaqueAt(int x, int y) const;

private:
    void AlphaTest();
    // The image turned by quarter turns and reduced to at most width x height, kept.
    const QImage& Prepared(int quarter, int width, int height) const;

    QImage FImage;
    QByteArray FSource;
    QString FExt;
    QByteArray FExtRaw; // the extension as stored, written back as it was
    bool FHasAlpha = false;
    mutable QImage FPrepared;
    mutable int FPreparedQuarter = -1;
    mutable QSize FPreparedLimit;
};
