// The listing data of the directory figures: texts, branch lines, the image list stream,
// the plain encoding and the layout.

#include <gtest/gtest.h>

#include <QLocale>
#include <QtEndian>

#include "DirListTestSupport.h"
#include "dirlist/ImageListStream.h"
#include "dirlist/MMFontHelper.h"
#include "document/uStreamHelp.h"

namespace {

TFont Arial(int points)
{
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = 72;
    font.SetSize(points);
    return font;
}

} // namespace

TEST(TreeData, SizeTextsInKilobytesWithTheGroupSeparator)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    struct TCase {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "1 KB"},        {10, "1 KB"},       {1024, "1 KB"},          {1536, "2 KB"},
        {1536000, "1.500 KB"}, {1073741824, "1.048.576 KB"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FileSizeText(c.bytes, german), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(TreeData, SwitchesAndColumnsStayConsistent)
{
    TKtTreeData data;
    data.SetShowTime(true);
    EXPECT_TRUE(data.ShowTime());
    data.SetShowDate(false);
    EXPECT_FALSE(data.ShowTime());
    data.SetShowTime(true); // no time without the date
    EXPECT_FALSE(data.ShowTime());
    for (auto [in, out] : {std::pair{0, 1}, {-5, 1}, {2, 2}, {7, 3}}) {
        data.SetColumns(in);
        EXPECT_EQ(data.Columns(), out) << in;
    }
}

TEST(TreeData, BranchLinesFollowTheCheckedEntries)
{
    auto root = SampleListing();
    // Leave out "Jazz" (and so c.mp3): "Rock" becomes the last checked child of "Alben".
    TDirNode& jazz = *root->Children[0]->Children[0]->Children[1];
    SetNodeChecked(jazz, false);
    EXPECT_FALSE(jazz.Children[0]->Checked);
    TKtTreeData data;
    data.BuildFrom(*root);

    struct TExpect {
        const char* name;
        int level;
        std::uint32_t mask;
        bool lastChecked, checked, children;
    } expected[] = {
        {"CD-ROM", 0, 0x0, false, true, true},
        {"Musik", 1, 0x0, false, true, true},
        {"Alben", 2, 0x0, false, true, true},
        {"Rock", 3, 0x8, true, true, true},
        {"a.mp3", 4, 0x8, false, true, false},
        {"b.mp3", 4, 0x18, true, true, false},
        {"Jazz", 3, 0x8, false, false, true},
        {"c.mp3", 4, 0x18, false, false, false},
        {"liesmich mit einem sehr langen Namen, der nicht passt.txt", 2, 0x4, true, true, false},
        {"Fotos", 1, 0x0, false, true, true},
        {"x.jpg", 2, 0x4, true, true, false},
        {"notiz.txt", 1, 0x2, true, true, false},
    };
    ASSERT_EQ(data.Items.size(), std::size(expected));
    for (std::size_t i = 0; i < data.Items.size(); ++i) {
        const TKtTreeItem& item = data.Items[i];
        const TExpect& e = expected[i];
        EXPECT_EQ(item.Name, QString::fromLatin1(e.name));
        EXPECT_EQ(item.Level, e.level) << e.name;
        EXPECT_EQ(item.LineMask, e.mask) << e.name;
        EXPECT_EQ(item.IsLastChecked, e.lastChecked) << e.name;
        EXPECT_EQ(item.Checked, e.checked) << e.name;
        EXPECT_EQ(item.HasChildren, e.children) << e.name;
    }
    EXPECT_TRUE(data.Items[3].SizeText.isEmpty()); // folders carry no texts
    EXPECT_FALSE(data.Items[4].SizeText.isEmpty());

    // Checking an entry checks its way up.
    SetNodeChecked(*jazz.Children[0], true);
    EXPECT_TRUE(jazz.Checked);
}

TEST(TreeData, DeepLevelsNeverShiftBeyondTheMask)
{
    // A chain 40 folders deep: levels from 32 on have no bit and count as closed.
    auto root = std::make_unique<TDirNode>();
    root->Name = QStringLiteral("root");
    root->IsDir = true;
    TDirNode* at = root.get();
    for (int i = 0; i < 40; ++i)
        at = &Add(*at, QStringLiteral("d%1").arg(i), true);
    TKtTreeData data;
    data.BuildFrom(*root);
    ASSERT_EQ(data.Items.size(), 41u);
    EXPECT_EQ(data.Items[40].Level, 40);
    EXPECT_EQ(data.Items[40].LineMask, 0xFFFFFFFEu); // every level 1...31 is a last child
    EXPECT_TRUE(LineMaskHas(0, 32));
    EXPECT_TRUE(LineMaskHas(0, 1000));
    EXPECT_TRUE(LineMaskHas(0, -1));
    EXPECT_FALSE(LineMaskHas(0, 31));
}

TEST(TreeData, FitTextShortensWithDotsOrGivesNothing)
{
    const TMMFontHelper fm(Arial(10));
    const QString name = QStringLiteral("Ein ziemlich langer Dateiname.txt");
    const double full = fm.TextWidth(name);
    EXPECT_EQ(fm.FitText(name, full + 0.01), name);
    const QString half = fm.FitText(name, full / 2);
    ASSERT_TRUE(half.endsWith(QStringLiteral("...")));
    const QString prefix = half.chopped(3);
    EXPECT_TRUE(name.startsWith(prefix));
    EXPECT_LE(fm.TextWidth(half), full / 2);
    // One more character would not fit.
    EXPECT_GT(fm.TextWidth(name.left(prefix.size() + 1) + QStringLiteral("...")), full / 2);
    EXPECT_EQ(fm.FitText(name, 0.5), QString());
    EXPECT_EQ(fm.FitText(QString(), 0), QString());
    // 10 points at 720 dpi: a line is somewhat more than 10 / 72 inch high.
    EXPECT_GT(fm.TextHeight(QStringLiteral("Xy")), 3.5);
    EXPECT_LT(fm.TextHeight(QStringLiteral("Xy")), 5.0);
}

TEST(TreeData, PlainEncodingRoundTripsByteForByte)
{
    TKtTreeData data = SampleTreeData();
    data.SetColumns(2);
    data.ShowType = true;
    data.SetShowTime(true);
    TMemoryStream first;
    data.SaveToStream(first);
    first.SetPosition(0);
    TKtTreeData read;
    read.LoadFromStream(first);
    EXPECT_EQ(first.Remaining(), 0);
    TMemoryStream second;
    read.SaveToStream(second);
    EXPECT_EQ(second.Data(), first.Data());
    ASSERT_EQ(read.Images().size(), 2u);
    EXPECT_EQ(read.Images()[0], DefaultFolderIcon());
    EXPECT_EQ(read.Images()[1], DefaultFileIcon());
    EXPECT_EQ(read.IconPictures().size(), 2u);
    EXPECT_EQ(read.Columns(), 2);
    EXPECT_TRUE(read.ShowType);
    EXPECT_TRUE(read.ShowTime());

    TKtTreeData copy;
    copy.Assign(data);
    TMemoryStream third;
    copy.SaveToStream(third);
    EXPECT_EQ(third.Data(), first.Data());
}

TEST(TreeData, IconPicturesAreRunsOfOpaquePixels)
{
    QImage icon(4, 2, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixel(0, 0, qRgba(255, 0, 0, 255));
    icon.setPixel(1, 0, qRgba(255, 0, 0, 255));
    icon.setPixel(2, 0, qRgba(0, 0, 255, 200)); // above 196: opaque
    icon.setPixel(3, 1, qRgba(0, 255, 0, 196)); // not above: left out
    const TIconPicture runs = IconPicture(icon);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].X, 0);
    EXPECT_EQ(runs[0].Length, 2);
    EXPECT_EQ(runs[0].Color, RGB(255, 0, 0));
    EXPECT_EQ(runs[1].X, 2);
    EXPECT_EQ(runs[1].Color, RGB(0, 0, 255));
}

// An image list as the common controls write it, by hand: two 2 x 2 icons in a 24-bit strip
// of four per row and a 1-bit mask.
QByteArray HandMadeImageList(std::uint16_t count = 2, std::uint16_t side = 2)
{
    auto le16 = [](QByteArray& b, std::uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); };
    auto le32 = [](QByteArray& b, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xFF));
    };
    QByteArray b;
    le16(b, 0x4C49);
    le16(b, 0x101);
    le16(b, count);
    le16(b, 4); // capacity
    le16(b, 4); // growth
    le16(b, side);
    le16(b, side);
    le32(b, 0xFFFFFFFF);
    le16(b, 0x0018 | 0x0001); // 24-bit colour with mask
    for (int i = 0; i < 4; ++i)
        le16(b, 0xFFFF);
    auto bitmap = [&](int bits, const QByteArray& palette, const QByteArray& rows) {
        const int headers = 14 + 40 + palette.size();
        b.append("BM");
        le32(b, std::uint32_t(headers + rows.size()));
        le32(b, 0);
        le32(b, std::uint32_t(headers));
        le32(b, 40);
        le32(b, 8);
        le32(b, 2);
        le16(b, 1);
        le16(b, std::uint16_t(bits));
        le32(b, 0);
        le32(b, std::uint32_t(rows.size()));
        le32(b, 0);
        le32(b, 0);
        le32(b, 0);
        le32(b, 0);
        b.append(palette);
        b.append(rows);
    };
    // Bottom-up rows of 8 pixels, 24 bytes each: icon 0 red, icon 1 blue, the rest black.
    QByteArray colour;
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 8; ++x) {
            const char* bgr = x < 2 ? "\x00\x00\xff" : x < 4 ? "\xff\x00\x00" : "\x00\x00\x00";
            colour.append(bgr, 3);
        }
    bitmap(24, {}, colour);
    // Mask: the top-left pixel of icon 0 (x 0 of the top row, the second row stored) is
    // transparent; padded rows of 4 bytes.
    const QByteArray palette("\x00\x00\x00\x00\xff\xff\xff\x00", 8);
    QByteArray mask;
    mask.append(char(0x00)).append(3, '\0');       // bottom row: all opaque
    mask.append(char(0x80)).append(3, '\0');       // top row: pixel 0 transparent
    bitmap(1, palette, mask);
    return b;
}

TEST(TreeData, HandMadeImageListReadsWithItsMask)
{
    const QByteArray bytes = HandMadeImageList();
    TMemoryStream s(bytes + QByteArray("tail"));
    const std::vector<QImage> images = ReadImageList(s);
    EXPECT_EQ(s.Remaining(), 4); // the position is right after the list
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].size(), QSize(2, 2));
    EXPECT_EQ(qAlpha(images[0].pixel(0, 0)), 0);
    EXPECT_EQ(images[0].pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(images[0].pixel(1, 1), qRgb(255, 0, 0));
    EXPECT_EQ(images[1].pixel(0, 0), qRgb(0, 0, 255));
}

TEST(TreeData, DamagedImageListsAreRefusedNotTrusted)
{
    const QByteArray good = HandMadeImageList();
    std::vector<QByteArray> damaged;
    damaged.push_back(good.left(20));               // header cut
    damaged.push_back(good.left(good.size() - 1));  // mask rows cut
    QByteArray magic = good;
    magic[0] = 'X';
    damaged.push_back(magic);
    QByteArray side = good;
    qToLittleEndian<std::uint16_t>(5000, side.data() + 10);
    damaged.push_back(side);
    QByteArray tall = good;
    qToLittleEndian<std::int32_t>(0x7FFFFFF, tall.data() + 28 + 22); // strip height far beyond the bytes
    damaged.push_back(tall);
    QByteArray depth = good;
    qToLittleEndian<std::uint16_t>(7, depth.data() + 28 + 28);
    damaged.push_back(depth);
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        TMemoryStream s(damaged[i]);
        EXPECT_THROW(ReadImageList(s), EReadError) << i;
    }
    // A count beyond what the strip holds gives the icons that are there.
    QByteArray many = good;
    qToLittleEndian<std::uint16_t>(60000, many.data() + 4);
    TMemoryStream s(many);
    EXPECT_EQ(ReadImageList(s).size(), 4u);
}

TEST(TreeData, ItemCountsAndLevelsFromRecordsAreChecked)
{
    TMemoryStream huge;
    StreamWriteInt(huge, 0x7FFFFFFF);
    huge.SetPosition(0);
    TKtTreeData data;
    EXPECT_THROW(data.LoadFromStream(huge), EReadError);

    // One item at level 1,000,000 and columns 0: the level is held, the columns become 1.
    TMemoryStream s;
    StreamWriteInt(s, 1);
    for (int i = 0; i < 5; ++i)
        StreamWriteString(s, QStringLiteral("x"));
    StreamWriteInt(s, 1000000);
    StreamWriteInt(s, -1);
    StreamWriteInt(s, 99); // no such icon
    for (int i = 0; i < 4; ++i)
        StreamWriteByte(s, 1);
    s.WriteBuffer(HandMadeImageList().constData(), HandMadeImageList().size());
    StreamWriteInt(s, 0);
    for (int i = 0; i < 7; ++i)
        StreamWriteByte(s, 1);
    s.SetPosition(0);
    data.LoadFromStream(s);
    ASSERT_EQ(data.Items.size(), 1u);
    EXPECT_EQ(data.Items[0].Level, kMaxTreeLevel);
    EXPECT_EQ(data.Columns(), 1);
    // Drawing such an item does nothing out of bounds.
    const TKtTreeLayout layout = data.LayOut(Arial(10), 100, 50);
    EXPECT_EQ(layout.Rows.size(), 1u);
}

TEST(TreeData, LayoutFillsColumnsAndStopsAfterTheLast)
{
    TKtTreeData data = SampleTreeData(); // 12 entries, all checked
    const TFont font = Arial(10);
    const double h = TMMFontHelper(font).TextHeight(QStringLiteral("Xy")) * 1.05;
    data.SetColumns(2);
    // Room for 5 rows per column: 10 entries drawn, the last two left out.
    const TKtTreeLayout layout = data.LayOut(font, 200, 5.5 * h);
    ASSERT_EQ(layout.Rows.size(), 10u);
    EXPECT_EQ(layout.Rows[4].Column, 0);
    EXPECT_EQ(layout.Rows[5].Column, 1);
    EXPECT_EQ(layout.Rows[5].Row, 0);
    EXPECT_NEAR(layout.ColumnWidth, 100, 1e-9);
    EXPECT_NEAR(layout.NameWidth + layout.SizeWidth + layout.TypeWidth + layout.DateWidth, 100, 1e-9);
    // A box lower than one row draws nothing.
    EXPECT_TRUE(data.LayOut(font, 200, h * 0.9).Rows.empty());
    // A column narrower than the sample texts scales them all down.
    const TKtTreeLayout narrow = data.LayOut(font, 40, 100);
    EXPECT_NEAR(narrow.NameWidth + narrow.SizeWidth + narrow.DateWidth, 20, 1e-9);
    // The long name is fitted with dots.
    EXPECT_TRUE(layout.Rows[8].Name.endsWith(QStringLiteral("...")));
}
