#pragma once
// The shapes offered to the user: the flyout's cells in order (index c + 8·r), and the whole
// catalogue (the offered shapes, then the three that are only registered).

#include <QStringList>

const QStringList& FlyoutShapeClasses();
const QStringList& CatalogueShapeClasses();
