#pragma once
// The commands of the command-line tool; each returns the exit status.

#include <QStringList>

int RunBarcode(const QStringList& args);
int RunConvert(const QStringList& args);
int RunInfo(const QStringList& args);
int RunNew(const QStringList& args);
int RunPicture(const QStringList& args);
int RunPrint(const QStringList& args);
int RunRender(const QStringList& args);
int RunRtfTokens(const QStringList& args);
int RunStocks(const QStringList& args);
