#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/SheetJson.h"
#include "stocks/StockCatalogue.h"

int RunStocks(const QStringList& args)
{
    if (!args.isEmpty()) {
        std::fputs("usage: vornixlabel-cli stocks\n", stderr);
        return 2;
    }
    QJsonArray list;
    for (const TStockEntry& entry : LoadAllStocks()) {
        QJsonObject o = SheetJson(*entry.Sheet);
        // An own stock under a key that is no number cannot be chosen by number.
        o.insert("number", entry.Number >= 0 ? QJsonValue(entry.Number) : QJsonValue());
        list.append(o);
    }
    std::fputs(QJsonDocument(list).toJson(QJsonDocument::Indented).constData(), stdout);
    return 0;
}
