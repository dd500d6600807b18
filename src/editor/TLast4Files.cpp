#include "editor/TLast4Files.h"

#include "settings/KtRegIniFile.h"

namespace {
const QString kSection = QStringLiteral("RecentFiles");

QString ValueName(int i)
{
    return QStringLiteral("File") + QString::number(i);
}
} // namespace

void TLast4Files::Load()
{
    Load(Settings());
}

void TLast4Files::Load(const TKtRegIniFile& store)
{
    FFiles.clear();
    for (int i = 0; i < kMaxFiles; ++i) {
        const QString path = store.ReadString(kSection, ValueName(i), QString());
        if (!path.isEmpty())
            FFiles << path;
    }
}

void TLast4Files::Save() const
{
    Save(Settings());
}

void TLast4Files::Save(TKtRegIniFile& store) const
{
    for (int i = 0; i < kMaxFiles; ++i) {
        if (i < FFiles.size())
            store.WriteString(kSection, ValueName(i), FFiles[i]);
        else
            store.DeleteValue(kSection, ValueName(i));
    }
}

void TLast4Files::Add(const QString& path)
{
    if (path.isEmpty())
        return;
    FFiles.removeAll(path);
    FFiles.prepend(path);
    while (FFiles.size() > kMaxFiles)
        FFiles.removeLast();
}

QString TLast4Files::MenuCaption(int i, const QString& path)
{
    QString escaped = path;
    escaped.replace(u'&', QStringLiteral("&&"));
    return u'&' + QString::number(i) + u' ' + escaped;
}
