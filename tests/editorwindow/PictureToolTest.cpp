/*
 * Checks that the picture tool and the insert command create a picture figure from a chooser
 * returning a freshly written PNG, with the figure's sides in the image's proportions.
 */
#include <QTemporaryDir>

#include "EditorWindowTestSupport.h"
#include "document/TEtikett.h"
#include "editor/windows/ToolCodes.h"
#include "pictures/Bild32.h"
#include "pictures/dialogs/PictureFileDialog.h"

namespace {

// Writes a w by h PNG of one colour into dir and returns its path; its width and height set the
// proportions the tests expect.
QString WritePng(const QTemporaryDir& dir, int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgb(0, 120, 200));
    const QString path = dir.filePath(QStringLiteral("logo.png"));
    image.save(path);
    return path;
}

} // namespace

TEST_F(EditorWindowTest, PictureToolDragsABoxAndFitsThePicture)
{
    QTemporaryDir dir;
    const QString path = WritePng(dir, 200, 100);
    SetPictureChooser([&](QWidget*) { return path; });
    Child->SetTool(tcPicture);
    Drag(QPoint(100, 100), QPoint(300, 300));
    // The chooser lambda captures path by reference, so it is removed before path goes out of
    // scope.
    SetPictureChooser(nullptr);
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* picture = dynamic_cast<TBild32*>(Design().Figures(0));
    ASSERT_TRUE(picture);
    // A 200 by 100 image yields a figure twice as wide as high, although the dragged box is
    // square.
    EXPECT_NEAR(picture->Width() / picture->Height(), 2.0, 1e-6);
    EXPECT_EQ(Design().SelectedCount(), 1);
}

TEST_F(EditorWindowTest, InsertPictureCommandCentresOnTheLabel)
{
    QTemporaryDir dir;
    const QString path = WritePng(dir, 100, 100);
    SetPictureChooser([&](QWidget*) { return path; });
    Child->InsertPictureCommand();
    SetPictureChooser([](QWidget*) { return QString(); }); // cancelled: nothing more
    Child->InsertPictureCommand();
    SetPictureChooser(nullptr);
    ASSERT_EQ(Design().FigureCount(), 1);
    TFigure* picture = Design().Figures(0);
    EXPECT_NEAR(picture->CenterX(), Child->Sheet().DesignWidth() / 2, 1e-3);
    EXPECT_NEAR(picture->CenterY(), Child->Sheet().DesignHeight() / 2, 1e-3);
    // The 100 by 100 image gives a square figure centred on the label.
    EXPECT_NEAR(picture->Width(), picture->Height(), 1e-6);
}
