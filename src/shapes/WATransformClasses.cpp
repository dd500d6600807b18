// The text effects the program creates by name, in their fixed order. Registered here rather
// than by static objects in each unit, which the linker would drop from the static library.

#include "shapes/WATransformFactory.h"
#include "shapes/WordartTransforms.h"

void RegisterStandardTransforms(TWATransformFactory& factory)
{
    factory.Register<TWAScherung>(QStringLiteral("TWAScherung"));
    factory.Register<TWAAchteck>(QStringLiteral("TWAAchteck"));
    factory.Register<TWADachOben>(QStringLiteral("TWADachOben"));
    factory.Register<TWADachUnten>(QStringLiteral("TWADachUnten"));
    factory.Register<TWASchwalbenschwanzOben>(QStringLiteral("TWASchwalbenschwanzOben"));
    factory.Register<TWASchwalbenschwanzUnten>(QStringLiteral("TWASchwalbenschwanzUnten"));
    factory.Register<TWARingRechts>(QStringLiteral("TWARingRechts"));
    factory.Register<TWARingLinks>(QStringLiteral("TWARingLinks"));
    factory.Register<TWAKreisRingOben>(QStringLiteral("TWAKreisRingOben"));
    factory.Register<TWAKreisRingUnten>(QStringLiteral("TWAKreisRingUnten"));
    factory.Register<TWAKrummNachOben>(QStringLiteral("TWAKrummNachOben"));
    factory.Register<TWAKrummNachUnten>(QStringLiteral("TWAKrummNachUnten"));
    factory.Register<TWAZylinderVonUnten>(QStringLiteral("TWAZylinderVonUnten"));
    factory.Register<TWAZylinderVonOben>(QStringLiteral("TWAZylinderVonOben"));
    factory.Register<TWASinusOben>(QStringLiteral("TWASinusOben"));
    factory.Register<TWASinusUnten>(QStringLiteral("TWASinusUnten"));
    factory.Register<TWASinusDoppeltOben>(QStringLiteral("TWASinusDoppeltOben"));
    factory.Register<TWASinusDoppeltUnten>(QStringLiteral("TWASinusDoppeltUnten"));
    factory.Register<TWAVergroessern>(QStringLiteral("TWAVergroessern"));
    factory.Register<TWAVerkleinern>(QStringLiteral("TWAVerkleinern"));
    factory.Register<TWAVergroessernUnten>(QStringLiteral("TWAVergroessernUnten"));
    factory.Register<TWAVerkleinernUnten>(QStringLiteral("TWAVerkleinernUnten"));
    factory.Register<TWAVergroessernOben>(QStringLiteral("TWAVergroessernOben"));
    factory.Register<TWAVerkleinernOben>(QStringLiteral("TWAVerkleinernOben"));
    factory.Register<TWAAbnehmendRechts>(QStringLiteral("TWAAbnehmendRechts"));
    factory.Register<TWAAbnehmendLinks>(QStringLiteral("TWAAbnehmendLinks"));
    factory.Register<TWAAbnehmendOben>(QStringLiteral("TWAAbnehmendOben"));
    factory.Register<TWAAbnehmendUnten>(QStringLiteral("TWAAbnehmendUnten"));
    factory.Register<TWASchraegOben>(QStringLiteral("TWASchraegOben"));
    factory.Register<TWASchraegUnten>(QStringLiteral("TWASchraegUnten"));
    factory.Register<TWAUeberlappendOben>(QStringLiteral("TWAUeberlappendOben"));
    factory.Register<TWAUeberlappendUnten>(QStringLiteral("TWAUeberlappendUnten"));
}
