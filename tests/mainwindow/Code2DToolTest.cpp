// The 2D code's tool button: it draws the box, opens the real dialog, and the code typed
// there is what the new figure holds.

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "MainWindowTestSupport.h"
#include "barcodes/Barcode2D.h"
#include "barcodes/dialogs/Barcode2DDlg.h"
#include "support/ModalDialogs.h"

TEST_F(MainWindowTest, Code2DToolButtonDrawsACodeThroughItsDialog)
{
    InstallBarcode2DDialog();
    TChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    QToolButton* button = Button("cmdCode2D");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(button->isEnabled());

    WhenModalShows<TBarcode2DDlg>([](TBarcode2DDlg& dialog) {
        QTest::keyClicks(dialog.edDaten, QStringLiteral("https://example.org/42"));
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    DrawWith("cmdCode2D", 10, 10, 40, 30);
    SetBarcode2DDialogHandler(nullptr);
    ASSERT_EQ(child->Design().FigureCount(), 1);
    auto* code = dynamic_cast<TBarcode2D*>(child->Design().Figures(0));
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->Code().Data(), "https://example.org/42");
    EXPECT_NEAR(code->Width(), code->Height(), 1e-9);
    EXPECT_TRUE(child->Modified());
}
