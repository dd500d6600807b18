/*
 * Exercises TFeldListe, a list of named fields whose numeric ids start at 100001 and are never
 * reused: defaults, lookups by id, copying, saving and loading names in an ini store, and editing
 * through a handler that works on a copy. Each fixture owns a temporary directory and an ini store
 * on a file inside it. SetFileText writes raw ini text so the loader can be probed with damaged or
 * missing keys.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "fields/TFeldListe.h"
#include "settings/KtRegIniFile.h"

namespace {

// The text NameOf and ValueOf return for an id they cannot find.
const QString kNotFound = QStringLiteral("<Nicht gefunden>");

class TFeldListeTest : public ::testing::Test {
protected:
    // FDir is declared before FStore, so by member order it already exists when FStore is built
    // from this path.
    QString IniPath() const { return FDir.filePath("store.ini"); }
    // Truncate removes the previous case's text; the ASSERT returns from this helper early if the
    // file cannot be opened.
    void SetFileText(const QByteArray& text)
    {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    // Removes a handler installed by a test, so Edit elsewhere does not call it.
    void TearDown() override { SetFieldListDialogHandler(nullptr); }

    QTemporaryDir FDir;
    TKtRegIniFile FStore{IniPath()};
};

TEST_F(TFeldListeTest, DefaultsAreNumberedFromTheFirstId)
{
    TFeldListe fields;
    EXPECT_EQ(fields.Count(), 0);
    // An empty list hands out 100001 next.
    EXPECT_EQ(fields.NextId(), 100001);
    fields.SetDefaults();
    // The twelve defaults take the ids 100001 to 100012, all with empty values.
    ASSERT_EQ(fields.Count(), 12);
    EXPECT_EQ(fields.Names().first(), "Titel1");
    EXPECT_EQ(fields.Names().last(), "Kassettennummer");
    EXPECT_EQ(fields.Names().at(10), QStringLiteral("Kassettenlänge"));
    EXPECT_EQ(fields.Ids().first(), "100001");
    EXPECT_EQ(fields.Ids().last(), "100012");
    EXPECT_EQ(fields.Values(), QStringList(12, QString()));

    // AddField returns the id it assigned, 100013, which the lookups then accept both as a number
    // and as text.
    EXPECT_EQ(fields.AddField("Preis", "9,99"), 100013);
    EXPECT_EQ(fields.NameOf(100013), "Preis");
    EXPECT_EQ(fields.ValueOf("100013"), "9,99");

    fields.Clear();
    EXPECT_EQ(fields.Count(), 0);
    // Clear also resets the id counter, so numbering restarts at 100001.
    EXPECT_EQ(fields.AddField("A", ""), 100001);
}

TEST_F(TFeldListeTest, UnknownIdentifiersAreReportedNotFound)
{
    TFeldListe fields;
    fields.SetDefaults();
    EXPECT_TRUE(fields.SetValue(100002, "90 min"));
    EXPECT_TRUE(fields.SetValue("100003", "Krimi"));
    EXPECT_EQ(fields.ValueOf(100002), "90 min");
    EXPECT_EQ(fields.ValueOf("100003"), "Krimi");

    // Ids below or above the range, an empty text, a leading space and non-digits are all unknown,
    // so text ids are not trimmed or loosely parsed.
    for (const QString& id : {QStringLiteral("100000"), QStringLiteral("100013"), QStringLiteral(""),
                              QStringLiteral(" 100001"), QStringLiteral("abc")}) {
        EXPECT_EQ(fields.NameOf(id), kNotFound) << id.toStdString();
        EXPECT_EQ(fields.ValueOf(id), kNotFound) << id.toStdString();
        // SetValue returns false instead of adding a field for an unknown id.
        EXPECT_FALSE(fields.SetValue(id, "x")) << id.toStdString();
    }
    EXPECT_EQ(fields.NameOf(-1), kNotFound);
    EXPECT_EQ(fields.Count(), 12);
}

TEST_F(TFeldListeTest, AssignCopiesFieldsAndNextId)
{
    TFeldListe source;
    source.AddField("A", "1");
    source.AddField("B", "2");
    // After removing A, B keeps 100002 and the counter stays at 100003.
    source.RemoveAt(0);
    TFeldListe copy;
    copy.SetDefaults();
    // Assign replaces the twelve defaults entirely and copies the counter too.
    copy.Assign(source);
    EXPECT_EQ(copy.Ids(), QStringList{"100002"});
    EXPECT_EQ(copy.Names(), QStringList{"B"});
    EXPECT_EQ(copy.Values(), QStringList{"2"});
    // A removed identifier is never handed out again.
    EXPECT_EQ(copy.AddField("C", ""), 100003);
}

TEST_F(TFeldListeTest, NamesRoundTripThroughTheStore)
{
    // An unrelated key in the same section, to check that saving keeps it.
    FStore.WriteBool("Felder", "NamenZeigen", true);
    TFeldListe fields;
    fields.SetDefaults();
    fields.SaveNames(FStore);
    EXPECT_EQ(FStore.ReadInteger("Felder", "Anzahl", -1), 12);

    // A shorter list leaves no stale names behind; other values of the section stay.
    TFeldListe shorter;
    shorter.AddField("Kunde", "Meier");
    shorter.AddField(QStringLiteral("Straße"), "");
    shorter.SaveNames(FStore);
    QStringList keys;
    FStore.ReadSection("Felder", keys);
    keys.sort(Qt::CaseInsensitive);
    // Names are stored under their index as key, next to the count in "Anzahl".
    EXPECT_EQ(keys, (QStringList{"0", "1", "Anzahl", "NamenZeigen"}));
    EXPECT_TRUE(FStore.ReadBool("Felder", "NamenZeigen", false));

    TFeldListe loaded;
    loaded.SetDefaults();
    // Loading replaces the defaults; ids are numbered again from 100001.
    loaded.LoadNames(FStore);
    EXPECT_EQ(loaded.Names(), (QStringList{"Kunde", QStringLiteral("Straße")}));
    EXPECT_EQ(loaded.Ids(), (QStringList{"100001", "100002"}));
    EXPECT_EQ(loaded.Values(), (QStringList{"", ""})); // values are not stored
}

TEST_F(TFeldListeTest, LoadNamesFallsBackToDefaultsAndSkipsMissingKeys)
{
    struct Case {
        const char* ini;
        QStringList names;
    } cases[] = {
        {"", TFeldListe::DefaultNames()},
        {"[Felder]\nAnzahl=0\n0=A\n", TFeldListe::DefaultNames()},
        {"[Felder]\nAnzahl=-5\n", TFeldListe::DefaultNames()},
        {"[Felder]\nAnzahl=abc\n0=A\n", TFeldListe::DefaultNames()},
        {"[Felder]\nAnzahl=3\n0=A\n2=C\n", {"A", "C"}},
        {"[Felder]\nAnzahl=2\n0=A\n1=sy96\n2=C\n", {"A"}},
        {"[Felder]\nAnzahl=1\n0=\n", {""}},
    };
    for (const Case& c : cases) {
        SetFileText(c.ini);
        TFeldListe fields;
        // A field present before loading is discarded.
        fields.AddField("alt", "x");
        fields.LoadNames(FStore);
        EXPECT_EQ(fields.Names(), c.names) << c.ini;
        EXPECT_EQ(fields.Ids().value(0), "100001") << c.ini;
        // The counter follows the number of names loaded: 100001 plus the count.
        EXPECT_EQ(fields.NextId(), 100001 + c.names.size()) << c.ini;
    }
}

TEST_F(TFeldListeTest, LoadNamesReadsAtMostTheCap)
{
    static_assert(TFeldListe::kMaxStoredFields == 1000);
    // The count is the largest int, yet only keys below 1000 are read, so "1000=C" and "5000=D"
    // are ignored and the keys in between are skipped as missing.
    SetFileText("[Felder]\nAnzahl=2147483647\n0=A\n999=B\n1000=C\n5000=D\n");
    TFeldListe fields;
    fields.LoadNames(FStore);
    EXPECT_EQ(fields.Names(), (QStringList{"A", "B"}));
}

TEST_F(TFeldListeTest, EditWorksOnACopyAndTakesTheResult)
{
    TFeldListe fields;
    fields.SetDefaults();
    // With no handler installed, Edit returns true and leaves the list as it was.
    EXPECT_TRUE(fields.Edit()); // no dialog installed
    EXPECT_EQ(fields.Count(), 12);

    // The handler gets a separate copy; the original changes only after the handler returns.
    SetFieldListDialogHandler([&fields](TFeldListe& copy) {
        EXPECT_NE(&copy, &fields);
        EXPECT_EQ(copy.Names(), fields.Names());
        copy.RemoveAt(0);
        copy.Exchange(0, 1);
        copy.RenameAt(0, "Neu");
        copy.AddField("X", "");
        EXPECT_EQ(fields.Count(), 12); // the original waits for the result
    });
    EXPECT_TRUE(fields.Edit());
    EXPECT_EQ(fields.Count(), 12);
    // Traced: removing 100001 leaves 100002, 100003 first; swapping gives 100003, 100002; index 0
    // is renamed "Neu"; X is appended as 100013, so twelve fields remain.
    EXPECT_EQ(fields.Ids().mid(0, 2), (QStringList{"100003", "100002"}));
    EXPECT_EQ(fields.Names().mid(0, 2), (QStringList{"Neu", "Spieldauer1"}));
    EXPECT_EQ(fields.IdAt(11), "100013");
    EXPECT_EQ(fields.NextId(), 100014);
}

} // namespace
