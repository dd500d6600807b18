/*
 * Tests gallery printing: the page layout arithmetic, the file list with subfolder headings, and
 * whole print runs. TImageOutput takes the printer's place by drawing each page onto an A4-sized
 * white QImage at a chosen dpi and recording job titles. BeginJob opens the first page, NewPage
 * stores the current page and opens the next, and EndJob stores the last one. Abort drops the
 * canvas without storing the page. TQuietProgress records the last picture and percentage, counts
 * page confirmations, and can cancel after a set number of checks.
 */
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "BrowserTestSupport.h"
#include "browser/Gallery.h"
#include "platform/Canvas.h"
#include "support/ReferenceImage.h"

namespace {

// Pages as small bitmaps, and the job titles.
class TImageOutput : public TGalleryOutput {
public:
    explicit TImageOutput(int dpi) : FDpi(dpi) {}
    bool BeginJob(const QString& title) override
    {
        Titles << title;
        StartPage();
        return true;
    }
    bool NewPage() override
    {
        FinishPage();
        StartPage();
        return true;
    }
    bool EndJob() override
    {
        FinishPage();
        return true;
    }
    void Abort() override
    {
        FCanvas.reset();
        Aborted = true;
    }
    TCanvas* Canvas() override { return FCanvas.get(); }

    QStringList Titles;
    std::vector<QImage> Pages;
    bool Aborted = false;

private:
    void StartPage()
    {
        // A4 is 210 x 297 mm, so at 10 dpi a page is 83 x 117 px.
        FPage = QImage(qRound(210 / 25.4 * FDpi), qRound(297 / 25.4 * FDpi), QImage::Format_RGB32);
        // The resolution is stored in dots per metre (dpi / 0.0254), so the canvas sees the chosen
        // dpi.
        FPage.setDotsPerMeterX(qRound(FDpi / 0.0254));
        FPage.setDotsPerMeterY(qRound(FDpi / 0.0254));
        FPage.fill(Qt::white);
        FCanvas = CreatePainterCanvas(&FPage, TDeviceKind::Printer);
    }
    void FinishPage()
    {
        // The canvas is released before the page is copied into Pages, so nothing draws on FPage
        // after it is stored.
        FCanvas.reset();
        Pages.push_back(FPage);
    }
    int FDpi;
    QImage FPage;
    std::unique_ptr<TCanvas> FCanvas;
};

class TQuietProgress : public TGalleryProgress {
public:
    void Show(const QString& picture, const QString&, int percent) override
    {
        Last = picture;
        Percent = percent;
    }
    // Every query is counted, and the answer turns true once Asked exceeds CancelAfter. The
    // default of 1 << 30 keeps the run going.
    bool Cancelled() override { return ++Asked > CancelAfter; }
    void ConfirmNextPage() override { ++Confirmed; }
    QString Last;
    int Percent = -1;
    int Asked = 0;
    int CancelAfter = 1 << 30;
    int Confirmed = 0;
};

} // namespace

TEST(GalleryLayout, GridOnA4)
{
    TGallerySettings s; // 3 per row, margins 20/10/10/10, file names
    const TGalleryLayout layout = ComputeGalleryLayout(s, 10);
    // 210 mm minus 20 and 10 mm of side margins leaves 180 mm, so 3 cells of 60 mm fit in a row.
    EXPECT_DOUBLE_EQ(layout.CellWidth, 60);
    EXPECT_DOUBLE_EQ(layout.CellHeight, 75);
    // 297 - 10 - 10 = 277 mm of height fits 3 rows of 75 mm. 10 entries need 4 rows, which makes 2
    // pages.
    EXPECT_EQ(layout.RowsPerPage, 3);
    EXPECT_EQ(layout.Pages, 2);
    // The 225 mm of rows is centred in the 277 mm, so Top lies 26 mm below the top margin.
    EXPECT_DOUBLE_EQ(layout.Top, 10 + (277 - 225) / 2.0);
    s.FileNames = false;
    // Dropping the file names takes 12 mm off each cell.
    EXPECT_DOUBLE_EQ(ComputeGalleryLayout(s, 10).CellHeight, 63);
    EXPECT_EQ(ComputeGalleryLayout(s, 9).Pages, 1);
    // No entries gives no pages.
    EXPECT_EQ(ComputeGalleryLayout(s, 0).Pages, 0);
}

TEST(GalleryLayout, ACellTallerThanThePageStillGetsARow)
{
    TGallerySettings s;
    s.NumCellsX = 1;
    s.RandLinks = s.RandRechts = 0;
    s.RandOben = s.RandUnten = 50;
    const TGalleryLayout layout = ComputeGalleryLayout(s, 3);
    // A cell taller than the 197 mm left between the margins still gets one row, so each of the 3
    // entries takes its own page.
    EXPECT_EQ(layout.RowsPerPage, 1);
    EXPECT_EQ(layout.Pages, 3);
    // Values from a damaged settings file are held to what the dialog offers.
    s.NumCellsX = 0;
    s.RandLinks = -400;
    // A cell count of 0 and a negative margin are held so that one column remains.
    EXPECT_EQ(ComputeGalleryLayout(s, 3).Columns, 1);
}

TEST(GalleryFiles, SubfoldersGetHeadingsOnlyWhenTheyHoldPictures)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    for (const char* sub : {"a", "a/inner", "b", "c"})
        QDir().mkpath(root + "/" + sub);
    SavePicture(root, QStringLiteral("top.png"), TwoTone(4, 4, 0, 0));
    SavePicture(root + "/a/inner", QStringLiteral("deep.jpg"), TwoTone(4, 4, 0, 0));
    SavePicture(root + "/c", QStringLiteral("x.bmp"), TwoTone(4, 4, 0, 0));
    WriteBytes(root + "/b", QStringLiteral("notes.txt"), "no picture");
    ASSERT_TRUE(QFile::link(root, root + "/c/loop"));
    // A subfolder gets a heading, its path plus "/.", just before its files, and only when it
    // holds pictures itself. Here a gets none while a/inner does, b holds only text, and the
    // c/loop link is not followed.
    const QStringList list = GalleryFileList(root, true);
    const QStringList expected{root + "/top.png", root + "/a/inner/.", root + "/a/inner/deep.jpg", root + "/c/.",
                               root + "/c/x.bmp"};
    EXPECT_EQ(list, expected);
    EXPECT_EQ(GalleryFileList(root, false), QStringList{root + "/top.png"});
}

TEST(GalleryPrint, PagesLookRight)
{
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + "/sub");
    const QRgb colours[] = {0xd04040, 0x40a040, 0x4040d0, 0xe0c020};
    for (int i = 0; i < 4; ++i)
        SavePicture(root, QStringLiteral("pic%1.png").arg(i), TwoTone(i % 2 ? 120 : 80, i % 2 ? 80 : 120, colours[i], 0x202020));
    SavePicture(root + "/sub", QStringLiteral("more.png"), TwoTone(50, 50, 0x808080, 0x000000));
    TGalleryJob job;
    job.Folder = root;
    job.Entries = GalleryFileList(root, true);
    job.Settings.NumCellsX = 2;
    job.Settings.DrawStyle = 2;
    job.Title = QStringLiteral("VornixLabel");
    job.Date = QDate(2026, 3, 4);
    TImageOutput output(30);
    TQuietProgress progress;
    ASSERT_TRUE(PrintGallery(job, output, progress));
    // 6 entries, 2 per row, cells of 90 x 112.5 mm: 2 rows per page, 2 pages.
    ASSERT_EQ(output.Pages.size(), 2u);
    EXPECT_EQ(output.Titles, QStringList{QStringLiteral("VornixLabel")});
    EXPECT_EQ(progress.Percent, 100);
    // The folder in the header differs per machine: compare below it.
    const int band = qRound(20 / 25.4 * 30);
    const QImage first = output.Pages[0].copy(0, band, output.Pages[0].width(), output.Pages[0].height() - 2 * band);
    EXPECT_TRUE(MatchesReference(first, QStringLiteral("gallery_page1"), 40, 0.01));
}

TEST(GalleryPrint, AskForPageMakesAJobPerPage)
{
    QTemporaryDir dir;
    for (int i = 0; i < 10; ++i)
        SavePicture(dir.path(), QStringLiteral("p%1.png").arg(i), TwoTone(20, 20, 0x00ff00, 0x0000ff));
    TGalleryJob job;
    job.Folder = dir.path();
    job.Entries = GalleryFileList(dir.path(), false);
    // With AskForPage each page becomes its own job with its own title, and the progress is asked
    // to confirm before the next one.
    job.Settings.AskForPage = true;
    job.Title = QStringLiteral("VornixLabel");
    TImageOutput output(10);
    TQuietProgress progress;
    ASSERT_TRUE(PrintGallery(job, output, progress));
    // 10 entries at 3 per row make 4 rows, which at 3 rows per page is 2 pages.
    EXPECT_EQ(output.Pages.size(), 2u);
    EXPECT_EQ(output.Titles, (QStringList{QStringLiteral("VornixLabel Seite 1"), QStringLiteral("VornixLabel 2")}));
    EXPECT_EQ(progress.Confirmed, 1);

    TImageOutput cancelled(10);
    TQuietProgress impatient;
    // The fourth query reports a cancel, so PrintGallery fails and the output is aborted.
    impatient.CancelAfter = 3;
    EXPECT_FALSE(PrintGallery(job, cancelled, impatient));
    EXPECT_TRUE(cancelled.Aborted);
}
