#pragma once
// Helpers for the stock and template tests: a clean settings store (and driving modal dialogs).

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "settings/KtRegIniFile.h"
#include "support/FakeUiServices.h"
#include "support/ModalDialogs.h"

// Each test starts without own stocks, templates setting or preset entry.
class StocksSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Reset();
        TFakeUiServices::Instance().Clear();
    }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        Settings().DeleteSection("Vorlagen");
        Settings().DeleteSection("StyleDir");
        Settings().DeleteValue("Allgemein", "DefVorlage");
    }
};
