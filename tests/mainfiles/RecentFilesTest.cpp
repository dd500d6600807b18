// The list of the last four saved files and its menu captions.

#include <QKeySequence>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editor/TLast4Files.h"
#include "settings/KtRegIniFile.h"

namespace {
// One table row holds the label printed on failure, the paths added in order, and the list
// expected afterwards with the most recent first.
struct TAddCase {
    const char* name;
    QStringList adds;
    QStringList expected;
};

// Paths keep their case, so "/a/X.lab" and "/a/x.lab" stay two entries. Adding an existing path
// moves it to the top without duplicating it, and in a full list of four that move drops nothing,
// while a fifth new path drops the oldest.
const TAddCase kAddCases[] = {
    {"case is kept", {"/Home/Labels/Adresse.LAB"}, {"/Home/Labels/Adresse.LAB"}},
    {"paths differing in case are two files", {"/a/X.lab", "/a/x.lab"}, {"/a/x.lab", "/a/X.lab"}},
    {"existing path moves to the top", {"/1", "/2", "/3", "/1"}, {"/1", "/3", "/2"}},
    {"top entry added again stays single", {"/1", "/2", "/2"}, {"/2", "/1"}},
    {"fifth path drops the oldest", {"/1", "/2", "/3", "/4", "/5"}, {"/5", "/4", "/3", "/2"}},
    {"moving up in a full list drops nothing", {"/1", "/2", "/3", "/4", "/1"}, {"/1", "/4", "/3", "/2"}},
    {"empty path is ignored", {"/1", ""}, {"/1"}},
};
} // namespace

TEST(RecentFiles, AddKeepsAnExactMostRecentFirstListOfFour)
{
    for (const TAddCase& c : kAddCases) {
        // A fresh list for each row keeps the cases independent of each other.
        TLast4Files list;
        for (const QString& path : c.adds)
            list.Add(path);
        EXPECT_EQ(list.Files(), c.expected) << c.name;
    }
}

TEST(RecentFiles, LoadSkipsEmptiesAndSaveDeletesUnusedNumbers)
{
    QTemporaryDir dir;
    TKtRegIniFile store(dir.filePath("settings.ini"));
    store.WriteString("RecentFiles", "File0", "/Docs/A&B.lab");
    store.WriteString("RecentFiles", "File1", "");
    store.WriteString("RecentFiles", "File2", "/docs/a&b.lab");
    store.WriteString("RecentFiles", "File3", "/x.lab");

    TLast4Files list;
    // Load keeps the order of the numbered keys but skips the empty File1, so three entries
    // remain, and paths differing only in case both stay.
    list.Load(store);
    EXPECT_EQ(list.Files(), QStringList({"/Docs/A&B.lab", "/docs/a&b.lab", "/x.lab"}));

    // "/x.lab" is already in the list, so adding it moves it to the top, giving x, A&B, a&b.
    list.Add("/x.lab");
    // Save writes File0 upward and deletes numbers beyond the list, so File3 falls back to the "?"
    // default and the shorter list later leaves only File0.
    list.Save(store);
    EXPECT_EQ(store.ReadString("RecentFiles", "File0", "?"), "/x.lab");
    EXPECT_EQ(store.ReadString("RecentFiles", "File1", "?"), "/Docs/A&B.lab");
    EXPECT_EQ(store.ReadString("RecentFiles", "File2", "?"), "/docs/a&b.lab");
    EXPECT_EQ(store.ReadString("RecentFiles", "File3", "?"), "?");

    TLast4Files shorter;
    shorter.Add("/only.lab");
    shorter.Save(store);
    QStringList names;
    store.ReadSection("RecentFiles", names);
    EXPECT_EQ(names, QStringList({"File0"}));

    TLast4Files reloaded;
    reloaded.Load(store);
    EXPECT_EQ(reloaded.Files(), QStringList({"/only.lab"}));
}

TEST(RecentFiles, MenuCaptionNumbersTheItemAndEscapesAmpersands)
{
    struct {
        int i;
        QString path;
        QString caption;
    } const cases[] = {
        {1, "/home/a/b.lab", "&1 /home/a/b.lab"},
        {2, "/R&D/x&&y.lab", "&2 /R&&D/x&&&&y.lab"},
        {4, "/home/a/&", "&4 /home/a/&&"},
    };
    for (const auto& c : cases) {
        // A caption is "&", the number and a space, followed by the path with every "&" doubled;
        // for example "x&&y" becomes "x&&&&y".
        const QString caption = TLast4Files::MenuCaption(c.i, c.path);
        EXPECT_EQ(caption, c.caption);
        // Only the number is a mnemonic, never a letter of the path.
        EXPECT_EQ(QKeySequence::mnemonic(caption), QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + c.i)))
            << c.path.toStdString();
    }
}
