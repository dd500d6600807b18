// The shape classes the program creates by name. Registered here rather than by static
// objects in each unit, which the linker would drop from the static library.

#include "shapes/AutoShape.h"
#include "shapes/CatalogShape.h"

void RegisterStandardShapes(TAutoShapeFactory& factory)
{
    factory.Register<TDefaultShape>(QStringLiteral("TDefaultShape"));
    factory.Register<TEllipseShape>(QStringLiteral("TEllipseShape"));
    for (const TCatalogShapeDefinition& definition : CatalogShapeDefinitions())
        factory.Register(QString::fromLatin1(definition.ClassName),
                         [&definition]() -> std::unique_ptr<TAbstractAutoShape> {
                             return std::make_unique<TCatalogShape>(definition);
                         });
}
