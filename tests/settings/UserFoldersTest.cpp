#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"

namespace {

QString DataHome()
{
    return QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
}

void WriteFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Points XDG_DATA_HOME elsewhere for one test.
class TDataHomeOverride {
public:
    explicit TDataHomeOverride(const QString& dir) : FSaved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", dir.toLocal8Bit());
    }
    ~TDataHomeOverride() { qputenv("XDG_DATA_HOME", FSaved); }

private:
    QByteArray FSaved;
};

TEST(UserFoldersTest, UserDataFolderIsCreatedUnderXdgDataHome)
{
    const QString folder = UserDataFolder();
    EXPECT_EQ(folder, DataHome() + "/Pellmark/VornixLabel/");
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST(UserFoldersTest, UserDataFolderFallsBackToTheGenericDataFolder)
{
    QTemporaryDir home;
    WriteFile(home.filePath("Pellmark"), "a file where the folder should be");
    TDataHomeOverride data(home.path());
    EXPECT_EQ(UserDataFolder(), home.path() + "/");
    EXPECT_EQ(UserDataFile("Gradient.ini", QString()), home.path() + "/Gradient.ini");
}

TEST(UserFoldersTest, DocumentsFolderEndsWithADelimiter)
{
    const QString docs = DocumentsFolder();
    EXPECT_TRUE(docs.endsWith('/'));
    EXPECT_TRUE(QFileInfo(docs).isDir());
}

TEST(UserFoldersTest, DataFilesAreCopiedFromTheProgramFolderOnce)
{
    QTemporaryDir program;
    const QString user = UserDataFolder();
    struct Case {
        const char* name;
        const char* inProgram; // nullptr: absent
        const char* inUser;
        const char* expectedUser;
    };
    const Case cases[] = {
        {"PrinterBorders.ini", "old borders", nullptr, "old borders"},
        {"Gradient.ini", "old gradients", "user gradients", "user gradients"},
        {"custcolo.dat", nullptr, nullptr, "<missing>"},
    };
    for (const Case& c : cases) {
        if (c.inProgram)
            WriteFile(program.filePath(c.name), c.inProgram);
        if (c.inUser)
            WriteFile(user + c.name, c.inUser);
        EXPECT_EQ(UserDataFile(c.name, program.path()), user + c.name);
        EXPECT_EQ(ReadFile(user + c.name), c.expectedUser) << c.name;
        // The program folder is never changed.
        EXPECT_EQ(ReadFile(program.filePath(c.name)), c.inProgram ? c.inProgram : "<missing>") << c.name;
    }
    // Once copied, a changed original is ignored.
    WriteFile(program.filePath("PrinterBorders.ini"), "newer");
    UserDataFile("PrinterBorders.ini", program.path());
    EXPECT_EQ(ReadFile(user + "PrinterBorders.ini"), "old borders");
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files), (QStringList{"Gradient.ini", "PrinterBorders.ini"}));
}

TEST(UserFoldersTest, NothingIsWrittenOutsideTheXdgFolders)
{
    const QStringList names{"VornixLabel.ini", "Pellmark", "Spurious.ini", "PrinterBorders.ini"};
    const QStringList places{QCoreApplication::applicationDirPath(), QDir::currentPath()};
    auto present = [&] {
        QStringList found;
        for (const QString& place : places)
            for (const QString& name : names)
                if (QFileInfo::exists(place + "/" + name))
                    found << place + "/" + name;
        return found;
    };
    const QStringList before = present();

    Settings().WriteString("Allgemein", "SaveDir", "/x");
    Settings().ReadString("Missing", "x", "");
    WriteProgramStartValues();
    UserDataFolder();
    UserDataFile("Spurious.ini");
    UserDataFile("PrinterBorders.ini");

    EXPECT_EQ(present(), before);
    EXPECT_EQ(ProgramFolder(), QCoreApplication::applicationDirPath() + "/");
    const QString config = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    EXPECT_TRUE(Settings().FileName().startsWith(config + "/"));
    EXPECT_TRUE(UserDataFile("Spurious.ini").startsWith(DataHome() + "/"));
}

} // namespace
