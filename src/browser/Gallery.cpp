/*
 * These functions lay out and print a contact sheet of pictures on fixed-size pages. Settings are
 * read from and written to one section of the settings store, and clamped to the ranges the layout
 * needs. GalleryFileList gives sorted picture paths, with a heading entry (folder path plus "/.")
 * before each subfolder's pictures. ComputeGalleryLayout turns margins and column count into
 * millimetre cell sizes, rows per page and a page count. PrintGallery walks the entries cell by
 * cell, row by row and page by page, drawing each page's header and footer and each cell through
 * TPagePainter. It reports progress and stops on cancel, and starts a separate output job per page
 * when SinglePage or AskForPage is set.
 */
#include "browser/Gallery.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>

#include "browser/ScaledPicture.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/Rounding.h"
#include "settings/KtRegIniFile.h"

namespace {

const QString kSection = QStringLiteral("Vudeder");

QString Text(const char* key)
{
    return Localizer().GetText(QString::fromLatin1(key));
}

QString Format(const char* key, const QVariantList& args)
{
    return Localizer().FormatText(QString::fromLatin1(key), args);
}

bool Stopped(const std::atomic<bool>* stop)
{
    // A null stop flag never stops the listing.
    return stop && stop->load();
}

void ListFolder(const QString& folder, bool subDirs, const std::atomic<bool>* stop, QSet<QString>& seen,
                QStringList& out)
{
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || seen.contains(canonical))
        return;
    seen.insert(canonical);
    static const QStringList patterns{QStringLiteral("bmp"), QStringLiteral("wmf"), QStringLiteral("tif"),
                                      QStringLiteral("jpg"), QStringLiteral("pcx"), QStringLiteral("emf"),
                                      QStringLiteral("gif"), QStringLiteral("png")};
    const QDir dir(folder);
    QStringList pictures;
    // Hidden-attribute files are listed too, but names starting with "." are skipped. The suffix
    // is compared against the list without regard to case.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::NoSort))
        if (!info.fileName().startsWith(QLatin1Char('.')) && patterns.contains(info.suffix(), Qt::CaseInsensitive))
            pictures << info.absoluteFilePath();
    const auto byName = [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    };
    std::sort(pictures.begin(), pictures.end(), byName);
    out << pictures;
    if (!subDirs)
        return;
    QStringList folders;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::NoSort))
        if (!info.fileName().startsWith(QLatin1Char('.')))
            folders << info.absoluteFilePath();
    std::sort(folders.begin(), folders.end(), byName);
    for (const QString& sub : folders) {
        // The stop flag is checked only between subfolders, not while a folder's files are read.
        if (Stopped(stop))
            return;
        QStringList inner;
        ListFolder(sub, true, stop, seen, inner);
        // A subfolder with no pictures anywhere below it gets no heading. A non-empty inner list
        // therefore always contains at least one picture.
        if (inner.isEmpty())
            continue;
        out << sub + QStringLiteral("/.");
        out << inner;
    }
}

int MMToX(double mm, int dpi, int offset)
{
    // Example: 25.4 mm at 600 dpi with an offset of 50 gives 550. The same function serves both
    // axes.
    return RoundToPixel(mm * dpi / 25.4) - offset;
}

// The largest size in points (from start down to 1) at which sample fits width.
void FitFont(TCanvas& canvas, int startPoints, const QString& sample, int width)
{
    // Size 1 is kept even when the sample still overflows.
    for (int points = startPoints; points >= 1; --points) {
        canvas.Font.SetSize(points);
        if (canvas.TextWidth(sample) <= width || points == 1)
            return;
    }
}

QString Elided(TCanvas& canvas, const QString& text, int width)
{
    if (canvas.TextWidth(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    QString cut = text;
    // One character is removed at a time until the text plus the dots fits. If even the dots alone
    // are too wide, only "..." is returned.
    while (!cut.isEmpty() && canvas.TextWidth(cut + dots) > width)
        cut.chop(1);
    return cut + dots;
}

class TPagePainter {
public:
    // All positions are millimetres from the page corner. X and Y convert them with the canvas
    // resolution and the output's printable offset.
    TPagePainter(const TGalleryJob& job, TGalleryOutput& output) : FJob(job), FOutput(output) {}

    TCanvas& Canvas() { return *FOutput.Canvas(); }
    int X(double mm) { return MMToX(mm, Canvas().PixelsPerInchX(), FOutput.OffsetX()); }
    int Y(double mm) { return MMToX(mm, Canvas().PixelsPerInchY(), FOutput.OffsetY()); }
    double TextHeightMM(const QString& text) { return Canvas().TextHeight(text) * 25.4 / Canvas().PixelsPerInchY(); }

    void SetFont(int points, unsigned style)
    {
        TCanvas& c = Canvas();
        // The font is fully reset on each call, so no earlier style or size carries over. Its
        // resolution is set from the canvas, so point sizes map to device pixels.
        c.Font = TFont{};
        c.Font.PixelsPerInch = c.PixelsPerInchY();
        c.Font.SetSize(points);
        c.Font.Style = style;
        c.Font.Color = clBlack;
    }

    void HorizontalLine(double y, double left, double right, double widthMM)
    {
        TCanvas& c = Canvas();
        // Example: 0.25 mm at 600 dpi is 5.9, which gives a 6-pixel pen. The pen is at least 1
        // pixel wide.
        c.Pen = TPen{clBlack, std::max(1, RoundToInt(widthMM * c.PixelsPerInchY() / 25.4)), TPenStyle::psSolid};
        c.MoveTo(X(left), Y(y));
        c.LineTo(X(right), Y(y));
    }

    void HeaderAndFooter(int page)
    {
        const TGallerySettings& s = FJob.Settings;
        const double left = s.RandLinks, right = kGalleryPageWidth - s.RandRechts;
        const double bottom = kGalleryPageHeight - s.RandUnten;
        TCanvas& c = Canvas();
        c.Brush.Style = TBrushStyle::bsClear;
        SetFont(8, fsItalic);
        TRect band{X(left), Y(s.RandOben), X(right), Y(bottom)};
        c.DrawText(FJob.Title, band, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
        band = TRect{X(left), Y(s.RandOben), X(right), Y(bottom)};
        c.DrawText(QDir::toNativeSeparators(FJob.Folder), band, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
        const double text = TextHeightMM(QStringLiteral("Xy"));
        // The header rule sits 0.7 mm below one line of header text. The footer rule sits 1 mm
        // above one line of footer text.
        HorizontalLine(s.RandOben + 0.7 + text, left, right, 0.25);

        SetFont(8, 0);
        band = TRect{X(left), Y(s.RandOben), X(right), Y(bottom)};
        c.DrawText(QLocale().toString(FJob.Date, QLocale::ShortFormat), band,
                   DT_LEFT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        band = TRect{X(left), Y(s.RandOben), X(right), Y(bottom)};
        c.DrawText(Text("IDS_DLGSELGRAFIK29") + QStringLiteral(" %1").arg(page), band,
                   DT_RIGHT | DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX);
        HorizontalLine(bottom - 1 - text, left, right, 0.25);
    }

    void Cell(const QString& entry, double x, double y, double w, double h)
    {
        const TGallerySettings& s = FJob.Settings;
        TCanvas& c = Canvas();
        // The square box is 94% of the cell width, inset by 3% on the top and left.
        const double e = 0.94 * w;
        const double bx = x + 0.03 * w, by = y + 0.03 * w;
        const TRect box{X(bx), Y(by), X(bx + e), Y(by + e)};
        // For style 2, the grey shadow is offset by 3% of the box and filled before the box, so
        // the box covers all but its lower-right edge.
        if (s.DrawStyle == 2) {
            const double d = 0.03 * e;
            c.Brush = TBrush{TColor(0xC0C0C0), TBrushStyle::bsSolid};
            c.FillRect(TRect{X(bx + d), Y(by + d), X(bx + e + d), Y(by + e + d)});
        }
        if (s.DrawStyle >= 1) {
            c.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
            c.Pen = TPen{clBlack, std::max(1, RoundToInt(0.2 * c.PixelsPerInchY() / 25.4)), TPenStyle::psSolid};
            c.Rectangle(box.Left, box.Top, box.Right, box.Bottom);
        }
        c.Brush.Style = TBrushStyle::bsClear;
        if (IsGalleryFolderEntry(entry)) {
            // Removing the last two characters drops the "/." marker. A line break after each
            // separator puts each folder level on its own line, centred vertically in the box.
            QString relative = QDir(FJob.Folder).relativeFilePath(entry.left(entry.size() - 2));
            relative.replace(QLatin1Char('/'), QStringLiteral("/\n"));
            SetFont(8, 0);
            FitFont(c, 8, QStringLiteral("XXXXXXXXXX.XXX"), box.Right - box.Left);
            TRect measure = box;
            const int height = c.DrawText(relative, measure, DT_CENTER | DT_NOPREFIX | DT_CALCRECT);
            TRect place{box.Left, box.Top + (box.Bottom - box.Top - height) / 2, box.Right, box.Bottom};
            c.DrawText(relative, place, DT_CENTER | DT_NOPREFIX);
            return;
        }
        // Decoded only as large as it is printed.
        const int side = box.Right - box.Left;
        const int divisor = s.Aufloesung == 0 ? 2 : 1;
        // Example: with a 1000-pixel box the picture fills a 952-pixel square. When Aufloesung is
        // 0, it is decoded at 476 pixels and stretched.
        const int decode = std::max(1, RoundToInt(side / 1.05 / divisor));
        const QImage picture = ReadPictureFitted(entry, QSize(decode, decode));
        if (!picture.isNull()) {
            const int square = std::max(1, RoundToInt(side / 1.05));
            // The picture keeps its aspect ratio within the square, is at least 1×1, and is
            // centred in the box.
            QSize fit = picture.size().scaled(square, square, Qt::KeepAspectRatio);
            fit = fit.expandedTo(QSize(1, 1));
            const int left = box.Left + (side - fit.width()) / 2;
            const int top = box.Top + (box.Bottom - box.Top - fit.height()) / 2;
            c.StretchDraw(TRect{left, top, left + fit.width(), top + fit.height()}, picture);
        }
        if (s.FileNames) {
            SetFont(8, 0);
            FitFont(c, 8, QStringLiteral("XXXXXXXXXXXXXXXX"), side);
            // The file name goes in a band under the box and is shortened with dots when it is too
            // wide.
            TRect band{box.Left, Y(y + e + 2), box.Right, Y(y + h - 0.06 * w)};
            c.DrawText(Elided(c, QFileInfo(entry).fileName(), side), band, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
            c.Font.SetSize(10);
        }
    }

private:
    const TGalleryJob& FJob;
    TGalleryOutput& FOutput;
};

} // namespace

TGallerySettings TGallerySettings::Read()
{
    TKtRegIniFile& store = Settings();
    // Each key falls back to the struct's default, and the result is clamped.
    TGallerySettings s;
    s.RandLinks = store.ReadFloat(kSection, QStringLiteral("RandLinks"), s.RandLinks);
    s.RandOben = store.ReadFloat(kSection, QStringLiteral("RandOben"), s.RandOben);
    s.RandRechts = store.ReadFloat(kSection, QStringLiteral("RandRechts"), s.RandRechts);
    s.RandUnten = store.ReadFloat(kSection, QStringLiteral("RandUnten"), s.RandUnten);
    s.Aufloesung = store.ReadInteger(kSection, QStringLiteral("Aufloesung"), s.Aufloesung);
    s.NumCellsX = store.ReadInteger(kSection, QStringLiteral("NumCellsX"), s.NumCellsX);
    s.DrawStyle = store.ReadInteger(kSection, QStringLiteral("DrawStyle"), s.DrawStyle);
    s.FileNames = store.ReadBool(kSection, QStringLiteral("FileNames"), s.FileNames);
    s.SubDirs = store.ReadBool(kSection, QStringLiteral("SubDirs"), s.SubDirs);
    s.SinglePage = store.ReadBool(kSection, QStringLiteral("SinglePage"), s.SinglePage);
    s.AskForPage = store.ReadBool(kSection, QStringLiteral("AskForPage"), s.AskForPage);
    s.Clamp();
    return s;
}

void TGallerySettings::Write() const
{
    TKtRegIniFile& store = Settings();
    store.WriteFloat(kSection, QStringLiteral("RandLinks"), RandLinks);
    store.WriteFloat(kSection, QStringLiteral("RandOben"), RandOben);
    store.WriteFloat(kSection, QStringLiteral("RandRechts"), RandRechts);
    store.WriteFloat(kSection, QStringLiteral("RandUnten"), RandUnten);
    store.WriteInteger(kSection, QStringLiteral("Aufloesung"), Aufloesung);
    store.WriteInteger(kSection, QStringLiteral("NumCellsX"), NumCellsX);
    store.WriteInteger(kSection, QStringLiteral("DrawStyle"), DrawStyle);
    store.WriteBool(kSection, QStringLiteral("FileNames"), FileNames);
    store.WriteBool(kSection, QStringLiteral("SubDirs"), SubDirs);
    store.WriteBool(kSection, QStringLiteral("SinglePage"), SinglePage);
    store.WriteBool(kSection, QStringLiteral("AskForPage"), AskForPage);
}

void TGallerySettings::Clamp()
{
    // Margins as the dialog offers them (at most 5 cm), so a page always keeps a printable area.
    for (double* margin : {&RandLinks, &RandOben, &RandRechts, &RandUnten})
        *margin = std::isfinite(*margin) ? std::clamp(*margin, 0.0, 50.0) : 10.0;
    Aufloesung = std::clamp(Aufloesung, 0, 2);
    NumCellsX = std::clamp(NumCellsX, 1, 30);
    DrawStyle = std::clamp(DrawStyle, 0, 2);
}

TGalleryLayout ComputeGalleryLayout(const TGallerySettings& settings, int count)
{
    TGallerySettings s = settings;
    s.Clamp();
    TGalleryLayout layout;
    layout.Columns = s.NumCellsX;
    // Example: 190 mm of width between the margins with 5 columns gives 38 mm cells. They are 47.5
    // mm tall with file names and 39.9 mm without.
    layout.CellWidth = (kGalleryPageWidth - s.RandLinks - s.RandRechts) / s.NumCellsX;
    layout.CellHeight = layout.CellWidth * (s.FileNames ? 1.25 : 1.05);
    // The two 5 mm amounts keep room for the header and the footer.
    const double usable = kGalleryPageHeight - s.RandOben - s.RandUnten - 5 - 5;
    // A cell taller than the page still gets a row of its own.
    layout.RowsPerPage = std::max(1, int(std::trunc(usable / layout.CellHeight)));
    // Example: 41 entries with 5 rows of 5 give (40)/25 + 1 = 2 pages.
    layout.Pages = count <= 0 ? 0 : (count - 1) / (layout.RowsPerPage * layout.Columns) + 1;
    layout.Left = s.RandLinks;
    // The block of rows is centred vertically between the top and bottom margins.
    layout.Top = s.RandOben +
                 (kGalleryPageHeight - s.RandOben - s.RandUnten - layout.RowsPerPage * layout.CellHeight) / 2;
    return layout;
}

bool IsGalleryFolderEntry(const QString& entry)
{
    return entry.endsWith(QStringLiteral("/."));
}

QStringList GalleryFileList(const QString& folder, bool subDirs, const std::atomic<bool>* stop)
{
    QSet<QString> seen;
    QStringList list;
    ListFolder(folder, subDirs, stop, seen, list);
    // A heading directly followed by another introduces nothing of its own.
    for (int i = int(list.size()) - 2; i >= 0; --i)
        if (IsGalleryFolderEntry(list[i]) && IsGalleryFolderEntry(list[i + 1]))
            list.removeAt(i);
    return list;
}

bool PrintGallery(const TGalleryJob& job, TGalleryOutput& output, TGalleryProgress& progress)
{
    // An empty list prints nothing and returns false.
    const int count = int(job.Entries.size());
    if (count == 0)
        return false;
    TGallerySettings settings = job.Settings;
    settings.Clamp();
    TGalleryJob clamped = job;
    clamped.Settings = settings;
    const TGalleryLayout layout = ComputeGalleryLayout(settings, count);
    // In split mode each page is a job of its own, and the first job's title names page 1.
    const bool split = settings.SinglePage || settings.AskForPage;
    const QString preparing = Text("IDS_DLGSELGRAFIK30");
    progress.Show(preparing, preparing, 0);
    if (!output.BeginJob(split ? job.Title + QLatin1Char(' ') + Text("IDS_DLGSELGRAFIK29") + QStringLiteral(" 1")
                               : job.Title))
        return false;
    TPagePainter painter(clamped, output);
    int page = 1;
    painter.HeaderAndFooter(page);
    int column = 0, row = 0;
    // Progress is reported before each cell, so cancelling takes effect before the next cell is
    // drawn.
    for (int i = 0; i < count; ++i) {
        progress.Show(Format("IDS_DLGSELGRAFIK26", {i + 1, count}), Format("IDS_DLGSELGRAFIK27", {page, layout.Pages}),
                      i * 100 / count);
        if (progress.Cancelled()) {
            output.Abort();
            return false;
        }
        painter.Cell(job.Entries[i], layout.Left + column * layout.CellWidth, layout.Top + row * layout.CellHeight,
                     layout.CellWidth, layout.CellHeight);
        // Stopping after the last cell keeps a full final page from opening an empty one.
        if (i == count - 1)
            break;
        if (++column < layout.Columns)
            continue;
        column = 0;
        if (++row < layout.RowsPerPage)
            continue;
        row = 0;
        // When a page fills, progress reports that page as done, with the share of entries printed
        // so far.
        progress.Show(Format("IDS_DLGSELGRAFIK26", {i + 1, count}), Format("IDS_DLGSELGRAFIK31", {page}),
                      (i + 1) * 100 / count);
        ++page;
        if (split) {
            if (!output.EndJob())
                return false;
            // With AskForPage, ConfirmNextPage is called before the next job starts.
            if (settings.AskForPage)
                progress.ConfirmNextPage();
            if (!output.BeginJob(job.Title + QStringLiteral(" %1").arg(page)))
                return false;
        } else if (!output.NewPage()) {
            output.Abort();
            return false;
        }
        painter.HeaderAndFooter(page);
    }
    progress.Show(Text("IDS_DLGSELGRAFIK33"), Format("IDS_DLGSELGRAFIK31", {page}), 100);
    // The result of ending the last job is the result of the whole print.
    return output.EndJob();
}
