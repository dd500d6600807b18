// The selection tool: clicks with Shift, rubber bands, moving, tracker drags, and the
// keyboard's nudging with undo.

#include "EditorWindowTestSupport.h"
#include "trackers/TRectTracker.h"
#include "figures/Ellipse.h"

TEST_F(EditorWindowTest, ClicksShiftClicksAndRubberBandSelect)
{
    // a spans 10 to 20 and b 30 to 40 horizontally, both 10 to 20 vertically, so Px(15, 15) hits a
    // and Px(35, 15) hits b.
    TFigure* a = AddRect(10, 10, 10, 10);
    TFigure* b = AddRect(30, 10, 10, 10);
    // Processes pending events so the view is up to date before the first click.
    QCoreApplication::processEvents();

    Press(Px(15, 15));
    Release(Px(15, 15));
    ASSERT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().Selected(0), a);

    // Shift adds and removes without moving anything.
    Press(Px(35, 15), Qt::ShiftModifier);
    Release(Px(35, 15), Qt::ShiftModifier);
    EXPECT_EQ(Design().SelectedCount(), 2);
    // A Shift-click on an already selected figure removes it, leaving only b.
    Press(Px(15, 15), Qt::ShiftModifier);
    Release(Px(15, 15), Qt::ShiftModifier);
    ASSERT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().Selected(0), b);

    // A click on an unselected figure selects it alone.
    Press(Px(15, 15));
    Release(Px(15, 15));
    ASSERT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().Selected(0), a);

    // An empty spot clears; a rubber band around one figure selects it.
    Press(Px(50, 30));
    Release(Px(50, 30));
    EXPECT_EQ(Design().SelectedCount(), 0);
    // The band from (28, 5) to (45, 25) encloses b, 30 to 40 by 10 to 20, but not a, which ends at
    // 20.
    Press(Px(28, 5));
    Move(Px(35, 18));
    // While the button is held the band is drawn as an overlay; after release its width is back to
    // 0.
    EXPECT_GT(Child->OverlayRect().Width(), 0);
    Move(Px(45, 25));
    Release(Px(45, 25));
    ASSERT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().Selected(0), b);
    EXPECT_EQ(Child->OverlayRect().Width(), 0);
    // Selecting alone does not mark the document modified.
    EXPECT_FALSE(Child->Modified());
}

TEST_F(EditorWindowTest, MoveNeedsFourPixelsAndSnapsTheOffset)
{
    TFigure* f = AddRect(10, 10, 10, 10);
    const QPoint start = Px(15, 15);
    // A 3-pixel drag stays under the 4-pixel threshold: the figure stays at (15, 15) and no undo
    // step is added.
    Drag(start, start + QPoint(3, -3));
    EXPECT_DOUBLE_EQ(f->CenterX(), 15);
    EXPECT_DOUBLE_EQ(f->CenterY(), 15);
    EXPECT_EQ(Design().UndoList().Count(), 1); // only the creation

    // 20 pixels at zoom 4 are 1.3 mm: the edges snap to the next millimetre.
    Drag(start, start + QPoint(20, 0));
    // Left 10 + 1.3 snaps to 11, so the centre goes from 15 to 16 and y is untouched.
    EXPECT_NEAR(f->CenterX(), 16, 0.1);
    EXPECT_DOUBLE_EQ(f->CenterY(), 15);
    EXPECT_EQ(Design().LastUndoCaption(), QStringLiteral("Position"));
    EXPECT_TRUE(Child->Modified());

    // Ctrl keeps the axis of the larger displacement.
    const QPoint now = Px(f->CenterX(), f->CenterY());
    // The vertical part, 40 pixels, is the larger, so only y moves: 40 pixels are about 2.6 mm,
    // snapping to 3, and the centre goes from 15 to 18 while x stays 16.
    Drag(now, now + QPoint(12, 40), Qt::ControlModifier);
    EXPECT_NEAR(f->CenterX(), 16, 0.1);
    EXPECT_NEAR(f->CenterY(), 18, 0.1);
}

TEST_F(EditorWindowTest, MoveOutlineIsDrawnAsOverlay)
{
    AddRect(10, 10, 10, 10);
    const QPoint start = Px(15, 15);
    Press(start);
    Move(start + QPoint(40, 0));
    EXPECT_EQ(Child->DragMode(), 2);
    const TRect overlay = Child->OverlayRect();
    // The figure's outline 40 pixels right of where it is.
    EXPECT_NEAR(overlay.Left, Px(10, 10).x() + 40, 6);
    // The paint event draws the blue outline at the new place.
    Surface().PaintOffscreen(TRect{0, 0, Surface().ClientWidth(), Surface().ClientHeight()});
    const QImage& image = Surface().OffscreenBitmap();
    // Counts strongly blue, weakly red pixels in the 6-pixel strip just inside the overlay's right
    // edge, where the outline's right side runs; valid() keeps the loop inside the image.
    int blue = 0;
    for (int y = overlay.Top; y < overlay.Bottom; ++y)
        for (int x = overlay.Right - 6; x < overlay.Right; ++x)
            if (image.valid(x, y) && image.pixelColor(x, y).blue() > 200 && image.pixelColor(x, y).red() < 100)
                ++blue;
    EXPECT_GT(blue, 10);
    Release(start + QPoint(40, 0));
}

TEST_F(EditorWindowTest, CornerHandleDragResizesKeepingTheOppositeCorner)
{
    // 20 x 10 mm, bottom-right corner dragged 10 mm right and 2 mm down.
    TFigure* f = AddRect(10, 10, 20, 10);
    auto* tracker = SelectWithHandles(f);
    ASSERT_NE(tracker, nullptr);
    const TPoint h = tracker->HandlePoint(2);
    const QPoint from(h.X, h.Y);
    // The 10 mm and 2 mm offsets converted to pixels at the current zoom.
    const QPoint delta(Canvas().WidthToPixel(10), Canvas().HeightToPixel(2));
    Press(from);
    EXPECT_EQ(Child->DragMode(), 4);
    EXPECT_EQ(Surface().FeedbackTracker(), tracker);
    // An intermediate move before the final one, as a real drag passes through.
    Move(from + delta / 2);
    Move(from + delta);
    Release(from + delta);
    // Release ends the tracker feedback.
    EXPECT_EQ(Surface().FeedbackTracker(), nullptr);
    // Both sides scale by 1.2, the factor of the 2 mm change in height (10 to 12), not 1.5 from
    // the 10 mm in width, and the top-left corner stays at (10, 10).
    EXPECT_NEAR(f->Width(), 24, 1e-3);
    EXPECT_NEAR(f->Height(), 12, 1e-3);
    EXPECT_NEAR(f->GetLeft(), 10, 1e-3);
    EXPECT_NEAR(f->GetTop(), 10, 1e-3);
    EXPECT_TRUE(Child->Modified());
    EXPECT_EQ(Design().SelectedCount(), 1);

    // Undo gives the old size back.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(f->Width(), 20, 1e-3);
    EXPECT_NEAR(f->Height(), 10, 1e-3);
}

TEST_F(EditorWindowTest, RotationHandleTurnsInCoarseStepsNearTheCentre)
{
    TFigure* f = AddRect(10, 10, 20, 10);
    auto* tracker = SelectWithHandles(f);
    ASSERT_NE(tracker, nullptr);
    // Handle 8 is the one this test drags to turn the figure.
    const TPoint h = tracker->HandlePoint(8);
    const QPoint centre = Px(20, 15);
    Press(QPoint(h.X, h.Y));
    // The first move passes near the centre; the last ends straight below it, for which the
    // expected angle is 90 with the width unchanged.
    Move(centre + QPoint(10, 30));
    Move(centre + QPoint(0, 40));
    Release(centre + QPoint(0, 40));
    EXPECT_NEAR(f->Angle(), 90, 1e-3);
    EXPECT_NEAR(f->Width(), 20, 1e-3);
    EXPECT_EQ(Design().LastUndoCaption(), QStringLiteral("Winkel"));
}

TEST_F(EditorWindowTest, ArrowKeysNudgeTurnAndResizeWithUndo)
{
    TFigure* f = AddRect(10, 10, 20, 10);
    Press(Px(20, 15));
    Release(Px(20, 15));
    ASSERT_EQ(Design().SelectedCount(), 1);

    // Plain arrows move the selection by 1: centre (20, 15) becomes (21, 16).
    Key(Qt::Key_Right);
    Key(Qt::Key_Down);
    EXPECT_DOUBLE_EQ(f->CenterX(), 21);
    EXPECT_DOUBLE_EQ(f->CenterY(), 16);
    // Shift+Up adds 1 to the height and Shift+Left takes 1 from the width.
    Key(Qt::Key_Up, Qt::ShiftModifier);
    Key(Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(f->Height(), 11);
    EXPECT_DOUBLE_EQ(f->Width(), 19);
    // Ctrl+Down turns to 5; Ctrl+Left then goes from 5 to 350, so the angle wraps below 0 into the
    // range 0 to 360.
    Key(Qt::Key_Down, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(f->Angle(), 5);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(f->Angle(), 350);
    EXPECT_EQ(Design().LastUndoCaption(), QStringLiteral("Winkel"));

    // Six steps back.
    for (int i = 0; i < 6; ++i)
        Key(Qt::Key_Z, Qt::ControlModifier);
    // Each of the six key presses was its own undo step: two moves, two resizes and two turns.
    EXPECT_DOUBLE_EQ(f->CenterX(), 20);
    EXPECT_DOUBLE_EQ(f->CenterY(), 15);
    EXPECT_DOUBLE_EQ(f->Width(), 20);
    EXPECT_DOUBLE_EQ(f->Height(), 10);
    EXPECT_DOUBLE_EQ(f->Angle(), 0);
}

TEST_F(EditorWindowTest, SizeDoesNotGoBelowZero)
{
    // A 1 by 1 figure: each Shift+Down takes 1 from the height, so the second press would reach -1
    // and is held at 0.
    TFigure* f = AddRect(10, 10, 1, 1);
    // SelectFigure alone, without a click, is enough for the keys to act on the figure.
    Design().SelectFigure(0);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    Key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_GE(f->Height(), 0);
    EXPECT_DOUBLE_EQ(f->Height(), 0);
}

TEST_F(EditorWindowTest, DeleteKeyAndClipboardCommands)
{
    AddRect(10, 10, 10, 10);
    // Copying nothing only beeps.
    Child->Copy();
    EXPECT_EQ(TFakeUiServices::Instance().Beeps, 1);
    Design().SelectAll();
    Child->Copy();
    // Paste adds a copy of the one copied figure, giving two.
    Child->Paste();
    EXPECT_EQ(Design().FigureCount(), 2);
    Design().SelectAll();
    // Delete removes every selected figure.
    Key(Qt::Key_Delete);
    EXPECT_EQ(Design().FigureCount(), 0);
}

TEST_F(EditorWindowTest, RightClickSelectsAndOpensTheMenu)
{
    TFigure* a = AddRect(10, 10, 10, 10);
    AddRect(30, 10, 10, 10);
    // b is selected before the right-click on a.
    Design().SelectFigure(1);
    // A right-click on an unselected figure replaces the selection with it and then opens the
    // surface menu.
    Press(Px(15, 15), {}, Qt::RightButton);
    Release(Px(15, 15), {}, Qt::RightButton);
    ASSERT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().Selected(0), a);
    QMenu* menu = Child->SurfaceMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The menu's items are looked up by object name.
    auto* toBack = menu->findChild<QAction*>(QStringLiteral("mnuNachHinten"));
    ASSERT_NE(toBack, nullptr);
    EXPECT_TRUE(toBack->isEnabled());
    // Hidden so the open menu does not stay up past the test.
    menu->hide();
}

TEST_F(EditorWindowTest, ShiftPressedDuringAHandleDragTakesEffectAtOnce)
{
    TFigure* f = AddRect(10, 10, 20, 10);
    auto* tracker = SelectWithHandles(f);
    ASSERT_NE(tracker, nullptr);
    const TPoint h = tracker->HandlePoint(2);
    const QPoint from(h.X, h.Y);
    const QPoint to = from + QPoint(Canvas().WidthToPixel(10), Canvas().HeightToPixel(2));
    Press(from);
    Move(to);
    // After the plain move the width is 24, as in the corner test.
    EXPECT_NEAR(tracker->Geometry().Width, 24, 1e-3);
    // Shift alone, without a mouse move: the centre stays and the change counts twice.
    // Qt reports a modifier key's own press with that modifier held.
    QTest::keyPress(&Surface(), Qt::Key_Shift);
    // Shift doubles the change about the centre: 4 mm of width and 2 of height become 8 and 4,
    // giving 28 by 14 around the unchanged centre (20, 15).
    EXPECT_NEAR(tracker->Geometry().Width, 28, 1e-3);
    EXPECT_NEAR(tracker->Geometry().Height, 14, 1e-3);
    // The release carries Shift, so the doubled size is what the figure keeps.
    Release(to, Qt::ShiftModifier);
    EXPECT_NEAR(f->Width(), 28, 1e-3);
    EXPECT_NEAR(f->Height(), 14, 1e-3);
    EXPECT_NEAR(f->CenterX(), 20, 1e-3);
    EXPECT_NEAR(f->CenterY(), 15, 1e-3);
}

TEST_F(EditorWindowTest, EscapeCancelsAHandleDrag)
{
    TFigure* f = AddRect(10, 10, 20, 10);
    auto* tracker = SelectWithHandles(f);
    ASSERT_NE(tracker, nullptr);
    // Undo steps before the drag, to check that the cancelled drag adds none.
    const int undoSteps = Design().UndoList().Count();
    const TPoint h = tracker->HandlePoint(5);
    Press(QPoint(h.X, h.Y));
    Move(QPoint(h.X + 80, h.Y));
    // Escape ends the feedback while the button is still down; the later release must not apply
    // the 80-pixel move.
    Key(Qt::Key_Escape);
    EXPECT_EQ(Surface().FeedbackTracker(), nullptr);
    Release(QPoint(h.X + 80, h.Y));
    EXPECT_NEAR(f->Width(), 20, 1e-3);
    EXPECT_FALSE(Child->Modified());
    EXPECT_EQ(Design().SelectedCount(), 1);
    EXPECT_EQ(Design().UndoList().Count(), undoSteps); // no empty step left behind
}

TEST_F(EditorWindowTest, OtherButtonDuringAHandleDragEndsItAsEscape)
{
    TFigure* f = AddRect(10, 10, 20, 10);
    auto* tracker = SelectWithHandles(f);
    ASSERT_NE(tracker, nullptr);
    const int undoSteps = Design().UndoList().Count();
    const TPoint h = tracker->HandlePoint(5);
    const QPoint from(h.X, h.Y), to(h.X + 80, h.Y);
    Press(from);
    Move(to);
    // A right-button press while the left is held: the buttons mask holds both.
    SendMouse(QEvent::MouseButtonPress, to, Qt::RightButton, Qt::LeftButton | Qt::RightButton, {});
    EXPECT_EQ(Surface().FeedbackTracker(), nullptr);
    QMenu* menu = Child->SurfaceMenu();
    EXPECT_TRUE(menu == nullptr || !menu->isVisible()) << "no context menu over the drag";
    if (menu)
        menu->hide();
    // Releasing the right button leaves the left held; the following move and left release must
    // change nothing, as the drag is already over.
    SendMouse(QEvent::MouseButtonRelease, to, Qt::RightButton, Qt::LeftButton, {});
    Move(to + QPoint(40, 0));
    Release(to + QPoint(40, 0));
    EXPECT_NEAR(f->Width(), 20, 1e-3);
    EXPECT_FALSE(Child->Modified());
    EXPECT_EQ(Design().UndoList().Count(), undoSteps);
    // The next click is a click of its own: beside the figure it deselects.
    Press(Px(60, 40));
    Release(Px(60, 40));
    EXPECT_EQ(Design().SelectedCount(), 0);
    EXPECT_NEAR(f->Width(), 20, 1e-3);
}

// Ellipses and groups draw their own rubber band. The repaints during their drag leave the
// surface as a full repaint draws it: no pieces of the figure at sizes it passed through.
TEST_F(EditorWindowTest, EllipseAndGroupDragsLeaveNoTraces)
{
    // Adds a filled ellipse given by left, top, width and height like AddRect; the design takes
    // ownership and a raw pointer is returned.
    const auto addEllipse = [this](double left, double top, double width, double height) {
        auto f = MakeFigure<TEllipse>(&Child->Document());
        f->SetCenterX(left + width / 2);
        f->SetCenterY(top + height / 2);
        f->SetWidth(width);
        f->SetHeight(height);
        f->SetFillColor(RGB(0, 0, 160));
        TFigure* raw = f.get();
        Design().AddFigure(std::move(f), false);
        return raw;
    };
    // Drags the figure's handle 2 in four steps of 30 by 20 pixels toward the top left, letting
    // events run after each so the partial repaints happen, then compares what they left with a
    // full repaint.
    const auto dragCorner = [this](TFigure* figure) {
        auto* tracker = SelectWithHandles(figure);
        ASSERT_NE(tracker, nullptr);
        QCoreApplication::processEvents();
        const TPoint h = tracker->HandlePoint(2);
        QPoint p(h.X, h.Y);
        Press(p);
        for (int step = 0; step < 4; ++step) {
            p -= QPoint(30, 20);
            Move(p);
            QCoreApplication::processEvents();
        }
        // A separate copy is needed because PaintOffscreen repaints the same bitmap that
        // OffscreenBitmap returns.
        const QImage painted = Surface().OffscreenBitmap().copy();
        Surface().PaintOffscreen(TRect{0, 0, Surface().ClientWidth(), Surface().ClientHeight()});
        const QImage full = Surface().OffscreenBitmap();
        int differing = 0;
        for (int y = 0; y < full.height(); ++y)
            for (int x = 0; x < full.width(); ++x)
                differing += painted.pixel(x, y) != full.pixel(x, y);
        EXPECT_EQ(differing, 0) << figure->ClassName().toStdString();
        // The release comes after the comparison, so the drag is still live while its repaints are
        // checked.
        Release(p);
    };

    dragCorner(addEllipse(10, 10, 30, 20));

    // The ellipse is deleted; a rectangle and an ellipse side by side are grouped into one figure,
    // whose corner is then dragged the same way.
    Design().SelectAll();
    Key(Qt::Key_Delete);
    AddRect(10, 10, 15, 20);
    addEllipse(25, 10, 15, 20);
    Design().SelectAll();
    Design().Group();
    ASSERT_EQ(Design().FigureCount(), 1);
    dragCorner(Design().Figures(0));
}

TEST_F(EditorWindowTest, HoverCursorFollowsHandlesFiguresAndTools)
{
    TFigure* f = AddRect(10, 10, 20, 10);
    auto* tracker = SelectWithHandles(f);
    ASSERT_NE(tracker, nullptr);
    const TPoint h = tracker->HandlePoint(8);
    // Moves with no button held only change the cursor: over handle 8 a bitmap cursor, inside the
    // figure SizeAll, on empty space the arrow.
    Move(QPoint(h.X, h.Y), {}, Qt::NoButton);
    EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
    Move(Px(20, 15), {}, Qt::NoButton);
    EXPECT_EQ(View()->cursor().shape(), Qt::SizeAllCursor);
    Move(Px(60, 40), {}, Qt::NoButton);
    EXPECT_EQ(View()->cursor().shape(), Qt::ArrowCursor);
    // Both rulers mark the mouse position.
    const QPoint onWindow = View()->mapTo(Child.get(), Px(60, 40));
    EXPECT_EQ(Child->HorizontalRuler().Marker(), onWindow.x() - Child->HorizontalRuler().x());
    EXPECT_EQ(Child->VerticalRuler().Marker(), onWindow.y() - Child->VerticalRuler().y());
    // A tool shows its own crosshair.
    Child->SetTool(tcEllipse);
    EXPECT_EQ(View()->cursor().shape(), Qt::BitmapCursor);
}
