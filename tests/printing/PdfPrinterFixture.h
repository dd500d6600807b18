#pragma once
// A PDF printer as the current printer, in a folder of its own, with no print offset, no
// printer borders file and German number formats.

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/PrinterDevice.h"
#include "printing/TPrinterSupport.h"
#include "settings/KtRegIniFile.h"

class PdfPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        SetCurrentPrinter(TPrinterDevice::ForPdf(PdfFile()));
        QFile::remove(TPrinterSupport::BordersFileName());
        Settings().DeleteSection(QStringLiteral("Drucker"));
    }
    void TearDown() override
    {
        SetCurrentPrinter(nullptr);
        QFile::remove(TPrinterSupport::BordersFileName());
        Settings().DeleteSection(QStringLiteral("Drucker"));
        QLocale::setDefault(QLocale::c());
    }
    QString PdfFile() const { return FDir.filePath(QStringLiteral("out.pdf")); }

    QTemporaryDir FDir;
};
