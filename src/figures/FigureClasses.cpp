// The figure classes the program reads from files. Each class adds its line here when it
// exists; a file code without a class fails to load with IDS_INVALIDELEMENT.

#include "figures/FigureFactory.h"

void RegisterStandardFigures(TFigureFactory& /*factory*/)
{
}
