/*
 * Keeps a design's named fields in three index-aligned lists of identifiers, names and values, and
 * moves the names to and from section "Felder" of the settings store. AddField is the only place
 * identifiers are made: it hands out FNextId and counts it up, so RemoveAt and Exchange never
 * renumber a field, and Clear starts the numbering over at kFirstId. Lookups by identifier go
 * through IndexOf and answer NotFoundText() on a miss. Edit runs the installed dialog handler on a
 * copy and assigns the copy back, and SetFieldListDialogHandler replaces that handler.
 */
#include "fields/TFeldListe.h"

#include <QSet>
#include <algorithm>

#include "settings/KtRegIniFile.h"

namespace {
const QString kSection = QStringLiteral("Felder");
const QString kCountKey = QStringLiteral("Anzahl");
// Stands for a missing key: such entries are skipped, the numbering of the rest stays.
const QString kMissing = QStringLiteral("sy96");

// A function-local static, built on first use; it starts empty, which Edit treats as no dialog
// installed.
TFieldListDialogHandler& DialogHandler()
{
    static TFieldListDialogHandler handler;
    return handler;
}

// True only for a nonempty run of ASCII digits, e.g. "12"; "", "-1" and "1a" are false.
bool IsNumberName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (QChar c : name)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

QString TFeldListe::NotFoundText()
{
    return QStringLiteral("<Nicht gefunden>");
}

QStringList TFeldListe::DefaultNames()
{
    return {QStringLiteral("Titel1"),          QStringLiteral("Spieldauer1"),
            QStringLiteral("Kategorie1"),      QStringLiteral("Hauptdarsteller1"),
            QStringLiteral("Beschreibung1"),   QStringLiteral("Titel2"),
            QStringLiteral("Spieldauer2"),     QStringLiteral("Kategorie2"),
            QStringLiteral("Hauptdarsteller2"), QStringLiteral("Beschreibung2"),
            QStringLiteral("Kassettenlänge"),  QStringLiteral("Kassettennummer")};
}

void TFeldListe::Clear()
{
    FIds.clear();
    FNames.clear();
    FValues.clear();
    // After Clear the next AddField returns kFirstId again.
    FNextId = kFirstId;
}

int TFeldListe::AddField(const QString& name, const QString& value)
{
    // Post-increment: the first field after Clear gets 100001 and FNextId becomes 100002.
    const int id = FNextId++;
    FIds.append(QString::number(id));
    FNames.append(name);
    FValues.append(value);
    return id;
}

int TFeldListe::IndexOf(const QString& id) const
{
    // Identifiers are compared as strings, so "0100001" finds nothing; -1 on a miss.
    return FIds.indexOf(id);
}

int TFeldListe::IndexOf(int id) const
{
    return IndexOf(QString::number(id));
}

QString TFeldListe::NameOf(const QString& id) const
{
    const int i = IndexOf(id);
    return i < 0 ? NotFoundText() : FNames.at(i);
}

QString TFeldListe::NameOf(int id) const
{
    return NameOf(QString::number(id));
}

QString TFeldListe::ValueOf(const QString& id) const
{
    const int i = IndexOf(id);
    return i < 0 ? NotFoundText() : FValues.at(i);
}

QString TFeldListe::ValueOf(int id) const
{
    return ValueOf(QString::number(id));
}

bool TFeldListe::SetValue(const QString& id, const QString& value)
{
    const int i = IndexOf(id);
    if (i < 0)
        return false;
    FValues[i] = value;
    return true;
}

bool TFeldListe::SetValue(int id, const QString& value)
{
    return SetValue(QString::number(id), value);
}

void TFeldListe::SetDefaults()
{
    // Clear resets the numbering first, so the twelve default names get 100001 to 100012.
    Clear();
    for (const QString& name : DefaultNames())
        AddField(name, QString());
}

void TFeldListe::Assign(const TFeldListe& other)
{
    FIds = other.FIds;
    FNames = other.FNames;
    FValues = other.FValues;
    // FNextId is copied too, so fields added to the copy continue the original's numbering instead
    // of reusing identifiers.
    FNextId = other.FNextId;
}

void TFeldListe::SaveNames(TKtRegIniFile& store) const
{
    // Only the count and the numbered names are replaced: other values of the section
    // ("NamenZeigen") are settings of their own and survive.
    QStringList names;
    // Stale numbered keys go first: saving 3 names over 5 saved ones would otherwise leave keys
    // "3" and "4" behind.
    store.ReadSection(kSection, names);
    for (const QString& name : names)
        if (IsNumberName(name) || name.compare(kCountKey, Qt::CaseInsensitive) == 0)
            store.DeleteValue(kSection, name);
    store.WriteInteger(kSection, kCountKey, Count());
    for (int i = 0; i < Count(); ++i)
        store.WriteString(kSection, QString::number(i), FNames.at(i));
}

void TFeldListe::SaveNames() const
{
    SaveNames(Settings());
}

void TFeldListe::LoadNames(const TKtRegIniFile& store)
{
    // -1 when the key is missing; a count of zero or below falls back to the built-in names.
    const int count = store.ReadInteger(kSection, kCountKey, -1);
    if (count <= 0) {
        SetDefaults();
        return;
    }
    Clear();
    // Every read of the store scans the section, so only keys that exist are read.
    QStringList stored;
    store.ReadSection(kSection, stored);
    const QSet<QString> present(stored.cbegin(), stored.cend());
    // With "Anzahl" at 5000 only keys 0 to 999 are read.
    const int n = std::min(count, kMaxStoredFields);
    for (int i = 0; i < n; ++i) {
        const QString key = QString::number(i);
        // A missing key is skipped and later names keep their order; identifiers still come
        // consecutively from AddField. With no numbered key at all the list stays empty rather
        // than taking the defaults.
        if (!present.contains(key))
            continue;
        const QString name = store.ReadString(kSection, key, kMissing);
        if (name != kMissing)
            AddField(name, QString());
    }
}

void TFeldListe::LoadNames()
{
    LoadNames(Settings());
}

bool TFeldListe::Edit()
{
    const TFieldListDialogHandler& handler = DialogHandler();
    // Without a handler the list is untouched, yet Edit still reports true.
    if (!handler)
        return true;
    TFeldListe copy;
    copy.Assign(*this);
    handler(copy);
    Assign(copy);
    return true;
}

void TFeldListe::RenameAt(int index, const QString& name)
{
    FNames[index] = name;
}

void TFeldListe::RemoveAt(int index)
{
    // All three lists drop the same index so they stay aligned; the identifier is not handed out
    // again because FNextId is not lowered.
    FIds.removeAt(index);
    FNames.removeAt(index);
    FValues.removeAt(index);
}

void TFeldListe::Exchange(int a, int b)
{
    FIds.swapItemsAt(a, b);
    FNames.swapItemsAt(a, b);
    FValues.swapItemsAt(a, b);
}

void SetFieldListDialogHandler(TFieldListDialogHandler handler)
{
    // Replaces the shared static that Edit consults on each call.
    DialogHandler() = std::move(handler);
}
