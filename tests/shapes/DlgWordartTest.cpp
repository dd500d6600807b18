// The text effect dialog through its widgets: loading, the live preview of every control, the
// effect grid, OK and cancel on a wordart figure.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "figures/FigureTestSupport.h"
#include "figures/Wordart.h"
#include "shapes/PixelWordart.h"
#include "shapes/WATransformFactory.h"
#include "shapes/dialogs/DlgWordart.h"

namespace {

void WhenDialogShows(std::function<void(TDlgWordart&)> script)
{
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<TDlgWordart*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
    });
}

void ClickCell(QTableWidget* grid, int index)
{
    const QModelIndex cell = grid->model()->index(index / TDlgWordart::kGridColumns, index % TDlgWordart::kGridColumns);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
}

int CountNear(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(color)) < 40 && std::abs(qGreen(p) - qGreen(color)) < 40 &&
                std::abs(qBlue(p) - qBlue(color)) < 40)
                ++n;
        }
    return n;
}

class DlgWordartTest : public ::testing::Test {
protected:
    void TearDown() override { SetWordartDialogHandler(nullptr); }
    TDlgWordart FDialog;
};

TEST_F(DlgWordartTest, WidgetsAndTheGridOfAllEffects)
{
    EXPECT_EQ(FDialog.windowTitle(), "Texteffekt anpassen");
    for (const char* name : {"meText", "seZeilenabstand", "chTextVertikal", "cbFont", "BtnFett", "BtnKursiv",
                             "cmdHLeft", "cmdHCenter", "cmdHRight", "dgEffekte", "pbWordart", "BtnOK", "BtnAbbrechen"})
        EXPECT_NE(FDialog.findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(FDialog.BtnUnderline->isHidden());
    EXPECT_TRUE(FDialog.BtnTextbaustein->isHidden());
    EXPECT_EQ(FDialog.seZeilenabstand->maximum(), 200);
    EXPECT_EQ(FDialog.pbWordart->size(), QSize(264, 160));

    ASSERT_EQ(FDialog.dgEffekte->columnCount(), 8);
    ASSERT_EQ(FDialog.dgEffekte->rowCount(), 4);
    const QStringList& names = TDlgWordart::EffectNames();
    ASSERT_EQ(names.size(), 32);
    EXPECT_EQ(names[14], "TWAKreisRingOben");
    EXPECT_EQ(names[31], "TWAUeberlappendUnten");
    for (int i = 0; i < 32; ++i) {
        EXPECT_TRUE(TWATransformFactory::Instance().IsRegistered(names[i])) << names[i].toStdString();
        EXPECT_FALSE(FDialog.dgEffekte->item(i / 8, i % 8)->icon().isNull()) << i;
    }
}

TEST_F(DlgWordartTest, LoadsTheObjectButNotItsParameters)
{
    TPixelWordart w;
    w.SetLines({QStringLiteral("oben"), QStringLiteral("unten")});
    w.SetLineSpacing(1.5f);
    w.SetVertical(true);
    TFont font = w.Font();
    font.Name = QStringLiteral("DejaVu Sans");
    font.Style = fsItalic;
    w.SetFont(font);
    w.SetAlign(1);
    w.SetTransformName("TWAKreisRingOben");
    THotTrackItem item = w.HotTrack().Items[0];
    item.XValue = item.XMax;
    w.SetHotTrackItem(0, item);
    FDialog.LoadFrom(w);

    EXPECT_EQ(FDialog.meText->toPlainText(), "oben\nunten");
    EXPECT_TRUE(FDialog.meText->textCursor().hasSelection());
    EXPECT_EQ(FDialog.seZeilenabstand->value(), 150);
    EXPECT_TRUE(FDialog.chTextVertikal->isChecked());
    EXPECT_EQ(FDialog.cbFont->currentText(), "DejaVu Sans");
    EXPECT_FALSE(FDialog.BtnFett->isChecked());
    EXPECT_TRUE(FDialog.BtnKursiv->isChecked());
    EXPECT_TRUE(FDialog.cmdHRight->isChecked());
    EXPECT_EQ(FDialog.dgEffekte->currentRow(), 1);
    EXPECT_EQ(FDialog.dgEffekte->currentColumn(), 6);
    // The preview shows the effect at its defaults.
    EXPECT_EQ(FDialog.Preview().TransformName(), "TWAKreisRingOben");
    EXPECT_EQ(FDialog.Preview().HotTrack(), CreateWATransform("TWAKreisRingOben")->HotTrack());

    // A name outside the grid selects the first cell.
    w.SetTransformName("TWordartTransform");
    FDialog.LoadFrom(w);
    EXPECT_EQ(FDialog.dgEffekte->currentRow(), 0);
    EXPECT_EQ(FDialog.dgEffekte->currentColumn(), 0);
}

TEST_F(DlgWordartTest, EveryControlUpdatesThePreviewAtOnce)
{
    FDialog.show();
    FDialog.meText->setPlainText("Wordart");
    const QImage first = FDialog.RenderPreview(264, 160);
    EXPECT_GT(CountNear(first, qRgb(255, 255, 0)), 500); // the yellow text
    EXPECT_GT(CountNear(first, qRgb(0xE0, 0xE0, 0xE0)), 50); // the grey envelope

    ClickCell(FDialog.dgEffekte, 20);
    EXPECT_EQ(FDialog.Preview().TransformName(), "TWASinusOben");
    EXPECT_NE(FDialog.RenderPreview(264, 160), first);

    FDialog.meText->clear();
    QTest::keyClicks(FDialog.meText, "ab");
    QTest::keyClick(FDialog.meText, Qt::Key_Return);
    QTest::keyClicks(FDialog.meText, "c");
    EXPECT_EQ(FDialog.Preview().Lines(), (QStringList{"ab", "c"}));
    FDialog.seZeilenabstand->setValue(80);
    EXPECT_FLOAT_EQ(FDialog.Preview().LineSpacing(), 0.8f);
    QTest::mouseClick(FDialog.chTextVertikal, Qt::LeftButton);
    EXPECT_TRUE(FDialog.Preview().Vertical());
    ASSERT_FALSE(FDialog.BtnFett->isChecked());
    QTest::mouseClick(FDialog.BtnKursiv, Qt::LeftButton);
    EXPECT_EQ(FDialog.Preview().Font().Style, unsigned(fsItalic));
    QTest::mouseClick(FDialog.BtnFett, Qt::LeftButton);
    EXPECT_EQ(FDialog.Preview().Font().Style, unsigned(fsBold | fsItalic));
    QTest::mouseClick(FDialog.cmdHCenter, Qt::LeftButton);
    EXPECT_EQ(FDialog.Preview().Align(), 2);
    QTest::mouseClick(FDialog.cmdHRight, Qt::LeftButton);
    EXPECT_EQ(FDialog.Preview().Align(), 1);
    FDialog.cbFont->setCurrentText("DejaVu Serif");
    EXPECT_EQ(FDialog.Preview().Font().Name, "DejaVu Serif");
    // The preview box: three quarters of the paint box, about its centre.
    EXPECT_EQ(FDialog.Preview().Width(), 198);
    EXPECT_EQ(FDialog.Preview().Height(), 120);
    EXPECT_EQ(FDialog.Preview().CenterX(), 132);

    // Line breaks alone are no text.
    EXPECT_TRUE(FDialog.BtnOK->isEnabled());
    FDialog.meText->setPlainText("\n\n");
    EXPECT_FALSE(FDialog.BtnOK->isEnabled());
    FDialog.meText->setPlainText(" ");
    EXPECT_TRUE(FDialog.BtnOK->isEnabled());
}

TEST_F(DlgWordartTest, OkOnAFigureKeepsDraggedParametersUnlessTheEffectChanged)
{
    InstallWordartDialog();
    TFakeFigureDocument doc;
    auto f = MakeFigure<TWordart>(&doc);
    f->SetWidth(60);
    f->SetHeight(20);
    f->Wordart().SetTransformName("TWASinusOben");
    THotTrackItem item = f->Wordart().HotTrack().Items[0];
    item.YValue = item.YMax;
    f->CommitHandle(0, item);

    // Confirmed with the same effect and a new text: the dragged value stays.
    WhenDialogShows([](TDlgWordart& d) {
        d.meText->setPlainText("Neu");
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(f->Edit());
    EXPECT_EQ(f->Wordart().Lines(), QStringList{"Neu"});
    EXPECT_EQ(f->Wordart().HotTrack().Items[0].YValue, item.YMax);

    // Cancelled: nothing changes.
    WhenDialogShows([](TDlgWordart& d) {
        ClickCell(d.dgEffekte, 1);
        d.meText->setPlainText("Weg");
        QTest::mouseClick(d.BtnAbbrechen, Qt::LeftButton);
    });
    EXPECT_FALSE(f->Edit());
    EXPECT_EQ(f->Wordart().Lines(), QStringList{"Neu"});
    EXPECT_EQ(f->Wordart().TransformName(), "TWASinusOben");

    // Another effect starts from its defaults, and the tracker gets its handles.
    WhenDialogShows([](TDlgWordart& d) {
        ClickCell(d.dgEffekte, 1);
        QTest::mouseClick(d.BtnOK, Qt::LeftButton);
    });
    ASSERT_TRUE(f->Edit());
    EXPECT_EQ(f->Wordart().TransformName(), "TWAAchteck");
    EXPECT_EQ(f->Wordart().HotTrack(), CreateWATransform("TWAAchteck")->HotTrack());
}

} // namespace
