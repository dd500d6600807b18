/*
 * Tests thumbnail listing, loading and caching, plus the grid layout helpers. TPicFileList scans a
 * folder, then loads thumbnails on worker threads and signals AllLoaded when it is done.
 * TThumbManager is one shared cache, so SetUp points it at a file inside each test's own temporary
 * folder before any list loads. TearDown flushes it there.
 */
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "BrowserTestSupport.h"
#include "browser/PicFileList.h"
#include "browser/ThumbManager.h"

namespace {

class ThumbnailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The singleton outlives each test, so its cache file is redirected here. Otherwise
        // entries from one test could answer another's lookups.
        TThumbManager::Instance().SetCacheFile(Dir.filePath(QStringLiteral("cache/TXTHUMB.DAT")));
        Pictures = Dir.filePath(QStringLiteral("pictures"));
        QDir().mkpath(Pictures);
    }
    // Pending entries are written out while the temporary folder still exists.
    void TearDown() override { TThumbManager::Instance().Flush(); }

    // Loads the folder's thumbnails to the end.
    void LoadAll(TPicFileList& list, int threads = 2)
    {
        list.ScanFolder(Pictures);
        // The spy is attached before loading starts, so a signal emitted at once is not missed.
        QSignalSpy done(&list, &TPicFileList::AllLoaded);
        list.StartLoading(threads);
        ASSERT_TRUE(WaitFor([&] { return done.count() > 0; }));
        // AllLoaded can arrive before Loading() turns false, so the helper waits for both.
        ASSERT_TRUE(WaitFor([&] { return !list.Loading(); }));
    }

    QTemporaryDir Dir;
    QString Pictures;
};

} // namespace

TEST(ThumbGridLayout, ColumnsAndRows)
{
    struct Case {
        int width;
        bool scrollBar;
        int count;
        int columns;
        int rows;
    };
    // 7 pictures in 350 pixels without a scroll bar yet: 3 columns, 3 rows.
    for (const Case& c : {Case{350, false, 7, 3, 3}, Case{350, true, 7, 3, 3}, Case{420, true, 2, 2, 1},
                          Case{60, false, 5, 1, 5}, Case{1000, true, 0, 10, 0}}) {
        const int columns = GridColumns(c.width, c.scrollBar, 16, 100, c.count);
        EXPECT_EQ(columns, c.columns) << c.width << " " << c.count;
        EXPECT_EQ(GridRows(c.count, columns), c.rows) << c.width << " " << c.count;
    }
}

TEST_F(ThumbnailTest, ListsPicturesSortedWithoutRegardToCase)
{
    SavePicture(Pictures, QStringLiteral("b.PNG"), TwoTone(10, 10, 0xff0000, 0x00ff00));
    SavePicture(Pictures, QStringLiteral("A.jpg"), TwoTone(10, 10, 0xff0000, 0x00ff00));
    SavePicture(Pictures, QStringLiteral("c.bmp"), TwoTone(10, 10, 0xff0000, 0x00ff00));
    SavePicture(Pictures, QStringLiteral(".hidden.png"), TwoTone(10, 10, 0xff0000, 0x00ff00));
    WriteBytes(Pictures, QStringLiteral("notes.txt"), "text");
    TPicFileList list;
    list.ScanFolder(Pictures);
    // The hidden file and the text file are skipped, and the rest sort without regard to case: A,
    // b, c.
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(QFileInfo(list.Entry(0).FFileName).fileName(), QStringLiteral("A.jpg"));
    EXPECT_EQ(QFileInfo(list.Entry(1).FFileName).fileName(), QStringLiteral("b.PNG"));
    EXPECT_EQ(QFileInfo(list.Entry(2).FFileName).fileName(), QStringLiteral("c.bmp"));
    EXPECT_GT(list.Entry(0).FFileDate, 40000);
}

TEST_F(ThumbnailTest, MakesFittedThumbnailsAndNamesOnlyForBrokenFiles)
{
    SavePicture(Pictures, QStringLiteral("wide.png"), TwoTone(400, 100, 0xff0000, 0x0000ff));
    SavePicture(Pictures, QStringLiteral("small.png"), TwoTone(30, 20, 0xff0000, 0x0000ff));
    WriteBytes(Pictures, QStringLiteral("broken.jpg"), QByteArray("not a picture at all"));
    TPicFileList list;
    LoadAll(list);
    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_TRUE(list.Entry(i).FLoaded);
    // An unreadable file still counts as loaded but has a null image, so the grid shows only its
    // name. The sorted order is broken, small, wide.
    EXPECT_TRUE(list.Entry(0).FDIB.isNull()); // broken.jpg
    EXPECT_EQ(list.Entry(1).FDIB.size(), QSize(30, 20)); // small: as it is
    // 400 x 100 becomes 80 x 20 because the longer side becomes 80. small.png stays as it is,
    // being smaller than that.
    EXPECT_EQ(list.Entry(2).FDIB.size(), QSize(80, 20)); // wide: the longer side becomes 80
    // (5, 10) lies in the red left half of the wide thumbnail.
    EXPECT_EQ(QColor(list.Entry(2).FDIB.pixel(5, 10)).red(), 255);
}

TEST_F(ThumbnailTest, SecondOpenComesFromTheCache)
{
    const QString path = SavePicture(Pictures, QStringLiteral("photo.png"), TwoTone(200, 100, 0x00ff00, 0x0000ff));
    const QDateTime stamp = QFileInfo(path).lastModified();
    {
        TPicFileList list;
        LoadAll(list);
        ASSERT_FALSE(list.Entry(0).FDIB.isNull());
    }
    // The picture can no longer be decoded but keeps its time: only the cache can answer.
    WriteBytes(Pictures, QStringLiteral("photo.png"), QByteArray("gone"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Restoring the old modification time makes the changed file match its cache entry.
    ASSERT_TRUE(file.setFileTime(stamp, QFileDevice::FileModificationTime));
    file.close();
    {
        TPicFileList list;
        LoadAll(list);
        ASSERT_FALSE(list.Entry(0).FDIB.isNull());
        // The 80 x 40 thumbnail can only have come from the cache, since the file no longer
        // decodes.
        EXPECT_EQ(list.Entry(0).FDIB.size(), QSize(80, 40));
    }
    // Changed on disk after caching: made afresh (and now undecodable).
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A time one minute later no longer matches the entry, so the picture is decoded again and
    // fails.
    ASSERT_TRUE(file.setFileTime(stamp.addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    TPicFileList list;
    LoadAll(list);
    EXPECT_TRUE(list.Entry(0).FDIB.isNull());
}

TEST_F(ThumbnailTest, CacheKeysKeepLinuxPathsApart)
{
    // Names the container would fold together: case, ':' and '\' are ordinary characters here.
    const QStringList names{QStringLiteral("a.png"), QStringLiteral("A.png"), QStringLiteral("b:c.png"),
                            QStringLiteral("bc.png"), QStringLiteral("d\\e.png")};
    // A real d/e.png sits next to a file literally named d\e.png, so the two must not share a key.
    QDir().mkpath(Pictures + QStringLiteral("/d"));
    QStringList paths = {Pictures + QStringLiteral("/d/e.png")};
    for (const QString& name : names)
        paths << Pictures + QLatin1Char('/') + name;
    TThumbManager& cache = TThumbManager::Instance();
    for (int i = 0; i < paths.size(); ++i) {
        // Each thumbnail's width, 10 + i, shows which path a cache answer belongs to.
        QImage thumb(10 + i, 10, QImage::Format_RGB32);
        thumb.fill(Qt::gray);
        cache.SaveThumb(paths[i], thumb, 45000.5);
    }
    cache.Flush();
    QSet<QString> keys;
    for (int i = 0; i < paths.size(); ++i) {
        keys.insert(ThumbCacheKey(paths[i]));
        QImage thumb;
        ASSERT_TRUE(cache.LoadThumb(paths[i], thumb, 45000.5)) << paths[i].toStdString();
        EXPECT_EQ(thumb.width(), 10 + i) << paths[i].toStdString();
    }
    // Every path yields its own key.
    EXPECT_EQ(keys.size(), paths.size());
    // A stored time that differs is a miss; a file time of 0 always counts.
    QImage thumb;
    EXPECT_FALSE(cache.LoadThumb(paths[0], thumb, 45001));
    EXPECT_TRUE(cache.LoadThumb(paths[0], thumb, 0));
}

TEST_F(ThumbnailTest, DamagedCacheIsAMiss)
{
    const QString cacheFile = Dir.filePath(QStringLiteral("cache/TXTHUMB.DAT"));
    QDir().mkpath(QFileInfo(cacheFile).absolutePath());
    // The cache file holds 5000 meaningless bytes. Loading must still succeed and build the
    // thumbnail afresh at the picture's 40 x 40.
    WriteBytes(QFileInfo(cacheFile).absolutePath(), QStringLiteral("TXTHUMB.DAT"), QByteArray(5000, '\x7f'));
    SavePicture(Pictures, QStringLiteral("p.png"), TwoTone(40, 40, 0xff0000, 0x0000ff));
    TPicFileList list;
    LoadAll(list);
    EXPECT_EQ(list.Entry(0).FDIB.size(), QSize(40, 40));
}

TEST_F(ThumbnailTest, StoppingMidwayDropsLateThumbnails)
{
    for (int i = 0; i < 40; ++i)
        SavePicture(Pictures, QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')), TwoTone(300, 200, 0xff0000, 0x0000ff));
    TPicFileList list;
    list.ScanFolder(Pictures);
    list.StartLoading(2);
    list.Clear(); // waits for the workers; whatever they sent is for a list that is gone
    EXPECT_EQ(list.Count(), 0);
    // Any results still queued from the cleared run are delivered here and must not land in the
    // new list.
    QCoreApplication::processEvents();
    list.ScanFolder(Pictures);
    QSignalSpy done(&list, &TPicFileList::AllLoaded);
    list.StartLoading(2);
    // Moves the last ten pictures ahead of the others in the loading order.
    list.Prioritize(30, 39);
    ASSERT_TRUE(WaitFor([&] { return done.count() > 0; }));
    // Despite the change of order, every picture ends up with a thumbnail.
    for (int i = 0; i < list.Count(); ++i)
        EXPECT_FALSE(list.Entry(i).FDIB.isNull()) << i;
}
