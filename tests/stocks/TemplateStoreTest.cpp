#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "StocksTestSupport.h"
#include "platform/Errors.h"
#include "settings/UserFolders.h"
#include "stocks/TemplateStore.h"

namespace {
// Stands in for the document save: writes a small file.
void WriteDocument(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("label document");
}

QByteArray Contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TemplateStoreTest : public StocksSettingsTest {
protected:
    QTemporaryDir FDir;
    QString Folder() const { return FDir.path() + "/Styles/"; }
};
} // namespace

TEST_F(TemplateStoreTest, SavesNumberedTemplatesAndDescribesThemAfterwards)
{
    TTemplateStore store(Folder());
    EXPECT_EQ(store.Save("Adressen", WriteDocument), "STIL1.sty");
    EXPECT_EQ(store.Save("Visitenkarten", WriteDocument), "STIL2.sty");
    EXPECT_EQ(Contents(Folder() + "STIL2.sty"), "label document");

    TKtRegIniFile ini(store.IniPath());
    EXPECT_EQ(ini.ReadInteger("Allgemein", "Max", 0), 2);
    EXPECT_EQ(ini.ReadString("Styles", "STIL1.sty", ""), "Adressen");
    const auto list = store.Templates();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Key, "STIL2.sty");
    EXPECT_EQ(list[1].Description, "Visitenkarten");
}

TEST_F(TemplateStoreTest, NeverOverwritesAnExistingTemplateFile)
{
    TTemplateStore store(Folder());
    store.Save("Erste", WriteDocument);
    // Another copy of the program left a file behind that "Max" does not know of.
    QFile other(Folder() + "STIL2.sty");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's");
    other.close();

    EXPECT_EQ(store.Save("Zweite", WriteDocument), "STIL3.sty");
    EXPECT_EQ(Contents(Folder() + "STIL2.sty"), "someone else's");
    EXPECT_EQ(TKtRegIniFile(store.IniPath()).ReadInteger("Allgemein", "Max", 0), 3);
}

TEST_F(TemplateStoreTest, AFailedSaveLeavesNeitherFileNorEntry)
{
    TTemplateStore store(Folder());
    store.Save("Erste", WriteDocument);
    EXPECT_THROW(store.Save("Kaputt", [](const QString&) { throw ELocalizedError("IDS_CANNOTSAVEFILE", {"x"}); }),
                 ELocalizedError);
    EXPECT_FALSE(QFile::exists(Folder() + "STIL2.sty"));
    EXPECT_EQ(store.Templates().size(), 1u);
    EXPECT_EQ(TKtRegIniFile(store.IniPath()).ReadInteger("Allgemein", "Max", 0), 1);

    try {
        store.Save("", WriteDocument);
        FAIL() << "a template without a description was saved";
    } catch (const EValidationError& e) {
        EXPECT_EQ(e.Message(), "Vorlage ohne Namen kann nicht gespeichert werden");
    }
    EXPECT_EQ(store.Save("Zweite", WriteDocument), "STIL2.sty");
}

TEST_F(TemplateStoreTest, RenamesAndDeletesTemplates)
{
    TTemplateStore store(Folder());
    for (int i = 0; i < 10; ++i)
        store.Save(QStringLiteral("Vorlage %1").arg(i + 1), WriteDocument);
    // Listed by number, not by the text of the key.
    EXPECT_EQ(store.Templates()[1].Key, "STIL2.sty");
    EXPECT_EQ(store.Templates()[9].Key, "STIL10.sty");

    EXPECT_TRUE(store.Rename("STIL2.sty", "Umbenannt, mit Komma"));
    EXPECT_EQ(store.Templates()[1].Description, "Umbenannt, mit Komma");
    EXPECT_FALSE(store.Rename("STIL99.sty", "x"));

    EXPECT_TRUE(store.Delete("STIL2.sty"));
    EXPECT_FALSE(QFile::exists(Folder() + "STIL2.sty"));
    EXPECT_EQ(store.Templates().size(), 9u);
    // A template whose file is already gone still loses its entry.
    QFile::remove(Folder() + "STIL3.sty");
    EXPECT_TRUE(store.Delete("STIL3.sty"));
    EXPECT_EQ(store.Templates().size(), 8u);
}

TEST_F(TemplateStoreTest, DeleteTouchesOnlyTemplateFilesOfItsFolder)
{
    TTemplateStore store(Folder());
    QDir().mkpath(Folder());
    WriteDocument(Folder() + "notes.txt");
    WriteDocument(Folder() + "STIL1.sty.bak");
    TKtRegIniFile ini(store.IniPath());
    // Keys as a hand-edited or planted "styles.ini" may hold them: only the entry goes.
    const char* foreign[] = {"notes.txt", "STIL1.sty.bak", "..", "STIL-1.sty", "styles.ini"};
    for (const char* key : foreign)
        ini.WriteString("Styles", key, "fremd");
    for (const char* key : foreign)
        EXPECT_TRUE(store.Delete(key)) << key;
    EXPECT_TRUE(QFile::exists(Folder() + "notes.txt"));
    EXPECT_TRUE(QFile::exists(Folder() + "STIL1.sty.bak"));
    EXPECT_TRUE(QFile::exists(store.IniPath()));
    EXPECT_TRUE(store.Templates().empty());

    // A template file that cannot be removed keeps its entry, and says so.
    QDir().mkpath(Folder() + "STIL7.sty/sub");
    ini.WriteString("Styles", "STIL7.sty", "Ordner");
    EXPECT_FALSE(store.Delete("STIL7.sty"));
    EXPECT_EQ(store.Templates().size(), 1u);

    EXPECT_TRUE(TTemplateStore::IsTemplateKey("STIL12.sty"));
    EXPECT_FALSE(TTemplateStore::IsTemplateKey("STIL12.sty/../../x"));
    EXPECT_FALSE(TTemplateStore::IsTemplateKey("stil1.sty"));
}

TEST_F(TemplateStoreTest, TemplateFolderComesFromTheSettings)
{
    EXPECT_EQ(TemplateFolder(), UserDataFolder() + "Styles/");
    Settings().WriteString("StyleDir", "StyleDir", FDir.path() + "/Eigene");
    EXPECT_EQ(TemplateFolder(), FDir.path() + "/Eigene/");
    EXPECT_EQ(TTemplateStore().Folder(), FDir.path() + "/Eigene/");
}
