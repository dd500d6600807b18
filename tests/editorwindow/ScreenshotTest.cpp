// The document window with a sample document shows its figures in their colours where they
// lie, the selected one with its handles, and a tab per design. With VORNIX_SCREENSHOT
// naming a PNG file, the picture of the window is written there (docs/screenshots).

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QTabBar>

#include "EditorWindowTestSupport.h"
#include "figures/Ellipse.h"
#include "figures/Linie.h"
#include "support/SampleFigures.h"

TEST_F(EditorWindowTest, SampleDocumentShowsItsFigures)
{
    TEtikett sheet;
    sheet.SetName(QStringLiteral("Adressetiketten"));
    sheet.SetLabelWidth(99.1f);
    sheet.SetLabelHeight(57);
    sheet.SetCornerRadius(3);
    sheet.SetColumns(2);
    sheet.SetRows(4);
    ASSERT_TRUE(Child->ApplySheet(sheet));
    Child->resize(1000, 700);
    QCoreApplication::processEvents();
    Child->ZoomWholeLabel();
    Child->SetShowGrid(true);

    PlaceFigure(Design(), MakeFigure<TRechteck>(&Child->Document()), 30, 28, 40, 30, RGB(0, 0, 128), RGB(200, 220, 255));
    PlaceFigure(Design(), MakeFigure<TEllipse>(&Child->Document()), 72, 26, 30, 30, RGB(160, 0, 0), RGB(255, 220, 160));
    PlaceFigure(Design(), MakeFigure<TRechteck>(&Child->Document()), 70, 44, 30, 8, RGB(0, 96, 0), RGB(200, 255, 200), 15);
    PlaceFigure(Design(), MakeFigure<TLinie>(&Child->Document()), 49.5, 50, 80, 0, RGB(64, 64, 64), clNone);
    Child->AddDesign();
    Child->SelectDesign(0);
    Design().SelectFigure(2);
    Design().ShowTrackers(1);
    Child->Document().SetModified(false);
    QCoreApplication::processEvents();

    // Half millimetres keep the probes off the grid's dots.
    const QImage view = View()->grab().toImage();
    EXPECT_EQ(view.pixelColor(Px(30.5, 28.5)), QColor(200, 220, 255)) << "rectangle";
    EXPECT_EQ(view.pixelColor(Px(72.5, 20.5)), QColor(255, 220, 160)) << "ellipse";
    EXPECT_EQ(view.pixelColor(Px(70.5, 44.5)), QColor(200, 255, 200)) << "turned rectangle over the ellipse";
    EXPECT_TRUE(Design().Figures(2)->Tracker()->Visible());
    EXPECT_FALSE(Design().Figures(0)->Tracker()->Visible());
    EXPECT_EQ(Child->Tabs().count(), 2);

    const QString file = qEnvironmentVariable("VORNIX_SCREENSHOT");
    if (!file.isEmpty()) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        ASSERT_TRUE(Child->grab().save(file, "PNG"));
    }
}
