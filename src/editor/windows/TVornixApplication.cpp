/*
 * The application object routes every event through notify. An exception thrown while an event is
 * handled is caught there and shown through ShowApplicationError, and the event counts as
 * unhandled.
 */
#include "editor/windows/TVornixApplication.h"

#include <stdexcept>

#include "platform/Errors.h"
#include "platform/UiServices.h"

TVornixApplication::TVornixApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TVornixApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowApplicationError(error);
    } catch (...) {
        ShowApplicationError(std::runtime_error("unknown exception"));
    }
    // Reached only after an exception; false reports the event as not handled.
    return false;
}

void ShowApplicationError(const std::exception& error)
{
    if (const auto* invalid = dynamic_cast<const EValidationError*>(&error)) {
        // Validation errors end here as a warning and never reach the error branch.
        UiServices().ShowWarning(invalid->Message());
        return;
    }
    // The services put the general problem text in front.
    if (const auto* localized = dynamic_cast<const ELocalizedError*>(&error))
        UiServices().ShowError(localized->Message());
    else
        UiServices().ShowError(QString::fromLocal8Bit(error.what()));
}
