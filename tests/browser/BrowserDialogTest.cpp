/*
 * Drives the picture browser dialog and the tools built on it through real widgets. Helpers fill a
 * temporary folder with two-tone PNGs, wait until every list entry is loaded, and click grid cells
 * at their centres. Each test shows the dialog and waits for it to be exposed and for loading to
 * finish. It then clicks and checks the list, grid, status text, stored settings and dialog
 * result. Dialogs that the code under test opens modally are driven by WhenModalShows callbacks.
 * Each callback is registered before the call that opens its dialog, because that call does not
 * return until the dialog closes.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeView>

#include "BrowserTestSupport.h"
#include "browser/PicFileList.h"
#include "browser/ThumbManager.h"
#include "browser/dialogs/DlgGrafikenDrucken.h"
#include "browser/dialogs/DlgSelGrafik.h"
#include "browser/dialogs/IndexPrint.h"
#include "browser/dialogs/ThumbGrid.h"
#include "editor/windows/ToolCodes.h"
#include "editorwindow/EditorWindowTestSupport.h"
#include "pictures/Bild32.h"
#include "printing/TPrinterSupport.h"
#include "settings/KtRegIniFile.h"
#include "support/ModalDialogs.h"

namespace {

// True only when every entry has FLoaded set and the list reports no loading in progress. An empty
// list therefore counts as loaded as soon as Loading() is false.
bool AllLoaded(TDlgSelGrafik& browser)
{
    TPicFileList& list = browser.List();
    for (int i = 0; i < list.Count(); ++i)
        if (!list.Entry(i).FLoaded)
            return false;
    return !list.Loading();
}

// Writes count PNGs named photo0.png onwards, each 160 x 120. The left half cycles through five
// colours by i % 5 and the right half is dark, so with count 7 photo5 repeats photo0's colour.
QString MakeFolder(const QTemporaryDir& dir, int count)
{
    const QRgb colours[] = {0xc03030, 0x30c030, 0x3030c0, 0xc0c030, 0x30c0c0};
    for (int i = 0; i < count; ++i)
        SavePicture(dir.path(), QStringLiteral("photo%1.png").arg(i), TwoTone(160, 120, colours[i % 5], 0x202020));
    return dir.path();
}

// The cell centre from CellRect is sent as a position on the grid's viewport, and twice selects a
// double click instead of a single one.
void ClickCell(TDlgSelGrafik& browser, int index, bool twice = false)
{
    const QPoint centre = browser.Grid().CellRect(index).center();
    if (twice)
        QTest::mouseDClick(browser.Grid().viewport(), Qt::LeftButton, {}, centre);
    else
        QTest::mouseClick(browser.Grid().viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

TEST(PictureBrowser, ShowsThumbnailsAndHandsBackTheChoice)
{
    QTemporaryDir dir;
    MakeFolder(dir, 7);
    TDlgSelGrafik browser;
    browser.resize(700, 500);
    browser.SetFolder(dir.path());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // WaitFor keeps processing events until the predicate holds, giving up after its default of 20
    // seconds.
    ASSERT_TRUE(WaitFor([&] { return AllLoaded(browser); }));
    ASSERT_EQ(browser.List().Count(), 7);
    EXPECT_TRUE(browser.Grid().isVisible());
    // The 160 x 120 picture shrinks so its longer side becomes 80, which gives 80 x 60 with the
    // aspect kept.
    EXPECT_EQ(browser.List().Entry(3).FDIB.size(), QSize(80, 60));
    // Rows is a ceiling division of the count by the columns: with 3 columns, (7 - 1) / 3 + 1 = 3
    // rows.
    EXPECT_EQ(browser.Grid().Rows(), (7 - 1) / browser.Grid().Columns() + 1);

    ClickCell(browser, 4);
    EXPECT_EQ(browser.SelectedFile(), dir.filePath(QStringLiteral("photo4.png")));
    // The status label shows the chosen file's full path after one leading space.
    EXPECT_EQ(browser.pStatus->text(), QLatin1Char(' ') + dir.filePath(QStringLiteral("photo4.png")));
    // The grid shows what was loaded.
    const QImage shot = browser.Grid().viewport()->grab().toImage();
    const QRect cell = browser.Grid().CellRect(0);
    // A point 25 px right and 50 px down inside cell 0 should show photo0's left colour, whose red
    // channel is 0xc0.
    EXPECT_EQ(QColor(shot.pixel(cell.left() + 25, cell.top() + 50)).red(), 0xc0);

    QTest::mouseClick(browser.BtnOK, Qt::LeftButton);
    // OK accepts here because a picture is selected; compare the empty folder below.
    EXPECT_EQ(browser.result(), QDialog::Accepted);
}

TEST(PictureBrowser, AFolderWithoutPicturesSaysSoAndCannotBeTaken)
{
    QTemporaryDir dir;
    TDlgSelGrafik browser;
    browser.SetFolder(dir.path());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // With nothing to show, the grid is hidden and the message label appears in its place.
    EXPECT_FALSE(browser.Grid().isVisible());
    EXPECT_TRUE(browser.lblMessage->isVisible());
    EXPECT_TRUE(browser.lblMessage->text().startsWith(QStringLiteral("Keine Grafik")));
    QTest::mouseClick(browser.BtnOK, Qt::LeftButton);
    // With no picture to hand back, clicking OK leaves the dialog rejected.
    EXPECT_EQ(browser.result(), QDialog::Rejected);
}

TEST(PictureBrowser, GalleryButtonPrintsTheFolder)
{
    QTemporaryDir dir;
    MakeFolder(dir, 3);
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("gallery.pdf"));
    // Gallery output is redirected into this PDF, and the redirection is cleared right after the
    // click.
    SetGalleryPdfFile(pdf);
    TDlgSelGrafik browser;
    browser.SetFolder(dir.path());
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // The options dialog picks the PDF printer and 2 cells per row, then accepts so that printing
    // starts.
    WhenModalShows<TDlgGrafikenDrucken>([](TDlgGrafikenDrucken& options) {
        options.SetPrinterName(TPrinterSupport::PdfPrinterName());
        options.seAnzahl->setValue(2);
        options.accept();
    });
    QTest::mouseClick(browser.BtnDrucken, Qt::LeftButton);
    SetGalleryPdfFile({});
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // The cell count chosen in the options dialog is persisted under Vudeder/NumCellsX.
    EXPECT_EQ(Settings().ReadInteger(QStringLiteral("Vudeder"), QStringLiteral("NumCellsX"), 0), 2);
    // The browser must be enabled again once printing has finished.
    EXPECT_TRUE(browser.isEnabled());
}

TEST_F(EditorWindowTest, InsertPictureGoesThroughTheBrowser)
{
    QTemporaryDir dir;
    MakeFolder(dir, 3);
    // The stored LastDir decides which folder the browser opens with.
    Settings().WriteString(QStringLiteral("Vudeder"), QStringLiteral("LastDir"), dir.path());
    WhenModalShows<TDlgSelGrafik>([&](TDlgSelGrafik& browser) {
        EXPECT_EQ(browser.Folder(), dir.path());
        EXPECT_TRUE(WaitFor([&] { return AllLoaded(browser); }));
        ClickCell(browser, 2, true); // a double click takes the picture
    });
    // This call opens the browser modally, and the callback above runs inside it.
    Child->InsertPictureCommand();
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* picture = dynamic_cast<TBild32*>(Design().Figures(0));
    ASSERT_TRUE(picture);
    // The figure keeps the picture's proportions: its width divided by its height equals 160 /
    // 120.
    EXPECT_NEAR(picture->Width() / picture->Height(), 160.0 / 120.0, 1e-6);
    EXPECT_EQ(Settings().ReadString(QStringLiteral("Vudeder"), QStringLiteral("LastDir"), {}), dir.path());
}

TEST_F(EditorWindowTest, IndexPrintToolPlacesTheCollage)
{
    QTemporaryDir dir;
    MakeFolder(dir, 4);
    // Page 0 takes the folder and the size. Weiter moves to page 1, where the button reads OK and
    // stays disabled until the collage is ready.
    WhenModalShows<TIndexPrint>([&](TIndexPrint& window) {
        window.SetFolder(dir.path());
        window.feBreite->setValue(20);
        window.feHoehe->setValue(10);
        window.seAnzahlZeilen->setValue(2);
        // Files() is only complete once the folder listing has ended.
        EXPECT_TRUE(WaitFor([&] { return !window.Listing(); }));
        EXPECT_EQ(window.Files().size(), 4);
        QTest::mouseClick(window.BtnWeiter, Qt::LeftButton);
        EXPECT_EQ(window.Page(), 1);
        EXPECT_EQ(window.BtnWeiter->text(), QStringLiteral("OK"));
        EXPECT_TRUE(WaitFor([&] { return window.BtnWeiter->isEnabled(); }));
        EXPECT_EQ(window.lblInfo->text(), QStringLiteral("Indexprint wurde erzeugt"));
        QTest::mouseClick(window.BtnWeiter, Qt::LeftButton);
    });
    Child->SetTool(tcIndexPrint);
    // Dragging a rectangle with the index print tool opens the window, and its collage becomes the
    // new picture figure.
    Drag(Px(10, 10), Px(40, 30));
    ASSERT_EQ(Design().FigureCount(), 1);
    auto* picture = dynamic_cast<TBild32*>(Design().Figures(0));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Image().Width(), 236); // 20 mm at 300 dpi
    EXPECT_EQ(picture->Image().Height(), 118);
    // The figure's size in millimetres comes from its pixels at 300 dpi: 236 * 25.4 / 300 is about
    // 19.98.
    EXPECT_NEAR(picture->Width(), 236 * 25.4 / 300, 1e-6);
    EXPECT_NEAR(picture->Height(), 118 * 25.4 / 300, 1e-6);
    EXPECT_EQ(Settings().ReadString(QStringLiteral("IndexPrint"), QStringLiteral("LastDir"), {}), dir.path());
}

TEST(IndexPrint, PresetsAndHandEdits)
{
    TIndexPrint window;
    // Setting the index alone does not emit activated, so the signal is emitted by hand to apply
    // the preset.
    window.cbTyp->setCurrentIndex(3);
    emit window.cbTyp->activated(3); // "CD Inlaycard"
    EXPECT_DOUBLE_EQ(window.feBreite->value(), 153);
    EXPECT_DOUBLE_EQ(window.feHoehe->value(), 120);
    EXPECT_EQ(window.seAnzahlZeilen->value(), 10);
    EXPECT_EQ(window.cbFuellform->currentIndex(), 0);
    // A hand edit of the width turns the type back to index 0 but keeps the other preset values.
    window.feBreite->setValue(100);
    EXPECT_EQ(window.cbTyp->currentIndex(), 0);
    EXPECT_DOUBLE_EQ(window.feHoehe->value(), 120);
    EXPECT_EQ(window.seAnzahlZeilen->value(), 10);
}

TEST(IndexPrint, AFolderWithoutPicturesStaysWhite)
{
    QTemporaryDir dir;
    TIndexPrint window;
    window.show();
    window.SetFolder(dir.path());
    ASSERT_TRUE(WaitFor([&] { return !window.Listing(); }));
    window.feBreite->setValue(10);
    window.feHoehe->setValue(10);
    // With no pictures the build ends at once and the button stays disabled.
    QTest::mouseClick(window.BtnWeiter, Qt::LeftButton);
    QTest::qWait(50);
    EXPECT_FALSE(window.Building());
    EXPECT_FALSE(window.BtnWeiter->isEnabled());
    const QImage collage = window.Collage();
    // 10 mm at 300 dpi gives 118 px per side, and with nothing to place the collage stays white.
    EXPECT_EQ(collage.size(), QSize(118, 118));
    EXPECT_EQ(collage.pixel(60, 60), qRgb(255, 255, 255));
    // Going back to page 0 enables Weiter again.
    QTest::mouseClick(window.BtnZurueck, Qt::LeftButton);
    EXPECT_EQ(window.Page(), 0);
    EXPECT_TRUE(window.BtnWeiter->isEnabled());
}

TEST_F(EditorWindowTest, TheProgramBrowserIsKeptAndListsItsFolderAgain)
{
    QTemporaryDir dir;
    MakeFolder(dir, 2);
    Settings().WriteString(QStringLiteral("Vudeder"), QStringLiteral("LastDir"), dir.path());
    // Holds the first dialog's address so the second call can be compared with it.
    TDlgSelGrafik* first = nullptr;
    WhenModalShows<TDlgSelGrafik>([&](TDlgSelGrafik& browser) {
        first = &browser;
        EXPECT_TRUE(WaitFor([&] { return AllLoaded(browser); }));
        QTest::mouseClick(browser.BtnAbbrechen, Qt::LeftButton);
    });
    // Cancelling makes BrowsePicture return an empty string.
    EXPECT_TRUE(BrowsePicture(Child.get()).isEmpty());
    // A third picture added between the two calls must appear, so the kept browser has to list its
    // folder again.
    SavePicture(dir.path(), QStringLiteral("photo9.png"), TwoTone(60, 60, 0x000000, 0xffffff));
    WhenModalShows<TDlgSelGrafik>([&](TDlgSelGrafik& browser) {
        EXPECT_EQ(&browser, first);
        EXPECT_TRUE(WaitFor([&] { return AllLoaded(browser); }));
        EXPECT_EQ(browser.List().Count(), 3);
        // photo9 sorts after photo0 and photo1, so it sits at index 2.
        ClickCell(browser, 2);
        QTest::mouseClick(browser.BtnOK, Qt::LeftButton);
    });
    EXPECT_EQ(BrowsePicture(Child.get()), dir.filePath(QStringLiteral("photo9.png")));
    // The program's browser is the same instance that both calls showed.
    EXPECT_EQ(ProgramPictureBrowser(), first);
}
