#include "figures/GradientIniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringConverter>
#include <algorithm>

#include "platform/Win1252.h"

namespace {

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line breaks would split the entry; they cannot be part of a name or value.
QString OneLine(const QString& text)
{
    QString result = text;
    result.replace(u'\r', u' ').replace(u'\n', u' ');
    return result;
}

// How a section name is stored: one line, without surrounding blanks.
QString SectionName(const QString& name)
{
    return OneLine(name).trimmed();
}

} // namespace

TGradientIniFile::TGradientIniFile(QString fileName) : FFileName(std::move(fileName))
{
    Load();
}

void TGradientIniFile::Load()
{
    QFile file(FFileName);
    if (FFileName.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    // Presets hold a few hundred bytes each; anything this large is not ours to parse.
    constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    if (file.size() > kMaxFileSize)
        return;
    const QByteArray bytes = file.readAll();
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        text = FromWin1252(bytes.constData(), bytes.size());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    TSection* current = nullptr;
    const QStringList lines = text.split(u'\n');
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            const qsizetype close = line.lastIndexOf(u']');
            const QString name = (close > 0 ? line.mid(1, close - 1) : line.mid(1)).trimmed();
            current = &FindOrAdd(name);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (current == nullptr || eq <= 0)
            continue;
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        auto it = std::find_if(current->Entries.begin(), current->Entries.end(),
                               [&](const TEntry& e) { return SameName(e.Name, name); });
        // The first of duplicate names wins, as a lookup in the file would find it.
        if (it == current->Entries.end())
            current->Entries.push_back({name, value});
    }
}

const TGradientIniFile::TSection* TGradientIniFile::Find(const QString& section) const
{
    const QString name = SectionName(section);
    for (const TSection& s : FSections)
        if (SameName(s.Name, name))
            return &s;
    return nullptr;
}

TGradientIniFile::TSection& TGradientIniFile::FindOrAdd(const QString& section)
{
    const QString name = SectionName(section);
    for (TSection& s : FSections)
        if (SameName(s.Name, name))
            return s;
    FSections.push_back({name, {}});
    return FSections.back();
}

QStringList TGradientIniFile::Sections() const
{
    QStringList names;
    for (const TSection& s : FSections)
        names << s.Name;
    return names;
}

bool TGradientIniFile::SectionExists(const QString& section) const
{
    return Find(section) != nullptr;
}

QString TGradientIniFile::ReadString(const QString& section, const QString& name, const QString& def) const
{
    if (const TSection* s = Find(section))
        for (const TEntry& e : s->Entries)
            if (SameName(e.Name, name))
                return e.Value;
    return def;
}

int TGradientIniFile::ReadInteger(const QString& section, const QString& name, int def) const
{
    const QString text = ReadString(section, name, QString());
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : def;
}

void TGradientIniFile::WriteString(const QString& section, const QString& name, const QString& value)
{
    TSection& s = FindOrAdd(section);
    const QString key = OneLine(name).trimmed();
    for (TEntry& e : s.Entries)
        if (SameName(e.Name, key)) {
            e.Value = OneLine(value);
            return;
        }
    s.Entries.push_back({key, OneLine(value)});
}

void TGradientIniFile::WriteInteger(const QString& section, const QString& name, int value)
{
    WriteString(section, name, QString::number(value));
}

void TGradientIniFile::EraseSection(const QString& section)
{
    const QString name = SectionName(section);
    std::erase_if(FSections, [&](const TSection& s) { return SameName(s.Name, name); });
}

bool TGradientIniFile::UpdateFile() const
{
    QString text;
    for (const TSection& s : FSections) {
        if (!text.isEmpty())
            text += u'\n';
        text += u'[' + s.Name + QStringLiteral("]\n");
        for (const TEntry& e : s.Entries)
            text += e.Name + u'=' + e.Value + u'\n';
    }
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text.toUtf8());
    return file.commit();
}
