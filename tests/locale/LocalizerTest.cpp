/*
 * Exercises the locale layer: the in-memory ini reader and writer, the localizer's text lookup and
 * formatting, switching languages with listeners, export mode, and how the start language and the
 * user's language index are chosen. Most tests build their own TLocalizer, so they do not share
 * its state. The start-language and locale tests call free functions with table-driven cases.
 */
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "locale/Languages.h"
#include "locale/Localizer.h"
#include "locale/MyMemIniFile.h"

namespace {

// Lines before the first section, comment lines, blank lines and lines without "=" are dropped.
// Section and value names match regardless of case.
TEST(MyMemIniFile, ReadsUtf16WithCrLfCommentsAndCaseFreeNames)
{
    const QString text = QStringLiteral("ignored=1\r\n[TMaster]\r\n; comment\r\n\r\nmnuDatei.Caption=&File\r\n"
                                        "Broken line\r\nHint=a=b\r\n[Default]\r\nIDS_X=Zwei#13##10#Zeilen\r\n");
    QStringEncoder toUtf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    TMyMemIniFile ini;
    ini.LoadFromBytes(toUtf16.encode(text));
    EXPECT_EQ(ini.Sections(), QStringList({"TMaster", "Default"}));
    EXPECT_EQ(ini.ReadString("tmaster", "MNUDATEI.caption"), "&File");
    EXPECT_EQ(ini.ReadString("TMaster", "Hint"), "a=b"); // the value starts after the first "="
    EXPECT_FALSE(ini.ValueExists("TMaster", "ignored"));
    EXPECT_FALSE(ini.ValueExists("TMaster", "Broken line"));

    // Writing under a differently cased name updates the existing entry and keeps its stored
    // spelling; a new section is appended after the others.
    ini.WriteString("TMASTER", "mnudatei.caption", "&Datei");
    ini.WriteString("New", "A", "1");
    EXPECT_EQ(ini.Names("TMaster"), QStringList({"mnuDatei.Caption", "Hint"}));
    // Saving uses "\n" line ends, puts a blank line after each section and keeps the "#13##10#"
    // markers as stored.
    EXPECT_EQ(ini.SaveToBytes(),
              QByteArray("[TMaster]\nmnuDatei.Caption=&Datei\nHint=a=b\n\n[Default]\nIDS_X=Zwei#13##10#Zeilen\n\n[New]\nA=1\n\n"));
}

// Lookup is case-free and goes through the loaded language first, then the registered defaults,
// then a fixed fallback text. Markers in loaded text become CR LF.
TEST(Localizer, LooksUpLanguageThenDefaultsThenFixedText)
{
    TLocalizer loc;
    loc.SetDefaultText("Default", "IDS_TEST", "Erste\r\nZweite");
    EXPECT_EQ(loc.GetText("ids_test"), "Erste\r\nZweite");
    loc.LoadLanguageText("[Default]\nIDS_TEST=one#13##10#two\n");
    EXPECT_EQ(loc.GetText("IDS_TEST"), "one\r\ntwo");
    EXPECT_EQ(loc.GetText("IDS_MISSING"), "kein Defaultwert definiert");
}

// With {3, "zehn"}, "%d von %s" gives "3 von zehn"; a wrong type or too few arguments returns the
// text unformatted.
TEST(Localizer, FormatTextWithWrongArgumentsGivesTheUnformattedText)
{
    TLocalizer loc;
    loc.SetDefaultText("Default", "IDS_F", "%d von %s");
    EXPECT_EQ(loc.FormatText("IDS_F", {3, "zehn"}), "3 von zehn");
    EXPECT_EQ(loc.FormatText("IDS_F", {"drei"}), "%d von %s");
    EXPECT_EQ(loc.FormatText("IDS_F", {}), "%d von %s");
}

// The listener runs once per switch: 0 to 1, then back, gives 2 calls.
TEST(Localizer, SwitchesToEnglishAndBackAndTellsListeners)
{
    TLocalizer loc;
    int calls = 0;
    const int id = loc.AddLanguageListener([&] { ++calls; });
    ASSERT_TRUE(loc.IsLanguageAvailable(0));
    ASSERT_TRUE(loc.IsLanguageAvailable(1));
    EXPECT_FALSE(loc.IsLanguageAvailable(22));
    EXPECT_FALSE(loc.IsLanguageAvailable(-1));

    loc.SetLanguage(1);
    EXPECT_EQ(loc.LanguageCode(), "eng");
    EXPECT_EQ(loc.FormatText("IDS_CANNOTREADFILE", {"a.lab"}), "The file a.lab could not be loaded.");
    loc.SetLanguage(0);
    EXPECT_EQ(loc.FormatText("IDS_CANNOTREADFILE", {"a.lab"}), "Die Datei a.lab konnte nicht geladen werden.");
    EXPECT_EQ(calls, 2);

    loc.RemoveLanguageListener(id);
    // The mask 1 allows only index 0, so the switch is refused; the language stays 0 and the
    // removed listener is not called.
    loc.SetAllowedLanguages(1); // German only: English is refused with a message
    loc.SetLanguage(1);
    EXPECT_EQ(loc.Language(), 0);
    EXPECT_EQ(calls, 2);
}

// In export mode, a language switch is refused. Saving merges into the existing file: foreign
// sections stay, a newline is stored as "#10#", and registered defaults replace old values.
TEST(Localizer, ExportModeRefusesSwitchingAndMergesIntoTheTextFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("VornixLabel.txt");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[TOld]\nKeep.Caption=kept\n[Default]\nIDS_ERROR=old\n");
    }
    TLocalizer loc;
    loc.SetResWrite(true);
    loc.SetLanguage(1);
    EXPECT_EQ(loc.Language(), 0);
    loc.WriteExportText("TDlg", "cmdOk.Caption", "Zeile1\nZeile2");
    ASSERT_TRUE(loc.SaveTemplateExport(path));

    TMyMemIniFile saved;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    saved.LoadFromBytes(f.readAll());
    EXPECT_EQ(saved.ReadString("TOld", "Keep.Caption"), "kept");
    EXPECT_EQ(saved.ReadString("TDlg", "cmdOk.Caption"), "Zeile1#10#Zeile2");
    EXPECT_EQ(saved.ReadString("Default", "IDS_ERROR"), "Ein Problem ist aufgetreten:");
    EXPECT_EQ(saved.ReadString("Localizer", "NoLanguageFile"), "Die Sprache wird nicht unterstützt");
}

TEST(Languages, StartLanguage)
{
    const auto all = [](int) { return true; };
    const auto onlyGermanEnglish = [](int i) { return i <= 1; };
    // stored is the saved index (-99 for none), userIndex the locale's, allowed a bit mask, and
    // limited swaps in a predicate that accepts only indices 0 and 1.
    struct TCase {
        int stored;
        int userIndex;
        unsigned allowed;
        bool limited;
        int expected;
    };
    const TCase cases[] = {
        {16, 0, TLocalizer::kAllLanguages, false, 16},  // stored: Swedish
        {-99, 12, TLocalizer::kAllLanguages, false, 12}, // the user's language: Serbian
        {-99, 16, TLocalizer::kAllLanguages, true, -1},  // Swedish not shipped: none
        {-99, -1, TLocalizer::kAllLanguages, false, -1}, // unknown locale
        {5, 0, 0b11, false, 1},                          // not allowed: highest allowed
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ChooseStartLanguage(c.stored, c.userIndex, c.allowed, c.limited ? onlyGermanEnglish : all), c.expected)
            << c.stored << " " << c.userIndex;
}

// Two locales may map to one index (hr and bs to 11, nb and nn to 17); an unknown locale gives -1.
TEST(Languages, UserLanguageIsTheLocalesOwnBeforeASharedIdentifier)
{
    const std::pair<const char*, int> cases[] = {
        {"de_AT", 0}, {"en_GB", 1}, {"sr_RS", 12}, {"hr_HR", 11}, {"bs_BA", 11}, // Bosnian: shared identifier
        {"nb_NO", 17}, {"nn_NO", 17}, {"el_GR", 14}, {"tr_TR", 21}, {"ja_JP", -1},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(UserLanguageIndex(QLocale(QString::fromLatin1(name))), expected) << name;
    EXPECT_STREQ(LanguageInfo(12).NativeName, "Српски");
}

} // namespace
