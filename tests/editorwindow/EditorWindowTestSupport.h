/*
 * Provides a gtest fixture that opens a real editor child window at 900 x 700 pixels, zooms its
 * surface to a fixed scale, and turns millimetre positions into pixel events sent straight to the
 * surface's viewport. SetUp clears the shared fake UI services and sets a 1 mm grid before it
 * creates the window, so every figure a tool makes snaps to whole millimetres. TearDown destroys
 * the window first and then clears the fakes again. Px reads the screen canvas at its current
 * zoom, so positions stay right even after a test zooms.
 */
#pragma once
// A shown document window at a known zoom, and mouse, wheel and key input sent to its
// drawing surface as real events.

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "trackers/TRectTracker.h"
#include "editor/windows/TChild.h"
#include "editor/windows/TMMWindow.h"
#include "editor/windows/TRuler.h"
#include "figures/Rechteck.h"
#include "figures/ScaleCanvas.h"
#include "support/FakeUiServices.h"

class EditorWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TFakeUiServices::Instance().Clear();
        // The grid step is static and outlives a test, so it is set again before each window is
        // made; 1.0 gives the whole-millimetre results the tests expect.
        TChild::SetGridStep(1.0);
        Child = std::make_unique<TChild>();
        Child->resize(900, 700);
        Child->show();
        // Waits until the window is exposed, so the viewport has its final size before the zoom is
        // applied and positions are computed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Child.get()));
        // Fixes the zoom so that Px gives the same pixels in every test; processEvents then lets
        // the layout and repaint that the zoom causes run before input arrives.
        Surface().ZoomAt(25, 20, 4);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes before the fakes are cleared, so anything it records while closing is
        // dropped as well.
        Child.reset();
        TFakeUiServices::Instance().Clear();
    }

    TMMWindow& Surface() { return Child->Surface(); }
    QWidget* View() { return Surface().viewport(); }
    TEinzelEtikett& Design() { return Child->Design(); }
    TScaleCanvas& Canvas() { return Surface().ScreenCanvas(); }
    // Rounds through the canvas's mm-to-pixel mapping, so Px(10.3, 10.4) hits the pixel nearest
    // that point and snapping then decides the millimetre.
    QPoint Px(double x, double y) { return QPoint(Canvas().XToPixel(x), Canvas().YToPixel(y)); }

    void SendMouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers mods)
    {
        // The global position is mapped from the viewport; the event goes straight to the
        // viewport, bypassing the window system.
        QMouseEvent e(type, QPointF(p), QPointF(View()->mapToGlobal(p)), button, buttons, mods);
        QApplication::sendEvent(View(), &e);
    }
    void Press(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        SendMouse(QEvent::MouseButtonPress, p, button, button, mods);
    }
    void Move(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        // A move names no changed button, only those held; pass Qt::NoButton to hover.
        SendMouse(QEvent::MouseMove, p, Qt::NoButton, buttons, mods);
    }
    void Release(QPoint p, Qt::KeyboardModifiers mods = {}, Qt::MouseButton button = Qt::LeftButton)
    {
        // After the release no button is held any more.
        SendMouse(QEvent::MouseButtonRelease, p, button, Qt::NoButton, mods);
    }
    // Press, two moves and release with the same keys held.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = {})
    {
        Press(from, mods);
        // The midpoint move gives the tool a position between start and end before the final one.
        Move((from + to) / 2, mods);
        Move(to, mods);
        Release(to, mods);
    }
    void Wheel(QPoint p, int delta, Qt::KeyboardModifiers mods, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // Only a vertical angle delta; no pixel delta, no scroll phase, not inverted.
        QWheelEvent e(QPointF(p), QPointF(View()->mapToGlobal(p)), QPoint(), QPoint(0, delta), buttons, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(View(), &e);
    }
    void Key(int key, Qt::KeyboardModifiers mods = {})
    {
        // Keys go to the surface widget itself, while mouse and wheel events go to its viewport.
        QTest::keyClick(&Surface(), Qt::Key(key), mods);
    }

    // A filled rectangle of the current design, not selected.
    TFigure* AddRect(double left, double top, double width, double height)
    {
        auto f = MakeFigure<TRechteck>(&Child->Document());
        f->SetCenterX(left + width / 2);
        f->SetCenterY(top + height / 2);
        f->SetWidth(width);
        f->SetHeight(height);
        // Gives the rectangle a fill, unlike the unfilled figures the drawing tools create.
        f->SetFillColor(RGB(255, 200, 200));
        TFigure* raw = f.get();
        // The design takes ownership; the raw pointer stays usable while the design holds the
        // figure.
        Design().AddFigure(std::move(f), false);
        return raw;
    }

    // Selects the figure with its handles shown; its rectangle tracker, none for other kinds.
    TRectTracker* SelectWithHandles(TFigure* figure)
    {
        // ShowTrackers(1) shows the handles; the cast gives null for a tracker of another kind.
        Design().SelectFigure(Design().IndexOf(figure));
        Design().ShowTrackers(1);
        return dynamic_cast<TRectTracker*>(figure->Tracker());
    }

    std::unique_ptr<TChild> Child;
};
