#pragma once
// Records what model code would have shown, and answers questions from a script.

#include <QStringList>

#include "platform/UiServices.h"

class TFakeUiServices : public TUiServices {
public:
    TFakeUiServices();
    ~TFakeUiServices() override;

    void ShowMessage(const QString& text) override { Messages << text; }
    void ShowWarning(const QString& text) override { Warnings << text; }
    void ShowError(const QString& text) override { Errors << text; }
    bool Question(const QString& text) override
    {
        Questions << text;
        return Answer;
    }
    void Beep() override { ++Beeps; }
    void Clear();

    QStringList Messages, Warnings, Errors, Questions;
    bool Answer = false;
    int Beeps = 0;

    // The instance installed by the test main; tests clear it before they look.
    static TFakeUiServices& Instance();
};
