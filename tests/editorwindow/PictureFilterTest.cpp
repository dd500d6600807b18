/*
 * Exercises the picture filter dialogs and the slider they are built from, driving them with
 * simulated keys, typing and mouse events through QTest. The slider test covers clamping in both
 * modes and the delayed Changed signal. The dialog tests set a one-colour image, read the reduced
 * preview after the change delay, and check that OK applies the same settings to the full-size
 * image. The last test runs each filter command in the editor window, answers the modal dialog
 * from a zero-delay timer, and checks cancel and undo by comparing the picture's bytes.
 */
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include "EditorWindowTestSupport.h"
#include "pictures/Bild32.h"
#include "pictures/dialogs/DlgFilterHKIG.h"
#include "pictures/dialogs/DlgFilterHSL.h"
#include "pictures/dialogs/DlgFilterSWCol.h"

namespace {

// Builds a w by h image of one colour, so any single pixel of a preview or result stands for the
// whole image.
QImage Filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The preview follows a slider after the change delay.
QRgb PreviewAfterDelay(const TDlgFilterBase& dialog)
{
    // Waiting 100 ms lets the pending delayed change fire and the preview be rebuilt before pixel
    // (5, 5) is read; reading at once could return the old preview.
    QTest::qWait(100);
    return dialog.Preview().pixel(5, 5);
}

} // namespace

// In exponential mode the range runs from 0.1 to 10 and R goes to 1; in linear mode typed values
// and drags clamp at 100 and -35 stays as typed.
TEST(FilterSlider, KeysTypingAndTheMouseKeepThePositionInRange)
{
    TFilterSlider slider;
    slider.resize(300, 40);
    slider.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&slider));
    slider.SetSliderMode(TFilterSlider::TSliderMode::smExpo);
    EXPECT_EQ(slider.Position(), 0.1); // 0 clamped into 0.1 … 10
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(slider.Position(), 10);
    QTest::keyClick(&slider, Qt::Key_Home);
    EXPECT_EQ(slider.Position(), 0.1);
    QTest::keyClick(&slider, Qt::Key_R);
    EXPECT_EQ(slider.Position(), 1);
    // After R the edit box shows the value with two decimals in the current locale, so the check
    // follows the locale's decimal sign.
    EXPECT_EQ(slider.Edit()->text(), QLocale().toString(1.0, 'f', 2));
    QTest::keyClick(&slider, Qt::Key_PageDown);
    // PageDown from 1 lands on 2; the value is computed in floating point, hence DOUBLE_EQ.
    EXPECT_DOUBLE_EQ(slider.Position(), 2);

    slider.SetSliderMode(TFilterSlider::TSliderMode::smLinear);
    slider.SetPosition(0);
    QTest::keyClick(&slider, Qt::Key_PageDown);
    QTest::keyClick(&slider, Qt::Key_Right);
    QTest::keyClick(&slider, Qt::Key_Up);
    // Starting from 0, PageDown, Right and Up together must land on 10.
    EXPECT_EQ(slider.Position(), 10);
    // A typed value beyond the range is clamped and the box rewritten; one in range stays.
    slider.Edit()->clear();
    QTest::keyClicks(slider.Edit(), QStringLiteral("250"));
    // 250 lies above the linear maximum of 100, so the position becomes 100 and the box text is
    // rewritten to match.
    EXPECT_EQ(slider.Position(), 100);
    EXPECT_EQ(slider.Edit()->text(), QStringLiteral("100"));
    slider.Edit()->clear();
    QTest::keyClicks(slider.Edit(), QStringLiteral("-35"));
    EXPECT_EQ(slider.Position(), -35);
    EXPECT_EQ(slider.Edit()->text(), QStringLiteral("-35"));

    // A press beside the thumb jumps there; dragging follows the pointer.
    slider.SetPosition(-100);
    // With the thumb at -100, this x is halfway between the thumb's left edge and a spot 12 pixels
    // short of the edit box, plus 2, so the press lands on the track beside the thumb.
    const int middle = (slider.ThumbLeft() + slider.Edit()->x() - 12) / 2 + 2;
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(middle, 10));
    // The jump takes the value ValueAt gives for that pixel, so the two must agree to within
    // rounding.
    EXPECT_NEAR(slider.Position(), slider.ValueAt(middle), 1e-9);
    EXPECT_GT(slider.Position(), -100);
    // A hand-built move event with the left button in its buttons mask stands for a drag; x 1000
    // lies far past the track, so the position clamps to 100.
    QMouseEvent move(QEvent::MouseMove, QPointF(1000, 10), QPointF(1000, 10), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(slider.Position(), 100);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(1000, 10));

    // With a delay, a burst of changes is announced once, when the delay has run out.
    slider.SetChangeDelay(40);
    QSignalSpy changed(&slider, &TFilterSlider::Changed);
    // Three positions set inside the 40 ms delay: none is announced at once, and after 120 ms
    // exactly one Changed has been emitted.
    for (int v : {1, 2, 3})
        slider.SetPosition(v);
    EXPECT_EQ(changed.count(), 0);
    QTest::qWait(120);
    EXPECT_EQ(changed.count(), 1);
}

TEST(DlgFilterHKIG, SlidersPreviewAndOkFiltersTheFullImage)
{
    TDlgFilterHKIG dialog;
    // A 900 by 600 image gives a 300 by 200 preview, a third on each side, while GetImage keeps
    // the full size.
    dialog.SetImage(Filled(900, 600, qRgb(100, 100, 100)));
    EXPECT_EQ(dialog.Preview().size(), QSize(300, 200)); // reduced to the panel
    EXPECT_EQ(dialog.Preview().pixel(5, 5), qRgb(100, 100, 100));
    auto* brightness = dialog.findChild<TFilterSlider*>(QStringLiteral("Helligkeit"));
    ASSERT_TRUE(brightness);
    QTest::keyClick(brightness, Qt::Key_End); // +100: brightness 1
    // At brightness +100 the grey 100 reaches white in all three channels.
    EXPECT_EQ(PreviewAfterDelay(dialog), qRgb(255, 255, 255));
    // The reset button puts the sliders back to neutral, so the preview again equals the source.
    dialog.findChild<QPushButton*>(QStringLiteral("BtnZuruecksetzen"))->click();
    EXPECT_EQ(PreviewAfterDelay(dialog), qRgb(100, 100, 100));
    QTest::keyClick(dialog.Slider(3), Qt::Key_End); // gamma 10
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetImage().size(), QSize(900, 600));
    // With gamma 10, red 100 becomes about 0.392^0.1 × 255 ≈ 0.911 × 255 ≈ 232, well above 200.
    EXPECT_GT(qRed(dialog.GetImage().pixel(0, 0)), 200); // (100/255)^(1/10) × 255
    // The progress bar stands at 100 once OK has filtered the full image.
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), 100);
}

TEST(DlgFilterHSL, HueHalfATurnMakesRedCyanAndSaturationDownMakesGrey)
{
    TDlgFilterHSL dialog;
    dialog.SetImage(Filled(600, 400, qRgb(255, 0, 0)));
    EXPECT_EQ(dialog.Preview().pixel(5, 5), qRgb(255, 0, 0)); // neutral at first
    auto* hue = dialog.findChild<TFilterSlider*>(QStringLiteral("Farbton"));
    ASSERT_TRUE(hue);
    QTest::keyClick(hue, Qt::Key_End); // +100: half a turn
    // Half a turn of hue takes pure red to cyan: red drops to 0 while green and blue go to 255.
    EXPECT_EQ(PreviewAfterDelay(dialog), qRgb(0, 255, 255));
    // Home on the saturation slider removes all colour, so the three channels come out equal
    // whatever their level.
    QTest::keyClick(dialog.findChild<TFilterSlider*>(QStringLiteral("Sättigung")), Qt::Key_Home);
    const QRgb grey = PreviewAfterDelay(dialog);
    EXPECT_EQ(qRed(grey), qGreen(grey));
    EXPECT_EQ(qGreen(grey), qBlue(grey));
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    EXPECT_EQ(dialog.GetImage().size(), QSize(600, 400));
    // The bottom-right pixel of the full result equals the preview's grey, so OK applies the same
    // settings as the preview.
    EXPECT_EQ(dialog.GetImage().pixel(599, 399), grey);
}

TEST(DlgFilterSWCol, PreviewStartsColouredAndBlackWhiteTakesTheColourOut)
{
    TDlgFilterSWCol dialog;
    dialog.SetImage(Filled(60, 40, qRgb(100, 100, 100)));
    const QRgb coloured = dialog.Preview().pixel(5, 5); // hue 0.1, saturation 0.3
    // Although the source is grey, the initial settings tint the preview, leaving red more than 20
    // above blue.
    EXPECT_GT(qRed(coloured), qBlue(coloured) + 20);
    // The button sets Slider(1) to -100 and refreshes the preview without waiting, so pixel (5, 5)
    // is the source grey at once.
    dialog.findChild<QPushButton*>(QStringLiteral("BtnSchwarzWeiss"))->click();
    EXPECT_EQ(dialog.Slider(1)->Position(), -100);
    EXPECT_EQ(dialog.Preview().pixel(5, 5), qRgb(100, 100, 100));
    dialog.findChild<QPushButton*>(QStringLiteral("BtnZuruecksetzen"))->click();
    // Reset restores the initial tint, and the preview after the delay matches the first one
    // exactly.
    EXPECT_EQ(PreviewAfterDelay(dialog), coloured);
}

TEST_F(EditorWindowTest, EachPictureFilterIsOneUndoStepAndCancelChangesNothing)
{
    using enum TPictureFilter;
    // A 20 by 10 picture centred at (30, 20) holding a 40 by 20 image of one colour, so pixel (3,
    // 3) shows whether a filter changed it.
    auto picture = MakeFigure<TBild32>(&Child->Document());
    picture->SetCenterX(30);
    picture->SetCenterY(20);
    picture->SetWidth(20);
    picture->SetHeight(10);
    picture->Image().SetDIB(Filled(40, 20, qRgb(200, 60, 40)));
    Design().AddFigure(std::move(picture), true);
    // Undo puts back a copy of the figure: it is looked up again each time.
    auto figure = [this] { return dynamic_cast<TBild32*>(Design().Figures(0)); };
    // The picture's bytes before any filter, compared after each cancel and each undo.
    const QByteArray before = figure()->PictureBytes();
    for (TPictureFilter filter : {ToneValues, HSL, Colorize})
        for (bool ok : {false, true}) {
            Design().DeselectAll();
            Design().SelectFigure(0);
            // FilterPictureCommand runs the dialog modally, so the answer is queued first; the
            // zero-delay timer fires inside the dialog's loop, where the dialog is the active
            // modal widget.
            QTimer::singleShot(0, [ok] {
                auto* dialog = qobject_cast<TDlgFilterBase*>(QApplication::activeModalWidget());
                ASSERT_TRUE(dialog);
                // End on Slider(0) and Home on Slider(1) move two settings away from neutral, so
                // OK has something to apply.
                QTest::keyClick(dialog->Slider(0), Qt::Key_End);
                QTest::keyClick(dialog->Slider(1), Qt::Key_Home);
                // Button2 closes the dialog without OK, and the test expects it to leave the
                // picture untouched.
                QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? QStringLiteral("BtnOK")
                                                                     : QStringLiteral("Button2")),
                                  Qt::LeftButton);
            });
            Child->FilterPictureCommand(filter);
            if (!ok) {
                EXPECT_EQ(figure()->PictureBytes(), before) << int(filter); // byte for byte
                continue;
            }
            // OK must have changed the picture's pixels.
            EXPECT_NE(figure()->Image().Image().pixel(3, 3), qRgb(200, 60, 40)) << int(filter);
            // Undo must leave one figure whose bytes equal the originals, so each filter counts as
            // a single undo step.
            Child->Undo();
            ASSERT_EQ(Design().FigureCount(), 1);
            EXPECT_EQ(figure()->PictureBytes(), before) << int(filter);
        }
}
