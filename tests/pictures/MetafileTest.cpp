/*
 * Tests TKtMetaFile by building small placeable WMF files byte by byte with TWmfBuilder, loading
 * them with LoadFromBytes and replaying them through Draw onto a TRecordingCanvas. The recorded
 * LineTo and Polygon calls are then compared with hand-worked coordinates. The builder collects
 * records first and only in Bytes wraps them in the placeable header, its checksum, the standard
 * header and the end record, so any record sequence can be tested. Further tests check that a
 * failed load keeps the bytes, that damaged records stop or are skipped, and that every shared
 * sample file draws inside a circle round its box at several angles.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>

#include "pictures/KtMetaFile.h"
#include "platform/Canvas.h"
#include "platform/RecordingCanvas.h"

namespace {

// A placeable metafile with bounding box (0, 0)–(1000, 500) and the given records (16-bit
// words: function, parameters), ended by the end record.
class TWmfBuilder {
public:
    // Appends one record: a 32-bit size in 16-bit words, then the function and each parameter as a
    // little-endian word. The size counts the size field's two words and the function word, hence
    // 3; for example, two parameters give size 5 and 10 bytes. Returns the builder so calls chain.
    TWmfBuilder& Record(std::uint16_t function, std::vector<std::int16_t> params)
    {
        Put32(FRecords, std::uint32_t(3 + params.size()));
        Put16(FRecords, function);
        for (std::int16_t p : params)
            Put16(FRecords, std::uint16_t(p));
        return *this;
    }
    // Assembles the file as the 22-byte placeable header, the 18-byte standard header, then the
    // collected records and the end record. checksumDelta is added to the correct checksum, so any
    // nonzero value yields a header the loader must refuse.
    QByteArray Bytes(int checksumDelta = 0) const
    {
        QByteArray file;
        // The placeable signature, then handle 0, the box left, top, right and bottom (0, 0, 1000,
        // 500), 1440 units per inch, and four reserved zero bytes.
        Put32(file, 0x9AC6CDD7);
        for (std::uint16_t v : {0, 0, 0, 1000, 500, 1440})
            Put16(file, v);
        Put32(file, 0);
        std::uint16_t sum = 0;
        // The checksum XORs the ten 16-bit words written so far: 4 signature bytes, 12 bytes of
        // words and 4 reserved bytes make 20 bytes.
        for (int i = 0; i < 10; ++i)
            sum ^= qFromLittleEndian<std::uint16_t>(file.constData() + 2 * i);
        Put16(file, std::uint16_t(sum + checksumDelta));
        // Works on a copy so Bytes stays const and can be called again; the end record (size 3
        // words, function 0) is added only here.
        QByteArray records = FRecords;
        Put32(records, 3);
        Put16(records, 0);
        // The standard header: type, header size, version, size, objects, largest record, 0.
        Put16(file, 1);
        Put16(file, 9);
        Put16(file, 0x300);
        // File size in 16-bit words: the 18 header bytes plus all records, including the end
        // record, halved.
        Put32(file, std::uint32_t((18 + records.size()) / 2));
        Put16(file, 4);
        Put32(file, 16);
        Put16(file, 0);
        return file + records;
    }

private:
    // Little-endian writers: the low byte first, and a 32-bit value as its low word then its high
    // word.
    static void Put16(QByteArray& b, std::uint16_t v) { b.append(char(v & 0xFF)).append(char(v >> 8)); }
    static void Put32(QByteArray& b, std::uint32_t v) { Put16(b, std::uint16_t(v)); Put16(b, std::uint16_t(v >> 16)); }
    QByteArray FRecords;
};

// The window is 1000 × 500 from the origin, matching the placeable box, so window and box coincide
// and the mapping into any drawing box is a plain scale.
QByteArray Framed()
{
    return TWmfBuilder()
        .Record(0x020B, {0, 0})      // window origin
        .Record(0x020C, {500, 1000}) // window extent (y, x)
        .Record(0x0214, {0, 0})      // move to (0, 0)
        .Record(0x0213, {500, 1000}) // line to (1000, 500)
        .Record(0x041B, {400, 600, 100, 200}) // rectangle (200, 100)–(600, 400)
        .Bytes();
}

// Full paths of the plain files directly inside folder, sorted by name; a missing folder yields an
// empty list.
std::vector<QString> FilesIn(const QString& folder)
{
    std::vector<QString> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name))
        files.push_back(folder + u'/' + name);
    return files;
}

} // namespace

TEST(KtMetaFile, PlaceableHeaderAndSignatureAreChecked)
{
    TKtMetaFile meta;
    QString reason;
    EXPECT_TRUE(meta.LoadFromBytes(Framed(), &reason));
    EXPECT_EQ(meta.Format(), TKtMetaFile::TFormat::Wmf);
    // Width and Height come from the placeable box: 1000 − 0 and 500 − 0.
    EXPECT_EQ(meta.Width(), 1000);
    EXPECT_EQ(meta.Height(), 500);
    // The loader hands back exactly the bytes it was given.
    EXPECT_EQ(meta.Bytes(), Framed());

    // A checksum that is off by one makes the load fail with the format message.
    const QByteArray wrongSum = TWmfBuilder().Bytes(1);
    EXPECT_FALSE(meta.LoadFromBytes(wrongSum, &reason));
    EXPECT_EQ(reason, QStringLiteral("falsches WMF Format"));
    EXPECT_EQ(meta.Bytes(), wrongSum); // kept for saving

    // A 100-byte buffer with its first field and its field at offset 40 set as in an EMF header.
    // Both the EMF check and the load refuse it for its length, and the load reports the WMF
    // format message.
    QByteArray shortEmf(100, '\0');
    qToLittleEndian<std::uint32_t>(1, shortEmf.data());
    qToLittleEndian<std::uint32_t>(0x464D4520, shortEmf.data() + 40);
    EXPECT_FALSE(TKtMetaFile::IsEMF(shortEmf)); // 100 bytes are not enough
    EXPECT_FALSE(meta.LoadFromBytes(shortEmf, &reason));
    EXPECT_EQ(reason, QStringLiteral("falsches WMF Format"));
}

TEST(KtMetaFile, WindowMapsOntoTheBoxAndTurnsWithIt)
{
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(Framed()));
    TRecordingCanvas canvas;
    // The 200 × 100 box centred at (200, 100) spans (100, 50)–(300, 150), so each window unit is
    // 0.2 pixel. The rectangle corner (200, 100) lands at (100 + 40, 50 + 20) = (140, 70), and
    // (600, 400) lands at (220, 130).
    meta.Draw(canvas, TPoint{200, 100}, 200, 100, 0);
    std::vector<TRecordedCall> lines, polygons;
    for (const TRecordedCall& c : canvas.Calls()) {
        if (c.Name == QLatin1String("LineTo"))
            lines.push_back(c);
        if (c.Name == QLatin1String("Polygon"))
            polygons.push_back(c);
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Args, (std::vector<int>{300, 150})); // (1000, 500): the box's bottom-right corner
    ASSERT_EQ(polygons.size(), 1u);
    // The rectangle arrives as a closed five-point polygon, with its first corner repeated at the
    // end.
    EXPECT_EQ(polygons[0].Args, (std::vector<int>{140, 70, 220, 70, 220, 130, 140, 130, 140, 70}));

    // At 90° the rectangle is a turned polygon about the box's centre (200, 100).
    canvas.Clear();
    // Each corner offset (dx, dy) from the centre becomes (−dy, dx). For example, (140, 70) is
    // (−60, −30) and turns to (30, −60), that is (230, 40).
    meta.Draw(canvas, TPoint{200, 100}, 200, 100, 90);
    for (const TRecordedCall& c : canvas.Calls())
        if (c.Name == QLatin1String("Polygon"))
            EXPECT_EQ(c.Args, (std::vector<int>{230, 40, 230, 120, 170, 120, 170, 40, 230, 40}));
}

TEST(KtMetaFile, BadRecordsStopOrAreSkipped)
{
    // A record of size 0 ends the playback; a zero scale denominator skips its record;
    // RestoreDC without SaveDC is ignored; an object index out of range changes nothing.
    QByteArray bytes = TWmfBuilder()
                           .Record(0x0127, {-1})
                           .Record(0x0410, {0, 1, 0, 1})
                           .Record(0x012D, {300})
                           .Record(0x0213, {10, 10})
                           .Bytes();
    // The last six bytes are the end record, so the size-0 record sits just before it. Only the
    // placeable header is checksummed, so the file still loads after the insertion.
    bytes.insert(bytes.size() - 6, QByteArray("\0\0\0\0\x13\x02", 6)); // size 0 before the end
    bytes.append(QByteArray("\x05\0\0\0\x13\x02\x01\0\x01\0", 10)); // never reached
    TKtMetaFile meta;
    ASSERT_TRUE(meta.LoadFromBytes(bytes));
    TRecordingCanvas canvas;
    meta.Draw(canvas, TPoint{200, 100}, 200, 100, 0);
    int lines = 0;
    for (const TRecordedCall& c : canvas.Calls())
        lines += c.Name == QLatin1String("LineTo");
    // Only the line to (10, 10) is drawn; the size-0 record stops playback before the line
    // appended after the end.
    EXPECT_EQ(lines, 1);
}

TEST(KtMetaFile, SharedSampleFilesPlayInsideTheirBoxAtAnyAngle)
{
    // A worktree elsewhere names the shared folder in the environment.
    const QString root = qEnvironmentVariable("VORNIX_SHARED_TESTDATA", QStringLiteral(VORNIX_SHARED_TESTDATA)) +
        QStringLiteral("/metafiles");
    // The corrupt EMF folder is included, so damaged input must also stay within bounds.
    std::vector<QString> files;
    for (const char* folder : {"wmf", "emf", "emf-corrupt"})
        for (const QString& f : FilesIn(root + u'/' + QLatin1String(folder)))
            files.push_back(f);
    if (files.empty())
        GTEST_SKIP() << "no shared metafiles";
    int played = 0;
    for (const QString& path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        TKtMetaFile meta;
        const bool loaded = meta.LoadFromBytes(file.readAll());
        played += loaded;
        // Draw runs even when the load failed, so a refused file must not draw outside the box
        // either.
        for (double angle : {0.0, 30.0, 90.0}) {
            QImage page(300, 300, QImage::Format_RGB32);
            page.fill(Qt::white);
            {
                auto canvas = CreatePainterCanvas(&page, TDeviceKind::Bitmap);
                // A 160 × 100 box centred on the 300 × 300 page. Its half-diagonal is about 94
                // pixels, so the 110-pixel circle leaves roughly 16 pixels of margin at any angle.
                meta.Draw(*canvas, TPoint{150, 150}, 160, 100, angle);
            }
            // Nothing lands beyond the circle round the box (plus a margin for pens and text).
            int outside = 0;
            // Samples every second pixel in each direction (150 × 150 points) and counts the
            // non-white ones beyond the circle.
            for (int y = 0; y < 300; y += 2)
                for (int x = 0; x < 300; x += 2)
                    if (std::hypot(x - 150, y - 150) > 110 && page.pixel(x, y) != qRgb(255, 255, 255))
                        ++outside;
            EXPECT_LT(outside, 40) << path.toStdString() << " at " << angle;
        }
    }
    // At least one sample must load, so the test cannot pass on refusals alone.
    EXPECT_GT(played, 0);
}
