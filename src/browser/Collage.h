#pragma once
// The index print collage: the pictures of a folder in rows of equal height filling an area
// at 300 dpi, either the whole rectangle or the circle inside it. Built by a worker while the
// window shows it growing; the worker draws into the shared bitmap under a lock, which the
// window's preview takes too.

#include <QImage>
#include <QMutex>
#include <QSize>
#include <QStringList>
#include <cstdint>
#include <functional>

// The program's repeatable random numbers: seed := seed × 134775813 + 1 (mod 2^32); a number
// below n is the upper 32 bits of seed × n. Seeded with 0, so a folder gives the same collage
// each time the window opens.
class TCollageRandom {
public:
    int Next(int n);
    std::uint32_t Seed() const { return FSeed; }

private:
    std::uint32_t FSeed = 0;
};

// Sorted, then count × 3 − 2 exchanges of two random entries.
void SortAndShuffle(QStringList& files, TCollageRandom& random);
void Shuffle(QStringList& files, TCollageRandom& random);

// The pictures of folder (bmp, jpg, jpeg, tif, gif, png in this order; names beginning with "."
// skipped), then with subfolders theirs, recursively; a folder reached again through a link is
// not listed twice. found is told the count after every fifth file; stop ends the listing.
QStringList ListCollageFiles(const QString& folder, bool subDirs, const std::function<bool()>& stop,
                             const std::function<void(int)>& found = {});

enum class TFillForm { Rechteck = 0, Kreis = 1 };

// Pixels of an area in mm at dpi, by the program's rounding rule.
QSize CollagePixelSize(double widthMM, double heightMM, int dpi = 300);
// Top edge of row k of rows in height pixels.
int CollageRowTop(int height, int k, int rows);
// Left and right edge of a row of the circle fill (the full width on the centre line).
std::pair<int, int> CircleRowSpan(int width, int height, int top, int bottom);

class TCollageBuilder {
public:
    // Draws into target (already sized and white), holding lock while it draws.
    TCollageBuilder(QImage& target, QMutex& lock, int rows, TFillForm form);

    // Fills the area with files (shuffled again with random each time the list is used up).
    // False when nothing could be drawn or stop ended it. drawn follows every picture.
    bool Build(QStringList files, TCollageRandom& random, const std::function<bool()>& stop,
               const std::function<void()>& drawn = {});

private:
    // The picture at the row's height and its proportional width (at least 1 pixel).
    QImage LoadForRow(const QString& file, int rowHeight) const;
    void Draw(const QImage& picture, int x, int y);

    QImage& FTarget;
    QMutex& FLock;
    int FRows;
    TFillForm FForm;
};
