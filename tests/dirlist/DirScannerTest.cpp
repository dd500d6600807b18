// Listing folders: the whole tree in order, links never followed, cancelling mid-way.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "DirListTestSupport.h"

namespace {

// Counts a node together with everything below it, so a root holding N entries gives N + 1.
int CountNodes(const TDirNode& node)
{
    int n = 1;
    for (const auto& c : node.Children)
        n += CountNodes(*c);
    return n;
}

} // namespace

TEST(DirScanner, ListsATenThousandFileTreeInOrder)
{
    QTemporaryDir dir;
    MakeBigTree(dir.path());
    QFile big(dir.filePath(QStringLiteral("A big one.bin")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(1536000, 'x'));
    big.close();

    // Entries counts everything below the root: the generated files and folders plus the one extra
    // big file.
    TDirScanState state;
    auto root = ScanFolder(dir.path(), state);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(state.Entries.load(), kBigTreeFiles + kBigTreeFolders + 1);
    EXPECT_FALSE(state.Truncated.load());
    // The node count is one more than Entries, because the root itself is a node but not an entry.
    EXPECT_EQ(CountNodes(*root), kBigTreeFiles + kBigTreeFolders + 2);
    EXPECT_TRUE(root->ForcePlus);
    // Folders first, then files; each by name.
    ASSERT_EQ(root->Children.size(), 11u);
    EXPECT_EQ(root->Children[0]->Name, QStringLiteral("d0"));
    EXPECT_EQ(root->Children[9]->Name, QStringLiteral("d9"));
    EXPECT_EQ(root->Children[10]->Name, QStringLiteral("A big one.bin"));
    // The size is the exact byte count written above, 1536000.
    EXPECT_EQ(root->Children[10]->Size, 1536000);
    EXPECT_FALSE(root->Children[10]->IsDir);
    const TDirNode& e0 = *root->Children[0]->Children[0];
    ASSERT_EQ(e0.Children.size(), 100u);
    EXPECT_EQ(e0.Children[0]->Name, QStringLiteral("f0.txt"));
    EXPECT_EQ(e0.Children[1]->Name, QStringLiteral("f1.txt"));
    EXPECT_FALSE(e0.Children[0]->TypeName.isEmpty());
    // The levels run root 0, d0 1, e0 2, so a file inside e0 is at level 3.
    EXPECT_EQ(e0.Children[0]->Level(), 3);
    EXPECT_TRUE(root->Children[0]->HasSubdirs());
    EXPECT_FALSE(e0.HasSubdirs());

    // A limit ends the listing and says so.
    TDirScanState limited;
    // With a limit of 50, the scan stops after 50 entries, giving 51 nodes including the root, and
    // sets Truncated.
    auto part = ScanFolder(dir.path(), limited, 50);
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(limited.Truncated.load());
    EXPECT_EQ(CountNodes(*part), 51);
}

TEST(DirScanner, LinksAreListedButNeverFollowedAndBasketsAreLeftOut)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    // Recycled and .Trash-1000 are folders the scanner leaves out, so "a" must end up as the
    // root's only child.
    QDir(dir.path()).mkpath(QStringLiteral("Recycled/weg"));
    QDir(dir.path()).mkpath(QStringLiteral(".Trash-1000/files"));
    // Loops back to the top and to itself.
    ASSERT_TRUE(QFile::link(dir.path(), dir.filePath(QStringLiteral("a/b/zurueck"))));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("a/selbst"))));
    TDirScanState state;
    auto root = ScanFolder(dir.path(), state);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->Children.size(), 1u);
    const TDirNode& a = *root->Children[0];
    EXPECT_EQ(a.Name, QStringLiteral("a"));
    // Both links are kept as entries, but neither gets children; following zurueck or selbst would
    // loop forever.
    ASSERT_EQ(a.Children.size(), 2u);
    const TDirNode& b = *a.Children[0];
    const TDirNode& self = *a.Children[1];
    EXPECT_EQ(self.Name, QStringLiteral("selbst"));
    EXPECT_TRUE(self.IsLink);
    EXPECT_TRUE(self.Children.empty());
    ASSERT_EQ(b.Children.size(), 1u);
    EXPECT_TRUE(b.Children[0]->IsLink);
    EXPECT_TRUE(b.Children[0]->Children.empty());
    // The five nodes are the root, a, b, zurueck and selbst; nothing from the baskets is counted.
    EXPECT_EQ(CountNodes(*root), 5);
}

TEST(DirScanner, CancelStopsTheListingBeforeItEnds)
{
    QTemporaryDir dir;
    MakeBigTree(dir.path());
    TDirScanState state;
    int seen = 0;
    // OnEntry receives the running entry count; setting Cancel at 500 must stop the scan before
    // entry 501 is counted.
    state.OnEntry = [&](int entries) {
        seen = entries;
        if (entries == 500)
            state.Cancel = true;
    };
    // A cancelled scan returns no tree at all.
    EXPECT_EQ(ScanFolder(dir.path(), state), nullptr);
    // Stopped at the next entry, long before the 10,110th.
    EXPECT_EQ(seen, 500);
    EXPECT_EQ(state.Entries.load(), 500);

    TDirScanState missing;
    // A folder that does not exist is not an error: it gives a root with no children, unlike a
    // cancelled scan, which gives nullptr.
    auto none = ScanFolder(dir.filePath(QStringLiteral("gibt es nicht")), missing);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->Children.empty());
}
