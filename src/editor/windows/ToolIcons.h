#pragma once
// The pictures of the main window's tool buttons, drawn at run time so they stay sharp at
// every scale and need no image files.

#include <QIcon>
#include <QString>

// The button picture of a drawing tool (ToolCodes.h).
QIcon ToolIcon(int toolCode);
// The picture of a command button: "print", "cut", "copy", "paste", "oneup", "tofront",
// "onedown", "toback", "zoomin", "zoomout", "borders", "grid", "clip".
QIcon CommandIcon(const QString& name);
