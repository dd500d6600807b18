// vornixlabel-cli print: prints a label file through the print engine, to a PDF file or a
// CUPS printer, with the print dialogs' choices given as options.

#include <QFileInfo>
#include <QRegularExpression>
#include <cstdio>

#include "cli/Commands.h"
#include "data/DataSource.h"
#include "document/Etifiler.h"
#include "document/TLabelDocument.h"
#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/PrinterDevice.h"
#include "printing/DocumentPrintSource.h"
#include "printing/TEtikettPrinter.h"

namespace {

const char* kPrintUsage =
    "usage: vornixlabel-cli print FILE (-o OUT.pdf | --printer NAME) [options]\n"
    "  --designs 1,2         designs to print (numbers of the tabs; default all)\n"
    "  --labels N            labels per design (default 1)\n"
    "  --sheets N            fill N sheets instead\n"
    "  --no-keep-together    alternate the designs label by label\n"
    "  --missing 1,2,5       positions of the first sheet that are already used (1 to its\n"
    "                        number of labels)\n"
    "  --copies N            copies (one-label and disc stocks)\n"
    "  --range all|selection|FROM-TO   designs of one-label stocks\n"
    "  --style inkjet|laser  disc labels: vector printing or the page as a bitmap\n"
    "  --no-clip             stocks with label regions (disc rings, round labels): print\n"
    "                        as plain labels, not clipped into the regions\n"
    "printing from data (each label takes the next row; {Column} in texts and barcodes\n"
    "takes its value; --labels and --copies then repeat each row):\n"
    "  --data FILE           a CSV/TSV file or an SQLite database\n"
    "  --separator S         , ; | or tab (default: detected)\n"
    "  --encoding E          auto, utf-8, utf-16, utf-16le, utf-16be or cp1252 (default auto)\n"
    "  --no-header           the first row is data; columns are named 1, 2, ...\n"
    "  --rows LIST           data rows to print, from 1: all, 5, 2-500, 3-, 1-3,7 (default all)\n"
    "  --copies-column NAME  a column telling how often each row prints\n"
    "  --table NAME          database: the table (default: the only one)\n"
    "  --query 'SELECT ...'  database: a single SELECT instead of a table\n";

// Prints the optional problem and then the full usage text, and returns status 2 so callers can
// return its result directly.
int Usage(const char* problem = nullptr)
{
    if (problem)
        std::fprintf(stderr, "vornixlabel-cli print: %s\n", problem);
    std::fputs(kPrintUsage, stderr);
    return 2;
}

// Accepts any non-negative integer, 0 included; callers add their own bounds on top of this.
bool ToCount(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok);
    return ok && value >= 0;
}

// Parses comma-separated numbers of at least 1 and skips empty parts, so '1,,3' gives 1 and 3
// while ',' alone fails. Values are appended, so a repeated option adds to what an earlier one
// gave.
bool ToList(const QString& text, std::vector<int>& values)
{
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int v = part.trimmed().toInt(&ok);
        if (!ok || v < 1)
            return false;
        values.push_back(v);
    }
    return !values.empty();
}

// Progress on stderr; a job cannot be cancelled from here.
class TStderrProgress : public TPrintProgress {
public:
    // Writes a line only when the text differs from the last one written, so a step reported many
    // times appears once.
    void SetText(const QString& text) override
    {
        if (text == FLast)
            return;
        FLast = text;
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    }
    bool Cancelled() override { return false; }

private:
    QString FLast;
};

} // namespace

// Parses every option into the job options first and checks how they combine. It then loads the
// label file and any data, checks designs and missing positions against the document, picks a PDF
// or printer device and runs the print engine with dialogs preset from the options. Usage errors
// give 2, failures 1, and a printed job 0.
int RunPrint(const QStringList& args)
{
    QString file, output, printer;
    TPrintJobOptions options;
    std::vector<int> designs;
    std::vector<int> missing;
    bool noClip = false;
    bool quiet = false;
    QString dataFile, rowSpec;
    TDataSourceOptions data;
    QString copiesColumn;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // Advances i past the value. It is only called after hasValue was checked, so it never
        // reads past the end.
        const auto value = [&]() { return args[++i]; };
        int n = 0;
        // An option whose value is missing falls through to the last branch and is reported as an
        // unknown option.
        if ((a == "-o" || a == "--output") && hasValue)
            output = value();
        else if (a == "--printer" && hasValue)
            printer = value();
        else if (a == "--designs" && hasValue) {
            if (!ToList(value(), designs))
                return Usage("--designs takes design numbers from 1, separated by commas");
        } else if (a == "--labels" && hasValue) {
            if (!ToCount(value(), n))
                return Usage("--labels takes a count");
            // Whichever of --labels and --sheets comes last decides whether the job counts labels
            // or sheets.
            options.BySheets = false;
            options.LabelCount = n;
        } else if (a == "--sheets" && hasValue) {
            if (!ToCount(value(), n))
                return Usage("--sheets takes a count");
            options.BySheets = true;
            options.SheetCount = n;
        } else if (a == "--no-keep-together")
            options.KeepTogether = false;
        else if (a == "--missing" && hasValue) {
            if (!ToList(value(), missing))
                return Usage("--missing takes label positions from 1, separated by commas");
        } else if (a == "--copies" && hasValue) {
            // A count of 0, which ToCount allows, is refused here, as is anything above 1000.
            if (!ToCount(value(), n) || n < 1 || n > 1000)
                return Usage("--copies takes a number from 1 to 1000");
            options.Copies = n;
        } else if (a == "--range" && hasValue) {
            const QString r = value();
            // The pattern takes digits only and does not compare the two numbers, so a FROM above
            // TO is stored as given.
            static const QRegularExpression pages(QStringLiteral("^(\\d+)-(\\d+)$"));
            const auto m = pages.match(r);
            if (r == "all")
                options.Range = prAll;
            else if (r == "selection")
                options.Range = prSelection;
            else if (m.hasMatch()) {
                options.Range = prPages;
                options.From = m.captured(1).toInt();
                options.To = m.captured(2).toInt();
            } else
                return Usage("--range takes all, selection or FROM-TO");
        } else if (a == "--style" && hasValue) {
            const QString s = value();
            if (s != "inkjet" && s != "laser")
                return Usage("--style takes inkjet or laser");
            options.AsBitmap = s == "laser";
        } else if (a == "--no-clip")
            noClip = true;
        else if (a == "--data" && hasValue)
            dataFile = value();
        else if (a == "--separator" && hasValue) {
            if (!ParseSeparator(value(), data.Csv.Separator))
                return Usage("--separator takes , ; | or tab");
        } else if (a == "--encoding" && hasValue) {
            if (!ParseTextEncoding(value(), data.Csv.Encoding))
                return Usage("--encoding takes auto, utf-8, utf-16, utf-16le, utf-16be or cp1252");
        } else if (a == "--no-header")
            data.Csv.Header = false;
        else if (a == "--rows" && hasValue)
            rowSpec = value();
        else if (a == "--copies-column" && hasValue)
            copiesColumn = value();
        else if (a == "--table" && hasValue)
            data.Table = value();
        else if (a == "--query" && hasValue)
            data.Query = value();
        else if (a == "-h" || a == "--help") {
            std::fputs(kPrintUsage, stdout);
            return 0;
        } else if (a == "-q" || a == "--quiet")
            quiet = true;
        else if (!a.startsWith('-') && file.isEmpty())
            file = a;
        else
            return Usage(qPrintable(QStringLiteral("unknown option '%1'").arg(a)));
    }
    // Only the first bare argument becomes the file; a second one falls to the unknown-option
    // branch.
    if (file.isEmpty())
        return Usage("no label file given");
    // Exactly one destination is allowed: giving both or neither is a usage error.
    if (output.isEmpty() == printer.isEmpty())
        return Usage("give either -o OUT.pdf or --printer NAME");
    // With data the rows decide how many labels print; a sheet count would be ignored.
    if (!dataFile.isEmpty() && options.BySheets)
        return Usage("--sheets cannot be used with --data (each row prints once; --labels N repeats it)");
    // Options that only make sense with data are refused without --data rather than ignored.
    if (dataFile.isEmpty() && (!rowSpec.isEmpty() || !copiesColumn.isEmpty() || !data.Table.isEmpty()
                               || !data.Query.isEmpty()))
        return Usage("--rows, --copies-column, --table and --query need --data");

    try {
        TLabelDocument doc;
        TEtikettFiler filer(&doc);
        filer.LoadFromFile(file);
        // --no-clip turns off clipping figures into the stock's label regions for this document.
        doc.SetClipToLabels(!noClip);

        // The data are read whole before anything is printed: bad data print nothing.
        if (!dataFile.isEmpty()) {
            auto table = std::make_shared<TDataTable>(LoadDataSource(dataFile, data));
            if (!rowSpec.isEmpty()) {
                std::vector<int> rows;
                // Row numbers are checked against the table's real row count, which is why this
                // waits until the data is loaded.
                if (!ParseRowSelection(rowSpec, table->RowCount(), rows))
                    return Usage("--rows takes all, N, FROM-TO, FROM- or a list of them");
                options.DataRows = std::move(rows);
            }
            options.Data = table;
            options.CopiesColumn = copiesColumn;
            // The options themselves report which labels the rows and the copies column yield. If
            // there are none, the command stops with status 1 before any device is chosen.
            if (options.DataLabels().empty()) {
                std::fputs("vornixlabel-cli print: the data give no label to print\n", stderr);
                return 1;
            }
        }

        if (!designs.empty()) {
            // Builds a mask over all designs, false by default. Design number d marks index d - 1,
            // and a number above the design count stops with status 2.
            options.SelectedDesigns.assign(std::size_t(doc.DesignCount()), false);
            for (int d : designs) {
                if (d > doc.DesignCount()) {
                    std::fprintf(stderr, "vornixlabel-cli print: the file has %d designs\n", doc.DesignCount());
                    return 2;
                }
                options.SelectedDesigns[std::size_t(d - 1)] = true;
            }
        }
        // Labels per sheet; for example, 3 columns by 8 rows gives 24, the highest position
        // --missing accepts.
        const int perSheet = doc.Sheet().Columns() * doc.Sheet().Rows();
        // Positions are checked against the sheet before they are marked: the mask grows to
        // the highest position given.
        for (int p : missing) {
            if (p > perSheet) {
                std::fprintf(stderr, "vornixlabel-cli print: --missing %d: the sheet has only %d labels\n", p, perSheet);
                return 2;
            }
            // Each position marks that label of the first sheet as already used.
            options.SetMissing(p, true);
        }
        // The job is checked against the design count and labels per sheet only for stocks with
        // more than one label. A non-empty answer is a text id and is translated before it is
        // printed.
        if (perSheet > 1) {
            const QString problem = SheetJobProblem(options, doc.DesignCount(), perSheet);
            if (!problem.isEmpty()) {
                std::fprintf(stderr, "%s\n", Localizer().GetText(problem).toUtf8().constData());
                return 2;
            }
        }

        if (!output.isEmpty()) {
            // The output path is made absolute before it becomes the current printer, so it does
            // not depend on the current folder.
            SetCurrentPrinter(TPrinterDevice::ForPdf(QFileInfo(output).absoluteFilePath()));
        } else {
            // An unknown printer name yields no device, which is reported with status 1.
            auto device = TPrinterDevice::ForPrinter(printer);
            if (!device) {
                std::fprintf(stderr, "vornixlabel-cli print: there is no printer '%s'\n", qPrintable(printer));
                return 1;
            }
            SetCurrentPrinter(std::move(device));
        }

        // The engine reads the document through the source, takes its choices from the preset
        // dialogs instead of asking, and writes to the device set as current above. With --quiet
        // it gets no progress object.
        TDocumentPrintSource source(doc);
        TPresetPrintDialogs dialogs(options);
        TStderrProgress progress;
        TCurrentPrinterOutput out;
        TEtikettPrinter engine(source.Source(), out, dialogs, quiet ? nullptr : &progress);
        switch (engine.Print()) {
        case TEtikettPrinter::TResult::Printed:
            return 0;
        // NotPrinted is the only result with its own message here; cancellation and failure end
        // with 1 and print nothing more from this function.
        case TEtikettPrinter::TResult::NotPrinted:
            std::fputs("vornixlabel-cli print: nothing to print\n", stderr);
            return 1;
        case TEtikettPrinter::TResult::Cancelled:
        case TEtikettPrinter::TResult::Failed:
            return 1;
        }
        // Reached only for a result outside the listed values.
        return 1;
    } catch (const ELocalizedError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
}
