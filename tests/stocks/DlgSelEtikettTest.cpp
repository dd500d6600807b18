/*
 * Tests for the stock selection dialog, which lists the built-in catalogue followed by own stocks
 * kept in the settings. They cover preselecting the last choice from "DefVorlage", orientation
 * handling, adding, changing and deleting own stocks, filtering, finding a matching sheet, the
 * preview, and the size column. Modal definition and question dialogs are answered through
 * WhenModalShows and the fake UI services, so each test can run without a user. List rows and
 * Entries() share one index, which the helpers rely on to map a visible row back to its sheet.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "StocksTestSupport.h"
#include "document/TEtikett.h"
#include "stocks/StockCatalogue.h"
#include "stocks/dialogs/TDlgDefEtikett.h"
#include "stocks/dialogs/TDlgSelEtikett.h"

namespace {
// Own stocks follow the catalogue rows, so the first own stock sits at row kBuiltins.
const int kBuiltins = int(LoadBuiltinStocks().size());

void Type(QLineEdit* edit, const QString& text)
{
    // Each character goes in by itself, so the filter and other listeners see every intermediate
    // text.
    edit->clear();
    // Key clicks only know plain ASCII; the rest is inserted as typed text.
    for (QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, c.toLatin1());
        else
            edit->insert(QString(c));
    }
}

// Fills the definition dialog when it comes up and confirms it.
void DefineWhenAsked(const QString& name, const QString& width, const QString& height, int columns, int rows)
{
    // The callback runs once the definition dialog is shown modally; the German locale lets widths
    // like "63,5" be parsed.
    WhenModalShows<TDlgDefEtikett>([=](TDlgDefEtikett& d) {
        d.setLocale(QLocale(QLocale::German, QLocale::Germany));
        Type(d.edX, width);
        Type(d.edY, height);
        d.edNX->setValue(columns);
        d.edNY->setValue(rows);
        Type(d.edBezeichnung, name);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        // If OK was refused, the dialog is still open, and rejecting it ends the modal loop
        // instead of leaving the test hanging.
        if (d.isVisible())
            d.reject();
    });
}

int RowOfArticle(const TDlgSelEtikett& dlg, const QString& article)
{
    // Returns the row index of the first sheet with that article, or -1 when none has it.
    for (size_t i = 0; i < dlg.Entries().size(); ++i)
        if (dlg.Entries()[i].Sheet->Article() == article)
            return int(i);
    return -1;
}

QStringList VisibleNames(const TDlgSelEtikett& dlg)
{
    QStringList names;
    // Rows hidden by the filter are skipped, and the row index picks the matching entry in
    // Entries().
    for (int row = 0; row < dlg.lbEtikett->count(); ++row)
        if (!dlg.lbEtikett->item(row)->isHidden())
            names << dlg.Entries()[row].Sheet->Name();
    return names;
}

void SaveOwn(const QString& key, const QString& name)
{
    TEtikett sheet;
    sheet.SetName(name);
    sheet.SetLabelWidth(50);
    sheet.SetLabelHeight(30);
    // The key decides the stock's number in the list, so tests can store keys out of order to
    // check sorting.
    SaveOwnStock(sheet, key);
}
} // namespace

class DlgSelEtikettTest : public StocksSettingsTest {};

TEST_F(DlgSelEtikettTest, ListsCatalogueAndOwnStocksAndPresetsTheLastChoice)
{
    SaveOwn("101", "Eigene");
    {
        TDlgSelEtikett dlg;
        EXPECT_EQ(dlg.windowTitle(), "Vorlagentyp wählen");
        // One own stock comes after all catalogue entries.
        ASSERT_EQ(dlg.lbEtikett->count(), kBuiltins + 1);
        EXPECT_EQ(dlg.lbEtikett->item(0)->text(), "1");
        // Row text is the stock's number: 1 for the first catalogue entry and 101 for the own
        // stock.
        EXPECT_EQ(dlg.lbEtikett->item(kBuiltins)->text(), "101");
        EXPECT_EQ(dlg.lbEtikett->currentRow(), 0);
        EXPECT_EQ(dlg.SelectedNumber(), 1);
        EXPECT_EQ(dlg.SelectedSheet(), dlg.Entries()[0].Sheet.get());
        // Catalogue entries cannot be deleted or changed, so both buttons start disabled on row 0.
        EXPECT_FALSE(dlg.cmdLoeschen->isEnabled());
        EXPECT_FALSE(dlg.cmdAendern->isEnabled());
        EXPECT_FALSE(dlg.BtnOeffnen->isVisibleTo(&dlg));
        EXPECT_FALSE(dlg.BtnDesignWizzard->isVisibleTo(&dlg));

        dlg.lbEtikett->setCurrentRow(kBuiltins);
        EXPECT_TRUE(dlg.cmdLoeschen->isEnabled());
        EXPECT_TRUE(dlg.cmdAendern->isEnabled());
        QTest::mouseClick(dlg.BtnOK, Qt::LeftButton);
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        // The setting stores the row index, kBuiltins here, and not the stock number 101.
        EXPECT_EQ(Settings().ReadInteger("Allgemein", "DefVorlage", -1), kBuiltins);
    }
    {
        TDlgSelEtikett dlg;
        // A new dialog reads the saved row back and preselects the own stock.
        EXPECT_EQ(dlg.SelectedNumber(), 101);
        EXPECT_EQ(dlg.SelectedSheet()->Name(), "Eigene");
    }
    // An index beyond the list, or below 0, leaves the first entry.
    for (int preset : {kBuiltins + 1, -3}) {
        // Out-of-range presets must not move the selection or fail.
        Settings().WriteInteger("Allgemein", "DefVorlage", preset);
        TDlgSelEtikett dlg;
        EXPECT_EQ(dlg.lbEtikett->currentRow(), 0) << preset;
    }
}

TEST_F(DlgSelEtikettTest, OrientationFollowsTheSelectionAndGoesToTheSheetOnOk)
{
    TDlgSelEtikett dlg;
    // This three-disc sheet cannot be turned, so its orientation group is disabled and portrait is
    // forced.
    const int discs = RowOfArticle(dlg, "TX-7310");
    ASSERT_GE(discs, 0);
    dlg.lbEtikett->setCurrentRow(discs);
    EXPECT_FALSE(dlg.rgAusrichtung->isEnabled());
    EXPECT_TRUE(dlg.rbHochformat->isChecked());

    dlg.lbEtikett->setCurrentRow(1);
    EXPECT_TRUE(dlg.rgAusrichtung->isEnabled());
    // Clicking landscape changes the selected sheet itself, as the orientation check shows.
    QTest::mouseClick(dlg.rbQuerformat, Qt::LeftButton);
    EXPECT_EQ(dlg.SelectedSheet()->Orientation(), 1);
    // Coming back to the entry shows its orientation again.
    dlg.lbEtikett->setCurrentRow(2);
    EXPECT_TRUE(dlg.rbHochformat->isChecked());
    dlg.lbEtikett->setCurrentRow(1);
    EXPECT_TRUE(dlg.rbQuerformat->isChecked());

    dlg.SetDesignWizardButtonVisible(true);
    ASSERT_TRUE(dlg.BtnDesignWizzard->isVisibleTo(&dlg));
    // The wizard button closes with its own result code, keeps the chosen orientation and saves
    // row 1 as the last choice.
    QTest::mouseClick(dlg.BtnDesignWizzard, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), TDlgSelEtikett::mrDesignWizzard);
    EXPECT_EQ(dlg.SelectedSheet()->Orientation(), 1);
    EXPECT_EQ(Settings().ReadInteger("Allgemein", "DefVorlage", -1), 1);

    dlg.SetOpenButtonVisible(true);
    QTest::mouseClick(dlg.BtnOeffnen, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), TDlgSelEtikett::mrOeffnen);
}

TEST_F(DlgSelEtikettTest, NewStocksTakeTheNextFreeNumber)
{
    // Stored out of order so that the last key (101) is not the highest; the new stock must get
    // 106, not 102.
    SaveOwn("105", "Fünf");
    SaveOwn("101", "Eins");
    TDlgSelEtikett dlg;
    DefineWhenAsked("Meine Adressen", "63,5", "38,1", 3, 7);
    QTest::mouseClick(dlg.cmdNeu, Qt::LeftButton);

    // The new stock is added after both own stocks and becomes selected.
    ASSERT_EQ(dlg.lbEtikett->count(), kBuiltins + 3);
    EXPECT_EQ(dlg.lbEtikett->currentRow(), kBuiltins + 2);
    EXPECT_EQ(dlg.SelectedNumber(), 106);
    EXPECT_TRUE(dlg.cmdAendern->isEnabled());
    const TEtikett* made = dlg.SelectedSheet();
    EXPECT_EQ(made->Name(), "Meine Adressen");
    EXPECT_EQ(made->Article(), "63,5 x 38,1 mm");
    EXPECT_EQ(made->Columns(), 3);

    TEtikett stored;
    // The new stock is saved at once under its number in the "Vorlagen" section.
    ASSERT_TRUE(stored.LoadFromSettings("Vorlagen", "106"));
    EXPECT_TRUE(stored.SameGeometry(*made));

    // A cancelled definition adds nothing.
    WhenModalShows<TDlgDefEtikett>([](TDlgDefEtikett& d) { d.reject(); });
    QTest::mouseClick(dlg.cmdNeu, Qt::LeftButton);
    EXPECT_EQ(dlg.lbEtikett->count(), kBuiltins + 3);
}

TEST_F(DlgSelEtikettTest, ChangesAndDeletesOwnStocks)
{
    SaveOwn("101", "Alt");
    TDlgSelEtikett dlg;
    // Selects the only own stock so that Change and Delete apply to it.
    dlg.lbEtikett->setCurrentRow(kBuiltins);

    WhenModalShows<TDlgDefEtikett>([](TDlgDefEtikett& d) {
        EXPECT_EQ(d.edBezeichnung->text(), "Alt");
        EXPECT_EQ(d.edX->text(), "50");
        Type(d.edBezeichnung, "Geändert");
        // Typed with a dot, because this callback leaves the dialog's locale as it is.
        Type(d.edX, "52.5");
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
        if (d.isVisible())
            d.reject();
    });
    QTest::mouseClick(dlg.cmdAendern, Qt::LeftButton);
    // Both the list entry and the stored settings must reflect the change.
    EXPECT_EQ(dlg.SelectedSheet()->Name(), "Geändert");
    EXPECT_EQ(dlg.SelectedSheet()->LabelWidth(), 52.5f);
    TEtikett stored;
    ASSERT_TRUE(stored.LoadFromSettings("Vorlagen", "101"));
    EXPECT_EQ(stored.Name(), "Geändert");
    EXPECT_EQ(stored.LabelWidth(), 52.5f);

    TFakeUiServices& ui = TFakeUiServices::Instance();
    // The fake answers the delete question with No, so nothing may be removed.
    ui.Answer = false;
    QTest::mouseClick(dlg.cmdLoeschen, Qt::LeftButton);
    EXPECT_EQ(ui.Questions, QStringList{"Soll der Eintrag wirklich gelöscht werden?"});
    EXPECT_EQ(dlg.lbEtikett->count(), kBuiltins + 1);

    ui.Answer = true;
    QTest::mouseClick(dlg.cmdLoeschen, Qt::LeftButton);
    EXPECT_EQ(dlg.lbEtikett->count(), kBuiltins);
    // After deleting, the selection falls back to row 0, and Delete is off again because that is a
    // catalogue row.
    EXPECT_EQ(dlg.lbEtikett->currentRow(), 0);
    EXPECT_FALSE(dlg.cmdLoeschen->isEnabled());
    // Deleting also removes the stock from the settings.
    EXPECT_FALSE(stored.LoadFromSettings("Vorlagen", "101"));
}

TEST_F(DlgSelEtikettTest, FilterNarrowsTheListAsTheUserTypes)
{
    TDlgSelEtikett dlg;
    // "70 x 3" matches the 37 and 36 mm heights but not 29,7.
    Type(dlg.edFilter, "70 x 3");
    QStringList names = VisibleNames(dlg);
    EXPECT_TRUE(names.contains("Universal-Etiketten 70 x 37, 24 pro Blatt"));
    EXPECT_TRUE(names.contains("Universal-Etiketten 70 x 36, 24 pro Blatt"));
    EXPECT_FALSE(names.contains("Universal-Etiketten 70 x 29,7, 30 pro Blatt"));
    // Appending "7" narrows the filter to "70 x 37".
    QTest::keyClicks(dlg.edFilter, "7");
    names = VisibleNames(dlg);
    EXPECT_EQ(names, QStringList{"Universal-Etiketten 70 x 37, 24 pro Blatt"});
    // The selection moves to what is left.
    EXPECT_EQ(dlg.SelectedSheet()->Name(), names[0]);

    // An English word still finds at least five entries, all named Visitenkarten, even though the
    // word is absent from their names.
    Type(dlg.edFilter, "business");
    names = VisibleNames(dlg);
    EXPECT_GE(names.size(), 5);
    for (const QString& name : names)
        EXPECT_TRUE(name.startsWith("Visitenkarten")) << name.toStdString();

    Type(dlg.edFilter, "keine solche Vorlage");
    EXPECT_TRUE(VisibleNames(dlg).isEmpty());
    // With nothing left visible there is no selected sheet and OK is disabled.
    EXPECT_EQ(dlg.SelectedSheet(), nullptr);
    EXPECT_FALSE(dlg.BtnOK->isEnabled());

    // An empty filter shows every catalogue entry again and re-enables OK.
    dlg.edFilter->clear();
    EXPECT_EQ(VisibleNames(dlg).size(), kBuiltins);
    EXPECT_TRUE(dlg.BtnOK->isEnabled());
}

TEST_F(DlgSelEtikettTest, SelectMatchingFindsTheEntryOfASheet)
{
    TDlgSelEtikett dlg;
    // A copy with another orientation must still be found, since orientation is not compared.
    const TEtikett& wanted = *dlg.Entries()[10].Sheet;
    TEtikett copy;
    copy.Assign(wanted);
    copy.SetOrientation(1); // not part of the geometry
    Type(dlg.edFilter, "Visitenkarten");
    dlg.SelectMatching(copy);
    // The expectations require row 10 to be selected and visible while the Visitenkarten filter is
    // active.
    EXPECT_EQ(dlg.lbEtikett->currentRow(), 10);
    EXPECT_FALSE(dlg.lbEtikett->item(10)->isHidden());

    TEtikett unknown;
    unknown.SetName("Gibt es nicht");
    dlg.SelectMatching(unknown);
    // With no matching sheet, the selection goes back to the first row.
    EXPECT_EQ(dlg.lbEtikett->currentRow(), 0);
}

TEST_F(DlgSelEtikettTest, PreviewCentresTheSheet)
{
    TDlgSelEtikett dlg;
    dlg.lbEtikett->setCurrentRow(0); // one label covering an A4 sheet
    const QImage upright = dlg.pbVorschau->grab().toImage();
    // The sheet is scaled to the 184-pixel height, so it is 210 / 297 × 184 ≈ 130 pixels wide and
    // leaves about 3 pixels on each side of the 137-pixel width.
    ASSERT_EQ(upright.size(), QSize(137, 185));
    // The leftmost pixel lies outside the centred sheet and serves as the background colour.
    const QRgb background = upright.pixel(0, 92);
    // 184 pixels tall, 130 wide, centred: label colour inside, background at the sides.
    EXPECT_EQ(QColor(upright.pixel(68, 92)), QColor(251, 251, 239));
    EXPECT_NE(upright.pixel(5, 92), background);
    EXPECT_EQ(upright.pixel(136, 92), background);

    QTest::mouseClick(dlg.rbQuerformat, Qt::LeftButton);
    const QImage turned = dlg.pbVorschau->grab().toImage();
    EXPECT_EQ(QColor(turned.pixel(68, 92)), QColor(251, 251, 239));
    // Turned, the sheet is lower than the preview, so a pixel two rows from the top shows the
    // background while the centre keeps the label colour.
    EXPECT_EQ(turned.pixel(68, 2), background);
}

TEST_F(DlgSelEtikettTest, SizeColumnHoldsAnySizeAndDiscSheetsShowTheDisc)
{
    TDlgSelEtikett dlg;
    // Showing the dialog gives the list real geometry for visualItemRect.
    dlg.show();
    const QFontMetrics metrics(dlg.lbEtikett->font());
    const QRect row = dlg.lbEtikett->visualItemRect(dlg.lbEtikett->item(0));
    // StockRowParts splits a row into the name area and the size area; the size must be wide
    // enough for the widest A4 text and stay to the right of the name.
    const auto [name, size] = StockRowParts(row, metrics);
    EXPECT_GE(size.width(), metrics.horizontalAdvance(QStringLiteral("210.0 x 297.0mm")));
    EXPECT_LE(name.right(), size.left());
    EXPECT_LE(size.right(), row.right());

    // A default QLocale uses the process locale, which is what StockSizeText must follow.
    const QLocale numbers;
    const auto text = [&numbers](double w, double h) {
        return numbers.toString(w, 'f', 1) + " x " + numbers.toString(h, 'f', 1) + "mm";
    };
    const TEtikett& first = *dlg.Entries()[0].Sheet;
    EXPECT_EQ(StockSizeText(first), text(first.LabelWidth(), first.LabelHeight()));
    const int disc = RowOfArticle(dlg, "TX-7310");
    ASSERT_GE(disc, 0);
    // The disc sheet's size text shows 117.0 in both directions.
    EXPECT_EQ(StockSizeText(*dlg.Entries()[std::size_t(disc)].Sheet), text(117, 117));
}
