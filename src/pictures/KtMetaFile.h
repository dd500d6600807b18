#pragma once
// The vector image of a picture figure: a placeable Windows metafile or an enhanced
// metafile, kept as its bytes and interpreted on every draw. Bytes that are neither are kept
// as they came (so a document saves them back unchanged) and draw as a crossed box.

#include <QByteArray>
#include <QString>

#include "platform/Types.h"

class TCanvas;

class TKtMetaFile {
public:
    enum class TFormat { None, Wmf, Emf };

    // More than 100 bytes, record type 1 first and the enhanced signature at offset 40.
    static bool IsEMF(const QByteArray& bytes);

    // Decides by content; false (bytes kept, format None) when the header is wrong:
    // "falsches WMF Format" / "falsches EMF Format" in reason.
    bool LoadFromBytes(const QByteArray& bytes, QString* reason = nullptr);
    // ELocalizedError IDS_CANNOTREADPICT when the file cannot be read or is no metafile.
    void LoadFromFile(const QString& path);
    void Clear();

    TFormat Format() const { return FFormat; }
    bool IsEmpty() const { return FBytes.isEmpty(); }
    // What is stored: the placeable header and the records, or the enhanced file up to its
    // total size, or the undecodable bytes as they came.
    const QByteArray& Bytes() const { return FBytes; }
    // The picture's bounds in its own units (1 × 1 when unknown).
    TRect SourceRect() const { return FSourceRect; }
    int Width() const;
    int Height() const;

    // Plays the records into the device box of the given centre and size, turned by angle
    // degrees (clockwise on the page).
    void Draw(TCanvas& canvas, TPoint centre, int width, int height, double angle) const;

private:
    QByteArray FBytes;
    TFormat FFormat = TFormat::None;
    TRect FSourceRect{0, 0, 1, 1};
};
