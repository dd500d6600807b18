#pragma once
// The pictures of the main window's tool buttons, drawn at run time so they stay sharp at
// every scale and need no image files.

#include <QCursor>
#include <QIcon>
#include <QString>

// The button picture of a drawing tool (ToolCodes.h).
QIcon ToolIcon(int toolCode);
// The mouse cursor of a drawing tool while it hovers over the surface: a crosshair with
// the tool's picture beside it.
QCursor ToolCursor(int toolCode);
// The picture of a command button: "print", "cut", "copy", "paste", "oneup", "tofront",
// "onedown", "toback", "zoomin", "zoomout", "borders", "grid", "clip".
QIcon CommandIcon(const QString& name);
