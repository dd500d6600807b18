#pragma once
// Helpers for the stock and template tests: driving modal dialogs and a clean settings store.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

#include "settings/KtRegIniFile.h"
#include "support/FakeUiServices.h"

// Runs the script on the next modal dialog of type T once it is up. The script must close
// the dialog (accept or reject), or the test would wait forever.
template <class T>
void WhenModalShows(std::function<void(T&)> script)
{
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dialog) {
            ADD_FAILURE() << "no modal dialog of the expected type";
            if (QWidget* other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        script(*dialog);
    });
}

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
