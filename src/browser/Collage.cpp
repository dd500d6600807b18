/*
 * These functions build a picture collage. A seeded random generator and shuffle give a repeatable
 * order. A recursive listing collects the picture files. Helpers turn millimetres, row numbers and
 * the circle form into pixel bounds. TCollageBuilder fills the target row by row from top to
 * bottom: each picture is scaled to the row's height and placed left to right within the row's
 * span. When the list is used up it is shuffled again, and a picture cut at the right edge can
 * continue on the next row. Each draw holds the shared mutex.
 */
#include "browser/Collage.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QRegion>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "browser/ScaledPicture.h"
#include "platform/Rounding.h"

int TCollageRandom::Next(int n)
{
    // The seed advances even when n is 0 or less. Example from seed 0: the seed becomes 1, and
    // Next(10) gives (1×10)>>32 = 0.
    FSeed = FSeed * 134775813u + 1u;
    if (n <= 0)
        return 0;
    return int((std::uint64_t(FSeed) * std::uint64_t(n)) >> 32);
}

void Shuffle(QStringList& files, TCollageRandom& random)
{
    const int count = int(files.size());
    // Example: 0 files give no swaps (−2), 1 file gives one swap of item 0 with itself. a and b
    // may be equal for any count.
    for (int i = 0; i < count * 3 - 2; ++i) {
        const int a = random.Next(count);
        const int b = random.Next(count);
        files.swapItemsAt(a, b);
    }
}

void SortAndShuffle(QStringList& files, TCollageRandom& random)
{
    // The order is case-insensitive, with a case-sensitive tie-break. The result does not depend
    // on the order the file system returns, so together with the fixed seed the shuffle repeats.
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    Shuffle(files, random);
}

namespace {

void ListInto(const QString& folder, bool subDirs, const std::function<bool()>& stop,
              const std::function<void(int)>& found, QSet<QString>& seen, QStringList& out)
{
    // The canonical path catches folders reached again through links. A path with no canonical
    // form (for example, a missing folder) ends the listing for that branch.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
    static const QStringList extensions{QStringLiteral("bmp"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                        QStringLiteral("tif"), QStringLiteral("gif"), QStringLiteral("png")};
    const QDir dir(folder);
    const QFileInfoList files = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort);
    // Because the extensions form the outer loop, files come grouped by extension. Within each
    // group they keep the directory's unsorted order.
    for (const QString& ext : extensions) {
        for (const QFileInfo& info : files) {
            if (stop && stop())
                return;
            if (info.fileName().startsWith(QLatin1Char('.')) || info.suffix().compare(ext, Qt::CaseInsensitive) != 0)
                continue;
            out << info.absoluteFilePath();
            // out is shared across the recursion, so found is given the running total, not the
            // count for this folder.
            if (found && out.size() % 5 == 0)
                found(int(out.size()));
        }
    }
    if (!subDirs)
        return;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort)) {
        if (stop && stop())
            return;
        if (!info.fileName().startsWith(QLatin1Char('.')))
            ListInto(info.absoluteFilePath(), true, stop, found, seen, out);
    }
}

} // namespace

QStringList ListCollageFiles(const QString& folder, bool subDirs, const std::function<bool()>& stop,
                             const std::function<void(int)>& found)
{
    QSet<QString> seen;
    QStringList files;
    ListInto(folder, subDirs, stop, found, seen, files);
    return files;
}

QSize CollagePixelSize(double widthMM, double heightMM, int dpi)
{
    // Example: 100 mm at 300 dpi gives 100×300/25.4 = 1181.1, rounded to 1181. Each side is at
    // least 1.
    return {std::max(1, RoundToInt(widthMM * dpi / 25.4)), std::max(1, RoundToInt(heightMM * dpi / 25.4))};
}

int CollageRowTop(int height, int k, int rows)
{
    // Example: height 1000 with 3 rows gives tops 0, 333, 667 and 1000. A row count of 0 or less
    // counts as 1.
    return RoundToInt(double(height) * k / std::max(rows, 1));
}

std::pair<int, int> CircleRowSpan(int width, int height, int top, int bottom)
{
    // A row that spans the centre line gets the full width.
    if (2 * top < height && height <= 2 * bottom)
        return {0, width};
    const auto d = [height](int y) {
        if (y >= height || y < 0)
            return 0;
        // √(y·(h−y)) is the half-chord, at height y, of a circle whose diameter is h. Rows outside
        // 0…h−1 give 0.
        return RoundToInt(std::sqrt(double(y) * height - double(y) * y));
    };
    // The row's edge nearer the centre, which is the wider chord, sets the span; it is scaled by
    // width/height for an ellipse. Example: 1000×1000, rows 0–250: d(250) = √(250·750) ≈ 433, so
    // the span is 67…933.
    const int m = RoundToInt(double(std::max(d(top), d(bottom))) * width / height);
    return {RoundToInt(width / 2.0 - m), RoundToInt(m + width / 2.0)};
}

TCollageBuilder::TCollageBuilder(QImage& target, QMutex& lock, int rows, TFillForm form)
    : FTarget(target), FLock(lock), FRows(std::max(rows, 1)), FForm(form)
{
}

QImage TCollageBuilder::LoadForRow(const QString& file, int rowHeight) const
{
    return ReadPictureScaled(file, [rowHeight](const QSize& natural) {
        // Example: a 400×300 picture on a 150-pixel row becomes 200 wide. The width is kept within
        // 1…65535.
        const qint64 width = qint64(natural.width()) * rowHeight / natural.height();
        return QSize(int(std::clamp<qint64>(width, 1, 65535)), rowHeight);
    });
}

void TCollageBuilder::Draw(const QImage& picture, int x, int y)
{
    // The mutex is held for the whole draw, so the preview never copies a half-drawn picture.
    QMutexLocker lock(&FLock);
    QPainter painter(&FTarget);
    if (FForm == TFillForm::Kreis)
        painter.setClipRegion(QRegion(0, 0, FTarget.width(), FTarget.height(), QRegion::Ellipse));
    painter.drawImage(QPoint(x, y), picture);
}

// files is taken by value, so shuffling it does not reorder the caller's list.
bool TCollageBuilder::Build(QStringList files, TCollageRandom& random, const std::function<bool()>& stop,
                            const std::function<void()>& drawn)
{
    const int count = int(files.size());
    const int width = FTarget.width(), height = FTarget.height();
    if (count == 0 || width <= 0 || height <= 0)
        return false;
    int next = 0;     // the next picture of the list
    bool drewInPass = false; // a picture of this pass through the list was drawn
    bool any = false;
    int row = 0;
    int top = 0, bottom = CollageRowTop(height, 1, FRows);
    auto span = FForm == TFillForm::Kreis ? CircleRowSpan(width, height, top, bottom) : std::pair{0, width};
    int x = span.first;
    QString current;  // a picture cut at the right edge, continued on the next row
    const auto nextRow = [&]() {
        ++row;
        top = CollageRowTop(height, row, FRows);
        bottom = CollageRowTop(height, row + 1, FRows);
        span = FForm == TFillForm::Kreis ? CircleRowSpan(width, height, top, bottom) : std::pair{0, width};
        return top < height && row < FRows;
    };
    while (true) {
        if (stop && stop())
            return false;
        // Rows can have no pixels when there are more rows than pixel lines, since rounding then
        // gives equal tops.
        if (bottom <= top) { // a row without pixels
            if (!nextRow())
                break;
            x = span.first;
            current.clear();
            continue;
        }
        QString file = current;
        current.clear();
        if (file.isEmpty()) {
            if (next == count) {
                // A pass that drew nothing would go round for ever.
                if (!drewInPass)
                    break;
                drewInPass = false;
                Shuffle(files, random);
                next = 0;
            }
            file = files[next++];
        }
        const QImage picture = LoadForRow(file, bottom - top);
        // An unreadable file is skipped without drawing. If every file fails, the pass ends with
        // drewInPass still false and the build stops.
        if (picture.isNull())
            continue;
        drewInPass = true;
        any = true;
        Draw(picture, x, top);
        if (drawn)
            drawn();
        const int start = x;
        x += picture.width();
        if (x < span.second)
            continue;
        // The row ends once x reaches the span's right edge. The picture is cut only if it runs
        // past that edge.
        const bool cut = x > span.second;
        if (!nextRow())
            break;
        if (FForm == TFillForm::Rechteck && cut) {
            // The cut-off part continues at the left edge of the next row.
            x = start - width;
            current = file;
        } else {
            x = span.first;
        }
    }
    return any;
}
