#pragma once
// Comma lists as string lists of the original platform write and read them: an item that
// holds a comma, a blank, a control character or a quote is enclosed in double quotes (with
// inner quotes doubled); unquoted blanks separate items too.

#include <QString>
#include <QStringList>

QString ToCommaText(const QStringList& items);
QStringList FromCommaText(const QString& text);
// The value of the first "name=value" item whose name matches, ignoring case.
QString CommaTextValue(const QStringList& items, const QString& name, bool* found = nullptr);
