#pragma once
// The registry of text effects by class name, as the wordart figure stores them. Filled in
// one place, RegisterStandardTransforms (WATransformClasses.cpp), with
//   factory.Register<TWAScherung>("TWAScherung");

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "shapes/WordartTransform.h"

class TWATransformFactory {
public:
    using TCreator = std::function<std::unique_ptr<TWordartTransform>()>;

    // The program's factory: the identity first, then every effect, on first use.
    static TWATransformFactory& Instance();

    // An empty factory but for the identity transform "TWordartTransform" (entry 0).
    TWATransformFactory();

    // Keyed by the upper-cased name; a second registration of a name shows
    // "Doppelter WATransform Name registriert: <name>" and keeps the first.
    void Register(const QString& className, TCreator creator);
    template <class T>
    void Register(const QString& className)
    {
        Register(className, []() -> std::unique_ptr<TWordartTransform> { return std::make_unique<T>(); });
    }
    bool IsRegistered(const QString& className) const;
    // A new transform of the class (case-insensitive); an unknown name silently gives the
    // identity transform.
    std::unique_ptr<TWordartTransform> CreateTransform(const QString& className) const;
    // The names as registered, in the order of registration.
    QStringList ClassNames() const;

private:
    struct TWATransformMapping {
        QString Key;
        QString ClassName;
        TCreator Creator;
    };
    const TWATransformMapping* Find(const QString& className) const;

    std::vector<TWATransformMapping> FMappings;
};

// Registers the 32 effects in their fixed order (WATransformClasses.cpp).
void RegisterStandardTransforms(TWATransformFactory& factory);

// Shorthand for TWATransformFactory::Instance().CreateTransform(className).
std::unique_ptr<TWordartTransform> CreateWATransform(const QString& className);
