#include "data/DataTable.h"

#include <QRegularExpression>
#include <algorithm>

int TDataTable::ColumnIndex(const QString& name) const
{
    const QString key = name.toUpper();
    for (int i = 0; i < Columns.size(); ++i)
        if (Columns.at(i).toUpper() == key)
            return i;
    return -1;
}

bool TDataTable::RowEmpty(int row) const
{
    if (row < 0 || row >= RowCount())
        return true;
    for (const QString& field : Rows[std::size_t(row)])
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

bool TDataRecord::Value(const QString& column, QString& value) const
{
    if (Table == nullptr || Row < 0 || Row >= Table->RowCount())
        return false;
    const int c = Table->ColumnIndex(column);
    if (c < 0)
        return false;
    const QStringList& fields = Table->Rows[std::size_t(Row)];
    value = c < fields.size() ? fields.at(c) : QString();
    return true;
}

QString SubstituteColumns(const QString& text, const TDataRecord& record)
{
    QString result;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        result += QStringView(text).mid(pos, open - pos);
        QString value;
        if (record.Value(text.mid(open + 1, close - open - 1), value))
            result += value;
        else
            result += QStringView(text).mid(open, close - open + 1);
        pos = close + 1;
    }
    result += QStringView(text).mid(pos);
    return result;
}

std::vector<int> DataLabelRows(const TDataTable& table, const std::optional<std::vector<int>>& rows,
                               const QString& copiesColumn)
{
    int copiesIndex = -1;
    if (!copiesColumn.isEmpty()) {
        copiesIndex = table.ColumnIndex(copiesColumn);
        if (copiesIndex < 0)
            throw EDataError(QStringLiteral("IDS_DATANOCOLUMN"), {table.Source, copiesColumn});
    }
    std::vector<int> labels;
    const auto add = [&](int row) {
        if (row < 0 || row >= table.RowCount() || table.RowEmpty(row))
            return;
        int copies = 1;
        if (copiesIndex >= 0) {
            bool ok = false;
            const int n = table.Rows[std::size_t(row)].value(copiesIndex).trimmed().toInt(&ok);
            if (ok)
                copies = std::min(n, kMaxRowCopies);
        }
        for (int i = 0; i < copies; ++i)
            labels.push_back(row);
    };
    if (!rows) {
        for (int row = 0; row < table.RowCount(); ++row)
            add(row);
    } else {
        for (int row : *rows)
            add(row);
    }
    return labels;
}

bool ParseRowSelection(const QString& text, int rowCount, std::vector<int>& rows)
{
    rows.clear();
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0) {
        for (int i = 0; i < rowCount; ++i)
            rows.push_back(i);
        return true;
    }
    static const QRegularExpression part(QStringLiteral("^\\s*(\\d{1,9})\\s*(?:(-)\\s*(\\d{1,9})?)?\\s*$"));
    const QStringList parts = t.split(QLatin1Char(','));
    for (const QString& p : parts) {
        const auto m = part.match(p);
        if (!m.hasMatch())
            return false;
        const int from = m.captured(1).toInt();
        const bool range = !m.captured(2).isEmpty();
        const int to = !range ? from : m.captured(3).isEmpty() ? rowCount : m.captured(3).toInt();
        if (from < 1 || (range && !m.captured(3).isEmpty() && to < from))
            return false;
        for (int r = from; r <= std::min(to, rowCount); ++r)
            rows.push_back(r - 1);
    }
    return true;
}
