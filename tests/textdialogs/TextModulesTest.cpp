// The text module file: groups, modules, the error for stray text, and where it is found.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "richtext/TextModules.h"
#include "settings/UserFolders.h"

namespace {

// Each group as "title<parent>[module|module]", in order.
QStringList Dump(const TTextModules& modules)
{
    // Lists groups in their stored order, each as its title, its Parent index and its modules
    // joined by '|'. The root group has an empty title and parent -1, which is why every expected
    // list begins with "<-1>".
    QStringList out;
    for (const TTextModuleGroup& g : modules.Groups())
        out << QStringLiteral("%1<%2>[%3]").arg(g.Title).arg(g.Parent).arg(g.Modules.join(QLatin1Char('|')));
    return out;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT here only returns from this helper, not from the calling test, which then goes on
    // without the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// Sets an environment variable for one test and restores it after.
class TScopedEnv {
public:
    // Saves both the old value and whether the variable was set at all. The destructor can then
    // restore an empty value or remove a variable that did not exist before.
    TScopedEnv(const char* name, const QByteArray& value) : FName(name), FOld(qgetenv(name)), FHad(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~TScopedEnv()
    {
        if (FHad)
            qputenv(FName, FOld);
        else
            qunsetenv(FName);
    }

private:
    const char* FName;
    QByteArray FOld;
    bool FHad;
};

} // namespace

TEST(TextModules, ReaderCases)
{
    // Each case gives the result of Read, the groups left afterwards and the expected error text.
    // A null error text only requires some non-empty message.
    const struct {
        const char* name;
        const char* xml;
        bool ok;
        QStringList groups;
        const char* error;
    } cases[] = {
        {"nested groups return to their parents",
         "<m><group title='A'><group title='B'><baustein>b</baustein></group><baustein>a</baustein></group>"
         "<group title='C'/><baustein>top</baustein></m>",
         true,
         {"<-1>[top]", "A<0>[a]", "B<1>[b]", "C<0>[]"},
         ""},
        {"CDATA, entities and mixed text make one module",
         "<m><group title='G'><baustein>x &amp; <![CDATA[<y>]]> z</baustein></group></m>",
         true,
         {"<-1>[]", "G<0>[x & <y> z]"},
         ""},
        {"only line breaks at both ends are trimmed",
         "<m><baustein>&#13;&#10;\r\n  Zeile 1&#13;\nZeile 2  \r\n&#13;</baustein>"
         "<baustein><![CDATA[\n\nc\n]]></baustein></m>",
         true,
         {"<-1>[  Zeile 1\r\nZeile 2  |c]"},
         ""},
        {"indentation outside modules is ignored",
         "<m>\r\n\t<group title='A'>\n    \n  <baustein>a</baustein>\n</group>\n</m>\n",
         true,
         {"<-1>[]", "A<0>[a]"},
         ""},
        {"text outside a module is an error",
         "<m><group title='A'><baustein>a</baustein> lose </group></m>",
         false,
         {"<-1>[]", "A<0>[a]"},
         "Kein aktueller Baustein:  lose "},
        {"tags that do not match are an error",
         "<m></group></m>",
         false,
         {"<-1>[]"},
         nullptr},
        {"a module cut off is not kept",
         "<m><group title='A'><baustein>open",
         false,
         {"<-1>[]", "A<0>[]"},
         nullptr},
    };
    // Groups read before a failure stay in the result, so a cut-off file still lists group A, just
    // without the open module.
    for (const auto& c : cases) {
        TTextModules modules;
        EXPECT_EQ(modules.Read(QByteArray(c.xml)), c.ok) << c.name;
        EXPECT_EQ(Dump(modules), c.groups) << c.name;
        if (c.error == nullptr)
            EXPECT_FALSE(modules.ErrorText().isEmpty()) << c.name;
        else
            EXPECT_EQ(modules.ErrorText(), QString::fromUtf8(c.error)) << c.name;
    }
}

TEST(TextModules, UserFileWinsOverTheInstalledOneAndTheProgramFolderIsNeverRead)
{
    QTemporaryDir installed;
    ASSERT_TRUE(installed.isValid());
    // The installed folder is redirected to a temporary directory through the environment for the
    // length of this test.
    const TScopedEnv data("VORNIX_DATA_DIR", installed.path().toLocal8Bit());
    const QString user = UserDataFolder() + TTextModules::FileName();
    // Any user file left from earlier runs is removed first, so the installed file is the one
    // found.
    QFile::remove(user);

    WriteFile(installed.filePath(TTextModules::FileName()), "<m><group title='Installiert'/></m>");
    EXPECT_EQ(TTextModules::FindFile(), installed.filePath(TTextModules::FileName()));
    TTextModules modules;
    ASSERT_TRUE(modules.Load());
    EXPECT_EQ(Dump(modules), QStringList({"<-1>[]", "Installiert<0>[]"}));

    // Once a user file exists, FindFile returns it in place of the installed one, and Load reads
    // its group.
    WriteFile(user, "<m><group title='Eigene'/></m>");
    EXPECT_EQ(TTextModules::FindFile(), user);
    ASSERT_TRUE(modules.Load());
    EXPECT_EQ(Dump(modules), QStringList({"<-1>[]", "Eigene<0>[]"}));
    QFile::remove(user);

    QFile::remove(installed.filePath(TTextModules::FileName()));
    // With neither file present, FindFile is empty and Load still succeeds, leaving only the root
    // group.
    EXPECT_TRUE(TTextModules::FindFile().isEmpty());
    ASSERT_TRUE(modules.Load());
    EXPECT_EQ(Dump(modules), QStringList({"<-1>[]"}));
}

TEST(TextModules, TheShippedFileReadsWithoutError)
{
    // The user file is removed so that FindFile has to reach the shipped file. That file must
    // yield more than three groups and more than ten modules in total.
    QFile::remove(UserDataFolder() + TTextModules::FileName());
    const QString path = TTextModules::FindFile();
    ASSERT_FALSE(path.isEmpty());
    TTextModules modules;
    ASSERT_TRUE(modules.Load()) << modules.ErrorText().toStdString();
    EXPECT_GT(modules.Groups().size(), 3u);
    int texts = 0;
    for (const TTextModuleGroup& g : modules.Groups())
        texts += int(g.Modules.size());
    EXPECT_GT(texts, 10);
}
