// Every window in every language: the language's texts reach every control (nothing German
// is left where the language has its own text), no caption the German window fills is empty,
// and no label, button or box is cut off at the window's default size.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <map>
#include <memory>

#include "locale/Languages.h"
#include "locale/Localizer.h"
#include "locale/MyMemIniFile.h"
#include "locale/dialogs/FormLocalizer.h"
#include "locale/dialogs/WindowCatalogue.h"
#include "platform/Resources.h"

namespace {

// Turns the "#13#" and "#10#" markers of the language files into CR and LF, so file texts compare
// with what a control shows; "a#13##10#b" becomes "a\r\nb" because "#13#" is replaced first.
QString Unescaped(QString text)
{
    return text.replace(QStringLiteral("#13#"), QStringLiteral("\r")).replace(QStringLiteral("#10#"), QStringLiteral("\n"));
}

// If the resource cannot be opened, an empty ini comes back, so every ValueExists is false and the
// walk only judges texts through the default translations.
TMyMemIniFile LanguageFile(int index)
{
    EnsureResources();
    QFile file(QStringLiteral(":/lang/%1.ini").arg(100 + index));
    TMyMemIniFile ini;
    if (file.open(QIODevice::ReadOnly))
        ini.LoadFromBytes(file.readAll());
    return ini;
}

// The texts a window shows, by name, as the export collects them.
std::map<QString, QString> ShownTexts(QWidget* window, const QString& section)
{
    // Clears the language data and turns export mode on, so LocalizeWindow records the texts the
    // window currently shows under its section; the names are read back after export mode is off.
    TLocalizer& loc = Localizer();
    loc.LoadLanguageText({});
    loc.SetResWrite(true);
    LocalizeWindow(window);
    loc.SetResWrite(false);
    std::map<QString, QString> texts;
    for (const QString& name : loc.LanguageNames(section))
        texts[name] = loc.GetSectionText(section, name);
    return texts;
}

// A control too small for its text, or reaching beyond the window.
QString CutOff(QWidget* window, QWidget* widget)
{
    // Returns an empty string for a control that fits, otherwise a message naming its text and the
    // problem.
    QString text;
    int needed = 0;
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        // Empty, rich-text and picture labels are not measured.
        if (label->text().isEmpty() || label->textFormat() == Qt::RichText || !label->pixmap().isNull())
            return {};
        text = label->text();
        if (label->wordWrap()) {
            // A wrapped label is checked by height: the height its text needs at its present
            // width, with 1 px of tolerance.
            if (label->height() + 1 < label->heightForWidth(label->width()))
                return QStringLiteral("wrapped label \"%1\" too low").arg(text);
        } else {
            needed = label->sizeHint().width();
        }
    } else if (qobject_cast<QPushButton*>(widget) || qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        if (button->text().isEmpty())
            return {};
        text = button->text();
        needed = button->sizeHint().width();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        if (box->title().isEmpty())
            return {};
        text = box->title();
        // A group box title is measured without its "&" mnemonic marks, plus a fixed 8 px
        // allowance.
        needed = box->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) + 8;
    } else {
        return {};
    }
    // One pixel of tolerance: with a width of 99, a need of 100 passes (99 + 1 is not below 100),
    // but a need of 101 fails.
    if (widget->width() + 1 < needed)
        return QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(needed).arg(widget->width());
    // The control's rectangle in window coordinates must lie in the window grown by 1 px on each
    // side.
    const QRect inWindow(widget->mapTo(window, QPoint(0, 0)), widget->size());
    if (!window->rect().adjusted(-1, -1, 1, 1).contains(inWindow))
        return QStringLiteral("\"%1\" reaches beyond the window (%2,%3 %4x%5)")
            .arg(text)
            .arg(inWindow.x())
            .arg(inWindow.y())
            .arg(inWindow.width())
            .arg(inWindow.height());
    return {};
}

// The walk's own measure: a label of a fixed-size window that its text does not fit, and one
// beyond the window's edge, are found; one that fits is not.
TEST(LanguageWalkCheck, FindsCutOffControls)
{
    QWidget window;
    window.setFixedSize(200, 100);
    auto* tooNarrow = new QLabel(QStringLiteral("Ein sehr langer Text, der nicht passt"), &window);
    tooNarrow->setGeometry(0, 0, 40, 20);
    auto* outside = new QPushButton(QStringLiteral("OK"), &window);
    // The button starts at x 180, so its rectangle passes the grown right edge at 200 once its
    // hint is wider than 21 px.
    outside->setGeometry(180, 80, outside->sizeHint().width(), outside->sizeHint().height());
    auto* fits = new QLabel(QStringLiteral("Ja"), &window);
    fits->setGeometry(0, 30, fits->sizeHint().width(), fits->sizeHint().height());
    window.show();
    EXPECT_TRUE(CutOff(&window, tooNarrow).contains(QLatin1String("needs")));
    EXPECT_TRUE(CutOff(&window, outside).contains(QLatin1String("beyond")));
    EXPECT_EQ(CutOff(&window, fits).toStdString(), "");
}

class LanguageWalk : public ::testing::TestWithParam<int> {
protected:
    // Leaves the shared localizer in German with export mode off and no language data, so the next
    // language's walk starts clean.
    void TearDown() override
    {
        Localizer().SetResWrite(false);
        Localizer().LoadLanguageText({});
        Localizer().SetLanguage(0);
    }
};

TEST_P(LanguageWalk, EveryWindowShowsTheLanguageWhole)
{
    const int language = GetParam();
    TLocalizer& loc = Localizer();
    ASSERT_TRUE(loc.IsLanguageAvailable(language)) << LanguageInfo(language).Code;
    const TMyMemIniFile file = LanguageFile(language);

    // German texts of the code's own keys, and what the language makes of them.
    std::map<QString, QString> defaultTranslation;
    // A fresh localizer holds only the registered defaults; the map is keyed by German text, so a
    // control filled from a message key can be judged by what it shows. If two keys share a German
    // text, the last one visited wins.
    const TLocalizer defaults;
    for (const QString& section : defaults.DefaultSections())
        for (const QString& name : defaults.DefaultNames(section))
            if (file.ValueExists(section, name))
                defaultTranslation[defaults.GetSectionText(section, name)] = Unescaped(file.ReadString(section, name));

    QStringList problems;
    for (const TWindowFactory& entry : AllWindows()) {
        const QString section = entry.ClassName;
        std::map<QString, QString> german;
        QString germanTitle;
        {
            // The German pass has its own scope, so its window is gone before the language's
            // window is created. The title is read before ShownTexts runs.
            loc.LoadLanguageText({});
            const std::unique_ptr<QWidget> window(entry.Create());
            germanTitle = window->windowTitle();
            german = ShownTexts(window.get(), section);
        }
        loc.SetLanguage(language);
        const std::unique_ptr<QWidget> window(entry.Create());
        LocalizeWindow(window.get());
        window->show();
        // Handles the pending show and layout events, so the sizes measured below are the window's
        // default ones.
        QApplication::processEvents();

        // Document windows are titled by their file, not by a text.
        if (!germanTitle.trimmed().isEmpty() && window->windowTitle().trimmed().isEmpty())
            problems << section + QStringLiteral(": empty window title");
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // Child windows and hidden controls are not measured.
            if (widget->window() != window.get() || !widget->isVisibleTo(window.get()))
                continue;
            const QString cut = CutOff(window.get(), widget);
            if (!cut.isEmpty())
                problems << QStringLiteral("%1.%2: %3").arg(section, widget->objectName(), cut);
        }

        // What the language made of each exported name; a name missing here counts as an empty
        // text.
        const std::map<QString, QString> shown = ShownTexts(window.get(), section);
        for (const auto& [name, de] : german) {
            const auto it = shown.find(name);
            const QString now = it == shown.end() ? QString() : it->second;
            if (!de.trimmed().isEmpty() && now.trimmed().isEmpty()) {
                problems << QStringLiteral("%1 %2: empty (German \"%3\")").arg(section, name, de);
                continue;
            }
            // The language menu adds each language's own name to the caption.
            if (name.startsWith(QLatin1String("mnuSprache")))
                continue;
            // The expected text comes from the language's own line for the control, else from the
            // translation of its German default text; with neither, nothing is known and the name
            // is skipped.
            QString expected;
            if (file.ValueExists(section, name))
                expected = Unescaped(file.ReadString(section, name));
            else if (const auto d = defaultTranslation.find(de); d != defaultTranslation.end())
                expected = d->second;
            else
                continue;
            // Only flagged where the language's text differs from the German one, so words spelled
            // alike in both pass.
            if (now == de && expected != de)
                problems << QStringLiteral("%1 %2: still German \"%3\" (translation \"%4\")").arg(section, name, de, expected);
        }
        // ShownTexts cleared the language data, so the language is set again before the next
        // window.
        loc.LoadLanguageText({});
        loc.SetLanguage(language);
    }
    EXPECT_TRUE(problems.isEmpty()) << LanguageInfo(language).Code << ":\n" << problems.join('\n').toStdString();
}

// Starts at 0, so German is walked too.
INSTANTIATE_TEST_SUITE_P(AllLanguages, LanguageWalk, ::testing::Range(0, kLanguageCount),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(LanguageInfo(info.param).Code);
                         });

} // namespace
