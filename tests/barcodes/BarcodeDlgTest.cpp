// The barcode dialog through its widgets: kinds, the key filter, the reason for an invalid
// code, and OK handing the values to the figure.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "BarcodeTestSupport.h"
#include "barcodes/Barcode.h"
#include "barcodes/dialogs/BarcodeDlg.h"
#include "figures/FigureTestSupport.h"

namespace {

void WhenDialogShows(std::function<void(TBarcodeDlg&)> script)
{
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<TBarcodeDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
    });
}

class BarcodeDlgTest : public BarcodeTest {
protected:
    void TearDown() override { SetBarcodeDialogHandler(nullptr); }
    TBarcodeDlg FDialog;
};

TEST_F(BarcodeDlgTest, WidgetsCarryTheirNamesAndTheTypeListHoldsTwelveKinds)
{
    EXPECT_EQ(FDialog.windowTitle(), "Barcode bearbeiten");
    for (const char* name : {"cbTyp", "edText", "edZusatz", "lblText", "lblValidEntries", "lblZusatz",
                             "lblPruefziffer", "lblPruefzifferB", "chPruefziffer", "chTextAnzeigen",
                             "chAECOCcompatible", "panDBFeld", "pbPreview"})
        EXPECT_NE(FDialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    ASSERT_EQ(FDialog.cbTyp->count(), kBarcodeKindCount);
    EXPECT_EQ(FDialog.cbTyp->itemText(1), "EAN 13");
    EXPECT_EQ(FDialog.cbTyp->itemData(11).toInt(), 11);
}

TEST_F(BarcodeDlgTest, KindSetsTheInputRulesAndClearsTheText)
{
    FDialog.cbTyp->setCurrentIndex(bkCode39);
    QTest::keyClicks(FDialog.edText, "ab");
    EXPECT_EQ(FDialog.edText->text(), "AB");
    EXPECT_TRUE(FDialog.chPruefziffer->isEnabled());

    FDialog.cbTyp->setCurrentIndex(bkEAN13);
    EXPECT_TRUE(FDialog.edText->text().isEmpty());
    EXPECT_TRUE(FDialog.Engine().Text().isEmpty());
    EXPECT_EQ(FDialog.lblText->text(), "Bitte geben Sie 12 Ziffern ein:");
    EXPECT_EQ(FDialog.lblValidEntries->text(), "Alle Ziffern");
    EXPECT_FALSE(FDialog.chPruefziffer->isEnabled());
    EXPECT_TRUE(FDialog.chPruefziffer->isChecked());
    EXPECT_FALSE(FDialog.edZusatz->isHidden());
    EXPECT_FALSE(FDialog.lblPruefziffer->isHidden());
    EXPECT_FLOAT_EQ(FDialog.PreviewZoom(), 0.5f);

    FDialog.cbTyp->setCurrentIndex(bkCode128);
    EXPECT_TRUE(FDialog.edZusatz->isHidden());
    EXPECT_TRUE(FDialog.lblPruefziffer->isHidden());
    EXPECT_FLOAT_EQ(FDialog.PreviewZoom(), 0.8f);
}

TEST_F(BarcodeDlgTest, ForbiddenKeysAreDroppedAndTheCheckDigitShows)
{
    FDialog.cbTyp->setCurrentIndex(bkEAN13);
    QTest::keyClicks(FDialog.edText, "4006x3813-3393");
    EXPECT_EQ(FDialog.edText->text(), "400638133393");
    EXPECT_EQ(FDialog.Engine().Text(), "400638133393");
    EXPECT_EQ(FDialog.lblPruefziffer->text(), "1");
    EXPECT_TRUE(FDialog.lblInvalidReason->text().isEmpty());
    // Typing stops at twelve digits.
    QTest::keyClicks(FDialog.edText, "7");
    EXPECT_EQ(FDialog.edText->text(), "400638133393");
}

TEST_F(BarcodeDlgTest, AWrongCheckDigitFromAFileShowsItsReason)
{
    TKtBarcode barcode;
    barcode.SetKind(bkEAN13);
    barcode.SetText(QStringLiteral("4006381333932"));
    FDialog.LoadFrom(barcode);
    EXPECT_EQ(FDialog.cbTyp->currentIndex(), bkEAN13);
    EXPECT_EQ(FDialog.edText->text(), "4006381333932");
    EXPECT_EQ(FDialog.lblInvalidReason->text(), "Die Prüfziffer ist falsch, richtig wäre 1.");
    QTest::keyClick(FDialog.edText, Qt::Key_End);
    QTest::keyClick(FDialog.edText, Qt::Key_Backspace);
    QTest::keyClicks(FDialog.edText, "1");
    EXPECT_EQ(FDialog.Engine().Text(), "4006381333931");
    EXPECT_TRUE(FDialog.lblInvalidReason->text().isEmpty());
}

TEST_F(BarcodeDlgTest, PreviewDrawsTheSymbol)
{
    FDialog.cbTyp->setCurrentIndex(bkCode128);
    const QImage empty = FDialog.RenderPreview(400, 160);
    QTest::keyClicks(FDialog.edText, "ABC123");
    const QImage drawn = FDialog.RenderPreview(400, 160);
    EXPECT_NE(empty, drawn);
    // Black bars around the centre.
    int dark = 0;
    for (int x = 0; x < drawn.width(); ++x)
        dark += qGray(drawn.pixel(x, drawn.height() / 2)) < 128;
    EXPECT_GT(dark, 20);
}

TEST_F(BarcodeDlgTest, OkAppliesToTheFigureAndCancelKeepsIt)
{
    InstallBarcodeDialog();
    TFakeFigureDocument doc;
    auto figure = MakeFigure<TBarcode>(&doc);
    figure->SetCenterX(30);
    figure->SetCenterY(20);
    figure->SetWidth(40);
    figure->SetHeight(20);
    figure->Barcode().SetDataField(QStringLiteral("Artikel"));

    WhenDialogShows([](TBarcodeDlg& dialog) {
        dialog.cbTyp->setCurrentIndex(bkCode39);
        QTest::keyClicks(dialog.edText, "ab");
        dialog.btnCancel->click();
    });
    EXPECT_FALSE(figure->Edit());
    EXPECT_EQ(figure->Barcode().Kind(), bkCode25Interleaved);
    EXPECT_TRUE(figure->Barcode().Text().isEmpty());

    WhenDialogShows([](TBarcodeDlg& dialog) {
        dialog.cbTyp->setCurrentIndex(bkCode39);
        QTest::keyClicks(dialog.edText, "ab-1");
        dialog.chTextAnzeigen->setChecked(false);
        dialog.btnOK->click();
    });
    EXPECT_TRUE(figure->Edit());
    EXPECT_EQ(figure->Barcode().Kind(), bkCode39);
    EXPECT_EQ(figure->Barcode().Text(), "AB-1");
    EXPECT_FALSE(figure->Barcode().ShowText());
    EXPECT_EQ(figure->Barcode().DataField(), "Artikel");
    EXPECT_NE(figure->Width(), 40);
}

} // namespace
