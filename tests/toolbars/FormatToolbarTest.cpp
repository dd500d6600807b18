// The format toolbar: typed font sizes, style and alignment buttons, the values shown for
// a selection, and what the bar's controls are called.

#include <QComboBox>
#include <QFontDatabase>
#include <QPushButton>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include "editor/FontSizeText.h"
#include "editor/windows/TColorPopup.h"
#include "editor/windows/TFormatToolbar.h"
#include "editor/windows/TGridStepButton.h"
#include "editor/windows/TPenWidthButton.h"

namespace {
// Fixture that builds and shows a new TFormatToolbar for each test. Synthetic mouse and key events
// only reach its child controls once the window is exposed and has a real geometry.
class FormatToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bar.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Bar));
    }

    // Clicks with the left button at the centre of the widget's own rect. A null widget fails the
    // test, and the helper returns before it clicks.
    void Click(QWidget* widget, Qt::KeyboardModifiers modifiers = {})
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, modifiers, widget->rect().center());
    }

    // Selecting the whole edit line first makes the typed text replace what the box shows instead
    // of being added to it. Return then commits the entry, and the tests expect exactly one
    // emission from that commit.
    void TypeAndReturn(QComboBox* box, const QString& text)
    {
        box->lineEdit()->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), text);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    }

    TFormatToolbar Bar;
};
} // namespace

// Whole positive numbers pass through, and surrounding spaces are accepted, so " 14 " gives 14 and
// "200" gives 200. Everything else in the table falls back to 8: letters, zero, negatives, a
// decimal point, exponent form, empty text and a number too big for int.
TEST(FontSizeText, NumbersAndFallback)
{
    const struct {
        const char* text;
        int size;
    } cases[] = {{"12", 12}, {"abc", 8}, {"0", 8}, {"-5", 8}, {" 14 ", 14}, {"96", 96},
                 {"", 8},    {"12.5", 8}, {"1e3", 8}, {"99999999999", 8}, {"200", 200}};
    for (const auto& c : cases)
        EXPECT_EQ(FontSizeFromText(QString::fromLatin1(c.text)), c.size) << '"' << c.text << '"';
}

// Every typed entry must emit fontSizeChosen exactly once and leave the box showing the number
// that was applied. So "abc" and "0" are both shown as "8" afterwards, not as what was typed.
TEST_F(FormatToolbarTest, TypedFontSizeIsAppliedOnceAndShown)
{
    QSignalSpy sizes(&Bar, &TFormatToolbar::fontSizeChosen);
    const struct {
        const char* typed;
        int size;
    } cases[] = {{"abc", 8}, {"14", 14}, {"0", 8}, {"13", 13}, {"12", 12}};
    for (const auto& c : cases) {
        sizes.clear();
        TypeAndReturn(Bar.FontSizeBox(), QString::fromLatin1(c.typed));
        ASSERT_EQ(sizes.count(), 1) << c.typed;
        EXPECT_EQ(sizes.at(0).at(0).toInt(), c.size) << c.typed;
        EXPECT_EQ(Bar.FontSizeBox()->currentText(), QString::number(c.size));
    }
    // Choosing from the list.
    sizes.clear();
    Bar.FontSizeBox()->setFocus();
    // The last typed size is 12, so Down moves to the following list entry, which must be 14. A
    // single emission shows that picking from the list reports just like typed text.
    QTest::keyClick(Bar.FontSizeBox(), Qt::Key_Down);
    ASSERT_EQ(sizes.count(), 1);
    EXPECT_EQ(sizes.at(0).at(0).toInt(), 14);
}

// The starting family must be installed on the machine running the test, and the size box starts
// at "10".
TEST_F(FormatToolbarTest, FontNameStartsWithInstalledFamilyAndAsksForFocusBack)
{
    const QString initial = TFormatToolbar::DefaultFontName();
    EXPECT_FALSE(initial.isEmpty());
    EXPECT_TRUE(QFontDatabase::hasFamily(initial)) << initial.toStdString();
    EXPECT_EQ(Bar.FontName(), initial);
    EXPECT_EQ(Bar.FontSizeBox()->currentText(), QStringLiteral("10"));

    QSignalSpy names(&Bar, &TFormatToolbar::fontNameChosen);
    QSignalSpy focus(&Bar, &TFormatToolbar::focusBackRequested);
    // Committing a name reports it through fontNameChosen and also emits focusBackRequested once.
    TypeAndReturn(Bar.FontNameBox(), QStringLiteral("DejaVu Sans"));
    ASSERT_EQ(names.count(), 1);
    EXPECT_EQ(names.at(0).at(0).toString(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(focus.count(), 1);
    // Blank input chooses nothing.
    TypeAndReturn(Bar.FontNameBox(), QStringLiteral("   "));
    // Whitespace-only input is ignored, so the name count stays at the 1 from the previous entry.
    EXPECT_EQ(names.count(), 1);
}

// Each button toggles one style, and the signal carries the whole mask after the click plus the
// button's number. In the table bold is 1, italic 2 and underline 4, numbered 1, 2 and 3. Trace:
// bold gives 1, italic gives 3, underline gives 7, then bold, underline and italic turn off again
// through 6, 2 and 0.
TEST_F(FormatToolbarTest, StyleButtonsGiveAllBitsAndTheClickedButton)
{
    QSignalSpy styles(&Bar, &TFormatToolbar::fontStyleClicked);
    const struct {
        unsigned button;
        unsigned bits;
        int number;
    } clicks[] = {{TFormatToolbar::kBold, 1, 1},      {TFormatToolbar::kItalic, 3, 2},
                  {TFormatToolbar::kUnderline, 7, 3}, {TFormatToolbar::kBold, 6, 1},
                  {TFormatToolbar::kUnderline, 2, 3}, {TFormatToolbar::kItalic, 0, 2}};
    for (const auto& c : clicks) {
        styles.clear();
        Click(Bar.StyleButton(c.button));
        ASSERT_EQ(styles.count(), 1);
        EXPECT_EQ(styles.at(0).at(0).toUInt(), c.bits);
        EXPECT_EQ(styles.at(0).at(1).value<std::uint8_t>(), c.number);
    }
}

// The horizontal group has buttons 0 to 3 and the vertical group 0 to 2. Every click reports both
// current values. Row {false, 2, 1, 2} clicks vertical 2 while horizontal stays at 1.
TEST_F(FormatToolbarTest, AlignmentButtonsAreExclusiveGroups)
{
    QSignalSpy aligns(&Bar, &TFormatToolbar::textAlignmentChosen);
    // Each click reports both groups; "Blocksatz" down gives 3 until another horizontal
    // button is pressed.
    const struct {
        bool horizontal;
        int value;
        int h, v;
    } clicks[] = {{true, 2, 2, 0},  {true, 1, 1, 0},  {false, 2, 1, 2}, {true, 3, 3, 2}, {false, 1, 3, 1},
                  {false, 0, 3, 0}, {true, 0, 0, 0},  {true, 2, 2, 0},  {false, 2, 2, 2}, {true, 3, 3, 2}};
    for (const auto& c : clicks) {
        aligns.clear();
        Click(c.horizontal ? Bar.HorizontalButton(c.value) : Bar.VerticalButton(c.value));
        ASSERT_EQ(aligns.count(), 1);
        EXPECT_EQ(aligns.at(0).at(0).value<std::uint8_t>(), c.h);
        EXPECT_EQ(aligns.at(0).at(1).value<std::uint8_t>(), c.v);
        int down = 0;
        for (int i = 0; i < 4; ++i)
            down += Bar.HorizontalButton(i)->isChecked();
        for (int i = 0; i < 3; ++i)
            down += Bar.VerticalButton(i)->isChecked();
        // Exactly one button is down in each group after every click, never zero and never two in
        // one group.
        EXPECT_EQ(down, 2);
    }
}

TEST_F(FormatToolbarTest, SettersShowValuesWithoutEmitting)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    const QMetaObject* meta = Bar.metaObject();
    // Starting at methodOffset skips the signals inherited from QObject and QWidget, so only the
    // toolbar's own signals get a spy. The count check below proves the loop found them.
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            spies.push_back(std::make_unique<QSignalSpy>(&Bar, meta->method(i)));
    ASSERT_GE(spies.size(), 15u);

    Bar.SetFontName(QStringLiteral("DejaVu Serif"));
    Bar.SetFontSize(17);
    Bar.SetFontStyle(TFormatToolbar::kBold | TFormatToolbar::kUnderline);
    Bar.SetTextAlignment(3, 1);
    Bar.SetPenColor(RGB(255, 0, 0));
    Bar.SetPenWidth(0.6f);
    Bar.SetFillColor(TColor(-1));
    Bar.SetFontColor(RGB(0, 0, 255));
    Bar.SetFillStyle(TFormatToolbar::kFillClear);
    Bar.SetGridStep(2.5);
    Bar.SetControlsEnabled(false);
    Bar.SetControlsEnabled(true);
    // None of the setters, including disabling and re-enabling the controls, may emit any of the
    // toolbar's signals.
    for (const auto& spy : spies)
        EXPECT_EQ(spy->count(), 0) << spy->signal().constData();

    EXPECT_EQ(Bar.FontName(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(Bar.FontSizeBox()->currentText(), QStringLiteral("17"));
    // Bold 1 plus underline 4 gives 5.
    EXPECT_EQ(Bar.FontStyle(), 5u);
    EXPECT_EQ(Bar.HorizontalAlignment(), 3);
    EXPECT_EQ(Bar.VerticalAlignment(), 1);
    EXPECT_EQ(Bar.PenColorPopup()->Color(), RGB(255, 0, 0));
    EXPECT_FLOAT_EQ(Bar.PenWidthButton()->PenWidth(), 0.6f);
    // A fill set with TColor(-1) reads back as 1. The no-colour button further down reports the
    // same value.
    EXPECT_EQ(Bar.FillColorPopup()->Color(), 1u);
    EXPECT_EQ(Bar.FontColorPopup()->Color(), RGB(0, 0, 255));
    EXPECT_EQ(Bar.FillStyleBox()->currentData().toInt(), TFormatToolbar::kFillClear);
    EXPECT_DOUBLE_EQ(Bar.GridStepButton()->Value(), 2.5);

    // Out-of-range alignments leave the groups as they are.
    Bar.SetTextAlignment(7, 9);
    EXPECT_EQ(Bar.HorizontalAlignment(), 3);
    EXPECT_EQ(Bar.VerticalAlignment(), 1);
}

// Each name must find a child with a non-empty tooltip that follows SetControlsEnabled both ways.
// The names are matched exactly as written.
TEST_F(FormatToolbarTest, ControlsCarryTheirNamesAndFollowTheEnabledState)
{
    EXPECT_EQ(Bar.objectName(), QStringLiteral("FormatToolbar"));
    const char* names[] = {"cbFontName", "cbFontSize", "cmdFett",   "cmdKursiv",  "cmdUnderline",      "cmdHLeft",
                           "cmdHCenter", "cmdHRight",  "cmdHFull",  "cmdVTop",    "cmdVCenter",        "cmdVBottom",
                           "colpopPen",  "colpopBrush", "colpopFont", "cbFillStyle", "KtPenWidthButton1", "RastenBtn"};
    Bar.SetControlsEnabled(false);
    for (const char* name : names) {
        auto* control = Bar.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_FALSE(control->toolTip().isEmpty()) << name;
        EXPECT_FALSE(control->isEnabled()) << name;
    }
    Bar.SetControlsEnabled(true);
    for (const char* name : names)
        EXPECT_TRUE(Bar.findChild<QWidget*>(QString::fromLatin1(name))->isEnabled()) << name;
}

TEST_F(FormatToolbarTest, FillStyleListAndForwardedColours)
{
    QSignalSpy styles(&Bar, &TFormatToolbar::fillStyleChosen);
    QSignalSpy fills(&Bar, &TFormatToolbar::fillColorChosen);
    QSignalSpy pens(&Bar, &TFormatToolbar::penColorChosen);
    Bar.FillStyleBox()->setFocus();
    // From the initial entry, Down must select the clear fill style and report it as a single
    // emission.
    QTest::keyClick(Bar.FillStyleBox(), Qt::Key_Down);
    ASSERT_EQ(styles.count(), 1);
    EXPECT_EQ(styles.at(0).at(0).value<std::uint8_t>(), TFormatToolbar::kFillClear);

    Bar.FillColorPopup()->NoColorButton()->click();
    // Swatch 16 of the pen popup reports pure red.
    Bar.PenColorPopup()->SwatchButton(16)->click();
    ASSERT_EQ(fills.count(), 1);
    EXPECT_EQ(fills.at(0).at(0).toUInt(), 1u);
    ASSERT_EQ(pens.count(), 1);
    EXPECT_EQ(pens.at(0).at(0).toUInt(), RGB(255, 0, 0));
}

TEST_F(FormatToolbarTest, ForwardsChosenPenWidthAndGridStep)
{
    QSignalSpy widths(&Bar, &TFormatToolbar::penWidthChosen);
    QSignalSpy steps(&Bar, &TFormatToolbar::gridStepChosen);
    // Value action 4 stands for a width of 0.5.
    Bar.PenWidthButton()->ValueAction(4)->trigger();
    // The callback assigned to FAsk returns 7.5 at once, so triggering MoreAction forwards that
    // value without any interaction.
    Bar.GridStepButton()->FAsk = [](double) { return std::optional<double>(7.5); };
    Bar.GridStepButton()->MoreAction()->trigger();
    ASSERT_EQ(widths.count(), 1);
    EXPECT_FLOAT_EQ(widths.at(0).at(0).toFloat(), 0.5f);
    ASSERT_EQ(steps.count(), 1);
    EXPECT_DOUBLE_EQ(steps.at(0).at(0).toDouble(), 7.5);
}
