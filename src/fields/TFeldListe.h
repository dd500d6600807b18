#pragma once
// The field list of a design: named variable fields that field texts show by identifier.
// Identifiers are decimal numbers counting up from 100001; names and values sit beside them
// in three parallel lists. The names (not the values) can be kept in the settings store as
// the default for new field lists.

#include <QString>
#include <QStringList>
#include <functional>

class TKtRegIniFile;

class TFeldListe {
public:
    static constexpr int kFirstId = 100001;
    // More fields than this are not read from the settings store: a damaged or hostile
    // "Anzahl" must not make a new design allocate or loop for ages.
    static constexpr int kMaxStoredFields = 1000;

    // An empty list; call LoadNames or SetDefaults to fill it.
    TFeldListe() = default;

    void Clear();
    // Appends a field under the next identifier and returns that identifier.
    int AddField(const QString& name, const QString& value);
    // The name (value) of the field; NotFoundText() when the identifier is unknown.
    QString NameOf(int id) const;
    QString NameOf(const QString& id) const;
    QString ValueOf(int id) const;
    QString ValueOf(const QString& id) const;
    // False when the identifier is unknown.
    bool SetValue(int id, const QString& value);
    bool SetValue(const QString& id, const QString& value);
    // The built-in default names with empty values.
    void SetDefaults();
    int Count() const { return FIds.size(); }
    void Assign(const TFeldListe& other);

    // Section "Felder" of the store: "Anzahl" and one name per key "0", "1", ...
    void SaveNames(TKtRegIniFile& store) const;
    void SaveNames() const;
    // Reads the names saved as default; the built-in names when none are saved.
    void LoadNames(const TKtRegIniFile& store);
    void LoadNames();

    // Opens the field list dialog on a copy and takes the result over; always true.
    bool Edit();

    // Index access for the dialog and field texts; indices must be valid.
    int IndexOf(int id) const;
    int IndexOf(const QString& id) const;
    QString IdAt(int index) const { return FIds.at(index); }
    QString NameAt(int index) const { return FNames.at(index); }
    QString ValueAt(int index) const { return FValues.at(index); }
    void RenameAt(int index, const QString& name);
    void RemoveAt(int index);
    // Swaps two fields, identifier, name and value together.
    void Exchange(int a, int b);

    const QStringList& Ids() const { return FIds; }
    const QStringList& Names() const { return FNames; }
    const QStringList& Values() const { return FValues; }
    int NextId() const { return FNextId; }

    static QString NotFoundText();
    static QStringList DefaultNames();

private:
    QStringList FIds;
    QStringList FNames;
    QStringList FValues;
    int FNextId = kFirstId;
};

// The dialog that edits a field list in place. The user interface installs it; without one
// Edit leaves the list as it is.
using TFieldListDialogHandler = std::function<void(TFeldListe& fields)>;
// An empty handler removes the dialog.
void SetFieldListDialogHandler(TFieldListDialogHandler handler);
