#pragma once
// What the undo history needs of the design it belongs to. The design implements it; the
// history records from it and puts it back through it. Nothing here owns anything.

#include "figures/FigureList.h"
#include "platform/MemoryStream.h"

class TFigure;

class TKtUndoDesign {
public:
    virtual ~TKtUndoDesign() = default;

    // All figures of the design, bottom first. The design owns them; undo inserts, removes
    // and (for undone creations and freed groups) deletes entries of this list directly.
    virtual TFigureList& FigureList() = 0;
    // The selected figures in selection order.
    virtual const TFigureList& SelectionList() const = 0;

    virtual void DeselectAll() = 0;
    // Selects the figure at an index of FigureList.
    virtual void SelectFigure(int index) = 0;
    // 0 hides the selection handles, 1 shows them.
    virtual void ShowTrackers(int state) = 0;
    // Repaints the whole window (after the stacking order was restored).
    virtual void RepaintAll() = 0;
    // Called after every undo so that the toolbar and menu follow the history.
    virtual void RefreshToolbar() = 0;

    // Groups: the members in member order, and emptying the member list without freeing the
    // members (they belong to the design then). Called with group figures only.
    virtual TFigureList GroupMembers(TFigure& group) = 0;
    virtual void ReleaseGroupMembers(TFigure& group) = 0;

    // Pictures: whether the figure is a picture holding a bitmap (not a vector image), and
    // a copy of that bitmap into a stream and back.
    virtual bool HoldsUndoBitmap(TFigure& figure) = 0;
    virtual void SaveUndoBitmap(TFigure& figure, TMemoryStream& stream) = 0;
    virtual void LoadUndoBitmap(TFigure& figure, TMemoryStream& stream) = 0;
};
