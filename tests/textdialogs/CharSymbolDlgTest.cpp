// The symbol dialog through its widgets: the remembered font or its fallback, the symbol
// filter, choosing a character and what the figure makes of it.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>

#include "figures/FigureTestSupport.h"
#include "richtext/CharSymbol.h"
#include "richtext/SymbolFonts.h"
#include "richtext/dialogs/CharSymbolDlg.h"
#include "settings/KtRegIniFile.h"
#include "support/ModalDialogs.h"

namespace {

const QString kSection = QStringLiteral("CharSymbolDlg");

QTableWidgetItem* ItemOf(QTableWidget& grid, char32_t code)
{
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c)
            if (QTableWidgetItem* item = grid.item(r, c); item && item->data(Qt::UserRole).toUInt() == code)
                return item;
    return nullptr;
}

} // namespace

TEST(CharSymbolDlg, OpensOnAnInstalledFontAndHandsTheChosenCharacterToTheFigure)
{
    Settings().DeleteSection(kSection);
    {
        // "Wingdings" is not installed here: an installed symbol font, or the fallback face.
        TCharSymbolDlg dialog;
        EXPECT_TRUE(dialog.cbNurSymbole->isChecked());
        EXPECT_EQ(dialog.cbFont->currentText(), SymbolFontOrFallback(QStringLiteral("Wingdings")));
        EXPECT_GT(dialog.grdZeichen->rowCount(), 0);
        EXPECT_FALSE(dialog.btnOK->isEnabled());
        const QStringList symbols = ScalableFontFamilies(true);
        for (const QString& name : symbols)
            EXPECT_GE(dialog.cbFont->findText(name), 0) << name.toStdString();
        EXPECT_EQ(dialog.cbFont->findText(QStringLiteral("Liberation Serif")), -1);
        dialog.cbNurSymbole->click();
        EXPECT_GE(dialog.cbFont->findText(QStringLiteral("Liberation Serif")), 0);
    }

    InstallCharSymbolDialog();
    TFakeFigureDocument doc;
    auto symbol = MakeFigure<TCharSymbol>(&doc);
    symbol->SetWidth(40);
    symbol->SetHeight(40);
    WhenModalShows<TCharSymbolDlg>([](TCharSymbolDlg& d) {
        d.cbNurSymbole->click();
        d.cbFont->setCurrentText(QStringLiteral("DejaVu Sans"));
        QTableWidgetItem* dash = ItemOf(*d.grdZeichen, U'-');
        ASSERT_NE(dash, nullptr);
        d.grdZeichen->setCurrentItem(dash);
        EXPECT_TRUE(d.btnOK->isEnabled());
        d.btnOK->click();
    });
    ASSERT_TRUE(symbol->Edit());
    EXPECT_EQ(symbol->Width(), 40);
    EXPECT_LT(symbol->Height(), 20);
    EXPECT_EQ(Settings().ReadString(kSection, QStringLiteral("Fontname"), QString()), QStringLiteral("DejaVu Sans"));

    WhenModalShows<TCharSymbolDlg>([](TCharSymbolDlg& d) {
        // As left last time.
        EXPECT_FALSE(d.cbNurSymbole->isChecked());
        EXPECT_EQ(d.cbFont->currentText(), QStringLiteral("DejaVu Sans"));
        d.btnCancel->click();
    });
    EXPECT_FALSE(symbol->Edit());
    SetCharSymbolDialogHandler(nullptr);
    Settings().DeleteSection(kSection);
}
