/*
 * Tests for the label-definition dialog: clicking OK must refuse each invalid definition with its
 * German warning, and a sheet must round-trip through SetSheet and ApplyTo. The helpers type into
 * the dialog's edits and spin boxes with simulated keystrokes, so input goes through the same
 * parsing a user's typing would. The fixture switches the dialog to a German locale before each
 * test, so decimals are typed and shown with a comma. Warnings are read back from the shared
 * TFakeUiServices instance, which must be cleared before each check.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "StocksTestSupport.h"
#include "document/TEtikett.h"
#include "stocks/dialogs/TDlgDefEtikett.h"

namespace {
void Type(QLineEdit* edit, const QString& text)
{
    // Selecting and clearing first makes the key clicks replace the old text instead of appending
    // to it.
    edit->selectAll();
    edit->clear();
    QTest::keyClicks(edit, text);
}

void TypeCount(QSpinBox* box, int value)
{
    // Selecting the whole value first makes the typed digits replace it rather than join it, so 3
    // typed over 1 gives 3, not 13 or 31.
    box->selectAll();
    QTest::keyClicks(box, QString::number(value));
}

struct TValues {
    // Decimal values are held as the text a user would type, commas included, and go to the edits
    // in the order Enter uses.
    const char *rx, *ry, *ax, *ay, *x, *y;
    int nx, ny;
};

void Enter(TDlgDefEtikett& d, const TValues& v)
{
    Type(d.edRX, v.rx);
    Type(d.edRY, v.ry);
    Type(d.edAX, v.ax);
    Type(d.edAY, v.ay);
    Type(d.edX, v.x);
    Type(d.edY, v.y);
    TypeCount(d.edNX, v.nx);
    TypeCount(d.edNY, v.ny);
}
} // namespace

class DlgDefEtikettTest : public StocksSettingsTest {
protected:
    void SetUp() override
    {
        StocksSettingsTest::SetUp();
        // With a German locale, "1,5" is read as one and a half, which the cases below depend on.
        FDialog.setLocale(QLocale(QLocale::German, QLocale::Germany));
    }
    TDlgDefEtikett FDialog;
};

TEST_F(DlgDefEtikettTest, OkRefusesEachInvalidDefinitionWithItsMessage)
{
    // Among the cases, 32 × 32 = 1024 labels is accepted while 33 × 32 = 1056 is refused, and the
    // all-empty row expects the count message before the size message.
    struct Case {
        TValues values;
        QStringList messages;
    } cases[] = {
        {{"0", "0", "0", "0", "70", "37", 3, 8}, {}},
        {{"0", "0", "0", "0", "70", "37", 0, 8}, {"Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben."}},
        {{"0", "0", "0", "0", "0", "37", 3, 8}, {"Breite und Höhe müssen größer 0 sein."}},
        // One millimetre beyond A4 is allowed, more is not.
        {{"1", "0", "0", "0", "70", "37", 3, 8}, {}},
        {{"1,5", "0", "0", "0", "70", "37", 3, 8}, {"Die angegebenen Werte sind zu breit für die Papiergröße"}},
        {{"0", "0", "0", "0,3", "70", "37", 3, 8}, {"Die angegebenen Werte sind zu hoch für die Papiergröße"}},
        {{"0", "0", "0", "0", "6", "9", 33, 32}, {"Es sind nur bis zu 1024 Vorlagen auf einer Seite zulässig"}},
        {{"0", "0", "0", "0", "6", "9", 32, 32}, {}},
        {{"0", "0", "0", "0", "", "", 0, 0},
         {"Es muß mindestens eine Vorlage in waagrechter und senkrechter Richtung geben.", "Breite und Höhe müssen größer 0 sein."}},
        // Beyond what the edit offers: named, not cut to 297.
        {{"0", "0", "0", "0", "70", "300", 1, 1}, {"Die angegebenen Werte sind zu hoch für die Papiergröße"}},
    };
    for (const Case& c : cases) {
        // Clearing the recorded warnings makes each case compare only the messages its own click
        // produced.
        TFakeUiServices::Instance().Clear();
        // Resetting the result keeps an earlier accepted case from making a refused one look
        // accepted.
        FDialog.setResult(QDialog::Rejected);
        Enter(FDialog, c.values);
        QTest::mouseClick(FDialog.BtnOK, Qt::LeftButton);
        // The streamed width and column count name the failing case in the test output.
        EXPECT_EQ(TFakeUiServices::Instance().Warnings, c.messages) << c.values.x << " " << c.values.nx;
        // The dialog is expected to close as accepted exactly when no warning was given.
        EXPECT_EQ(FDialog.result(), c.messages.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST_F(DlgDefEtikettTest, PresetsFromASheetAndAppliesTheEnteredStock)
{
    TEtikett sheet;
    sheet.SetLabelWidth(63.5f);
    sheet.SetLabelHeight(38.1f);
    sheet.SetMarginLeft(7.25f);
    sheet.SetMarginTop(15.15f);
    sheet.SetGapX(2.5f);
    sheet.SetColumns(3);
    sheet.SetRows(7);
    sheet.SetName("Meine Etiketten");
    FDialog.SetSheet(sheet);
    // Values come back in the German format with a comma, and the gap that was never set shows as
    // "0".
    EXPECT_EQ(FDialog.edX->text(), "63,5");
    EXPECT_EQ(FDialog.edY->text(), "38,1");
    EXPECT_EQ(FDialog.edRY->text(), "15,15");
    EXPECT_EQ(FDialog.edAY->text(), "0");
    EXPECT_EQ(FDialog.edNX->value(), 3);
    EXPECT_EQ(FDialog.edBezeichnung->text(), "Meine Etiketten");

    Type(FDialog.edX, "64");
    Type(FDialog.edBezeichnung, "Neu, \"breiter\"");
    TEtikett result;
    result.SetPaperWidth(215.9f);
    // ApplyTo writes the dialog's fields into the sheet; the expectations show it leaves the paper
    // width alone.
    FDialog.ApplyTo(result);
    EXPECT_EQ(result.LabelWidth(), 64);
    EXPECT_EQ(result.LabelHeight(), 38.1f);
    EXPECT_EQ(result.MarginTop(), 15.15f);
    EXPECT_EQ(result.Rows(), 7);
    EXPECT_EQ(result.Name(), "Neu, \"breiter\"");
    // The article is built from width and height with one decimal each: 64 becomes "64,0" and 38.1
    // becomes "38,1".
    EXPECT_EQ(result.Article(), "64,0 x 38,1 mm");
    EXPECT_EQ(result.PaperWidth(), 215.9f); // the paper is not the dialog's

    // A dialog that was never given a sheet starts with one column and one row, and allows at most
    // 100 columns.
    TDlgDefEtikett fresh;
    EXPECT_EQ(fresh.edNX->value(), 1);
    EXPECT_EQ(fresh.edNY->value(), 1);
    EXPECT_EQ(fresh.edNX->maximum(), 100);
    EXPECT_EQ(fresh.windowTitle(), "Etikett definieren");
}
