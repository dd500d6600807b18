// Renders an SVG icon into PNG files of the sizes icon themes look up first:
// render_icons ICON.svg OUTDIR NAME SIZE... writes OUTDIR/<size>x<size>/NAME.png.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

// Loads the SVG once, then handles the sizes in the order given, rendering each into a transparent
// square and saving it under its own size folder. Processing stops at the first bad size or failed
// write, so images from earlier sizes stay on disk. Exit code 2 means bad arguments, 1 means
// unreadable input or unwritable output.
int main(int argc, char** argv)
{
    // Must be set before QGuiApplication is built so it runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fputs("Usage: render_icons ICON.svg OUTDIR NAME SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer svg(args[1]);
    if (!svg.isValid()) {
        std::fprintf(stderr, "render_icons: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString& sizeText : args.mid(4)) {
        // Non-numeric text yields 0, which the range check rejects.
        const int size = sizeText.toInt();
        if (size <= 0 || size > 1024) {
            std::fprintf(stderr, "render_icons: bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        // Fill is needed because a new QImage holds undefined pixels.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        svg.render(&painter);
        // Ends painting so the image is complete before it is saved.
        painter.end();
        // %2 is used twice: OUTDIR "out" and size 48 give "out/48x48".
        const QString folder = QStringLiteral("%1/%2x%2").arg(args[2]).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + QLatin1Char('/') + args[3] + QStringLiteral(".png"))) {
            std::fprintf(stderr, "render_icons: cannot write into %s\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
