#pragma once
// Renders the first page of a PDF file through pdftoppm at 254 dpi (10 pixels per mm) and
// finds where dark lines cross a row or column of it.

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <vector>

inline bool HavePdfRenderer()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Grey scale, without antialiasing, so hairlines come out as whole dark pixels.
inline QImage RenderPdfPage(const QString& pdf)
{
    const QString prefix = pdf + QStringLiteral("-page");
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-gray"), QStringLiteral("-aa"),
                   QStringLiteral("no"), QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-f"),
                   QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"),
                   QStringLiteral("-png"), pdf, prefix});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_Grayscale8);
}

// The first pixel of each run of dark pixels along row y (horizontal) or column x.
inline std::vector<int> DarkEdges(const QImage& page, int at, bool horizontal)
{
    std::vector<int> edges;
    const int n = horizontal ? page.width() : page.height();
    bool inDark = false;
    for (int i = 0; i < n; ++i) {
        const int grey = horizontal ? qGray(page.pixel(i, at)) : qGray(page.pixel(at, i));
        const bool dark = grey < 128;
        if (dark && !inDark)
            edges.push_back(i);
        inDark = dark;
    }
    return edges;
}
