#pragma once
// Fuzz targets read damaged input on purpose: its messages are not shown, questions are
// answered with no.

#include "platform/UiServices.h"

class TQuietUi : public TUiServices {
public:
    void ShowMessage(const QString&) override {}
    void ShowWarning(const QString&) override {}
    void ShowError(const QString&) override {}
    bool Question(const QString&) override { return false; }
};
