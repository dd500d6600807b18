#include "platform/Errors.h"

#include "locale/Localizer.h"

ELocalizedError::ELocalizedError(QString key, QVariantList args)
    : std::runtime_error(key.toStdString()), FKey(std::move(key)), FArgs(std::move(args))
{
}

QString ELocalizedError::Message() const
{
    return Localizer().FormatText(FKey, FArgs);
}
