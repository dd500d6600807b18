/*
 * Builds the lists of label stocks from two sources: a JSON catalogue in the resources, and the
 * user's own sheets kept in a settings section. ParseStockCatalogue checks each array element
 * through ReadEntry and its field readers. It numbers entries by their position in the array and
 * stops before kFirstOwnStockNumber, so built-in and own numbers never meet. LoadOwnStocks sorts
 * the stored sheets by the number in their keys, and LoadAllStocks appends them after the built-in
 * ones. NextOwnStockNumber, SaveOwnStock and DeleteOwnStock maintain the own section.
 */
#include "stocks/StockCatalogue.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Resources.h"
#include "settings/KtRegIniFile.h"

Q_LOGGING_CATEGORY(lcCatalogue, "vornix.stocks.catalogue")

namespace {
// A missing field is accepted only when it is optional, and then the value keeps its default;
// anything other than a finite number from 0 to 10000 fails.
bool ReadLength(const QJsonObject& o, const char* name, float& value, bool required = true)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (v.isUndefined())
        return !required;
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (!std::isfinite(d) || d < 0 || d > 10000)
        return false;
    value = float(d);
    return true;
}

// A required whole number from 1 to kMaxLabels; 2.5, 0 or a missing field all fail.
bool ReadCount(const QJsonObject& o, const char* name, int& value)
{
    const QJsonValue v = o.value(QLatin1String(name));
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    if (d != std::floor(d) || d < 1 || d > TEtikett::kMaxLabels)
        return false;
    value = int(d);
    return true;
}

// A sheet from one catalogue object; false when a field is missing or out of range.
bool ReadEntry(const QJsonObject& o, TEtikett& sheet, QStringList& tags)
{
    // Optional fields start at their defaults: paper of 210 by 297 and a corner radius of 0.
    float width = 0, height = 0, left = 0, top = 0, gapX = 0, gapY = 0, radius = 0;
    float paperWidth = 210, paperHeight = 297;
    int columns = 0, rows = 0;
    const QString name = o.value("name").toString();
    // A width or height of 0 passes ReadLength but is refused here. The product of columns and
    // rows is taken in 64 bits so it cannot overflow; 3 columns by 8 rows gives 24 labels.
    const bool ok = !name.isEmpty() && ReadLength(o, "labelWidth", width) && ReadLength(o, "labelHeight", height)
        && ReadLength(o, "marginLeft", left) && ReadLength(o, "marginTop", top) && ReadLength(o, "gapX", gapX)
        && ReadLength(o, "gapY", gapY) && ReadLength(o, "cornerRadius", radius, false)
        && ReadLength(o, "paperWidth", paperWidth, false) && ReadLength(o, "paperHeight", paperHeight, false)
        && ReadCount(o, "columns", columns) && ReadCount(o, "rows", rows) && width > 0 && height > 0
        && std::int64_t(columns) * rows <= TEtikett::kMaxLabels;
    if (!ok)
        return false;
    sheet.SetLabelWidth(width);
    sheet.SetLabelHeight(height);
    sheet.SetMarginLeft(left);
    sheet.SetMarginTop(top);
    sheet.SetGapX(gapX);
    sheet.SetGapY(gapY);
    sheet.SetColumns(columns);
    sheet.SetRows(rows);
    sheet.SetCornerRadius(radius);
    sheet.SetPaperWidth(paperWidth);
    sheet.SetPaperHeight(paperHeight);
    sheet.SetCutMarks(o.value("cutMarks").toString());
    sheet.SetName(name);
    sheet.SetArticle(o.value("article").toString());
    // Tags that are not strings come through as empty strings.
    for (const QJsonValue& t : o.value("tags").toArray())
        tags << t.toString();
    return true;
}
} // namespace

std::vector<TStockEntry> ParseStockCatalogue(const QByteArray& json)
{
    std::vector<TStockEntry> entries;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        qCWarning(lcCatalogue, "stock catalogue unreadable: %s", qPrintable(error.errorString()));
        return entries;
    }
    // A document without a stocks array, or whose top level is not an object, yields no entries.
    const QJsonArray list = doc.object().value("stocks").toArray();
    int number = 0;
    for (const QJsonValue& value : list) {
        // Numbers follow the file's order, so a bad entry does not renumber the rest.
        ++number;
        // Only numbers 1 to 100 are built in; the 101st element ends the parse.
        if (number >= kFirstOwnStockNumber) {
            qCWarning(lcCatalogue, "stock catalogue has more entries than numbers; the rest is left out");
            break;
        }
        TStockEntry entry;
        entry.Sheet = std::make_unique<TEtikett>();
        // A damaged entry still uses up its number: if the third element is damaged, the list
        // holds 1, 2 and 4.
        if (!ReadEntry(value.toObject(), *entry.Sheet, entry.Tags)) {
            qCWarning(lcCatalogue, "stock catalogue entry %d is damaged", number);
            continue;
        }
        entry.Number = number;
        entry.Key = QString::number(number);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<TStockEntry> LoadBuiltinStocks()
{
    EnsureResources();
    QFile file(QStringLiteral(":/stocks/catalogue.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcCatalogue, "stock catalogue missing");
        return {};
    }
    return ParseStockCatalogue(file.readAll());
}

std::vector<TStockEntry> LoadOwnStocks()
{
    QStringList keys;
    Settings().ReadSection(kOwnStocksSection, keys);
    std::vector<TStockEntry> entries;
    for (const QString& key : keys) {
        TStockEntry entry;
        entry.Sheet = std::make_unique<TEtikett>();
        if (!entry.Sheet->LoadFromSettings(kOwnStocksSection, key))
            continue;
        bool ok = false;
        // The key " 105" gives 105, while a key such as "abc" gives -1.
        const int number = key.trimmed().toInt(&ok);
        entry.Number = ok ? number : -1;
        entry.Key = key;
        entries.push_back(std::move(entry));
    }
    // By number rather than by the text of the key, so 1000 follows 999; keys that are no
    // number come last.
    std::stable_sort(entries.begin(), entries.end(), [](const TStockEntry& a, const TStockEntry& b) {
        // The stable sort keeps keys that are not numbers in the order the settings returned them.
        const bool aNumber = a.Number >= 0, bNumber = b.Number >= 0;
        if (aNumber != bNumber)
            return aNumber;
        return a.Number < b.Number;
    });
    return entries;
}

std::vector<TStockEntry> LoadAllStocks()
{
    // Own entries are moved, because each holds its sheet through a unique_ptr.
    std::vector<TStockEntry> entries = LoadBuiltinStocks();
    std::vector<TStockEntry> own = LoadOwnStocks();
    for (TStockEntry& e : own)
        entries.push_back(std::move(e));
    return entries;
}

int NextOwnStockNumber(const std::vector<TStockEntry>& entries)
{
    // Starting at 100 makes an empty or built-in-only list give 101; with own numbers 101 and 105,
    // the result is 106.
    int highest = kFirstOwnStockNumber - 1;
    for (const TStockEntry& e : entries)
        highest = std::max(highest, e.Number);
    if (highest < std::numeric_limits<int>::max())
        return highest + 1;
    // A hand-edited key took the last number: take the first free one instead.
    int number = kFirstOwnStockNumber;
    // Searches upward from 101 for the first number that no entry uses.
    while (std::any_of(entries.begin(), entries.end(), [&](const TStockEntry& e) { return e.Number == number; }))
        ++number;
    return number;
}

QString OwnStockArticle(float labelWidth, float labelHeight, const QLocale& locale)
{
    // Group separators are left out, so a width of 1000 is written without a thousands separator.
    QLocale numbers = locale;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return numbers.toString(double(labelWidth), 'f', 1) + QStringLiteral(" x ")
        + numbers.toString(double(labelHeight), 'f', 1) + QStringLiteral(" mm");
}

void SaveOwnStock(const TEtikett& sheet, const QString& key)
{
    sheet.SaveToSettings(kOwnStocksSection, key);
}

void DeleteOwnStock(const QString& key)
{
    Settings().DeleteValue(kOwnStocksSection, key);
}
