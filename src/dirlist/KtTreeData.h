#pragma once
// The data of a directory and file listing figure: the entries in tree order with their
// texts, the small icons of their file types (kept as the image list bytes they came in,
// and as vector pictures that scale without blurring) and the layout switches. Drawing
// lays the checked entries out in one to three columns inside a turned box.

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"
#include "platform/MemoryStream.h"

class TScaleCanvas;
class TTransform;
struct TDirNode;

// Deepest level an entry may have; deeper levels in a record are held to it.
inline constexpr int kMaxTreeLevel = 255;
// Levels that have a bit in the line mask.
inline constexpr int kLineMaskBits = 32;

struct TKtTreeItem {
    QString Name;
    QString TypeName;
    QString SizeText;
    QString DateText;
    QString TimeText;
    int Level = 0;
    // Bit n set: no vertical branch line at level n in this row.
    std::uint32_t LineMask = 0;
    bool HasChildren = false;
    bool Expanded = false;
    bool Checked = true;
    bool IsLastChecked = false;
    int ImageIndex = -1;
};

// True when bit n of the mask is set; levels beyond the mask count as set (no line).
bool LineMaskHas(std::uint32_t mask, int level);

// One icon as horizontal runs of opaque pixels of one colour, in icon pixels.
struct TIconRun {
    std::int16_t X = 0, Y = 0, Length = 0;
    TColor Color = 0;
};
using TIconPicture = std::vector<TIconRun>;
TIconPicture IconPicture(const QImage& icon);

// Where each checked entry goes, with its texts fitted: what drawing needs beyond the canvas.
struct TKtTreeLayout {
    double RowHeight = 0;
    double TextHeight = 0;
    double ColumnWidth = 0;
    double NameWidth = 0, SizeWidth = 0, TypeWidth = 0, DateWidth = 0;
    struct TRow {
        int Item = 0;
        int Column = 0;
        int Row = 0;
        QString Name, Size, Type, Date;
        double SizeTextWidth = 0;
    };
    std::vector<TRow> Rows;
};

class TKtTreeData {
public:
    std::vector<TKtTreeItem> Items;

    int Columns() const { return FColumns; }
    // Held to 1...3.
    void SetColumns(int columns);
    bool ShowLines = true;
    bool ShowIcons = true;
    bool ShowPlusMinus = true;
    bool ShowSize = true;
    bool ShowType = false;
    bool ShowDate() const { return FShowDate; }
    // Switching the date off switches the time off as well.
    void SetShowDate(bool on);
    bool ShowTime() const { return FShowTime; }
    void SetShowTime(bool on) { FShowTime = on && FShowDate; }

    const std::vector<QImage>& Images() const { return FImages; }
    void SetImages(std::vector<QImage> images);
    const std::vector<TIconPicture>& IconPictures() const { return FIconPictures; }

    // The plain encoding: items, image list, columns, the seven switches.
    void SaveToStream(TMemoryStream& stream) const;
    // Raises EReadError on damage (counts beyond the bytes left, a broken image list).
    void LoadFromStream(TMemoryStream& stream);
    void Assign(const TKtTreeData& source);

    // From a listed folder: one item per node in tree order, the branch lines worked out
    // from the checked nodes; the icons are the caller's.
    void BuildFrom(const TDirNode& root);

    TKtTreeLayout LayOut(const TFont& font, double width, double height) const;
    // Draws into the box of the given size and centre, turned by angle degrees about it.
    void Draw(TScaleCanvas& canvas, const TFont& font, double angle, double height, double width, double centreY,
              double centreX) const;

private:
    void RebuildIconPictures();

    int FColumns = 1;
    bool FShowDate = true;
    bool FShowTime = false;
    std::vector<QImage> FImages;
    // The image list as read or last written, so that a record is written back as it came.
    QByteArray FImageListBytes;
    std::vector<TIconPicture> FIconPictures;
};

// "1 KB" for 1 ... 1024 bytes, else the kilobytes rounded, with the locale's group
// separator, followed by " KB".
QString FileSizeText(qint64 bytes, const QLocale& locale = QLocale());
