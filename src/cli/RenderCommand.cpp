// render: one design as it prints, or the whole sheet with the design on every label, to
// PNG, PDF, SVG or EMF.

#include <cstdio>

#include "cli/Commands.h"
#include "cli/RenderOutput.h"
#include "data/DataSource.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/TSuchTabelle.h"
#include "figures/RegionScaleCanvas.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"

namespace {
constexpr const char* kRenderUsage =
    "usage: vornixlabel-cli render FILE [--design N] [--dpi D] [--sheet] -o OUT\n"
    "                              [--data DATA --row N [--separator S] [--encoding E]\n"
    "                               [--no-header] [--table NAME | --query 'SELECT ...']]\n"
    "  OUT ends in .png, .pdf, .svg or .emf\n"
    "  --data with --row N (from 1) fills {Column} placeholders from that data row\n"
    "  on stocks with label regions (disc rings, round labels) each figure is clipped to the\n"
    "  region holding its centre, as it prints\n";
constexpr int kMaxDpi = 2400;

// Holds the parsed command line. Design is counted from 1; Row is counted from 1, and 0 means no
// data row.
struct TRenderOptions {
    QString File;
    QString Out;
    int Design = 1;
    int Dpi = 300;
    bool Sheet = false;
    QString DataFile;
    TDataSourceOptions Data;
    int Row = 0;
};

// Returns false on any unknown option, a second file, an option missing its value or a number that
// fails to parse. The output kind is checked by the caller.
bool ParseOptions(const QStringList& args, TRenderOptions& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == "--design" && hasValue)
            o.Design = args[++i].toInt(&ok);
        else if (a == "--dpi" && hasValue)
            o.Dpi = args[++i].toInt(&ok);
        else if ((a == "-o" || a == "--output") && hasValue)
            o.Out = args[++i];
        else if (a == "--sheet")
            o.Sheet = true;
        else if (a == "--data" && hasValue)
            o.DataFile = args[++i];
        else if (a == "--row" && hasValue)
            o.Row = args[++i].toInt(&ok);
        else if (a == "--separator" && hasValue)
            ok = ParseSeparator(args[++i], o.Data.Csv.Separator);
        else if (a == "--encoding" && hasValue)
            ok = ParseTextEncoding(args[++i], o.Data.Csv.Encoding);
        else if (a == "--no-header")
            o.Data.Csv.Header = false;
        else if (a == "--table" && hasValue)
            o.Data.Table = args[++i];
        else if (a == "--query" && hasValue)
            o.Data.Query = args[++i];
        else if (!a.startsWith('-') && o.File.isEmpty())
            o.File = a;
        else
            return false;
        if (!ok)
            return false;
    }
    // A row needs its data and data a row.
    if (o.DataFile.isEmpty() != (o.Row == 0) || o.Row < 0)
        return false;
    // Under the row rule above, --data alone, --row alone and --row 0 with --data are all refused.
    // The dpi must lie between 1 and kMaxDpi.
    return !o.File.isEmpty() && !o.Out.isEmpty() && o.Dpi >= 1 && o.Dpi <= kMaxDpi;
}

// Prints the design with its top-left corner at (left, top) mm of the page. On a stock with
// clipping regions (disc rings, round labels) it is printed into each region, clipped to it,
// as the print engine does.
void PrintDesignAt(const TEtikett& sheet, TEinzelEtikett& design, TRegionScaleCanvas& canvas, double left,
                   double top, bool turned)
{
    // Origin and rotation are set on the shared canvas before each design, so every call replaces
    // the previous call's placement.
    canvas.SetOriginMMX(float(left));
    canvas.SetOriginMMY(float(top));
    canvas.SetRotated(turned);
    // Each printing of the design is framed by BeforeLabel and AfterLabel, once per region
    // printed.
    const auto print = [&] {
        design.BeforeLabel(false);
        design.PrintAll(canvas);
        design.AfterLabel(false);
    };
    const TMMRgnList& regions = sheet.Regions();
    if (!regions.HasClipRegions()) {
        print();
        return;
    }
    TCanvas& device = *canvas.Canvas();
    // Regions that do not clip are skipped. For each region that does, the canvas holds just that
    // region and the device clips to it, so the design is printed once per clipping region.
    for (int i = 0; i < regions.Count(); ++i) {
        if (!regions.Items(i)->Clips())
            continue;
        canvas.ClearRegions();
        canvas.Regions().push_back(regions.Items(i)->CreateLabelRegion(canvas));
        device.SelectClipRegion(&canvas.Regions().back().Clip);
        print();
    }
    // The device clip and the canvas regions are reset afterwards, so later drawing is not
    // confined to the last region.
    device.SelectClipRegion(nullptr);
    canvas.ClearRegions();
}

// Sets the scale from the dpi and wraps the whole rendering in one print job for the design. It
// prints the design once at the page origin, or once per label rectangle of the sheet.
void RenderOn(TCanvas& device, int dpi, TLabelDocument& doc, TEinzelEtikett& design, bool sheet)
{
    TRegionScaleCanvas canvas(device);
    canvas.SetPixelsPerMMX(float(dpi / 25.4));
    canvas.SetPixelsPerMMY(float(dpi / 25.4));
    design.StartPrintJob(false);
    const TEtikett& s = doc.Sheet();
    if (!sheet) {
        PrintDesignAt(s, design, canvas, 0, 0, false);
    } else {
        const bool turned = s.Orientation() == 1;
        for (int i = 0; i < s.LabelCount(); ++i) {
            // On a turned sheet the origin is the label's bottom-left corner; for example, a label
            // with top 10 and height 50 mm starts at y = 60.
            const TMMRect r = s.LabelRect(i);
            // A turned design is printed turned back by 90 degrees: its x runs up the label.
            PrintDesignAt(s, design, canvas, r.Left, turned ? r.Top + s.LabelHeight() : r.Top, turned);
        }
    }
    design.EndPrintJob(false);
}

int Fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    return 1;
}
} // namespace

// Parses the options, checks the output kind and loads the file with label clipping on. It then
// picks the design, optionally fills it from one data row, and renders either the design alone or
// the whole paper.
int RunRender(const QStringList& args)
{
    TRenderOptions o;
    if (!ParseOptions(args, o)) {
        std::fputs(kRenderUsage, stderr);
        return 2;
    }
    // An output name of unknown kind gets the usage text and status 2, the same as bad options.
    if (RenderKind(o.Out).isEmpty()) {
        std::fputs(kRenderUsage, stderr);
        return 2;
    }
    try {
        TLabelDocument doc;
        // Figures go into the label region holding their centre, as they print.
        doc.SetClipToLabels(true);
        TEtikettFiler filer(&doc);
        filer.LoadFromFile(o.File);
        // The design number can only be checked once the file's design count is known.
        if (o.Design < 1 || o.Design > doc.DesignCount())
            return Fail(QStringLiteral("vornixlabel-cli: the file has %1 design(s)").arg(doc.DesignCount()));
        TEinzelEtikett& design = doc.Design(o.Design - 1);
        // These are declared outside the data branch so that the table and record bound to the
        // design stay alive through rendering.
        TDataTable table;
        TDataRecord record;
        if (!o.DataFile.isEmpty()) {
            table = LoadDataSource(o.DataFile, o.Data);
            // Row is at least 1 after parsing, so only the upper bound needs checking here.
            if (o.Row > table.RowCount())
                return Fail(QStringLiteral("vornixlabel-cli: the data have %1 row(s)").arg(table.RowCount()));
            // Texts take their placeholders from the current design.
            doc.SetCurrentIndex(o.Design - 1);
            record = TDataRecord{&table, o.Row - 1};
            // Columns are set from last to first, so where two columns share a name, the first
            // column's value is set last.
            for (int c = int(table.Columns.size()) - 1; c >= 0; --c)
                design.SearchTable().SetValue(table.Columns.at(c), table.Rows[std::size_t(o.Row - 1)].value(c));
            // BindData takes the record's address, which stays valid until this function returns.
            design.BindData(&record);
        }
        const TEtikett& s = doc.Sheet();
        // With --sheet the page is the whole paper; otherwise it is the design's own size.
        const double widthMM = o.Sheet ? s.PaperWidth() : s.DesignWidth();
        const double heightMM = o.Sheet ? s.PaperHeight() : s.DesignHeight();
        const QString failure = WriteRendering(o.Out, widthMM, heightMM, o.Dpi, [&](TCanvas& device) {
            RenderOn(device, o.Dpi, doc, design, o.Sheet);
        });
        if (!failure.isEmpty())
            return Fail(QStringLiteral("vornixlabel-cli: ") + failure);
        return 0;
    } catch (const ELocalizedError& e) {
        return Fail(e.Message());
    }
}
