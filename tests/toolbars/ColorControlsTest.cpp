// The colour pop-ups, the colour bar, and the pen width and grid step buttons.

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "editor/windows/TColorBar.h"
#include "editor/windows/TColorPopup.h"
#include "editor/windows/TGridStepButton.h"
#include "editor/windows/TPenWidthButton.h"

namespace {
// Reads the first argument of the i-th recorded emission as a TColor.
TColor ColorArg(const QSignalSpy& spy, int i = 0)
{
    return spy.at(i).at(0).value<TColor>();
}
} // namespace

TEST(ColorPopup, PaletteNoColourAndFaceClick)
{
    TColorPopup pen(TColorPopup::TForm::Pen);
    pen.show();
    QSignalSpy chosen(&pen, &TColorPopup::colorChosen);
    EXPECT_EQ(pen.NoColorButton()->text(), QString::fromUtf8("Ohne Stift"));

    // Swatch 13 of the pen pop-up is blue. Clicking it emits colorChosen once and also sets Color.
    pen.SwatchButton(13)->click();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(ColorArg(chosen), RGB(0, 0, 255));
    EXPECT_EQ(pen.Color(), RGB(0, 0, 255));

    // The "Ohne Stift" button is reported and stored as the colour value 1.
    pen.NoColorButton()->click();
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(ColorArg(chosen, 1), 1u);
    EXPECT_EQ(pen.Color(), 1u);

    // The face chooses the colour it shows again.
    pen.SetColor(RGB(0, 128, 0));
    EXPECT_EQ(chosen.count(), 2);
    QTest::mouseClick(&pen, Qt::LeftButton, {}, QPoint(4, pen.height() / 2));
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(ColorArg(chosen, 2), RGB(0, 128, 0));

    // Every spelling of "no colour" is shown and given back as 1.
    for (const TColor none : {TColor(1), TColor(-1), clNone}) {
        pen.SetColor(none);
        EXPECT_EQ(pen.Color(), 1u);
    }
}

TEST(ColorPopup, FormsOfferTheirOwnButtons)
{
    // Fill starts with no colour (1) and font starts with black. The font pop-up has no buttons
    // for no colour, fill or gradient.
    TColorPopup fill(TColorPopup::TForm::Fill);
    TColorPopup font(TColorPopup::TForm::Font);
    EXPECT_EQ(fill.NoColorButton()->text(), QString::fromUtf8("Ohne Füllung"));
    EXPECT_EQ(font.NoColorButton(), nullptr);
    EXPECT_EQ(font.FillButton(), nullptr);
    EXPECT_EQ(font.GradientButton(), nullptr);
    EXPECT_EQ(fill.Color(), 1u);
    EXPECT_EQ(font.Color(), clBlack);

    QSignalSpy dialogs(&fill, &TColorPopup::fillDialogRequested);
    QSignalSpy more(&font, &TColorPopup::moreColorsRequested);
    QSignalSpy fillChosen(&fill, &TColorPopup::colorChosen);
    fill.FillButton()->click();
    fill.GradientButton()->click();
    font.MoreColorsButton()->click();
    // The fill and gradient buttons both emit fillDialogRequested, with false for fill and true
    // for gradient. Neither of them emits colorChosen.
    ASSERT_EQ(dialogs.count(), 2);
    EXPECT_FALSE(dialogs.at(0).at(0).toBool());
    EXPECT_TRUE(dialogs.at(1).at(0).toBool());
    EXPECT_EQ(more.count(), 1);
    EXPECT_EQ(fillChosen.count(), 0);
}

TEST(ColorBar, MouseButtonsChooseFillPenOrTextColour)
{
    TColorBar bar;
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    EXPECT_EQ(bar.objectName(), QStringLiteral("ZPTColorToolbar1"));
    EXPECT_TRUE(bar.toolTip().contains(QLatin1Char('\n')));
    QSignalSpy fill(&bar, &TColorBar::fillColorChosen);
    QSignalSpy pen(&bar, &TColorBar::penColorChosen);
    QSignalSpy font(&bar, &TColorBar::fontColorChosen);

    const int red = 17; // swatch 0 is "no colour"
    ASSERT_EQ(bar.SwatchColor(red), RGB(255, 0, 0));
    // Each row gives the running counts of the three signals after its click: a left click chooses
    // the fill, a right click the pen and Ctrl with a left click the text colour.
    const struct {
        int swatch;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        int fills, pens, fonts;
        TColor color;
    } clicks[] = {
        {red, Qt::LeftButton, Qt::NoModifier, 1, 0, 0, RGB(255, 0, 0)},
        {red, Qt::RightButton, Qt::NoModifier, 1, 1, 0, RGB(255, 0, 0)},
        {red, Qt::LeftButton, Qt::ControlModifier, 1, 1, 1, RGB(255, 0, 0)},
        {0, Qt::LeftButton, Qt::NoModifier, 2, 1, 1, 1},
        {0, Qt::RightButton, Qt::NoModifier, 2, 2, 1, 1},
        // A text cannot go without colour.
        {0, Qt::LeftButton, Qt::ControlModifier, 2, 2, 1, 0},
    };
    // The counts are cumulative, so each ASSERT checks that a click raised exactly one of the
    // three signals, or none.
    for (const auto& c : clicks) {
        QTest::mouseClick(&bar, c.button, c.modifiers, bar.SwatchRect(c.swatch).center());
        ASSERT_EQ(fill.count(), c.fills);
        ASSERT_EQ(pen.count(), c.pens);
        ASSERT_EQ(font.count(), c.fonts);
    }
    // The first emission of each signal carries red. The second fill and pen emissions carry 1
    // from swatch 0.
    EXPECT_EQ(ColorArg(fill, 0), RGB(255, 0, 0));
    EXPECT_EQ(ColorArg(pen, 0), RGB(255, 0, 0));
    EXPECT_EQ(ColorArg(font, 0), RGB(255, 0, 0));
    EXPECT_EQ(ColorArg(fill, 1), 1u);
    EXPECT_EQ(ColorArg(pen, 1), 1u);

    // Between swatches, or released over another swatch: nothing.
    const QPoint gap(bar.SwatchRect(2).right() + 1, bar.SwatchRect(2).center().y());
    ASSERT_EQ(bar.SwatchAt(gap), -1);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, gap);
    QTest::mousePress(&bar, Qt::LeftButton, {}, bar.SwatchRect(3).center());
    // A press on swatch 3 released over swatch 5 chooses nothing, just like the click in the gap,
    // so the fill count stays 2.
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, bar.SwatchRect(5).center());
    EXPECT_EQ(fill.count(), 2);
}

TEST(PenWidthButton, ListAndOtherWidths)
{
    TPenWidthButton button;
    QSignalSpy widths(&button, &TPenWidthButton::penWidthChosen);
    // List item 2 emits 0.25 and becomes the checked item.
    button.ValueAction(2)->trigger();
    ASSERT_EQ(widths.count(), 1);
    EXPECT_FLOAT_EQ(widths.at(0).at(0).toFloat(), 0.25f);
    EXPECT_TRUE(button.ValueAction(2)->isChecked());

    std::optional<float> answer = 0.6f;
    float asked = -1;
    // FAsk replaces the width prompt. It receives the current width, and its answer is taken as
    // the chosen width.
    button.FAsk = [&](float current) {
        asked = current;
        return answer;
    };
    button.MoreAction()->trigger();
    EXPECT_FLOAT_EQ(asked, 0.25f);
    ASSERT_EQ(widths.count(), 2);
    EXPECT_FLOAT_EQ(widths.at(1).at(0).toFloat(), 0.6f);
    EXPECT_FLOAT_EQ(button.PenWidth(), 0.6f);
    // A prompted width that matches no list item unchecks the list.
    EXPECT_FALSE(button.ValueAction(2)->isChecked());

    // Cancelled, negative, too wide or not a number: nothing chosen.
    for (const std::optional<float> bad : {std::optional<float>(), std::optional<float>(-1.0f),
                                           std::optional<float>(TPenWidthButton::kMaxWidth + 1),
                                           std::optional<float>(std::numeric_limits<float>::quiet_NaN())}) {
        answer = bad;
        button.MoreAction()->trigger();
    }
    // None of the four rejected answers emits a signal, and the width stays 0.6.
    EXPECT_EQ(widths.count(), 2);
    EXPECT_FLOAT_EQ(button.PenWidth(), 0.6f);

    // SetPenWidth emits nothing but checks list item 6, which matches 1.0.
    button.SetPenWidth(1.0f);
    EXPECT_EQ(widths.count(), 2);
    EXPECT_TRUE(button.ValueAction(6)->isChecked());
}

TEST(GridStepButton, ListOtherStepsAndFace)
{
    TGridStepButton button;
    QSignalSpy steps(&button, &TGridStepButton::valueChosen);
    // The button's own text stays empty, and the shown value is read through FaceText.
    EXPECT_TRUE(button.text().isEmpty());
    button.ValueAction(1)->trigger();
    ASSERT_EQ(steps.count(), 1);
    EXPECT_DOUBLE_EQ(steps.at(0).at(0).toDouble(), 0.25);
    // The face shows the value in the current locale followed by " mm".
    EXPECT_EQ(button.FaceText(), QLocale().toString(0.25) + QStringLiteral(" mm"));

    std::optional<double> answer = 0.0;
    button.FAsk = [&](double) { return answer; };
    // The prompt accepts 0 as a step.
    button.MoreAction()->trigger();
    ASSERT_EQ(steps.count(), 2);
    EXPECT_DOUBLE_EQ(steps.at(1).at(0).toDouble(), 0.0);
    answer = 150.0;
    button.MoreAction()->trigger();
    // 150 is rejected and the cancelled prompt is rejected too, so only two steps were chosen.
    answer.reset();
    button.MoreAction()->trigger();
    EXPECT_EQ(steps.count(), 2);

    // SetValue emits nothing but updates the face to "10 mm".
    button.SetValue(10);
    EXPECT_EQ(steps.count(), 2);
    EXPECT_EQ(button.FaceText(), QStringLiteral("10 mm"));
}
