// Writes a picture of the document window with a sample document when VORNIX_SCREENSHOT
// names the file to write; skipped otherwise.

#include <QDir>
#include <QFileInfo>
#include <QPixmap>

#include "EditorWindowTestSupport.h"
#include "figures/Ellipse.h"
#include "figures/Linie.h"
#include "support/SampleFigures.h"

TEST_F(EditorWindowTest, SampleScreenshot)
{
    const QString file = qEnvironmentVariable("VORNIX_SCREENSHOT");
    if (file.isEmpty())
        GTEST_SKIP() << "set VORNIX_SCREENSHOT to the PNG file to write";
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

    const QPixmap picture = Child->grab();
    QDir().mkpath(QFileInfo(file).absolutePath());
    ASSERT_TRUE(picture.save(file, "PNG"));
}
