/*
 * Implements a text figure whose shown text is looked up by FFieldId in a design's field list.
 * Before each paint, print or clipped draw it reloads FText from that list and then hands over to
 * TText. Reading a record or snapshot rebinds the id by the stored field name through BindField,
 * which adds the field when the list lacks it. Two pieces of state are shared by all field texts:
 * the choice dialog used by EditField and the flag for drawing field names.
 */
#include "figures/FieldText.h"

#include <QJsonObject>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/uStreamHelp.h"
#include "fields/TFeldListe.h"
#include "figures/ScaleCanvas.h"
#include "figures/TextDrawing.h"
#include "printing/TEtikettPrinter.h"

namespace {

constexpr TColor kFieldNameColor = 0x00FF8080; // RGB (128, 128, 255)
// With the byte layout that kFieldNameColor's note shows, the low byte is red, so this is pure
// red.
constexpr TColor kOverflowRed = 0x000000FF;

TFieldChoiceDialog& ChoiceDialog()
{
    // Built on first use and empty until SetFieldChoiceDialog installs one. While it is empty,
    // EditField returns false.
    static TFieldChoiceDialog dialog;
    return dialog;
}

// One switch for every field text, read by Paint through ShowFieldNames.
bool gShowFieldNames = false;


} // namespace

void SetFieldChoiceDialog(TFieldChoiceDialog dialog)
{
    ChoiceDialog() = std::move(dialog);
}

void TFieldText::SetShowFieldNames(bool show)
{
    gShowFieldNames = show;
}

bool TFieldText::ShowFieldNames()
{
    return gShowFieldNames;
}

TFieldText::TFieldText(TFigureOwner* owner) : TText(owner)
{
    FKind = fkFieldText;
}

TFeldListe* TFieldText::FieldList() const
{
    // With no owning design there is no list, and the getters return TFeldListe::NotFoundText
    // instead.
    TEinzelEtikett* design = OwnerDesign();
    return design != nullptr ? &design->Fields() : nullptr;
}

TFeldListe* TFieldText::FieldList(TEtikettFiler& filer) const
{
    // While a filer reads or writes a design, that design's list takes precedence. Without one it
    // falls back to the document's current design.
    return filer.FCurrentDesign != nullptr ? &filer.FCurrentDesign->Fields() : FieldList();
}

QString TFieldText::GetFieldValue() const
{
    const TFeldListe* list = FieldList();
    return list != nullptr ? list->ValueOf(FFieldId) : TFeldListe::NotFoundText();
}

QString TFieldText::GetFieldName() const
{
    const TFeldListe* list = FieldList();
    return list != nullptr ? list->NameOf(FFieldId) : TFeldListe::NotFoundText();
}

void TFieldText::SetFieldValue(const QString& value)
{
    if (TFeldListe* list = FieldList())
        list->SetValue(FFieldId, value);
}

void TFieldText::DrawFieldName(TScaleCanvas& canvas)
{
    SelectScreenLabelClip();
    TFont font;
    font.Name = QStringLiteral("Arial");
    // The name is drawn in 8 point Arial at a fixed 72 pixels per inch, and nothing is drawn once
    // the canvas reports that the font is too small.
    font.PixelsPerInch = 72;
    font.SetSize(8);
    font.Color = kFieldNameColor;
    canvas.SetFont(font);
    if (canvas.FontTooSmall())
        return;
    // In the corner away from the text.
    const unsigned flags = (FHAlign != 0 ? wfLeft : wfRight) | (FVAlign != 0 ? wfTop : wfBottom);
    TRect bounds;
    bool fits = true;
    // The bounds and fit results are not used here.
    DrawWrappedText(*canvas.Canvas(), GetFieldName(), PixelBox(canvas), bounds, fits, flags, FAngle);
}

void TFieldText::Paint()
{
    TScaleCanvas* canvas = ScreenCanvas();
    if (!canvas)
        return;
    TPoint points[5];
    TRect bounds;
    GetPolygon(*canvas, points, bounds);
    // Nothing is drawn when the figure's polygon lies outside the window's update rect.
    if (!RectsMeet(bounds, FWindow->UpdateRect()))
        return;
    if (gShowFieldNames)
        DrawFieldName(*canvas);
    // The value is reloaded on every paint, so a change in the field list shows here without any
    // change to the figure.
    FText = GetFieldValue();
    {
        // The suppression is scoped to the base paint only, so DrawFrame below runs without it.
        const TLabelClipSuppression suppress;
        TText::Paint();
    }
    // When FTextFits is false after the base paint, a kOverflowRed frame marks the figure.
    if (!FTextFits)
        DrawFrame(*canvas, kOverflowRed);
}

void TFieldText::PaintTo(TScaleCanvas& canvas)
{
    FText = GetFieldValue();
    TText::PaintTo(canvas);
}

void TFieldText::Print(TScaleCanvas& canvas)
{
    TEtikettPrinter* printer = canvas.Printer();
    // Without a print engine nothing is printed, not even the base text.
    if (printer == nullptr)
        return;
    const TEinzelEtikett* design = printer->Design();
    // The printer's design list may differ from the document's current one. Without a design, the
    // current design's value is used.
    FText = design != nullptr ? design->Fields().ValueOf(FFieldId) : GetFieldValue();
    TText::Print(canvas);
}

void TFieldText::PaintClipped(TScaleCanvas& canvas)
{
    // Skips all work when the figure's pixel rect misses the canvas clip, and selects the label
    // clip before the base draws.
    if (!RectsMeet(GetPixelRect(canvas), canvas.ClipRect()))
        return;
    SelectCanvasLabelClip(canvas);
    FText = GetFieldValue();
    TText::PaintClipped(canvas);
}

void TFieldText::WriteData(TEtikettFiler& filer)
{
    TText::WriteData(filer);
    const TFeldListe* list = FieldList(filer);
    // After the base data come three strings in this order: id, name and value. The name and value
    // let a reader rebind to a list whose ids differ.
    filer.WriteString(FFieldId);
    filer.WriteString(list != nullptr ? list->NameOf(FFieldId) : TFeldListe::NotFoundText());
    filer.WriteString(list != nullptr ? list->ValueOf(FFieldId) : TFeldListe::NotFoundText());
}

void TFieldText::ReadData(TEtikettFiler& filer)
{
    TText::ReadData(filer);
    // These reads must match WriteData's order. A list being present lets BindField replace the
    // stored id; otherwise the stored id is kept.
    FFieldId = filer.ReadString();
    const QString name = filer.ReadString();
    const QString value = filer.ReadString();
    BindField(FieldList(filer), name, value);
}

void TFieldText::WriteSnapshot(TMemoryStream& stream)
{
    TText::WriteSnapshot(stream);
    // Snapshots use the document's current list, never a filer's, with the same three strings as
    // the file record.
    const TFeldListe* list = FieldList();
    StreamWriteString(stream, FFieldId);
    StreamWriteString(stream, list != nullptr ? list->NameOf(FFieldId) : TFeldListe::NotFoundText());
    StreamWriteString(stream, list != nullptr ? list->ValueOf(FFieldId) : TFeldListe::NotFoundText());
}

void TFieldText::ReadSnapshot(TMemoryStream& stream)
{
    TText::ReadSnapshot(stream);
    FFieldId = StreamReadString(stream);
    const QString name = StreamReadString(stream);
    const QString value = StreamReadString(stream);
    BindField(FieldList(), name, value);
}

void TFieldText::BindField(TFeldListe* list, const QString& name, const QString& value)
{
    if (list == nullptr)
        return;
    // Matching is by name, and with duplicate names the first one wins. For example, a stored name
    // at index 3 takes IdAt(3), and the stored value is written only if that field's value is
    // empty. A name not in the list adds a new field, and its returned number becomes the id.
    const int index = list->Names().indexOf(name);
    if (index < 0) {
        FFieldId = QString::number(list->AddField(name, value));
        return;
    }
    FFieldId = list->IdAt(index);
    if (list->ValueAt(index).isEmpty())
        list->SetValue(FFieldId, value);
}

bool TFieldText::EditField()
{
    TFeldListe* list = FieldList();
    // There is nothing to edit when there is no list, the list is empty, or no dialog is
    // installed.
    if (list == nullptr || list->Count() == 0 || !ChoiceDialog())
        return false;
    // An id not in the list (IndexOf returning -1) starts the dialog on the first field.
    int selected = std::max(0, list->IndexOf(FFieldId));
    QString value = list->ValueAt(selected);
    // The dialog may change both selected and value. A false return means it was cancelled.
    if (!ChoiceDialog()(list->Names(), list->Values(), selected, value))
        return false;
    // A choice out of range still counts as accepted but changes nothing.
    if (selected < 0 || selected >= list->Count())
        return true;
    // The chosen index is mapped back through its name, so with names A, B, A a choice of 2 binds
    // index 0.
    const int index = list->Names().indexOf(list->NameAt(selected));
    if (index < 0)
        return true;
    FFieldId = list->IdAt(index);
    // The list is written only when the value really changed.
    if (value != list->ValueAt(index))
        list->SetValue(FFieldId, value);
    Invalidate();
    return true;
}

std::unique_ptr<TFigure> TFieldText::Clone() const
{
    // The copy belongs to FChild; Assign then copies the base state and the field id.
    auto copy = MakeFigure<TFieldText>(FChild);
    copy->Assign(*this);
    return copy;
}

void TFieldText::Assign(const TFigure& source)
{
    TText::Assign(source);
    // Only another field text supplies an id; a plain TText source leaves this one's id unchanged.
    if (const auto* text = dynamic_cast<const TFieldText*>(&source))
        FFieldId = text->FFieldId;
}

QString TFieldText::ClassName() const
{
    return QStringLiteral("TFieldText");
}

std::uint8_t TFieldText::FileCode() const
{
    return fcFieldText;
}

void TFieldText::DescribeFields(QJsonObject& fields) const
{
    TText::DescribeFields(fields);
    fields["fieldId"] = FFieldId;
}
