#pragma once
// The named gradient presets of the fill dialog, kept in "Gradient.ini" in the user data
// folder: one section per name; the section "LastGradient" holds the gradient last confirmed
// and is not listed among the presets. Every operation reads the file afresh and writes its
// change back at once.

#include <QString>
#include <QStringList>

class TFillData;

class TGradientPresets {
public:
    static inline const QString kLastGradient = QStringLiteral("LastGradient");

    // "Gradient.ini" in the user data folder.
    TGradientPresets();
    explicit TGradientPresets(QString fileName);

    const QString& FileName() const { return FFileName; }

    // The preset names in file order, without "LastGradient".
    QStringList Names() const;
    bool Exists(const QString& name) const;
    // Loads type, offsets, angle, colour count and stops into the fill (its kind and border
    // stay); false and nothing changed when the section has no "Typ".
    bool Load(const QString& name, TFillData& fill) const;
    // Erases the section and writes it anew; false when the file could not be written.
    bool Save(const QString& name, const TFillData& fill) const;
    bool Erase(const QString& name) const;

    bool LoadLast(TFillData& fill) const { return Load(kLastGradient, fill); }
    bool SaveLast(const TFillData& fill) const { return Save(kLastGradient, fill); }

    // A name as typed, trimmed; an empty one raises EValidationError (IDS_GRADIENT4).
    static QString CheckName(const QString& typed);

private:
    QString FFileName;
};
