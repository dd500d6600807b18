#include "shapes/WATransformFactory.h"

#include "platform/UiServices.h"

TWATransformFactory& TWATransformFactory::Instance()
{
    static TWATransformFactory factory;
    static const bool registered = (RegisterStandardTransforms(factory), true);
    (void)registered;
    return factory;
}

TWATransformFactory::TWATransformFactory()
{
    Register<TWordartTransform>(QStringLiteral("TWordartTransform"));
}

const TWATransformFactory::TWATransformMapping* TWATransformFactory::Find(const QString& className) const
{
    const QString key = className.toUpper();
    for (const TWATransformMapping& m : FMappings)
        if (m.Key == key)
            return &m;
    return nullptr;
}

void TWATransformFactory::Register(const QString& className, TCreator creator)
{
    if (Find(className)) {
        UiServices().ShowMessage(QStringLiteral("Doppelter WATransform Name registriert: <") + className
                                 + QStringLiteral(">"));
        return;
    }
    FMappings.push_back({className.toUpper(), className, std::move(creator)});
}

bool TWATransformFactory::IsRegistered(const QString& className) const
{
    return Find(className) != nullptr;
}

std::unique_ptr<TWordartTransform> TWATransformFactory::CreateTransform(const QString& className) const
{
    const TWATransformMapping* m = Find(className);
    if (m && m->Creator)
        return m->Creator();
    return std::make_unique<TWordartTransform>();
}

QStringList TWATransformFactory::ClassNames() const
{
    QStringList names;
    for (const TWATransformMapping& m : FMappings)
        names << m.ClassName;
    return names;
}

std::unique_ptr<TWordartTransform> CreateWATransform(const QString& className)
{
    return TWATransformFactory::Instance().CreateTransform(className);
}
