#pragma once
// What model code needs of a user interface: message boxes and questions. The desktop
// program shows real dialogs, the command-line tool writes to stderr, tests record.

#include <QString>

class TUiServices {
public:
    virtual ~TUiServices() = default;
    virtual void ShowMessage(const QString& text) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    virtual void ShowError(const QString& text) = 0;
    // A yes/no question; true for yes.
    virtual bool Question(const QString& text) = 0;
    virtual void Beep() {}
};

// Writes every message to stderr and answers questions with no.
class TStderrUiServices : public TUiServices {
public:
    void ShowMessage(const QString& text) override;
    void ShowWarning(const QString& text) override;
    void ShowError(const QString& text) override;
    bool Question(const QString& text) override;
};

// The process-wide services; stderr until a user interface installs its own.
TUiServices& UiServices();
// Installs services (not owned); nullptr restores the stderr services.
void SetUiServices(TUiServices* services);
