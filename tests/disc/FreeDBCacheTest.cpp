/*
 * Tests the file cache of CD database entries: reply lines are stored under an identifier, found
 * again regardless of case and parsed into an entry on request, while failures from an unreachable
 * folder to a damaged file count as misses.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "disc/CDDBEntry.h"
#include "disc/FreeDBCache.h"
#include "settings/UserFolders.h"

TEST(FreeDBCache, LivesInTheUserDataFolder)
{
    EXPECT_EQ(TFreeDBCache::Instance().FileName(), UserDataFolder() + "FreeDBCache.dat");
}

TEST(FreeDBCache, StoresAndFindsEntriesByIdentifier)
{
    QTemporaryDir dir;
    TFreeDBCache cache(dir.filePath("cache.dat"));
    const QStringList lines{"210 rock 1234abcd entry follows", "DTITLE=A / B", QString::fromUtf8("TTITLE0=Ä"), "."};
    // Stored under upper case and found under lower case, with the non-ASCII title intact.
    EXPECT_TRUE(cache.Store("1234ABCD", lines));
    QStringList found;
    ASSERT_TRUE(cache.Find("1234abcd", found));
    EXPECT_EQ(found, lines);
    TCDDBEntry entry;
    ASSERT_TRUE(cache.FindEntry("1234abcd", entry));
    EXPECT_EQ(entry.TrackTitles, QStringList{QString::fromUtf8("Ä")});
    EXPECT_FALSE(cache.Find("00000000", found));
    // A Find in a cache whose file does not exist misses and does not create the file.
    TFreeDBCache fresh(dir.filePath("fresh.dat"));
    EXPECT_FALSE(fresh.Find("1234abcd", found));
    EXPECT_FALSE(QFile::exists(fresh.FileName())) << "created on the first store only";
    // Names that are no identifier never reach the file.
    EXPECT_FALSE(cache.Store("..\\x", lines));
    EXPECT_FALSE(cache.Find("..\\x", found));
}

TEST(FreeDBCache, FailuresAreMissesAndLeaveNoTrace)
{
    QTemporaryDir dir;
    TFreeDBCache unreachable(dir.filePath("no/such/folder/cache.dat"));
    QStringList found;
    EXPECT_FALSE(unreachable.Store("1234abcd", {"DTITLE=x"}));
    EXPECT_FALSE(unreachable.Find("1234abcd", found));

    QFile damaged(dir.filePath("damaged.dat"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // 5000 bytes of 'x' form no valid cache. Find misses there, yet Store still succeeds, and the
    // entry is found after it.
    damaged.write(QByteArray(5000, 'x'));
    damaged.close();
    TFreeDBCache cache(damaged.fileName());
    EXPECT_FALSE(cache.Find("1234abcd", found));
    EXPECT_TRUE(cache.Store("1234abcd", {"DTITLE=x"}));
    EXPECT_TRUE(cache.Find("1234abcd", found));

    // An entry the client would not take is a miss.
    EXPECT_TRUE(cache.Store("0badf00d", {"TTITLE0=no disc title"}));
    TCDDBEntry entry;
    EXPECT_FALSE(cache.FindEntry("0badf00d", entry));
}
