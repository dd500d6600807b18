/*
 * Creates an empty label file for one stock from the catalogue. It copies the stock's sheet into a
 * new document, optionally sets its orientation, and saves it. Wrong or missing options and an
 * unknown stock give status 2; a save error gives 1.
 */
#include <QFileInfo>
#include <cstdio>

#include "cli/Commands.h"
#include "document/Etifiler.h"
#include "document/TLabelDocument.h"
#include "platform/Errors.h"
#include "stocks/StockCatalogue.h"

namespace {
int Usage()
{
    std::fputs("usage: vornixlabel-cli new --stock NUMBER [--orientation 0|1] -o FILE\n", stderr);
    return 2;
}
} // namespace

int RunNew(const QStringList& args)
{
    int number = -1;
    int orientation = -1;
    QString out;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Every recognised option takes a value, so any argument in last place is a usage error.
        if (i + 1 >= args.size())
            return Usage();
        bool ok = true;
        if (a == "--stock")
            number = args[++i].toInt(&ok);
        else if (a == "--orientation") {
            orientation = args[++i].toInt(&ok);
            ok = ok && (orientation == 0 || orientation == 1);
        } else if (a == "-o")
            out = args[++i];
        else
            return Usage();
        if (!ok)
            return Usage();
    }
    if (number < 0 || out.isEmpty())
        return Usage();

    const std::vector<TStockEntry> stocks = LoadAllStocks();
    const TStockEntry* chosen = nullptr;
    // There is no early exit, so when several entries share a number the last one wins. The
    // pointer stays valid because stocks lives until the function returns.
    for (const TStockEntry& entry : stocks)
        if (entry.Number == number)
            chosen = &entry;
    if (!chosen) {
        std::fprintf(stderr, "vornixlabel-cli: no stock number %d (see 'vornixlabel-cli stocks')\n", number);
        return 2;
    }
    TLabelDocument document;
    document.Sheet().Assign(*chosen->Sheet);
    if (orientation >= 0) {
        // Only a change of orientation is refused on a stock that cannot be turned; asking for the
        // orientation it already has passes.
        if (orientation != document.Sheet().Orientation() && (document.Sheet().Restrictions() & TEtikett::rsNoTurn)) {
            std::fprintf(stderr, "vornixlabel-cli: stock %d cannot be turned\n", number);
            return 2;
        }
        document.Sheet().SetOrientation(std::uint8_t(orientation));
    }
    try {
        TEtikettFiler filer(&document);
        filer.SaveToFile(QFileInfo(out).absoluteFilePath());
    } catch (const ELocalizedError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
    return 0;
}
