// The desktop program.

#include <QApplication>
#include <QMainWindow>

#include "platform/dialogs/QtUiServices.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("Pellmark");
    QApplication::setApplicationName("VornixLabel");
    QApplication::setApplicationDisplayName("VornixLabel");
    QApplication::setApplicationVersion(VORNIX_VERSION);

    QMainWindow window;
    TQtUiServices services(&window);
    SetUiServices(&services);
    window.resize(1000, 750);
    window.show();
    const int result = app.exec();
    SetUiServices(nullptr);
    return result;
}
