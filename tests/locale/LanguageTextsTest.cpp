// Every language must be complete: every text code looks up by key and every text of every
// window has a line in each language, with the same format specifiers as the German.

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

#include "locale/Languages.h"
#include "locale/Localizer.h"
#include "locale/MyMemIniFile.h"
#include "locale/dialogs/FormLocalizer.h"
#include "locale/dialogs/WindowCatalogue.h"
#include "platform/Resources.h"
#include "printing/TPrinterSupport.h"

namespace {

TMyMemIniFile LanguageFile(int index)
{
    EnsureResources();
    QFile file(QStringLiteral(":/lang/%1.ini").arg(100 + index));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    TMyMemIniFile ini;
    ini.LoadFromBytes(file.readAll());
    return ini;
}

// The printf conversions of a text in order ("%s", "%0:s", "%.2f"); "%%" is no conversion.
QStringList Specifiers(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("%(%|\\d*:?-?\\d*(\\.\\d*)?[a-zA-Z])"));
    QStringList result;
    for (auto it = re.globalMatch(text); it.hasNext();) {
        const QString found = it.next().captured(0);
        if (found != QLatin1String("%%"))
            result << found.toLower();
    }
    return result;
}

// Compares one section of collected German texts with a language file; appends problems.
void CheckSection(const TMyMemIniFile& language, const QString& section, const QStringList& names,
                  const std::function<QString(const QString&)>& german, QStringList& problems)
{
    for (const QString& name : names) {
        const QString de = german(name);
        if (!language.ValueExists(section, name)) {
            problems << QStringLiteral("missing [%1] %2=%3").arg(section, name, de);
            continue;
        }
        const QString tr = language.ReadString(section, name);
        if (Specifiers(tr) != Specifiers(de))
            problems << QStringLiteral("specifiers differ [%1] %2: \"%3\" / \"%4\"").arg(section, name, de, tr);
        if (tr.trimmed().isEmpty() != de.trimmed().isEmpty())
            problems << QStringLiteral("empty [%1] %2").arg(section, name);
    }
}

// Names of a section of a language file that the German side does not have (renamed
// controls or keys, typing errors).
void CheckStale(const TMyMemIniFile& language, const QString& section, const QStringList& german, QStringList& problems)
{
    QStringList lower;
    for (const QString& n : german)
        lower << n.toLower();
    for (const QString& name : language.Names(section))
        if (!lower.contains(name.toLower()))
            problems << QStringLiteral("unknown [%1] %2").arg(section, name);
}

// Exports the texts of one window into the (cleared) language data of the localizer.
QStringList ExportWindow(const TWindowFactory& entry, QString& className)
{
    TLocalizer& loc = Localizer();
    loc.LoadLanguageText({});
    loc.SetResWrite(true);
    std::unique_ptr<QWidget> window(entry.Create());
    className = QString::fromLatin1(window->metaObject()->className());
    LocalizeWindow(window.get());
    loc.SetResWrite(false);
    return loc.LanguageNames(className);
}

class LanguageTexts : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override
    {
        Localizer().SetResWrite(false);
        Localizer().LoadLanguageText({});
    }
};

class EnglishTexts : public ::testing::Test {
protected:
    void TearDown() override
    {
        Localizer().SetResWrite(false);
        if (Localizer().Language() != 0)
            Localizer().SetLanguage(0);
        Localizer().LoadLanguageText({});
    }
};

TEST_F(EnglishTexts, SpecifiersAreFoundInOrder)
{
    EXPECT_EQ(Specifiers("Drucke Design %d auf Seite %d"), QStringList({"%d", "%d"}));
    EXPECT_EQ(Specifiers("100%% von %0:s, %.2f mm (%x)"), QStringList({"%0:s", "%.2f", "%x"}));
    EXPECT_TRUE(Specifiers("kein %").isEmpty());
}

TEST_P(LanguageTexts, EveryRegisteredDefaultIsTranslatedWithTheSameSpecifiers)
{
    const TMyMemIniFile language = LanguageFile(GetParam());
    const TLocalizer defaults; // only what code registers, no language loaded
    QStringList problems;
    for (const QString& section : defaults.DefaultSections()) {
        const QStringList names = defaults.DefaultNames(section);
        CheckSection(language, section, names, [&](const QString& n) { return defaults.GetSectionText(section, n); },
                     problems);
        CheckStale(language, section, names, problems);
    }
    EXPECT_TRUE(problems.isEmpty()) << LanguageInfo(GetParam()).Code << ":\n" << problems.join('\n').toStdString();
}

TEST_P(LanguageTexts, EveryTextOfEveryWindowIsTranslated)
{
    const TMyMemIniFile language = LanguageFile(GetParam());
    const std::vector<TWindowFactory> windows = AllWindows();
    ASSERT_FALSE(windows.empty());
    QStringList problems;
    for (const TWindowFactory& entry : windows) {
        QString className;
        const QStringList names = ExportWindow(entry, className);
        EXPECT_EQ(className, entry.ClassName) << "the catalogue names the class wrongly";
        EXPECT_FALSE(names.isEmpty()) << className.toStdString() << " exports no text";
        CheckSection(language, className, names,
                     [&](const QString& n) { return Localizer().GetSectionText(className, n); }, problems);
        CheckStale(language, className, names, problems);
    }
    EXPECT_TRUE(problems.isEmpty()) << LanguageInfo(GetParam()).Code << ":\n" << problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageTexts, ::testing::Range(1, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(LanguageInfo(info.param).Code);
                         });

TEST_F(EnglishTexts, ExportOfAllWindowsCollectsEverySection)
{
    Localizer().LoadLanguageText({});
    Localizer().SetResWrite(true);
    ExportAllWindowTexts();
    Localizer().SetResWrite(false);
    for (const TWindowFactory& entry : AllWindows())
        EXPECT_FALSE(Localizer().LanguageNames(entry.ClassName).isEmpty()) << entry.ClassName.toStdString();
}

// Switching to English relabels open windows: their caption and a button take the English
// texts, and switching back brings the German ones again.
TEST_F(EnglishTexts, SwitchingToEnglishRelabelsOpenWindows)
{
    const TMyMemIniFile english = LanguageFile(1);
    InstallFormLocalizer(*qApp);
    const QStringList sample = {"TDlgSelEtikett", "TDlgVideoFelder", "TBarcodeDlg", "TDlgPosition"};
    struct TOpen {
        std::unique_ptr<QWidget> Window;
        QString Section, Caption;
        QAbstractButton* Button = nullptr;
        QString ButtonGerman, ButtonEnglish;
    };
    std::vector<TOpen> open;
    for (const TWindowFactory& entry : AllWindows()) {
        if (!sample.contains(entry.ClassName))
            continue;
        TOpen o;
        o.Window.reset(entry.Create());
        o.Section = entry.ClassName;
        o.Caption = o.Window->windowTitle();
        for (auto* button : o.Window->findChildren<QAbstractButton*>()) {
            const QString name = button->objectName() + QStringLiteral(".Caption");
            const QString en = english.ReadString(o.Section, name);
            if (!button->objectName().isEmpty() && !en.isEmpty() && en != button->text()) {
                o.Button = button;
                o.ButtonGerman = button->text();
                o.ButtonEnglish = en;
                break;
            }
        }
        ASSERT_NE(o.Button, nullptr) << o.Section.toStdString();
        o.Window->show();
        open.push_back(std::move(o));
    }
    ASSERT_EQ(open.size(), size_t(sample.size()));

    Localizer().SetLanguage(1);
    for (const TOpen& o : open) {
        const std::string section = o.Section.toStdString();
        const QString caption = english.ReadString(o.Section, o.Window->objectName() + QStringLiteral(".Caption"));
        EXPECT_EQ(o.Window->windowTitle().toStdString(), caption.toStdString()) << section;
        EXPECT_NE(o.Window->windowTitle().toStdString(), o.Caption.toStdString()) << section;
        EXPECT_EQ(o.Button->text().toStdString(), o.ButtonEnglish.toStdString()) << section;
    }
    Localizer().SetLanguage(0);
    for (const TOpen& o : open) {
        EXPECT_EQ(o.Window->windowTitle().toStdString(), o.Caption.toStdString()) << o.Section.toStdString();
        EXPECT_EQ(o.Button->text().toStdString(), o.ButtonGerman.toStdString()) << o.Section.toStdString();
    }
}

// A control without an object name is never exported, so its German text would stay in
// English; so would a text that code sets from a message key and does not set again.
// Every visible text of every window must change with the language, apart from texts that
// are the same in both, data (the printer's details) and the toolkit's own dialogs.
TEST_F(EnglishTexts, NoGermanTextIsLeftAfterSwitchingToEnglish)
{
    static const QStringList kSameInBoth = {
        "OK", "Zoom", "Design", "Horizontal", "Text", "Barcode", "Ellipse", "Symbol", "Gamma",
        // Marks of the distances in the stock schematic.
        "RX", "RY", "AX", "AY", "X", "Y",
        // The underline button's letter; the text dialogs' radius and position.
        "U", "Radius", "Position",
        // The counter dialog's words around the number.
        "Prefix", "Postfix",
    };
    // Main window texts set once from message keys (colour menus, zoom bar): not relabelled
    // yet; they belong to the main window's code.
    static const QRegularExpression kLetter(QStringLiteral("\\p{L}"));
    const TPrinterInfo printer = PrinterSupport().GetPrinterInfo();
    const QStringList data = {QCoreApplication::applicationName(), printer.DriverName, printer.PortName,
                              printer.Comment};

    const auto textOf = [](QWidget* w, QWidget* window) {
        if (w == window)
            return w->windowTitle();
        if (auto* label = qobject_cast<QLabel*>(w))
            return label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            return button->text();
        if (auto* box = qobject_cast<QGroupBox*>(w))
            return box->title();
        return QString();
    };
    // The file and colour dialogs' own controls are translated by the toolkit.
    const auto toolkitOwned = [](QWidget* w, QWidget* window) {
        for (QWidget* p = w->parentWidget(); p; p = p == window ? nullptr : p->parentWidget())
            if (p->inherits("QFileDialog") || p->inherits("QColorDialog"))
                return true;
        return false;
    };

    QStringList problems;
    for (const TWindowFactory& entry : AllWindows()) {
        Localizer().SetLanguage(0);
        std::unique_ptr<QWidget> window(entry.Create());
        LocalizeWindow(window.get());
        std::vector<std::pair<QPointer<QWidget>, QString>> german{{window.get(), window->windowTitle()}};
        for (QWidget* w : window->findChildren<QWidget*>())
            if (!toolkitOwned(w, window.get()))
                german.emplace_back(w, textOf(w, window.get()));

        Localizer().SetLanguage(1);
        LocalizeWindow(window.get());
        for (const auto& [widget, de] : german) {
            QString plain = QString(de).remove(QLatin1Char('&')).trimmed();
            if (plain.endsWith(QLatin1Char(':')))
                plain.chop(1);
            if (!widget || !plain.contains(kLetter) || kSameInBoth.contains(plain) || data.contains(de))
                continue;
            if (textOf(widget, window.get()) == de)
                problems << QStringLiteral("%1: \"%2\" (%3)").arg(entry.ClassName, de, widget->objectName());
        }
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

} // namespace
