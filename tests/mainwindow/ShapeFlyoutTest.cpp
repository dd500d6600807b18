// The shape flyout of the drawing toolbar: its picture, opening beside the button, picking a
// cell (the autoform tool then draws that shape), and closing without a pick.

#include <QKeyEvent>

#include "editor/windows/TAutoFormPopup.h"
#include "figures/AutoForm.h"
#include "shapes/ShapeCatalogue.h"
#include "MainWindowTestSupport.h"

namespace {

class ShapeFlyoutTest : public MainWindowTest {
protected:
    TAutoFormPopupForm* OpenFlyout()
    {
        Click("cmdAutoForm");
        TAutoFormPopupButton* button = Master->ShapeButton();
        EXPECT_NE(button, nullptr);
        TAutoFormPopupForm* popup = button ? button->Popup() : nullptr;
        EXPECT_NE(popup, nullptr);
        if (popup)
            EXPECT_TRUE(popup->isVisible());
        return popup;
    }

    // Presses, moves and releases on the surface, mm coordinates.
    void DragOnSurface(double x1, double y1, double x2, double y2)
    {
        TMMWindow& surface = Active()->Surface();
        TScaleCanvas& c = surface.ScreenCanvas();
        const QPoint a(c.XToPixel(x1), c.YToPixel(y1)), b(c.XToPixel(x2), c.YToPixel(y2));
        QWidget* view = surface.viewport();
        const auto send = [view](QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
            QMouseEvent e(type, QPointF(p), QPointF(view->mapToGlobal(p)), button, buttons, Qt::NoModifier);
            QApplication::sendEvent(view, &e);
        };
        send(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton);
        send(QEvent::MouseMove, (a + b) / 2, Qt::NoButton, Qt::LeftButton);
        // Mid-drag the rubber band is the chosen shape.
        RubberBandShown = Active()->DragMode() == 0 && Active()->OverlayRect().Width() > 0;
        send(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton);
        Settle();
    }

    bool RubberBandShown = false;
};

// Every offered shape has a drawn cell, made from the classes themselves; the cells after
// the last shape are empty.
TEST(ShapeFlyoutPicture, EveryOfferedShapeHasADrawnCell)
{
    const QImage& picture = TAutoFormPopupForm::Picture();
    ASSERT_EQ(picture.width(), 8 * 23);
    ASSERT_EQ(picture.height(), 9 * 22);
    const QRgb background = picture.pixel(0, 0);
    for (int index = 0; index < 9 * 8; ++index) {
        int inked = 0;
        for (int y = 0; y < 22; ++y)
            for (int x = 0; x < 23; ++x)
                if (qGray(picture.pixel((index % 8) * 23 + x, (index / 8) * 22 + y)) < 100)
                    ++inked;
        EXPECT_GT(inked, 10) << FlyoutShapeClasses()[index].toStdString();
    }
    EXPECT_EQ(picture.pixel(picture.width() - 1, picture.height() - 1), background);
}

TEST_F(ShapeFlyoutTest, PickingACellSelectsTheShapeToolWhichDrawsThatShape)
{
    NewDocument();
    TAutoFormPopupForm* popup = OpenFlyout();
    ASSERT_NE(popup, nullptr);
    // Beside the button: its left edge at the button's right edge (or its right edge at the
    // button's left edge where the screen ends).
    QToolButton* button = Button("cmdAutoForm");
    const int right = button->mapToGlobal(QPoint(button->width(), 0)).x();
    const int left = button->mapToGlobal(QPoint(0, 0)).x();
    const QRect frame = popup->frameGeometry();
    EXPECT_TRUE(frame.left() == right || frame.right() + 1 == left) << frame.left() << " " << right;
    EXPECT_EQ(popup->size(), QSize(8 * 23 + 4, 9 * 22 + 4));

    // The cell under the mouse is hot; releasing on cell 7 picks the arrow down.
    QTest::mouseMove(popup, TAutoFormPopupForm::CellCenter(7));
    EXPECT_EQ(popup->HotCell(), 7);
    QTest::mouseClick(popup, Qt::LeftButton, {}, TAutoFormPopupForm::CellCenter(7));
    Settle();
    EXPECT_EQ(Active()->ShapeName(), "TPfeilUShape");
    EXPECT_EQ(Active()->Tool(), tcAutoForm);
    EXPECT_TRUE(Action("cmdAutoForm")->isChecked());

    DragOnSurface(10, 10, 40, 30);
    EXPECT_TRUE(RubberBandShown);
    TEinzelEtikett& design = Active()->Design();
    ASSERT_EQ(design.FigureCount(), 1);
    auto* form = dynamic_cast<TAutoForm*>(design.Figures(0));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->ShapeClass(), "TPfeilUShape");
    EXPECT_EQ(Active()->Tool(), tcSelect);

    // The flyout's own spelling finds the class.
    popup = OpenFlyout();
    QTest::mouseClick(popup, Qt::LeftButton, {}, TAutoFormPopupForm::CellCenter(1));
    Settle();
    DragOnSurface(10, 40, 40, 60);
    ASSERT_EQ(design.FigureCount(), 2);
    EXPECT_EQ(dynamic_cast<TAutoForm&>(*design.Figures(1)).ShapeClass(), "TParalleloGrammShape");
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
}

TEST_F(ShapeFlyoutTest, EscapeOrAClickOutsideClosesWithoutAPick)
{
    NewDocument();
    const QString before = Active()->ShapeName();
    TAutoFormPopupForm* popup = OpenFlyout();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
    EXPECT_EQ(Master->ShapeButton()->Popup(), nullptr);
    EXPECT_EQ(Active()->Tool(), tcSelect);
    EXPECT_EQ(Active()->ShapeName(), before);

    popup = OpenFlyout();
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(-20, -20));
    Settle();
    EXPECT_EQ(Master->ShapeButton()->Popup(), nullptr);
    EXPECT_EQ(Active()->Tool(), tcSelect);
    EXPECT_EQ(Active()->ShapeName(), before);

    // The margin round the cells picks nothing and leaves the flyout open.
    popup = OpenFlyout();
    EXPECT_EQ(popup->CellAt(QPoint(1, 1)), -1);
    QTest::mouseClick(popup, Qt::LeftButton, {}, QPoint(1, 1));
    Settle();
    EXPECT_NE(Master->ShapeButton()->Popup(), nullptr);
    EXPECT_EQ(Active()->ShapeName(), before);
    QTest::keyClick(popup, Qt::Key_Escape);
    Settle();
}

} // namespace
