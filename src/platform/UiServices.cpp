#include "platform/UiServices.h"

#include <cstdio>

namespace {
void WriteLine(const char* prefix, const QString& text)
{
    std::fprintf(stderr, "%s%s\n", prefix, text.toUtf8().constData());
}

TStderrUiServices gStderrServices;
TUiServices* gServices = nullptr;
} // namespace

void TStderrUiServices::ShowMessage(const QString& text) { WriteLine("", text); }
void TStderrUiServices::ShowWarning(const QString& text) { WriteLine("warning: ", text); }
void TStderrUiServices::ShowError(const QString& text) { WriteLine("error: ", text); }

bool TStderrUiServices::Question(const QString& text)
{
    WriteLine("question (answered no): ", text);
    return false;
}

TUiServices& UiServices()
{
    return gServices ? *gServices : gStderrServices;
}

void SetUiServices(TUiServices* services)
{
    gServices = services;
}
