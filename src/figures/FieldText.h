#pragma once
// A text whose content is the value of a named field of the design's field list. The value
// lives in the list, not in the figure: every field text bound to a field shows its value.

#include <QStringList>
#include <functional>

#include "figures/Text.h"

class TFeldListe;

// The field choice dialog ("Feld auswählen"): shows the names, works on its own copy of the
// values, and returns the chosen index with the text of its value memo. The user interface
// installs it; without one EditField does nothing.
using TFieldChoiceDialog =
    std::function<bool(const QStringList& names, const QStringList& values, int& selected, QString& value)>;
void SetFieldChoiceDialog(TFieldChoiceDialog dialog);

class TFieldText : public TText {
public:
    explicit TFieldText(TFigureOwner* owner);

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    // Only with a print engine: the value from the field list of the design it prints.
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;

    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    const QString& FieldId() const { return FFieldId; }
    void SetFieldId(const QString& id) { FFieldId = id; Invalidate(); }
    // Of the field in the current design's field list.
    QString GetFieldValue() const;
    QString GetFieldName() const;
    void SetFieldValue(const QString& value);

    // Chooses the field and edits its value; false when cancelled. A changed value is set
    // in the field list; the design then refreshes its field texts.
    bool EditField();

    // "Feldnamen anzeigen": the field's name drawn beside the text on screen.
    static void SetShowFieldNames(bool show);
    static bool ShowFieldNames();

private:
    // The field list of the document's current design; of the design being read or written.
    TFeldListe* FieldList() const;
    TFeldListe* FieldList(TEtikettFiler& filer) const;
    // Binds to the field of the stored name in the list, adding it when missing.
    void BindField(TFeldListe* list, const QString& name, const QString& value);
    void DrawFieldName(TScaleCanvas& canvas);

    QString FFieldId = QStringLiteral("100001");
};
