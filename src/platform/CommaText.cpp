#include "platform/CommaText.h"

namespace {
bool NeedsQuotes(const QString& item)
{
    for (const QChar c : item)
        if (c.unicode() <= ' ' || c == ',' || c == '"')
            return true;
    return item.isEmpty();
}
} // namespace

QString ToCommaText(const QStringList& items)
{
    QStringList parts;
    parts.reserve(items.size());
    for (const QString& item : items) {
        if (NeedsQuotes(item))
            parts << '"' + QString(item).replace("\"", "\"\"") + '"';
        else
            parts << item;
    }
    return parts.join(',');
}

QStringList FromCommaText(const QString& text)
{
    QStringList items;
    qsizetype i = 0;
    // A NUL ends the list, as it ends the text on the original platform.
    const qsizetype nul = text.indexOf(QChar(0));
    const qsizetype n = nul >= 0 ? nul : text.size();
    auto skipBlanks = [&] {
        while (i < n && text[i].unicode() <= ' ' && text[i].unicode() > 0)
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < n && text[i] != ',' && text[i].unicode() > ' ')
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == ',') {
            ++i;
            skipBlanks();
            if (i == n)
                items << QString();
        }
    }
    return items;
}

QString CommaTextValue(const QStringList& items, const QString& name, bool* found)
{
    for (const QString& item : items) {
        const qsizetype eq = item.indexOf('=');
        if (eq >= 0 && item.left(eq).compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return item.mid(eq + 1);
        }
    }
    if (found)
        *found = false;
    return {};
}
