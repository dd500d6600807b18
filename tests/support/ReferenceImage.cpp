#include "support/ReferenceImage.h"

#include <QDir>
#include <cstdlib>

::testing::AssertionResult MatchesReference(const QImage& image, const QString& name, int tolerance,
                                            double maxBadFraction)
{
    const QString path = QString(VORNIX_TEST_DATA) + "/" + name + ".png";
    const QImage actual = image.convertToFormat(QImage::Format_ARGB32);
    if (qgetenv("VORNIX_UPDATE_REFERENCES") == "1") {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!actual.save(path))
            return ::testing::AssertionFailure() << "cannot write " << path.toStdString();
        return ::testing::AssertionSuccess();
    }
    const QImage expected = QImage(path).convertToFormat(QImage::Format_ARGB32);
    if (expected.isNull())
        return ::testing::AssertionFailure() << "no reference image " << path.toStdString()
                                             << " (run with VORNIX_UPDATE_REFERENCES=1)";
    if (expected.size() != actual.size())
        return ::testing::AssertionFailure() << "size differs from " << path.toStdString();
    qint64 bad = 0;
    for (int y = 0; y < actual.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(actual.constScanLine(y));
        const auto* e = reinterpret_cast<const QRgb*>(expected.constScanLine(y));
        for (int x = 0; x < actual.width(); ++x) {
            const int d = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                    std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            if (d > tolerance)
                ++bad;
        }
    }
    const double fraction = double(bad) / double(std::max<qint64>(1, qint64(actual.width()) * actual.height()));
    if (fraction > maxBadFraction) {
        const QString failed = QDir::temp().filePath(name + ".actual.png");
        actual.save(failed);
        return ::testing::AssertionFailure() << bad << " pixels differ from " << path.toStdString()
                                             << "; rendered image saved as " << failed.toStdString();
    }
    return ::testing::AssertionSuccess();
}
