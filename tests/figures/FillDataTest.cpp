#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "document/uStreamHelp.h"
#include "figures/FillData.h"
#include "figures/GradientIniFile.h"
#include "figures/GradientPresets.h"
#include "platform/Errors.h"
#include "settings/UserFolders.h"

namespace {

QByteArray Record(const TFillData& fill)
{
    TMemoryStream s;
    fill.WriteRecord(s);
    return s.Data();
}

void Read(TFillData& fill, const QByteArray& bytes)
{
    TMemoryStream s(bytes);
    fill.ReadRecord(s);
}

QImage Checkerboard(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

QByteArray BmpBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "BMP").write(image);
    return bytes;
}

// One fill of each kind, with values away from the defaults.
void MakeSolid(TFillData& f)
{
    f.SetKind(fkSolid);
    f.SetColor(RGB(12, 34, 56));
}
void MakeGradient(TFillData& f)
{
    f.SetKind(fkGradient);
    f.SetGradientTyp(gtKegel);
    f.Palette().AddStop(30, RGB(255, 128, 0));
    f.Palette().Stop(2)->SetColor(RGB(0, 64, 255));
    f.Palette().SetColorCount(77);
    f.SetAbstandX(-0.25f);
    f.SetAbstandY(0.125f);
    f.SetWinkel(33.5f);
    f.SetRandabstand(0.1f);
}
void MakePattern(TFillData& f)
{
    f.SetKind(fkPattern);
    f.SetPatternMode(1);
    f.SetPattern(Checkerboard(5, 3));
}

const std::vector<std::pair<const char*, std::function<void(TFillData&)>>> kKinds = {
    {"none", [](TFillData& f) { f.SetKind(fkNone); }},
    {"solid", MakeSolid},
    {"gradient", MakeGradient},
    {"pattern", MakePattern},
};

TEST(FillRecord, SolidRedIsTwelveBytes)
{
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(Record(fill), QByteArray::fromHex("65000000" "01000000" "ff000000"));
    TFillData none;
    EXPECT_EQ(Record(none), QByteArray::fromHex("65000000" "00000000"));
}

TEST(FillRecord, EveryKindRoundTripsByteExactly)
{
    for (const auto& [name, make] : kKinds) {
        TFillData original;
        make(original);
        const QByteArray first = Record(original);
        TFillData copy;
        Read(copy, first);
        EXPECT_EQ(copy.Kind(), original.Kind()) << name;
        EXPECT_EQ(Record(copy), first) << name;
        // Assign carries everything the record holds.
        TFillData assigned;
        assigned.Assign(copy);
        EXPECT_EQ(Record(assigned), first) << name;
    }

    TFillData gradient;
    MakeGradient(gradient);
    TFillData read;
    Read(read, Record(gradient));
    EXPECT_EQ(read.GradientTyp(), gtKegel);
    EXPECT_EQ(read.Palette().ColorCount(), 77);
    EXPECT_EQ(read.Palette().StopCount(), 3);
    EXPECT_FLOAT_EQ(read.AbstandX(), -0.25f);
    EXPECT_FLOAT_EQ(read.Winkel(), 33.5f);
    EXPECT_FLOAT_EQ(read.Randabstand(), 0.1f);
    EXPECT_TRUE(read.Dirty());

    TFillData pattern;
    MakePattern(pattern);
    Read(read, Record(pattern));
    EXPECT_EQ(read.PatternMode(), 1);
    EXPECT_EQ(read.Bitmap().size(), QSize(5, 3));
    EXPECT_EQ(read.Bitmap().pixel(1, 0), qRgb(255, 0, 0));
}

TEST(FillRecord, StoredBitmapBytesAreKeptAsRead)
{
    // A bitmap file image another writer made (here: a 32-bit one with a V5 header) comes
    // back unchanged, whatever our own encoder would make of the picture.
    QImage image = Checkerboard(4, 4).convertToFormat(QImage::Format_ARGB32);
    QByteArray bmp = BmpBytes(image);
    bmp.append("trailing bytes of the original writer");
    TMemoryStream s;
    StreamWriteInt(s, 101);
    StreamWriteInt(s, 3);
    StreamWriteInt(s, 0);
    TMemoryStream block(bmp);
    StreamWriteBlock(s, block);
    TFillData fill;
    Read(fill, s.Data());
    EXPECT_EQ(Record(fill), s.Data());

    // An empty block reads as the 1 x 1 bitmap and is written back empty.
    TMemoryStream empty;
    StreamWriteInt(empty, 101);
    StreamWriteInt(empty, 3);
    StreamWriteInt(empty, 1);
    StreamWriteInt(empty, 0);
    Read(fill, empty.Data());
    EXPECT_EQ(fill.Bitmap().size(), QSize(1, 1));
    EXPECT_EQ(Record(fill), empty.Data());
}

TEST(FillRecord, VersionHundredHasNoColourCount)
{
    TFillData source;
    MakeGradient(source);
    QByteArray bytes = Record(source);
    bytes.chop(4);
    qToLittleEndian<std::int32_t>(100, bytes.data());
    TFillData fill;
    fill.Palette().SetColorCount(256);
    Read(fill, bytes);
    EXPECT_EQ(fill.Palette().ColorCount(), 256);
    EXPECT_EQ(fill.GradientTyp(), gtKegel);
}

TEST(FillRecord, DamagedColourCountsAreKeptAndStillDraw)
{
    for (int count : {0, 1, -5}) {
        TFillData source;
        MakeGradient(source);
        source.Palette().SetColorCount(count);
        const QByteArray bytes = Record(source);
        TFillData fill;
        Read(fill, bytes);
        EXPECT_EQ(fill.Palette().ColorCount(), count);
        EXPECT_EQ(Record(fill), bytes);
        EXPECT_EQ(fill.Palette().Colors().size(), 2u);
    }
}

TEST(FillRecord, EveryTruncationEndsInTheReadError)
{
    for (const auto& [name, make] : kKinds) {
        TFillData source;
        make(source);
        const QByteArray full = Record(source);
        for (qsizetype n = 0; n < full.size(); ++n) {
            TFillData fill;
            MakeSolid(fill);
            const QByteArray before = Record(fill);
            EXPECT_THROW(Read(fill, full.left(n)), EReadError) << name << " cut at " << n;
            // A failed read leaves the fill as it was.
            EXPECT_EQ(Record(fill), before) << name << " cut at " << n;
        }
    }
}

TEST(FillRecord, AbsurdCountsAndBitmapsEndInTheReadError)
{
    auto gradient = [](std::int32_t stops) {
        TMemoryStream s;
        StreamWriteInt(s, 101);
        StreamWriteInt(s, 2);
        StreamWriteInt(s, 0);
        StreamWriteInt(s, stops);
        for (int i = 0; i < 16; ++i)
            StreamWriteInt(s, 0);
        return s.Data();
    };
    auto pattern = [](const QByteArray& bmp, std::int32_t length) {
        TMemoryStream s;
        StreamWriteInt(s, 101);
        StreamWriteInt(s, 3);
        StreamWriteInt(s, 0);
        StreamWriteInt(s, length);
        s.WriteBuffer(bmp.constData(), bmp.size());
        return s.Data();
    };
    auto withSize = [](std::int32_t w, std::int32_t h) {
        QByteArray bmp = BmpBytes(Checkerboard(2, 2));
        qToLittleEndian<std::int32_t>(w, bmp.data() + 18);
        qToLittleEndian<std::int32_t>(h, bmp.data() + 22);
        return bmp;
    };
    const QByteArray good = BmpBytes(Checkerboard(2, 2));
    const QByteArray damaged[] = {
        gradient(-1),
        gradient(INT32_MAX),
        gradient(TGradientpalette::kMaxStops + 1),
        gradient(100), // more stops than bytes
        pattern(good, INT32_MAX),
        pattern(good, -4),
        pattern(withSize(100000, 2), int(good.size())),
        pattern(withSize(2, INT32_MIN), int(good.size())),
        pattern(withSize(4096, 2048), int(good.size())), // within the sides, beyond the pixels
        pattern(withSize(300, 200), int(good.size())),   // more pixels than bytes
        pattern(withSize(0, 2), int(good.size())),
        pattern(QByteArray("BM") + QByteArray(40, '\x7f'), 42),
        pattern(QByteArray(60, 'x'), 60),
    };
    for (const QByteArray& bytes : damaged) {
        TFillData fill;
        EXPECT_THROW(Read(fill, bytes), EReadError) << bytes.left(40).toHex().toStdString();
    }
}

TEST(FillData, AngleIsKeptWithinATurn)
{
    struct Case {
        float in, out;
    } cases[] = {{370, 10}, {-10, 350}, {360, 360}, {720, 360}, {-360, 0}, {45, 45}, {1e30f, 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        TFillData fill;
        fill.SetWinkel(c.in);
        EXPECT_GE(fill.Winkel(), 0) << c.in;
        EXPECT_LE(fill.Winkel(), 360) << c.in;
        if (c.in != 1e30f) {
            EXPECT_FLOAT_EQ(fill.Winkel(), c.out) << c.in;
        }
    }
}

TEST(FillData, ChangesMarkTheCacheDirtyAndPlainKindsDropTheBitmap)
{
    TFillData fill;
    MakePattern(fill);
    EXPECT_EQ(fill.Bitmap().size(), QSize(5, 3));
    fill.SetKind(fkSolid);
    EXPECT_EQ(fill.Bitmap().size(), QSize(1, 1));

    TFillData other;
    EXPECT_TRUE(other.Dirty());
    EXPECT_EQ(other.Kind(), fkNone);
    EXPECT_EQ(other.Color(), RGB(0, 0, 255));
}

TEST(FillData, ShadedColours)
{
    TFillData fill;
    EXPECT_EQ(fill.ShadedColor(false), RGB(192, 192, 192));
    MakePattern(fill);
    EXPECT_EQ(fill.ShadedColor(true), RGB(128, 128, 128));
    fill.SetKind(fkSolid);
    fill.SetColor(RGB(255, 0, 0));
    EXPECT_EQ(fill.ShadedColor(false), RGB(133, 71, 71)); // L 0.4, S 0.3
    EXPECT_EQ(fill.ShadedColor(true), RGB(178, 77, 77));  // L 0.5, S 0.4
    fill.SetKind(fkGradient);
    fill.Palette().Stop(0)->SetColor(RGB(0, 0, 51)); // dark blue keeps its lightness 0.1
    EXPECT_EQ(fill.ShadedColor(true), RGB(15, 15, 36));
}

// ---- presets ----

TEST(GradientPresets, SaveLoadListAndErase)
{
    QTemporaryDir dir;
    const TGradientPresets presets(dir.filePath("Gradient.ini"));
    TFillData fill;
    MakeGradient(fill);
    fill.SetAbstandX(0.3f);
    fill.SetWinkel(90);
    const QString names[] = {"Sonne / Meer", "Grün [alt]", "  a=b "};
    for (const QString& name : names)
        ASSERT_TRUE(presets.Save(name, fill));
    ASSERT_TRUE(presets.SaveLast(fill));
    EXPECT_EQ(presets.Names(), (QStringList{"Sonne / Meer", "Grün [alt]", "a=b"}));
    EXPECT_TRUE(presets.Exists("sonne / MEER"));

    TFillData loaded;
    loaded.SetRandabstand(0.2f);
    ASSERT_TRUE(presets.Load("Grün [alt]", loaded));
    EXPECT_EQ(loaded.GradientTyp(), gtKegel);
    EXPECT_FLOAT_EQ(loaded.AbstandX(), 0.3f);
    EXPECT_FLOAT_EQ(loaded.AbstandY(), 0.12f); // stored as hundredths: 12.5 rounds to 12
    EXPECT_FLOAT_EQ(loaded.Winkel(), 90);
    EXPECT_FLOAT_EQ(loaded.Randabstand(), 0.2f); // the border is not part of a preset
    EXPECT_EQ(loaded.Palette().ColorCount(), 77);
    ASSERT_EQ(loaded.Palette().StopCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.Palette().Stop(i)->Position(), fill.Palette().Stop(i)->Position());
        EXPECT_EQ(loaded.Palette().Stop(i)->Color(), fill.Palette().Stop(i)->Color());
    }

    // Saving again replaces the section instead of adding values to it.
    TFillData plain;
    ASSERT_TRUE(presets.Save("Sonne / Meer", plain));
    TGradientIniFile ini(presets.FileName());
    EXPECT_EQ(ini.ReadInteger("Sonne / Meer", "PalNumColor", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Sonne / Meer", "PalPos2", -1), -1);

    ASSERT_TRUE(presets.Erase("grün [ALT]"));
    // The rewritten section moved to the end.
    EXPECT_EQ(presets.Names(), (QStringList{"a=b", "Sonne / Meer"}));
    EXPECT_FALSE(presets.Load("Grün [alt]", loaded));
}

TEST(GradientPresets, ReadsOlderFilesAndIgnoresSectionsWithoutType)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Gradient.ini");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // ANSI text with CR LF, as older installations wrote it.
    file.write("[Bl\xe4ulich]\r\nTyp=1\r\nAbstandX=-50\r\nStreifen=12\r\nPalNumColor=1\r\n"
               "PalPos0=40\r\nPalColor0=255\r\n\r\n[Kaputt]\r\nWinkel=30\r\n"
               "[Riesig]\r\nTyp=0\r\nPalNumColor=2147483647\r\n");
    file.close();
    const TGradientPresets presets(path);
    EXPECT_EQ(presets.Names(), (QStringList{QString::fromUtf8("Bläulich"), "Kaputt", "Riesig"}));

    TFillData fill;
    ASSERT_TRUE(presets.Load(QString::fromUtf8("bläulich"), fill));
    EXPECT_EQ(fill.GradientTyp(), gtRadial);
    EXPECT_FLOAT_EQ(fill.AbstandX(), -0.5f);
    EXPECT_EQ(fill.Palette().ColorCount(), 12);
    // One stop is completed with black and pinned to both ends.
    ASSERT_EQ(fill.Palette().StopCount(), 2);
    EXPECT_EQ(fill.Palette().Stop(0)->Color(), clBlack);
    EXPECT_EQ(fill.Palette().Stop(1)->Position(), 100);
    EXPECT_EQ(fill.Palette().Stop(1)->Color(), RGB(255, 0, 0));

    TFillData untouched;
    EXPECT_FALSE(presets.Load("Kaputt", untouched));
    EXPECT_FLOAT_EQ(untouched.Winkel(), 0);
    EXPECT_FALSE(presets.Load("fehlt", untouched));

    // An absurd stop count reads no more stops than a palette may hold.
    ASSERT_TRUE(presets.Load("Riesig", fill));
    EXPECT_EQ(fill.Palette().StopCount(), TGradientpalette::kMaxStops);
}

TEST(GradientPresets, LiveInTheUserDataFolderAndCheckNames)
{
    const TGradientPresets presets;
    EXPECT_EQ(presets.FileName(), UserDataFolder() + "Gradient.ini");
    EXPECT_EQ(TGradientPresets::CheckName("  Abend \n"), "Abend");
    try {
        TGradientPresets::CheckName(" \t ");
        FAIL() << "an empty name was taken";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Key(), "IDS_GRADIENT4");
    }
}

} // namespace
