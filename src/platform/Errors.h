#pragma once
// Exceptions of the model code. A localized error carries a message key and its arguments;
// its text is formed through the localizer when it is shown, so it follows the language.

#include <QString>
#include <QVariantList>
#include <stdexcept>

class ELocalizedError : public std::runtime_error {
public:
    explicit ELocalizedError(QString key, QVariantList args = {});
    const QString& Key() const { return FKey; }
    const QVariantList& Args() const { return FArgs; }
    // The message in the current language.
    QString Message() const;

private:
    QString FKey;
    QVariantList FArgs;
};

// A user's input that breaks a rule; shown as a warning rather than an error.
class EValidationError : public ELocalizedError {
public:
    using ELocalizedError::ELocalizedError;
};

// A read of untrusted bytes that ran past the end or met a damaged length or count.
class EReadError : public std::runtime_error {
public:
    explicit EReadError(const char* what) : std::runtime_error(what) {}
};
