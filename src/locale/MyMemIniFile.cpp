#include "locale/MyMemIniFile.h"

#include <QStringDecoder>

void TMyMemIniFile::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
}

void TMyMemIniFile::LoadFromBytes(const QByteArray& bytes)
{
    const auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    LoadFromText(text);
}

void TMyMemIniFile::LoadFromText(const QString& text)
{
    TSection* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            if (close > 0) {
                current = &EnsureSection(line.mid(1, close - 1));
                continue;
            }
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!current || eq <= 0)
            continue;
        const QString name = line.left(eq);
        const QString value = line.mid(eq + 1);
        const QString key = name.toLower();
        auto it = current->Index.constFind(key);
        if (it != current->Index.constEnd()) {
            current->Lines[*it].Value = value;
        } else {
            current->Index.insert(key, int(current->Lines.size()));
            current->Lines.push_back({name, value});
        }
    }
}

QByteArray TMyMemIniFile::SaveToBytes() const
{
    QString out;
    for (const TSection& section : FSections) {
        out += QLatin1Char('[') + section.Name + QLatin1String("]\n");
        for (const TLine& line : section.Lines)
            out += line.Name + QLatin1Char('=') + line.Value + QLatin1Char('\n');
        out += QLatin1Char('\n');
    }
    return out.toUtf8();
}

const TMyMemIniFile::TSection* TMyMemIniFile::FindSection(const QString& name) const
{
    auto it = FSectionIndex.constFind(name.toLower());
    return it == FSectionIndex.constEnd() ? nullptr : &FSections[*it];
}

TMyMemIniFile::TSection& TMyMemIniFile::EnsureSection(const QString& name)
{
    const QString key = name.toLower();
    auto it = FSectionIndex.constFind(key);
    if (it != FSectionIndex.constEnd())
        return FSections[*it];
    FSectionIndex.insert(key, int(FSections.size()));
    FSections.push_back({name, {}, {}});
    return FSections.back();
}

bool TMyMemIniFile::ValueExists(const QString& section, const QString& name) const
{
    const TSection* s = FindSection(section);
    return s && s->Index.contains(name.toLower());
}

QString TMyMemIniFile::ReadString(const QString& section, const QString& name, const QString& fallback) const
{
    const TSection* s = FindSection(section);
    if (!s)
        return fallback;
    auto it = s->Index.constFind(name.toLower());
    return it == s->Index.constEnd() ? fallback : s->Lines[*it].Value;
}

void TMyMemIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    TSection& s = EnsureSection(section);
    const QString key = name.toLower();
    auto it = s.Index.constFind(key);
    if (it != s.Index.constEnd()) {
        s.Lines[*it].Value = value;
        return;
    }
    s.Index.insert(key, int(s.Lines.size()));
    s.Lines.push_back({name, value});
}

QStringList TMyMemIniFile::Sections() const
{
    QStringList result;
    for (const TSection& s : FSections)
        result << s.Name;
    return result;
}

QStringList TMyMemIniFile::Names(const QString& section) const
{
    QStringList result;
    if (const TSection* s = FindSection(section))
        for (const TLine& line : s->Lines)
            result << line.Name;
    return result;
}

void TMyMemIniFile::Merge(const TMyMemIniFile& other)
{
    for (const TSection& s : other.FSections)
        for (const TLine& line : s.Lines)
            WriteString(s.Name, line.Name, line.Value);
}
