#include "document/SpecialStocks.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "figures/MMRgn.h"
#include "locale/Localizer.h"
#include "platform/Resources.h"

Q_LOGGING_CATEGORY(lcStocks, "vornix.stocks")

namespace {
int ShapeCode(const QString& shape)
{
    if (shape == "ellipse")
        return 2;
    if (shape == "ring")
        return 3;
    return 1;
}

std::vector<TSpecialStock> Load()
{
    EnsureResources();
    QFile file(":/stocks/special_stocks.json");
    std::vector<TSpecialStock> stocks;
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcStocks, "special stock data missing");
        return stocks;
    }
    const QJsonArray list = QJsonDocument::fromJson(file.readAll()).object().value("stocks").toArray();
    for (const QJsonValue& entry : list) {
        const QJsonObject o = entry.toObject();
        TSpecialStock stock;
        stock.Article = o.value("article").toString();
        stock.Restrictions = o.value("restrictions").toInt();
        stock.VariantMirrorsX = o.value("variantMirrorsX").toBool();
        for (const QJsonValue& r : o.value("regions").toArray()) {
            const QJsonObject ro = r.toObject();
            TStockRegion region;
            region.Name = ro.value("name").toString();
            if (region.Name.startsWith('@')) {
                region.Name = Localizer().GetText(region.Name.mid(1));
                if (ro.contains("number"))
                    region.Name += " " + QString::number(ro.value("number").toInt());
            }
            region.Shape = ShapeCode(ro.value("shape").toString());
            region.Flags = ro.value("flags").toInt();
            region.Margin = float(ro.value("margin").toDouble());
            const QJsonArray g = ro.value("geometry").toArray();
            for (int i = 0; i < 4 && i < g.size(); ++i)
                region.Geometry[i] = g[i].toDouble();
            stock.Regions.push_back(region);
        }
        stocks.push_back(std::move(stock));
    }
    return stocks;
}
} // namespace

const std::vector<TSpecialStock>& SpecialStocks()
{
    static const std::vector<TSpecialStock> stocks = Load();
    return stocks;
}

const TSpecialStock* FindSpecialStock(const QString& motifKey)
{
    for (const TSpecialStock& stock : SpecialStocks())
        if (motifKey.endsWith(" " + stock.Article, Qt::CaseInsensitive))
            return &stock;
    return nullptr;
}

void BuildStockRegions(const TSpecialStock& stock, bool variant, double designWidth, TMMRgnList& list)
{
    const bool mirror = variant && stock.VariantMirrorsX;
    auto x = [&](double v) { return mirror ? designWidth - v : v; };
    for (const TStockRegion& r : stock.Regions) {
        const double* g = r.Geometry;
        switch (r.Shape) {
        case 2:
            list.AddEllipse(r.Name, r.Flags, r.Margin, x(g[0]), g[1], x(g[2]), g[3]);
            break;
        case 3:
            list.AddRing(r.Name, r.Flags, r.Margin, x(g[0]), g[1], g[2], g[3]);
            break;
        default:
            list.AddRect(r.Name, r.Flags, r.Margin, x(g[0]), g[1], x(g[2]), g[3]);
            break;
        }
    }
}
