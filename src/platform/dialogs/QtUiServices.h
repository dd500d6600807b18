#pragma once
// Message boxes of the desktop program, headed with the localized captions.

#include "platform/UiServices.h"

class QWidget;

class TQtUiServices : public TUiServices {
public:
    // Boxes are shown over the given window (may be null).
    explicit TQtUiServices(QWidget* parent = nullptr) : FParent(parent) {}
    void SetParent(QWidget* parent) { FParent = parent; }

    void ShowMessage(const QString& text) override;
    void ShowWarning(const QString& text) override;
    void ShowError(const QString& text) override;
    bool Question(const QString& text) override;
    void Beep() override;

private:
    QWidget* FParent;
};

// Yes / no / cancel over the window, the text shown as plain text: QMessageBox::Yes, No or
// Cancel.
int AskYesNoCancel(QWidget* parent, const QString& text);
