#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include "EditorWindowTestSupport.h"
#include "pictures/Bild32.h"
#include "pictures/dialogs/DlgFilterHKIG.h"

namespace {

QImage Grey(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgb(100, 100, 100));
    return image;
}

} // namespace

TEST(DlgFilterHKIG, SlidersPreviewAndOkFiltersTheFullImage)
{
    TDlgFilterHKIG dialog;
    dialog.SetImage(Grey(900, 600));
    EXPECT_EQ(dialog.Preview().size(), QSize(300, 200)); // reduced to the panel
    EXPECT_EQ(dialog.Preview().pixel(5, 5), qRgb(100, 100, 100));
    auto* brightness = dialog.findChild<QSlider*>(QStringLiteral("Helligkeit"));
    ASSERT_TRUE(brightness);
    brightness->setFocus();
    QTest::keyClick(brightness, Qt::Key_End); // +100: brightness 1
    EXPECT_EQ(dialog.Preview().pixel(5, 5), qRgb(255, 255, 255));
    dialog.findChild<QPushButton*>(QStringLiteral("BtnZuruecksetzen"))->click();
    EXPECT_EQ(dialog.Preview().pixel(5, 5), qRgb(100, 100, 100));
    dialog.Slider(3)->setValue(100); // gamma 10
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetImage().size(), QSize(900, 600));
    EXPECT_GT(qRed(dialog.GetImage().pixel(0, 0)), 200); // (100/255)^(1/10) × 255
    EXPECT_EQ(dialog.findChild<QProgressBar*>()->value(), 100);
}

TEST_F(EditorWindowTest, FilteringASelectedPictureIsOneUndoStep)
{
    auto picture = MakeFigure<TBild32>(&Child->Document());
    picture->SetCenterX(30);
    picture->SetCenterY(20);
    picture->SetWidth(20);
    picture->SetHeight(10);
    picture->Image().SetDIB(Grey(40, 20));
    TBild32& figure = *picture;
    Design().AddFigure(std::move(picture), true);
    const QByteArray before = figure.PictureBytes();
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TDlgFilterHKIG*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->Slider(0)->setValue(100);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    });
    Child->FilterPictureCommand();
    EXPECT_EQ(figure.Image().Image().pixel(3, 3), qRgb(255, 255, 255));
    Child->Undo();
    EXPECT_EQ(figure.PictureBytes(), before);
}
