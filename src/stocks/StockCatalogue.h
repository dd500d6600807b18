#pragma once
// The label stocks the user picks from: the built-in catalogue (a data file among the
// program's resources, numbered 1..N in its order) and the user's own stocks, kept in the
// settings section "Vorlagen" under numbers from 101.

#include <QByteArray>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "document/TEtikett.h"

struct TStockEntry {
    // The entry's number as listed: 1..N built in, 101 and above the user's; -1 when an own
    // stock's settings key is not a number.
    int Number = -1;
    // The text the selection list shows for the number (the settings key of own stocks).
    QString Key;
    std::unique_ptr<TEtikett> Sheet;
    // Extra search words of the filter (built-in entries only).
    QStringList Tags;
};

inline constexpr int kFirstOwnStockNumber = 101;
inline const QString kOwnStocksSection = QStringLiteral("Vorlagen");

// Only own stocks may be changed or deleted.
inline bool IsOwnStockNumber(int number) { return number >= kFirstOwnStockNumber; }

// The built-in catalogue from the resources. An entry that does not describe a usable sheet
// is left out (and logged).
std::vector<TStockEntry> LoadBuiltinStocks();
// The same from the JSON text of a catalogue.
std::vector<TStockEntry> ParseStockCatalogue(const QByteArray& json);

// The user's own stocks from the settings, ordered by number; values that do not parse are
// left out.
std::vector<TStockEntry> LoadOwnStocks();

// Built-in entries followed by own stocks: the selection list.
std::vector<TStockEntry> LoadAllStocks();

// The number for a new own stock: one above the highest own number, at least 101.
int NextOwnStockNumber(const std::vector<TStockEntry>& entries);

// The article of an own stock: width and height with one decimal, "63,5 x 38,1 mm".
QString OwnStockArticle(float labelWidth, float labelHeight, const QLocale& locale = QLocale());

// Writes the sheet as own stock under its number, or removes it.
void SaveOwnStock(const TEtikett& sheet, const QString& key);
void DeleteOwnStock(const QString& key);
