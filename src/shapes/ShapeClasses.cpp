// The shape classes the program creates by name. Registered here rather than by static
// objects in each unit, which the linker would drop from the static library.

#include "shapes/AutoShape.h"
#include "shapes/CatalogShape.h"
#include "shapes/MultiPartShape.h"
#include "shapes/ShapeCatalogue.h"

void RegisterStandardShapes(TAutoShapeFactory& factory)
{
    factory.Register<TDefaultShape>(QStringLiteral("TDefaultShape"));
    factory.Register<TEllipseShape>(QStringLiteral("TEllipseShape"));
    for (const TCatalogShapeDefinition& definition : CatalogShapeDefinitions())
        factory.Register(QString::fromLatin1(definition.ClassName),
                         [&definition]() -> std::unique_ptr<TAbstractAutoShape> {
                             return std::make_unique<TCatalogShape>(definition);
                         });
    for (const TMultiPartShapeDefinition& definition : MultiPartShapeDefinitions())
        factory.Register(QString::fromLatin1(definition.ClassName),
                         [&definition]() -> std::unique_ptr<TAbstractAutoShape> {
                             return std::make_unique<TMultiPartShape>(definition);
                         });
}

const QStringList& FlyoutShapeClasses()
{
    // Spelled as the flyout has always spelled them (two differ in case from the classes).
    static const QStringList names = {
        "TRechteckShape",         "TParallelogrammShape",     "TTrapezShape",
        "TRauteShape",            "TPfeilShape",              "TPfeilLShape",
        "TPfeilOShape",           "TPfeilUShape",             "TRoundRectShape",
        "TOctettShape",           "TDreieckGleichseitigShape", "TDreieckRechtWShape",
        "TPfeilLRShape",          "TPfeilOUShape",            "TPfeilLROUShape",
        "TPfeilLROShape",         "TEllipseShape",            "TSextettShape",
        "TKreuzShape",            "TRegelQuintettShape",      "TRechteckPfeilShape",
        "TPfeilShape180",         "TPfeilLOShape",            "TPfeilRechtWOShape",
        "TZylinderShape",         "TWuerfelShape",            "TRahmenShape",
        "TGefalteteEckeShape",    "TRundPfeilRShape",         "TRundPfeilLShape",
        "TRundPfeilOShape",       "TRundPfeilUShape",         "TSmileyShape",
        "TRadShape",              "TSchmuckrahmenShape",      "THalbbogenShape",
        "TPfeilZebraShape",       "TPfeilKerbeShape",         "TDirectionArrowShape",
        "TDirectionArrowNotchShape", "THerzShape",            "TGewitterblitzShape",
        "TSonneShape",            "TMondShape",               "TLegendePfeilRShape",
        "TLegendePfeilLShape",    "TLegendePfeilOShape",      "TLegendePfeilUShape",
        "TLegendeRechteckShape",  "TLegendeRechteckAbgerundetShape", "TLegendeOvalShape",
        "TLegendeWolkeShape",     "TLegendePfeilLRShape",     "TLegendePfeilOUShape",
        "TLegendePfeilLROUShape", "TRundPfeilShape",          "TBanderoleShape",
        "TBanderoleShape1",       "TBandOGekrShape",          "TBandUGekrShape",
        "TExplosionShape1",       "TExplosionShape2",         "TSternShape4",
        "TSternZackShape5",       "TPapierrolleShape",        "TPapierrolleShape1",
        "TWelleShape",            "TDoppelWelleShape",        "TSternShape8",
        "TSternShape16",          "TSternShape24",            "TSternShape32",
    };
    return names;
}

const QStringList& CatalogueShapeClasses()
{
    static const QStringList names = FlyoutShapeClasses()
        + QStringList{QStringLiteral("TSternShape"), QStringLiteral("TPfeilNotchShape"),
                      QStringLiteral("TRechtsGekrPfeilShape")};
    return names;
}
