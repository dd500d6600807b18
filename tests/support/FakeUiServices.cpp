#include "support/FakeUiServices.h"

namespace {
TFakeUiServices* gInstance = nullptr;
}

TFakeUiServices::TFakeUiServices() { gInstance = this; }
TFakeUiServices::~TFakeUiServices() { gInstance = nullptr; }

void TFakeUiServices::Clear()
{
    Messages.clear();
    Warnings.clear();
    Errors.clear();
    Questions.clear();
    Answer = false;
    Beeps = 0;
}

TFakeUiServices& TFakeUiServices::Instance() { return *gInstance; }
