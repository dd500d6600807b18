// The figure classes the program reads from files. Each class adds its line here when it
// exists; a file code without a class fails to load with IDS_INVALIDELEMENT.

#include "figures/FigureFactory.h"
#include "barcodes/Barcode.h"
#include "barcodes/Barcode2D.h"
#include "dirlist/DirOutline.h"
#include "disc/Tracktabelle.h"
#include "fields/Zaehlerfeld.h"
#include "figures/AutoForm.h"
#include "figures/Ellipse.h"
#include "figures/FieldText.h"
#include "figures/FigureGroup.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/RotateText.h"
#include "figures/Text.h"
#include "figures/Wordart.h"
#include "pictures/Bild.h"
#include "pictures/Bild32.h"
#include "richtext/CharSymbol.h"
#include "richtext/RTFTabelle.h"
#include "richtext/RTFText.h"
#include "richtext/RotateRTFText.h"

// Runs once, from TFigureFactory::Instance. Each Register call throws std::invalid_argument for a
// code missing from the factory's class table, and registering a code again replaces its creator.
void RegisterStandardFigures(TFigureFactory& factory)
{
    factory.Register<TLinie>(fcLinie);
    factory.Register<TRechteck>(fcRechteck);
    factory.Register<TEllipse>(fcEllipse);
    factory.Register<TText>(fcText);
    factory.Register<TRotateText>(fcRotateText);
    factory.Register<TFieldText>(fcFieldText);
    factory.Register<TFigureGroup>(fcFigureGroup);
    factory.Register<TBarcode>(fcBarcode);
    factory.Register<TBarcode2D>(fcBarcode2D);
    factory.Register<TAutoForm>(fcAutoForm);
    factory.Register<TWordart>(fcWordart);
    factory.Register<TDirOutline>(fcDirOutline);
    factory.Register<TDirOutline2>(fcDirOutline2);
    factory.Register<TTracktabelle>(fcTracktabelle);
    factory.Register<TRTFText>(fcRTFText);
    factory.Register<TRotateRTFText>(fcRotateRTFText);
    // Registering a conversion is separate from registering the class, and Convert applies them in
    // its own fixed kind order, not in the order of these calls.
    factory.RegisterConversion(fkText, TRTFText::FromPlainText);
    factory.RegisterConversion(fkRotateText, TRotateRTFText::FromRotateText);
    // Old pictures are still read by TBild and then turned into TBild32 by the conversion
    // registered on the next line.
    factory.Register<TBild>(fcBild);
    factory.RegisterConversion(fkBild, TBild::ConvertToBild32);
    factory.Register<TBild32>(fcBild32);
    // Codes left out here read as unknown and end the figure list with IDS_INVALIDELEMENT.
    factory.Register<TZaehlerfeld>(fcZaehlerfeld);
    factory.Register<TCharSymbol>(fcCharSymbol);
    factory.Register<TRTFTabelle>(fcRTFTabelle);
}
