// The main window with two documents tiled side by side shows each one's figures in its own
// window. With VORNIX_SCREENSHOT naming a PNG file, the picture of the main window is
// written there (docs/screenshots); under Xvfb (VORNIX_TEST_PLATFORM=xcb) it is taken from
// the screen.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include "MainWindowTestSupport.h"
#include "figures/Ellipse.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "platform/Resources.h"
#include "support/SampleFigures.h"

TEST_F(MainWindowTest, TwoSampleDocumentsTileSideBySide)
{
    // The size and position are set before any document opens, so the later tiling works within
    // 1280×860 from the screen origin.
    Master->resize(1280, 860);
    Master->move(0, 0);

    // Resources are loaded before the icon is read from its ":/" resource path.
    EnsureResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/desktop/vornixlabel.svg")));
    // The first stock with a 70×37 label is chosen; if none matches, the choice keeps a
    // default-constructed Sheet.
    Master->FChooseStock = [](bool) {
        TMaster::TStockChoice choice;
        choice.Result = QDialog::Accepted;
        for (const TStockEntry& entry : LoadAllStocks())
            if (entry.Sheet->LabelWidth() == 70 && entry.Sheet->LabelHeight() == 37) {
                choice.Sheet = *entry.Sheet;
                break;
            }
        return choice;
    };
    Master->NewDocument();
    Settle();
    TChild* first = Active();
    PlaceFigure(first->Design(), MakeFigure<TRechteck>(&first->Document()), 20, 12, 28, 16, RGB(0, 0, 128), RGB(200, 220, 255));
    PlaceFigure(first->Design(), MakeFigure<TEllipse>(&first->Document()), 50, 14, 18, 18, RGB(160, 0, 0), RGB(255, 220, 160));
    PlaceFigure(first->Design(), MakeFigure<TLinie>(&first->Document()), 35, 30, 60, 0, RGB(64, 64, 64), clNone);
    first->Document().SetModified(false);

    // A sheet built here of 85×55 labels in 2 columns and 5 rows, which is ten labels per sheet.
    TEtikett cards;
    cards.SetName(QStringLiteral("Visitenkarten"));
    cards.SetLabelWidth(85);
    cards.SetLabelHeight(55);
    cards.SetCornerRadius(3);
    cards.SetColumns(2);
    cards.SetRows(5);
    Master->FChooseStock = [&cards](bool) {
        TMaster::TStockChoice choice;
        choice.Result = QDialog::Accepted;
        choice.Sheet = cards;
        return choice;
    };
    Master->NewDocument();
    Settle();
    TChild* second = Active();
    PlaceFigure(second->Design(), MakeFigure<TRechteck>(&second->Document()), 42.5, 10, 85, 20, clNone, RGB(40, 70, 120));
    PlaceFigure(second->Design(), MakeFigure<TEllipse>(&second->Document()), 15, 38, 16, 16, RGB(40, 70, 120), RGB(250, 210, 90));
    PlaceFigure(second->Design(), MakeFigure<TRechteck>(&second->Document()), 55, 40, 40, 6, RGB(0, 96, 0), RGB(200, 255, 200), 8);
    // Selecting the third figure and showing trackers puts selection handles into the picture.
    second->Design().SelectFigure(2);
    second->Design().ShowTrackers(1);
    second->Document().SetModified(false);

    // The tiling comes first, then each child zooms to its whole label in its new size.
    Action("mnuNebeneinander")->trigger();
    for (TChild* child : Master->Children())
        child->ZoomWholeLabel();
    Settle();
    // A short wait lets the tiled windows finish resizing and painting before pixels are read.
    QTest::qWait(200);

    // Side by side, apart, each showing its own figures.
    const QList<TChild*> children = Master->Children();
    ASSERT_EQ(children.size(), 2);
    // The parent widgets are the subwindow frames, so their geometry shows the tiled placement.
    const QRect a = children[0]->parentWidget()->geometry(), b = children[1]->parentWidget()->geometry();
    EXPECT_FALSE(a.intersects(b));
    EXPECT_EQ(a.top(), b.top());
    // Grabs the viewport as an image and reads the pixel at the given mm point, converted by the
    // screen canvas.
    const auto colourAt = [](TChild* child, double x, double y) {
        TScaleCanvas& canvas = child->Surface().ScreenCanvas();
        return child->Surface().viewport()->grab().toImage().pixelColor(canvas.XToPixel(x), canvas.YToPixel(y));
    };
    // Each sample lies half a millimetre off a figure's placed point and must show that figure's
    // fill colour.
    EXPECT_EQ(colourAt(first, 20.5, 12.5), QColor(200, 220, 255));
    EXPECT_EQ(colourAt(first, 50.5, 14.5), QColor(255, 220, 160));
    EXPECT_EQ(colourAt(second, 42.5, 10.5), QColor(40, 70, 120));
    EXPECT_EQ(colourAt(second, 15.5, 38.5), QColor(250, 210, 90));

    // Without the variable the test ends after its checks and writes no file.
    const QString file = qEnvironmentVariable("VORNIX_SCREENSHOT");
    if (file.isEmpty())
        return;
    QPixmap picture;
    // Under xcb the picture is taken from the screen by window id; elsewhere the widget renders
    // itself.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        picture = Master->screen()->grabWindow(Master->winId());
    else
        picture = Master->grab();
    // The target folder is created first, since the save fails if it does not exist.
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(picture.save(file, "PNG"));
}
