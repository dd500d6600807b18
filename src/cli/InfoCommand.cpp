/*
 * Loads a label file and prints on stdout, as indented JSON, whether it was in the old or the
 * current format, its sheet, and for each design its name and a description of each figure in
 * order. Load errors go to stderr with status 1; wrong arguments give 2.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/SheetJson.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TEtikett.h"
#include "document/TLabelDocument.h"
#include "figures/Figures.h"
#include "platform/Errors.h"

namespace {
QJsonArray DesignsJson(const TLabelDocument& doc)
{
    QJsonArray designs;
    for (int i = 0; i < doc.DesignCount(); ++i) {
        const TEinzelEtikett& design = doc.Design(i);
        QJsonArray figures;
        for (int f = 0; f < design.FigureCount(); ++f)
            figures.append(DescribeFigure(*design.Figures(f)));
        designs.append(QJsonObject{{"name", doc.DesignName(i)}, {"figures", figures}});
    }
    return designs;
}
} // namespace

int RunInfo(const QStringList& args)
{
    if (args.size() != 1 || args[0].startsWith('-')) {
        std::fputs("usage: vornixlabel-cli info FILE\n", stderr);
        return 2;
    }
    try {
        TLabelDocument doc;
        TEtikettFiler filer(&doc);
        filer.LoadFromFile(args[0]);
        // The format flag is taken from the filer after the load, so it describes the file just
        // read.
        const QJsonObject info{
            {"format", filer.FOldFormat ? "old" : "current"},
            {"sheet", SheetJson(doc.Sheet())},
            {"designs", DesignsJson(doc)},
        };
        std::fputs(QJsonDocument(info).toJson(QJsonDocument::Indented).constData(), stdout);
        return 0;
    } catch (const ELocalizedError& e) {
        std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
        return 1;
    }
}
