#pragma once
// The desktop program's application object: an error that escapes an event handler is shown
// instead of ending the program. A rule broken by the user's input is a warning with its
// message; anything else an error with the general problem text and the description.

#include <QApplication>
#include <exception>

class TVornixApplication : public QApplication {
    Q_OBJECT
public:
    TVornixApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an error that reached the application.
void ShowApplicationError(const std::exception& error);
