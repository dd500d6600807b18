#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/KtRegIniFile.h"

namespace {

class KtRegIniFileTest : public ::testing::Test {
protected:
    QString IniPath() const { return FDir.filePath("store.ini"); }
    void SetFileText(const QByteArray& text)
    {
        QFile f(IniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QByteArray FileText() const
    {
        QFile f(IniPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QStringList Section(const QString& section) const
    {
        QStringList list{"stale"};
        FStore.ReadSection(section, list);
        return list;
    }

    QTemporaryDir FDir;
    mutable TKtRegIniFile FStore{IniPath()};
};

TEST_F(KtRegIniFileTest, TypedWritesStoreText)
{
    FStore.WriteBool("Allgemein", "Gitter", true);
    FStore.WriteBool("Allgemein", "Preview", false);
    FStore.WriteInteger("Felder", "Anzahl", -1);
    FStore.WriteFloat("Raster", "Gitterweite2", 0.1);
    FStore.WriteFloat("Drucker", "OffsetX", 1e20);
    EXPECT_EQ(FStore.ReadString("Allgemein", "Gitter", "?"), "1");
    EXPECT_EQ(FStore.ReadString("Allgemein", "Preview", "?"), "0");
    EXPECT_EQ(FStore.ReadString("Felder", "Anzahl", "?"), "-1");
    EXPECT_EQ(FStore.ReadString("Raster", "Gitterweite2", "?"), "0.1");
    EXPECT_EQ(FStore.ReadFloat("Drucker", "OffsetX", 0), 1e20);
}

TEST_F(KtRegIniFileTest, TextsRoundTripUnchanged)
{
    const QStringList texts{"", "a, b", "@Variant(x)", "  leading and trailing  ", "Größe ÄÖÜ €",
                            "semi;colon=equals", "line\nbreak\ttab", "back\\slash/slash", "\"quoted\""};
    for (int i = 0; i < texts.size(); ++i)
        FStore.WriteString("Texte", QString::number(i), texts[i]);
    TKtRegIniFile other(IniPath());
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(other.ReadString("Texte", QString::number(i), "?"), texts[i]) << i;
    // Names with spaces and umlauts as well.
    FStore.WriteString("Meine Größen", "Breite links", "x");
    EXPECT_EQ(other.ReadString("meine größen", "BREITE LINKS", "?"), "x");
}

TEST_F(KtRegIniFileTest, ReadsConvertStoredTextOrGiveDefault)
{
    struct Case {
        const char* text;
        int asInteger; // with default 42
        bool asBoolDefTrue;
        bool asBoolDefFalse;
    };
    const Case cases[] = {
        {"7", 7, true, true},         {"0", 0, false, false},       {"-3", -3, true, true},
        {" 12 ", 12, true, true},     {"abc", 42, true, false},     {"", 42, true, false},
        {"1.5", 42, true, false},     {"99999999999", 42, true, false}, {"true", 42, true, false},
    };
    for (const Case& c : cases) {
        FStore.WriteString("S", "v", c.text);
        EXPECT_EQ(FStore.ReadInteger("S", "v", 42), c.asInteger) << c.text;
        EXPECT_EQ(FStore.ReadBool("S", "v", true), c.asBoolDefTrue) << c.text;
        EXPECT_EQ(FStore.ReadBool("S", "v", false), c.asBoolDefFalse) << c.text;
    }
    // Missing values and missing sections.
    EXPECT_EQ(FStore.ReadString("S", "missing", "def"), "def");
    EXPECT_EQ(FStore.ReadString("Missing", "v", "def"), "def");
    EXPECT_EQ(FStore.ReadInteger("Missing", "v", -99), -99);
    EXPECT_TRUE(FStore.ReadBool("Missing", "v", true));
    EXPECT_EQ(FStore.ReadFloat("Missing", "v", 2.5), 2.5);
}

TEST_F(KtRegIniFileTest, FloatsSurviveALocaleChange)
{
    // Written under German settings, the text still uses "." ...
    const QLocale german(QLocale::German, QLocale::Germany);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale saved;
    QLocale::setDefault(german);
    FStore.SetNumberLocale(german);
    FStore.WriteFloat("Raster", "Gitterweite2", 1.5);
    QLocale::setDefault(saved);
    EXPECT_EQ(FStore.ReadString("Raster", "Gitterweite2", "?"), "1.5");

    // ... and older texts in the user's format still read; group separators never do.
    struct Case {
        const char* text;
        QLocale locale;
        double expected; // default 9
    };
    const Case cases[] = {
        {"1.5", german, 1.5},   {"1.5", english, 1.5},  {"1,5", german, 1.5},
        {"1,5", english, 9},    {"1.500", german, 1.5}, {"1,500", german, 1.5},
        {"1,500", english, 9}, {"1.234,5", german, 9},
        {"1,5e3", german, 1500}, {"2,5E-1", german, 0.25}, {" -0.25 ", english, -0.25},
        {"abc", german, 9},     {"", english, 9},
    };
    for (const Case& c : cases) {
        FStore.SetNumberLocale(c.locale);
        FStore.WriteString("Raster", "Gitterweite2", c.text);
        EXPECT_EQ(FStore.ReadFloat("Raster", "Gitterweite2", 9), c.expected)
            << c.text << " in " << c.locale.name().toStdString();
    }
}

TEST_F(KtRegIniFileTest, NamesMatchWithoutRegardToCase)
{
    FStore.WriteFloat("Raster", "Gitterweite2", 2.5);
    EXPECT_EQ(FStore.ReadFloat("raster", "gitterweite2", 1), 2.5);

    // A write in another spelling replaces the value and keeps the stored spelling.
    FStore.WriteInteger("RASTER", "GITTERWEITE2", 3);
    EXPECT_EQ(Section("Raster"), QStringList{"Gitterweite2"});
    EXPECT_EQ(FStore.ReadInteger("Raster", "Gitterweite2", 0), 3);

    // Nested sections as well.
    FStore.WriteString("freedb\\Sites", "0", "a");
    FStore.WriteString("FREEDB\\sites", "1", "b");
    EXPECT_EQ(Section("Freedb\\SITES"), (QStringList{"0", "1"}));

    // A file edited by hand with two spellings: the write leaves one.
    SetFileText("[Allgemein]\nGitter=0\ngitter=0\n");
    FStore.WriteBool("allgemein", "GITTER", true);
    EXPECT_EQ(Section("Allgemein").size(), 1);
    EXPECT_TRUE(FStore.ReadBool("Allgemein", "Gitter", false));
    FStore.DeleteValue("ALLGEMEIN", "gitter");
    EXPECT_TRUE(Section("Allgemein").isEmpty());
}

TEST_F(KtRegIniFileTest, SectionsNestAndListOnlyTheirOwnValues)
{
    FStore.WriteString("", "InstallDir", "/opt/x/");
    FStore.WriteString("freedb", "Server", "s");
    FStore.WriteString("freedb\\Sites", "0", "a");
    FStore.WriteString("freedb\\Sites", "1", "b");
    FStore.WriteInteger("Druckoption\\PDF\\", "Druckstil", 1);
    EXPECT_EQ(Section(""), QStringList{"InstallDir"});
    EXPECT_EQ(Section("freedb"), QStringList{"Server"});
    EXPECT_EQ(Section("freedb\\Sites"), (QStringList{"0", "1"}));
    EXPECT_EQ(Section("Druckoption"), QStringList{});
    EXPECT_EQ(Section("Druckoption\\PDF"), QStringList{"Druckstil"});
    EXPECT_EQ(Section("Missing"), QStringList{});
    EXPECT_EQ(Section("freedb\\Missing"), QStringList{});
}

TEST_F(KtRegIniFileTest, DeleteValueAndSection)
{
    FStore.WriteString("freedb", "Server", "s");
    FStore.WriteString("freedb", "Proxyport", "80");
    FStore.WriteString("freedb\\Sites", "0", "a");
    FStore.DeleteValue("freedb", "Server");
    FStore.DeleteValue("freedb", "Missing");
    FStore.DeleteValue("Missing", "Server");
    EXPECT_EQ(Section("freedb"), QStringList{"Proxyport"});

    FStore.DeleteSection("Missing");
    FStore.DeleteSection("FREEDB");
    EXPECT_EQ(Section("freedb"), QStringList{});
    EXPECT_EQ(Section("freedb\\Sites"), QStringList{});

    // A value and a section of the same name are separate things.
    FStore.WriteString("", "Raster", "value");
    FStore.WriteString("Raster", "Gitterweite2", "1");
    FStore.DeleteValue("", "Raster");
    EXPECT_EQ(FStore.ReadString("Raster", "Gitterweite2", "?"), "1");
    FStore.WriteString("", "Raster", "value");
    FStore.DeleteSection("Raster");
    EXPECT_EQ(FStore.ReadString("", "Raster", "?"), "value");

    FStore.DeleteSection("");
    EXPECT_EQ(Section(""), QStringList{});
}

TEST_F(KtRegIniFileTest, ReadsNeverCreateAnything)
{
    FStore.ReadString("A", "b", "");
    FStore.ReadInteger("A\\B", "b", 0);
    FStore.ReadBool("", "b", false);
    FStore.ReadFloat("A", "b", 0);
    Section("A");
    FStore.DeleteValue("A", "b");
    FStore.DeleteSection("A");
    EXPECT_FALSE(QFileInfo::exists(IniPath()));

    FStore.WriteString("X", "y", "z");
    const QByteArray before = FileText();
    FStore.ReadString("A\\B", "b", "");
    Section("C");
    EXPECT_EQ(FileText(), before);
}

TEST_F(KtRegIniFileTest, EveryReadSeesTheCurrentContent)
{
    TKtRegIniFile other(IniPath());
    FStore.WriteString("Allgemein", "SaveDir", "/a");
    EXPECT_EQ(other.ReadString("Allgemein", "SaveDir", ""), "/a");
    other.WriteString("Allgemein", "SaveDir", "/bb");
    EXPECT_EQ(FStore.ReadString("Allgemein", "SaveDir", ""), "/bb");

    // Another process rewriting the file.
    SetFileText("[Allgemein]\nSaveDir=/ccc\n");
    EXPECT_EQ(FStore.ReadString("Allgemein", "SaveDir", ""), "/ccc");
    SetFileText("[Allgemein]\nSaveDir=/dddd\nDefVorlage=3\n");
    QStringList names;
    FStore.ReadSection("Allgemein", names);
    EXPECT_EQ(names, (QStringList{"DefVorlage", "SaveDir"}));
}

TEST(ProcessStoreTest, LivesUnderTheXdgConfigFolderAndGetsTheStartValues)
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_EQ(Settings().FileName(), config + "/Pellmark/VornixLabel.ini");
    EXPECT_EQ(&Settings(), &Settings());

    WriteProgramStartValues(Settings(), "/opt/vornix");
    EXPECT_EQ(Settings().ReadString("", "InstallDir", ""), "/opt/vornix/");
    EXPECT_EQ(Settings().ReadString("", "Version", ""),
              QString::asprintf("Version %d.%02d", VORNIX_VERSION_MAJOR, VORNIX_VERSION_MINOR));
    EXPECT_EQ(Settings().ReadString("", "VersionDetail", ""),
              QString::asprintf("%d.%02d.%02d.0000", VORNIX_VERSION_MAJOR, VORNIX_VERSION_MINOR,
                                VORNIX_VERSION_PATCH));
    EXPECT_TRUE(QFileInfo(Settings().FileName()).isFile());
}

} // namespace
