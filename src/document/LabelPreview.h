#pragma once
// Thumbnails of label files: draws the first design of a file into a bitmap without making
// a document. Reads through the same checked stream as the loader and draws at most
// kMaxPreviewFigures figure records.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

inline constexpr int kMaxPreviewFigures = 32000;

// The bitmap gets the label's aspect ratio within the box. False when the bytes are not a
// label file or the sheet marker is missing; a design cut short draws what came before.
bool DrawLabelPreview(const QByteArray& bytes, QSize box, QImage& image);
bool DrawLabelPreviewOfFile(const QString& fileName, QSize box, QImage& image);
