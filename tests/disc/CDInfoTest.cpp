/*
 * Tests the CDDB disc id and query arguments computed from a TCDToc, TOC validity, and TCDInfo
 * built from cue and toc image files or from a real drive. A TOC is a list of track start frames
 * plus the lead-out frame, with 75 frames per second. Image offsets are shifted by the 150-frame
 * lead-in when TCDInfo builds its TOC. Failures come as ELocalizedError with a key, or as a
 * missing drive or medium.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include "DiscImage.h"
#include "disc/CDInfo.h"
#include "platform/Errors.h"

namespace {

TCDToc MakeToc(const std::vector<int>& starts, int leadOut)
{
    TCDToc toc;
    for (int s : starts)
        toc.Tracks.push_back({s, true});
    toc.LeadOutFrame = leadOut;
    return toc;
}

} // namespace

// The identifier vectors of other implementations: offsets with the lead-in, and either the
// lead-out or the disc length in seconds.
TEST(CddbDiscId, MatchesKnownVectors)
{
    // Tab-separated rows: track count, space-separated offsets, lead-out frame or empty, length in
    // seconds, expected id, then a label.
    QFile f(QStringLiteral(VORNIX_TEST_DATA "/cddb/discid_vectors.tsv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    int rows = 0;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).chopped(1);
        if (line.startsWith(u'#') || line.trimmed().isEmpty())
            continue;
        const QStringList c = line.split(u'\t');
        ASSERT_GE(c.size(), 6) << line.toStdString();
        std::vector<int> starts;
        for (const QString& s : c[2].split(u' ', Qt::SkipEmptyParts))
            starts.push_back(s.toInt());
        ASSERT_EQ(int(starts.size()), c[1].toInt());
        // A length in seconds counts from the start of the disc, lead-in included.
        const int leadOut = !c[3].isEmpty() ? c[3].toInt() : c[4].toInt() * kCDFramesPerSecond;
        const TCDToc toc = MakeToc(starts, leadOut);
        EXPECT_EQ(CddbDiscIdText(CddbDiscId(toc)), c[5]) << c[6].toStdString();
        ++rows;
    }
    // At least ten rows must be checked, so a truncated vectors file fails.
    EXPECT_GE(rows, 10);
}

TEST(CddbDiscId, DigitSumsOfTrackStartsInSeconds)
{
    // Starts of 2, 200 and 400 seconds: 2 + 2 + 4 = 8 in the top byte.
    const TCDToc toc = MakeToc({2 * 75, 200 * 75, 400 * 75}, 500 * 75);
    EXPECT_EQ(CddbDiscId(toc) >> 24, 8u);
    // The length is taken from the first start to the lead-out in whole seconds: 500 - 2 = 498.
    EXPECT_EQ(CddbDiscLength(toc), 498);
    // The low byte holds the track count.
    EXPECT_EQ(CddbDiscId(toc) & 0xFF, 3u);
}

TEST(CddbDiscId, QueryArguments)
{
    // 3 tracks at 150, 15000 and 30000 frames, 600 seconds long. The length of the query
    // counts the lead-in, the one in the identifier does not.
    const TCDToc toc = MakeToc({150, 15000, 30000}, 600 * 75 + 20);
    // The id's length is (45020 - 150) / 75 = 598, but the query's last word is 45020 / 75 = 600.
    EXPECT_EQ(CddbDiscLength(toc), 598);
    const QStringList words = CddbQueryArguments(toc).split(u'+');
    EXPECT_EQ(words, (QStringList{CddbDiscIdText(CddbDiscId(toc)), "3", "150", "15000", "30000", "600"}));
}

TEST(CDToc, ValidityBoundsTracksAndOrder)
{
    std::vector<int> starts;
    for (int i = 0; i < 100; ++i)
        starts.push_back(150 + i * 1000);
    // A TOC may hold at most 99 tracks. Starts must be non-negative and rise strictly, and the
    // lead-out must lie after the last start.
    EXPECT_FALSE(MakeToc(starts, 200000).IsValid()) << "100 tracks";
    starts.pop_back();
    EXPECT_TRUE(MakeToc(starts, 200000).IsValid());
    EXPECT_FALSE(MakeToc({150, 100}, 1000).IsValid()) << "starts out of order";
    EXPECT_FALSE(MakeToc({150, 1000}, 1000).IsValid()) << "lead-out at the last start";
    EXPECT_FALSE(MakeToc({-1}, 1000).IsValid());

    const TCDInfo info = TCDInfo::FromToc(MakeToc(starts, 200000));
    EXPECT_EQ(info.TrackCount(), 99);
    const TCDInfo tooMany = TCDInfo::FromToc(MakeToc({150, 100}, 1000));
    // An invalid TOC yields an info object with no medium, and asking it for a disc id throws.
    EXPECT_FALSE(tooMany.MediaPresent());
    EXPECT_THROW(tooMany.DiscId(), ELocalizedError);
}

TEST(CDInfo, ReadsACueSheetImage)
{
    QTemporaryDir dir;
    // Tracks at 0, 2:00:00 and 5:30:10 of the image; 10 minutes in all.
    const int second = 2 * 4500, third = 5 * 4500 + 30 * 75 + 10, total = 10 * 4500;
    const TCDInfo info(WriteCue(dir, {0, second, third}, total));
    ASSERT_TRUE(info.DrivePresent());
    ASSERT_TRUE(info.MediaPresent());
    EXPECT_TRUE(info.IsAudioDisc());
    ASSERT_EQ(info.TrackCount(), 3);
    EXPECT_EQ(info.Toc().Tracks[0].StartFrame, 150);
    EXPECT_EQ(info.Toc().Tracks[1].StartFrame, second + 150);
    EXPECT_EQ(info.Toc().Tracks[2].StartFrame, third + 150);
    EXPECT_EQ(info.Toc().LeadOutFrame, total + 150);
    // 5*4500 + 30*75 + 10 + 150 = 24910 frames, which is 5 minutes, 32 seconds and 10 frames.
    const TMSF start = info.TrackStart(3);
    EXPECT_EQ(start.Minutes, 5);
    EXPECT_EQ(start.Seconds, 32);
    EXPECT_EQ(start.Frames, 10);
    const TMSF length = info.TrackLength(1);
    EXPECT_EQ(length.ToFrames(), second);
    // A track number past the end gives a zero length.
    EXPECT_EQ(info.TrackLength(4).ToFrames(), 0);
    EXPECT_EQ(info.DiscLength(), 600);
    EXPECT_EQ(info.DiscIdText(), CddbDiscIdText(CddbDiscId(info.Toc())));
    // The last two hex digits are the track count of 3.
    EXPECT_EQ(info.DiscIdText().right(2), "03");
}

TEST(CDInfo, ReadsATocFileImage)
{
    QTemporaryDir dir;
    QFile bin(dir.filePath("disc.bin"));
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    // Four minutes of raw sectors. The toc text below takes 1 minute for track 1 and 3 minutes for
    // track 2.
    bin.resize(qint64(4 * 4500) * kSectorBytes);
    bin.close();
    QFile toc(dir.filePath("disc.toc"));
    ASSERT_TRUE(toc.open(QIODevice::WriteOnly));
    // The image names its data file by full path: relative names are taken from the current folder.
    const QByteArray binPath = bin.fileName().toUtf8();
    toc.write("CD_DA\n\nTRACK AUDIO\nFILE \"" + binPath + "\" 0 01:00:00\n\nTRACK AUDIO\nFILE \"" + binPath +
              "\" 01:00:00 03:00:00\n");
    toc.close();
    const TCDInfo info(toc.fileName());
    ASSERT_TRUE(info.MediaPresent());
    ASSERT_EQ(info.TrackCount(), 2);
    EXPECT_EQ(info.Toc().Tracks[1].StartFrame, 4500 + 150);
    EXPECT_EQ(info.Toc().LeadOutFrame, 4 * 4500 + 150);
    // The length is the lead-out in seconds: (4 * 4500 + 150) / 75 = 240.
    EXPECT_EQ(info.DiscLength(), 240);
}

TEST(CDInfo, DataDiscAndMissingImageAreNoAudioCD)
{
    QTemporaryDir dir;
    // The first track is a data track, so the image has a medium but is not an audio disc.
    const TCDInfo data(WriteCue(dir, {0, 4500}, 9000, {"MODE1/2352", "AUDIO"}));
    EXPECT_TRUE(data.MediaPresent());
    EXPECT_FALSE(data.IsAudioDisc());
    try {
        data.DiscId();
        FAIL();
    } catch (const ELocalizedError& e) {
        EXPECT_EQ(e.Key(), "IDS_CDINFO2");
    }
    // A missing image counts as no drive rather than as a drive without a medium.
    const TCDInfo missing(dir.filePath("none.cue"));
    EXPECT_FALSE(missing.DrivePresent());
    EXPECT_FALSE(missing.MediaPresent());
}

TEST(CDInfo, NoDriveIsSaidPlainly)
{
    // The no-drive path can only be checked on a machine without CD drives.
    if (!TCDInfo::Drives().isEmpty())
        GTEST_SKIP() << "this machine has a CD drive";
    const TCDInfo info;
    EXPECT_FALSE(info.DrivePresent());
    try {
        info.DiscId();
        FAIL();
    } catch (const ELocalizedError& e) {
        EXPECT_EQ(e.Key(), "IDS_CDNODRIVE");
        EXPECT_EQ(e.Message(), QString::fromUtf8("Es wurde kein CD-Laufwerk gefunden."));
    }
}
