#pragma once
// What a document and its designs need of the window that shows them. The document window
// implements it; a document without a window (command-line tool, tests) has none and every
// call falls back to doing nothing.

#include <QString>

class TFigureWindow;

class TDocumentHost {
public:
    virtual ~TDocumentHost() = default;

    // The drawing surface of the document.
    virtual TFigureWindow* Window() = 0;
    // Progress and hints in the window's status panel, shown at once.
    virtual void SetStatusText(const QString& text) = 0;
    // The main window's toolbar and menu states follow the selection and the history.
    virtual void RefreshToolbar() = 0;
    // The document became modified or was saved (title mark, close query).
    virtual void DocumentModified() = 0;
    // The surface's cursor: a cursor number of the trackers, or 0 for the default, or
    // kMoveCursor over a figure.
    virtual void SetSurfaceCursor(int cursor) = 0;
    // Switches the editor tool to the selection arrow (select all).
    virtual void SelectArrowTool() = 0;
    // The tab row follows a change of the design list (added, removed, renamed, moved,
    // made current).
    virtual void DesignsChanged() = 0;
    // The editor's grid step in mm for snapping; 0 when snapping is off.
    virtual double SnapStep() const = 0;
};

// The move cursor of SetSurfaceCursor.
constexpr int kMoveCursor = -1;
