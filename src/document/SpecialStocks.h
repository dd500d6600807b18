#pragma once
// Label stocks with named regions (disc rings, inlay sides) or a fixed orientation, read
// from the built-in data file.

#include <QString>
#include <vector>

class TMMRgnList;

struct TStockRegion {
    QString Name; // shown to the user
    int Shape = 1; // 1 rectangle, 2 ellipse, 3 ring
    int Flags = 0;
    float Margin = 0;
    double Geometry[4] = {}; // rect/ellipse: x1, y1, x2, y2; ring: cx, cy, outer, hole
};

struct TSpecialStock {
    QString Article;
    int Restrictions = 0;
    bool VariantMirrorsX = false;
    std::vector<TStockRegion> Regions;
};

const std::vector<TSpecialStock>& SpecialStocks();
// The stock whose article ends the motif key (name, blank, article); null when none.
const TSpecialStock* FindSpecialStock(const QString& motifKey);
// Fills the list with the stock's regions; in the variant, mirrored across designWidth.
void BuildStockRegions(const TSpecialStock& stock, bool variant, double designWidth, TMMRgnList& list);
