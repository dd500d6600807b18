#include "document/TEinzelEtikett.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/uStreamHelp.h"
#include "pictures/Bild32.h"
#include "document/TLabelDocument.h"
#include "fields/TFeldListe.h"
#include "fields/TSuchTabelle.h"
#include "figures/FieldText.h"
#include "figures/FigureGroup.h"
#include "figures/Figures.h"
#include "figures/GeoHelpers.h"
#include "figures/MMRgn.h"
#include "figures/RegionScaleCanvas.h"
#include "figures/ScaleCanvas.h"
#include "platform/UiServices.h"
#include "printing/TEtikettPrinter.h"
#include "settings/KtRegIniFile.h"

namespace {
constexpr TColor kSilver = RGB(192, 192, 192);


// Screen resolution zoomed to 2540 / ppi, i.e. 0.01 mm per pixel: fine enough that bounds
// do not depend on the editor's zoom.
TScaler MeasuringScaler()
{
    TScaler scaler(TCustomScaler::smScreen);
    scaler.SetZoom(float(2540.0 / std::max(1, ScreenPixelsPerInchY())));
    return scaler;
}

void Beep()
{
    UiServices().Beep();
}

// A figure's visible extent in mm (its pixel box, so a turned figure counts with what it
// covers), kept for the whole alignment so that pixel rounding cannot creep in.
struct TVisual {
    TFigure* Figure;
    double Width;
    double Height;

    double Left() const { return Figure->CenterX() - Width / 2; }
    double Right() const { return Figure->CenterX() + Width / 2; }
    double Top() const { return Figure->CenterY() - Height / 2; }
    double Bottom() const { return Figure->CenterY() + Height / 2; }
    void SetLeft(double v) const { Figure->SetCenterX(v + Width / 2); }
    void SetRight(double v) const { Figure->SetCenterX(v - Width / 2); }
    void SetTop(double v) const { Figure->SetCenterY(v + Height / 2); }
    void SetBottom(double v) const { Figure->SetCenterY(v - Height / 2); }
};

// One axis of Align: edges 0 low, 1 centre, 2 high.
struct TAxis {
    double (*Get)(const TVisual&, int edge);
    void (*Set)(const TVisual&, int edge, double value);
    double (*Extent)(const TVisual&);
};

double GetX(const TVisual& v, int edge)
{
    return edge == 0 ? v.Left() : edge == 1 ? v.Figure->CenterX() : v.Right();
}
void SetX(const TVisual& v, int edge, double value)
{
    if (edge == 0)
        v.SetLeft(value);
    else if (edge == 1)
        v.Figure->SetCenterX(value);
    else
        v.SetRight(value);
}
double GetY(const TVisual& v, int edge)
{
    return edge == 0 ? v.Top() : edge == 1 ? v.Figure->CenterY() : v.Bottom();
}
void SetY(const TVisual& v, int edge, double value)
{
    if (edge == 0)
        v.SetTop(value);
    else if (edge == 1)
        v.Figure->SetCenterY(value);
    else
        v.SetBottom(value);
}

const TAxis kAxisX{GetX, SetX, [](const TVisual& v) { return v.Width; }};
const TAxis kAxisY{GetY, SetY, [](const TVisual& v) { return v.Height; }};

// The first of three flags that is set: 0, 1 or 2; -1 for none.
int EdgeOf(unsigned flags, unsigned low, unsigned centre, unsigned high)
{
    return (flags & low) ? 0 : (flags & centre) ? 1 : (flags & high) ? 2 : -1;
}

void AlignAxis(const std::vector<TVisual>& visuals, const TAxis& axis, int edge, unsigned flags, double size)
{
    double target = 0;
    if (flags & alRefDesign) {
        target = edge * size / 2;
    } else if (flags & alRefLastSelected) {
        target = axis.Get(visuals.back(), edge);
    } else {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const TVisual& v : visuals) {
            low = std::min(low, axis.Get(v, 0));
            high = std::max(high, axis.Get(v, 2));
        }
        target = edge == 0 ? low : edge == 1 ? (low + high) / 2 : high;
    }
    for (const TVisual& v : visuals)
        axis.Set(v, edge, target);
}

// edge 0..2 distributes that edge evenly, 3 makes the gaps equal.
void DistributeAxis(std::vector<TVisual> sorted, const TAxis& axis, int edge, bool overDesign, double size)
{
    const int n = int(sorted.size());
    // Fewer than three figures have nothing between them to place.
    if (n < 3)
        return;
    const int keyEdge = edge == 3 ? 1 : edge;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const TVisual& a, const TVisual& b) {
        return axis.Get(a, keyEdge) < axis.Get(b, keyEdge);
    });
    if (overDesign) {
        axis.Set(sorted.front(), 0, 0);
        axis.Set(sorted.back(), 2, size);
    }
    if (edge == 3) {
        double total = 0;
        for (const TVisual& v : sorted)
            total += axis.Extent(v);
        const double gap = (axis.Get(sorted.back(), 2) - axis.Get(sorted.front(), 0) - total) / (n - 1);
        for (int i = 1; i <= n - 2; ++i)
            axis.Set(sorted[i], 0, axis.Get(sorted[i - 1], 2) + gap);
    } else {
        const double first = axis.Get(sorted.front(), edge);
        const double step = (axis.Get(sorted.back(), edge) - first) / (n - 1);
        for (int i = 1; i <= n - 2; ++i)
            axis.Set(sorted[i], edge, first + i * step);
    }
}
} // namespace

TEinzelEtikett::TEinzelEtikett(TLabelDocument& document)
    : FChild(document), FFields(std::make_unique<TFeldListe>()), FSearchTable(std::make_unique<TSuchTabelle>()),
      FUndoList(*this)
{
    FFields->LoadNames();
}

TEinzelEtikett::~TEinzelEtikett()
{
    FSelection.Clear();
    for (TFigure* figure : FFigures)
        delete figure;
    FFigures.Clear();
    // Items of the history may still own figures (deletions, dissolved groups).
    FUndoList.Clear();
}

// Selection

void TEinzelEtikett::SelectionChanged()
{
    RefreshToolbar();
    if (FOnSelectionChange)
        FOnSelectionChange();
}

void TEinzelEtikett::CountKind(const TFigure& figure, int delta)
{
    const int kind = figure.Kind();
    if (kind >= 1 && kind < int(FKindCount.size()))
        FKindCount[std::size_t(kind)] = std::max(0, FKindCount[std::size_t(kind)] + delta);
}

void TEinzelEtikett::AddFigure(std::unique_ptr<TFigure> figure, bool select)
{
    if (!figure)
        return;
    RecordCreation(UndoCaption("IDS_UNDONEWELEMENT"));
    FFigures.Add(figure.release());
    if (select) {
        DeselectAll();
        SelectFigure(FFigures.Count() - 1);
        SetModified(1);
    }
}

void TEinzelEtikett::DeselectAll()
{
    ShowTrackers(0);
    for (TFigure* figure : FSelection)
        figure->SetSelected(false);
    FSelection.Clear();
    FKindCount.fill(0);
    SelectionChanged();
}

void TEinzelEtikett::SelectFigure(int index)
{
    TFigure* figure = FFigures[index];
    // Selected twice, a figure would be moved, counted and deleted twice.
    if (FSelection.IndexOf(figure) >= 0)
        return;
    FSelection.Add(figure);
    figure->SetSelected(true);
    CountKind(*figure, 1);
    SelectionChanged();
}

void TEinzelEtikett::DeselectSelected(int selectionIndex)
{
    TFigure* figure = FSelection[selectionIndex];
    figure->SetSelected(false);
    figure->Deselect();
    CountKind(*figure, -1);
    FSelection.Delete(selectionIndex);
    if (FSelection.Count() == 0)
        ShowTrackers(0);
    SelectionChanged();
}

void TEinzelEtikett::ToggleFigure(int index)
{
    const int selected = FSelection.IndexOf(FFigures[index]);
    if (selected >= 0)
        DeselectSelected(selected);
    else
        SelectFigure(index);
}

void TEinzelEtikett::SelectInRect(TRect pixelRect)
{
    if (pixelRect.Left > pixelRect.Right)
        std::swap(pixelRect.Left, pixelRect.Right);
    if (pixelRect.Top > pixelRect.Bottom)
        std::swap(pixelRect.Top, pixelRect.Bottom);
    if (!ScreenCanvas())
        return;
    for (int i = 0; i < FFigures.Count(); ++i) {
        const TRect r = FFigures[i]->GetPixelBounds();
        if (r.Left >= pixelRect.Left && r.Top >= pixelRect.Top && r.Right <= pixelRect.Right &&
            r.Bottom <= pixelRect.Bottom)
            ToggleFigure(i);
    }
}

void TEinzelEtikett::SelectAll()
{
    FChild.SelectArrowTool();
    DeselectAll();
    for (int i = 0; i < FFigures.Count(); ++i)
        SelectFigure(i);
    ShowTrackers(1);
}

void TEinzelEtikett::SelectNext()
{
    const int n = FFigures.Count();
    if (n == 0)
        return;
    int next = 0;
    if (FSelection.Count() > 0)
        next = (FFigures.IndexOf(FSelection[0]) + 1) % n;
    DeselectAll();
    SelectFigure(next);
    ShowTrackers(1);
}

void TEinzelEtikett::SelectPrevious()
{
    const int n = FFigures.Count();
    if (n == 0)
        return;
    int previous = n - 1;
    if (FSelection.Count() > 0)
        previous = (FFigures.IndexOf(FSelection[0]) + n - 1) % n;
    DeselectAll();
    SelectFigure(previous);
    ShowTrackers(1);
}

void TEinzelEtikett::ShowTrackers(int state)
{
    if (state == 1 && FSelection.Count() == 0)
        return;
    if (state == 0 && FTrackerState == 0)
        return;
    FTrackerState = state;
    if (state != 0)
        FTrackersShown = state;
    for (TFigure* figure : FSelection) {
        if (state == 0)
            figure->Deselect();
        else
            figure->Select();
    }
}

int TEinzelEtikett::FigureAt(int x, int y)
{
    for (int i = FFigures.Count() - 1; i >= 0; --i)
        if (FFigures[i]->HitTest(TPoint{x, y}))
            return i;
    return -1;
}

int TEinzelEtikett::SelectedFigureAt(int x, int y)
{
    for (int i = FSelection.Count() - 1; i >= 0; --i)
        if (FSelection[i]->HitTest(TPoint{x, y}))
            return i;
    return -1;
}

int TEinzelEtikett::FigureAtEx(int x, int y, bool& isSelected)
{
    const int index = FigureAt(x, y);
    isSelected = index >= 0 && FSelection.IndexOf(FFigures[index]) >= 0;
    return index;
}

bool TEinzelEtikett::TrackerAt(int x, int y)
{
    for (int i = FSelection.Count() - 1; i >= 0; --i) {
        TCustomTracker* tracker = FSelection[i]->Tracker();
        if (tracker && tracker->TrackAt(x, y))
            return true;
    }
    return false;
}

void TEinzelEtikett::CursorAt(int x, int y)
{
    for (int i = FSelection.Count() - 1; i >= 0; --i) {
        TCustomTracker* tracker = FSelection[i]->Tracker();
        const int cursor = tracker ? tracker->CursorAt(x, y) : 0;
        if (cursor != 0) {
            FChild.SetSurfaceCursor(cursor);
            return;
        }
    }
    FChild.SetSurfaceCursor(FigureAt(x, y) >= 0 ? kMoveCursor : 0);
}

TRect TEinzelEtikett::SelectionRepaintBounds()
{
    TRect result;
    for (TFigure* figure : FSelection)
        result = UnionRect(result, figure->GetRepaintBounds());
    return result;
}

TRect TEinzelEtikett::SelectionPixelBounds()
{
    TRect result;
    for (TFigure* figure : FSelection)
        result = UnionRect(result, figure->GetPixelBounds());
    return result;
}

TRect TEinzelEtikett::SelectionRectOn(TScaleCanvas& canvas)
{
    if (FSelection.Count() == 0)
        return TRect{0, 0, 1, 1};
    TRect result;
    for (TFigure* figure : FSelection)
        result = UnionRect(result, figure->GetPixelRect(canvas));
    return result;
}

TMMBounds TEinzelEtikett::BoundsMM(const TFigureList& list) const
{
    TMMBounds bounds;
    if (list.Count() == 0)
        return bounds;
    const TScaler scaler = MeasuringScaler();
    TRect r;
    for (TFigure* figure : list)
        r = UnionRect(r, figure->GetPixelRect(scaler));
    bounds.Left = scaler.PixelToX(r.Left);
    bounds.Top = scaler.PixelToY(r.Top);
    bounds.Right = scaler.PixelToX(r.Right);
    bounds.Bottom = scaler.PixelToY(r.Bottom);
    return bounds;
}

TMMBounds TEinzelEtikett::SelectionBoundsMM()
{
    return BoundsMM(FSelection);
}

TMMBounds TEinzelEtikett::FiguresBoundsMM()
{
    return BoundsMM(FFigures);
}

TScaleCanvas* TEinzelEtikett::ScreenCanvas() const
{
    TFigureWindow* window = FChild.Window();
    return window ? &window->ScreenCanvas() : nullptr;
}

// Capability queries

int TEinzelEtikett::KindCount(int kind) const
{
    return kind >= 1 && kind < int(FKindCount.size()) ? FKindCount[std::size_t(kind)] : 0;
}

bool TEinzelEtikett::HasTextAlignment() const
{
    return KindCount(fkText) + KindCount(fkFieldText) + KindCount(fkRTFText) + KindCount(fkZaehlerfeld) > 0;
}

bool TEinzelEtikett::CanApplyImageFilter() const
{
    if (FSelection.Count() != 1 || FSelection[0]->Kind() != fkBild32)
        return false;
    return const_cast<TEinzelEtikett*>(this)->HoldsUndoBitmap(*FSelection[0]);
}

bool TEinzelEtikett::HasPropertiesDialog() const
{
    if (FSelection.Count() == 1 && (KindCount(fkWordart) == 1 || KindCount(fkBarcode) == 1 || KindCount(fkBarcode2D) == 1))
        return true;
    return KindCount(fkDirOutline) + KindCount(fkDirOutline2) + KindCount(fkTracktabelle) +
               KindCount(fkRTFTabelle) + KindCount(fkZaehlerfeld) + KindCount(fkCharSymbol) >
           0;
}

bool TEinzelEtikett::HasFill() const
{
    for (int kind : {fkRechteck, fkEllipse, fkRTFText, fkAutoForm, fkWordart, fkCharSymbol, fkTracktabelle,
                     fkRTFTabelle, fkZaehlerfeld})
        if (KindCount(kind) > 0)
            return true;
    return false;
}

bool TEinzelEtikett::HasPen() const
{
    for (int kind : {fkLinie, fkRechteck, fkEllipse, fkRTFText, fkAutoForm, fkWordart, fkDirOutline, fkDirOutline2,
                     fkCharSymbol, fkTracktabelle, fkRTFTabelle, fkZaehlerfeld})
        if (KindCount(kind) > 0)
            return true;
    return false;
}

bool TEinzelEtikett::CanEditText() const
{
    return KindCount(fkText) + KindCount(fkRotateText) + KindCount(fkRTFText) + KindCount(fkRotateRTFText) > 0;
}

bool TEinzelEtikett::HasFont() const
{
    for (int kind : {fkText, fkRotateText, fkRTFText, fkRotateRTFText, fkFieldText, fkDirOutline, fkDirOutline2,
                     fkTracktabelle, fkZaehlerfeld})
        if (KindCount(kind) > 0)
            return true;
    return false;
}

int TEinzelEtikett::SelectionKind() const
{
    return std::min(FSelection.Count(), 2);
}

// Painting, printing and persistence

void TEinzelEtikett::PaintAll()
{
    if (!FChild.Window())
        return;
    for (TFigure* figure : FFigures)
        figure->Paint();
}

void TEinzelEtikett::PaintTrackers()
{
    if (!FChild.Window())
        return;
    for (TFigure* figure : FSelection)
        figure->PaintTracker();
}

void TEinzelEtikett::PaintSelectionOutline(TScaleCanvas& canvas)
{
    for (TFigure* figure : FSelection)
        figure->PaintOutline(canvas);
}

void TEinzelEtikett::PaintAllOutlines(TScaleCanvas& canvas)
{
    canvas.Pen().Color = kSilver;
    for (TFigure* figure : FFigures)
        figure->PaintOutline(canvas);
    canvas.Pen().Color = clBlack;
}

void TEinzelEtikett::PrintAll(TRegionScaleCanvas& canvas)
{
    FPrintSelectedOnly = false;
    for (TFigure* figure : FFigures) {
        if (canvas.Printer() && canvas.Printer()->Aborted())
            break;
        PrintFigure(*figure, canvas);
    }
}

void TEinzelEtikett::PrintSelected(TRegionScaleCanvas& canvas)
{
    FPrintSelectedOnly = true;
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{FPrintSelectedOnly};
    for (TFigure* figure : FFigures) {
        if (canvas.Printer() && canvas.Printer()->Aborted())
            break;
        if (figure->Selected())
            PrintFigure(*figure, canvas);
    }
}

void TEinzelEtikett::BindData(const TDataRecord* record)
{
    for (TFigure* figure : FFigures)
        figure->BindData(record);
}

void TEinzelEtikett::StartPrintJob(bool preview)
{
    for (TFigure* figure : FFigures)
        figure->StartPrintJob(preview);
}

void TEinzelEtikett::EndPrintJob(bool preview)
{
    for (TFigure* figure : FFigures)
        figure->EndPrintJob(preview);
}

void TEinzelEtikett::BeforeLabel(bool preview)
{
    for (TFigure* figure : FFigures)
        figure->BeforeLabel(preview);
}

void TEinzelEtikett::AfterLabel(bool preview)
{
    for (TFigure* figure : FFigures)
        figure->AfterLabel(preview);
}

void TEinzelEtikett::WriteFigures(TEtikettFiler& filer)
{
    for (TFigure* figure : FFigures)
        figure->WriteToFiler(filer);
}

void TEinzelEtikett::WriteSelected(TEtikettFiler& filer)
{
    for (TFigure* figure : FSelection)
        figure->WriteToFiler(filer);
}

void TEinzelEtikett::ExportSelected(TScaleCanvas& canvas)
{
    for (TFigure* figure : FFigures)
        if (figure->Selected())
            figure->PaintTo(canvas);
}

void TEinzelEtikett::SaveTemplate(TKtRegIniFile& ini)
{
    int count = 0;
    for (TFigure* figure : FFigures) {
        if (figure->Kind() != fkRTFText && figure->Kind() != fkRotateRTFText)
            continue;
        figure->SaveTemplateProperties(ini, QStringLiteral("Fig") + QString::number(count));
        ++count;
    }
    ini.WriteInteger(QStringLiteral("Template"), QStringLiteral("FigCount"), count);
}

void TEinzelEtikett::SetModified(int value)
{
    if (value == FModified)
        return;
    FModified = value;
    if (value == 1)
        FChild.SetModified(true);
}

// Property commands

bool TEinzelEtikett::ApplyProperty(const char* captionKey, bool refreshToolbar,
                                   const std::function<bool(TFigure&)>& apply)
{
    // Only the step opened here may be dropped: recording can be suspended, and the cap can
    // drop old items, so the count says nothing.
    const auto newest = [this]() -> const TKtUndoItem* {
        return FUndoList.CanUndo() ? &FUndoList.Items(FUndoList.Count() - 1) : nullptr;
    };
    const TKtUndoItem* before = newest();
    if (FSelection.Count() > 0)
        RecordProperties(UndoCaption(captionKey));
    const bool recorded = newest() != before;
    bool applied = false;
    for (TFigure* figure : FSelection) {
        if (apply(*figure)) {
            applied = true;
            figure->Invalidate();
        }
    }
    if (!applied) {
        Beep();
        if (recorded)
            DropLastUndo();
        return false;
    }
    SetModified(1);
    if (refreshToolbar)
        RefreshToolbar();
    return true;
}

bool TEinzelEtikett::ApplyPen(TColor color, float width)
{
    // The width last: a width of 0 (no pen) must win over the colour.
    return ApplyProperty("IDS_UNDOPEN", false, [&](TFigure& f) {
        const bool colored = f.SetPenColor(color);
        return f.SetPenWidth(width) || colored;
    });
}

bool TEinzelEtikett::ApplyPenColor(TColor color)
{
    return ApplyProperty("IDS_UNDOPENCOLOR", false, [&](TFigure& f) { return f.SetPenColor(color); });
}

bool TEinzelEtikett::ApplyPenWidth(float width)
{
    return ApplyProperty("IDS_UNDOPENWIDTH", false, [&](TFigure& f) { return f.SetPenWidth(width); });
}

bool TEinzelEtikett::ApplyFillColor(TColor color)
{
    return ApplyProperty("IDS_UNDOFILLCOLOR", false, [&](TFigure& f) { return f.SetFillColor(color); });
}

bool TEinzelEtikett::ApplyFillStyle(std::uint8_t style)
{
    return ApplyProperty("IDS_UNDOFILLSTYLE", false, [&](TFigure& f) { return f.SetFillStyle(style); });
}

bool TEinzelEtikett::ApplyFill(const TFillData& fill)
{
    return ApplyProperty("IDS_UNDOFILL", false, [&](TFigure& f) { return f.SetFill(fill); });
}

bool TEinzelEtikett::ApplyFontName(const QString& name)
{
    return ApplyProperty("IDS_UNDOFONTNAME", true, [&](TFigure& f) { return f.SetFontName(name); });
}

bool TEinzelEtikett::ApplyFontSize(int size)
{
    return ApplyProperty("IDS_UNDOFONTSIZE", true, [&](TFigure& f) { return f.SetFontSize(size); });
}

bool TEinzelEtikett::ApplyFontStyle(unsigned style, std::uint8_t second)
{
    return ApplyProperty("IDS_UNDOFONTSTYLE", true, [&](TFigure& f) { return f.SetFontStyle(style, second); });
}

bool TEinzelEtikett::ApplyFontColor(TColor color)
{
    return ApplyProperty("IDS_UNDOFONTCOLOR", true, [&](TFigure& f) { return f.SetFontColor(color); });
}

bool TEinzelEtikett::ApplyTextAlignment(std::uint8_t horizontal, std::uint8_t vertical)
{
    return ApplyProperty("IDS_UNDOTEXTALIGN", true,
                         [&](TFigure& f) { return f.SetTextAlignment(horizontal, vertical); });
}

bool TEinzelEtikett::ApplyFont(const QString& name, int size, unsigned style)
{
    return ApplyProperty("IDS_UNDOFONTNAME", true, [&](TFigure& f) {
        const bool named = f.SetFontName(name);
        const bool sized = f.SetFontSize(size);
        const bool styled = f.SetFontStyle(style, 0);
        return named || sized || styled;
    });
}

// Dialog commands

bool TEinzelEtikett::HasPropertiesKind(int kind)
{
    switch (kind) {
    case fkWordart:
    case fkBarcode:
    case fkBarcode2D:
    case fkDirOutline:
    case fkDirOutline2:
    case fkTracktabelle:
    case fkRTFTabelle:
    case fkZaehlerfeld:
    case fkCharSymbol: return true;
    default: return false;
    }
}

bool TEinzelEtikett::RunEditor(TFigure& figure, const QString& caption, const std::function<bool(TFigure&)>& edit)
{
    // As in ApplyProperty: only a step opened here may be dropped.
    const TKtUndoItem* before = FUndoList.CanUndo() ? &FUndoList.Items(FUndoList.Count() - 1) : nullptr;
    ShowTrackers(0);
    RecordProperties(caption);
    const bool recorded = FUndoList.CanUndo() && &FUndoList.Items(FUndoList.Count() - 1) != before;
    figure.Invalidate();
    const bool confirmed = edit(figure);
    if (confirmed) {
        figure.Invalidate();
        SetModified(1);
    } else if (recorded) {
        DropLastUndo();
    }
    ShowTrackers(1);
    RefreshToolbar();
    return confirmed;
}

bool TEinzelEtikett::EditText()
{
    TFigure* figure = FSelection.Count() == 1 ? FSelection[0] : nullptr;
    const int kind = figure ? int(figure->Kind()) : int(fkFigure);
    if (kind != fkText && kind != fkRotateText && kind != fkRTFText && kind != fkRotateRTFText) {
        Beep();
        return false;
    }
    return RunEditor(*figure, UndoCaption("IDS_UNDOCHANGETEXT"), [](TFigure& f) { return f.Edit(); });
}

bool TEinzelEtikett::EditFieldText()
{
    auto* field = FSelection.Count() == 1 ? dynamic_cast<TFieldText*>(FSelection[0]) : nullptr;
    if (!field) {
        Beep();
        return false;
    }
    const bool confirmed = RunEditor(*field, kUndoCaptionFieldText, [field](TFigure&) { return field->EditField(); });
    // The value lives in the field list: every field text showing it changes.
    if (confirmed)
        RefreshFieldTexts();
    return confirmed;
}

bool TEinzelEtikett::EditProperties()
{
    TFigure* figure = nullptr;
    if (HasPropertiesDialog())
        for (TFigure* selected : FSelection)
            if (HasPropertiesKind(selected->Kind())) {
                figure = selected;
                break;
            }
    if (!figure) {
        Beep();
        return false;
    }
    return RunEditor(*figure, UndoCaption("IDS_UNDOPROPERTIES"), [](TFigure& f) { return f.Edit(); });
}

bool TEinzelEtikett::EditPosition()
{
    if (FSelection.Count() != 1) {
        Beep();
        return false;
    }
    return RunEditor(*FSelection[0], UndoCaption("IDS_UNDOPOSITION"), [](TFigure& f) { return f.EditPosition(); });
}

bool TEinzelEtikett::EditSelected()
{
    if (FSelection.Count() != 1) {
        Beep();
        return false;
    }
    if (CanEditText())
        return EditText();
    if (KindCount(fkFieldText) > 0)
        return EditFieldText();
    if (HasPropertiesKind(FSelection[0]->Kind()))
        return EditProperties();
    return EditPosition();
}

// Geometry commands

void TEinzelEtikett::ChangeGeometry(const char* captionKey, const std::function<void(TFigure&)>& change)
{
    if (FSelection.Count() == 0)
        return;
    ShowTrackers(0);
    RecordProperties(UndoCaption(captionKey));
    for (TFigure* figure : FSelection)
        change(*figure);
    ShowTrackers(1);
    SetModified(1);
}

void TEinzelEtikett::MoveSelectionByPixels(TPoint from, TPoint to)
{
    ChangeGeometry("IDS_UNDOPOSITION", [&](TFigure& f) { f.MoveByPixels(to, from); });
}

void TEinzelEtikett::CentreSelectionAt(double x, double y)
{
    ChangeGeometry("IDS_UNDOPOSITION", [&](TFigure& f) {
        f.Invalidate();
        f.SetCenterX(x);
        f.SetCenterY(y);
        f.Invalidate();
    });
}

void TEinzelEtikett::MoveSelectionBy(double dx, double dy)
{
    ChangeGeometry("IDS_UNDOPOSITION", [&](TFigure& f) { f.MoveBy(dx, dy); });
}

void TEinzelEtikett::RotateSelectionBy(double degrees)
{
    ChangeGeometry("IDS_UNDOANGLE", [&](TFigure& f) { f.RotateBy(degrees); });
}

void TEinzelEtikett::ResizeSelectionBy(double dw, double dh)
{
    ChangeGeometry("IDS_UNDOSIZE", [&](TFigure& f) { f.ResizeBy(dw, dh); });
}

void TEinzelEtikett::Align(unsigned flags)
{
    if (FSelection.Count() == 0)
        return;
    ShowTrackers(0);
    RecordProperties(UndoCaption("IDS_UNDOPOSITION"));
    for (TFigure* figure : FSelection)
        figure->Invalidate();

    // Edges as seen on the screen; without a window on the measuring scale.
    TScaler measuring = MeasuringScaler();
    TScaleCanvas* screen = ScreenCanvas();
    const TCustomScaler& scaler = screen ? static_cast<const TCustomScaler&>(*screen) : measuring;
    std::vector<TVisual> visuals;
    for (TFigure* figure : FSelection) {
        const TRect r = figure->GetPixelRect(scaler);
        visuals.push_back(TVisual{figure, double(scaler.PixelToX(r.Right)) - scaler.PixelToX(r.Left),
                                  double(scaler.PixelToY(r.Bottom)) - scaler.PixelToY(r.Top)});
    }
    const double width = FChild.Sheet().DesignWidth();
    const double height = FChild.Sheet().DesignHeight();

    const int horizontal = EdgeOf(flags, alLeft, alCenterH, alRight);
    if (horizontal >= 0)
        AlignAxis(visuals, kAxisX, horizontal, flags, width);
    const int vertical = EdgeOf(flags, alTop, alCenterV, alBottom);
    if (vertical >= 0)
        AlignAxis(visuals, kAxisY, vertical, flags, height);

    const bool overDesign = (flags & alDistOverDesign) != 0;
    int distH = EdgeOf(flags, alDistLeft, alDistCenterH, alDistRight);
    if (distH < 0 && (flags & alDistGapH))
        distH = 3;
    if (distH >= 0)
        DistributeAxis(visuals, kAxisX, distH, overDesign, width);
    int distV = EdgeOf(flags, alDistTop, alDistCenterV, alDistBottom);
    if (distV < 0 && (flags & alDistGapV))
        distV = 3;
    if (distV >= 0)
        DistributeAxis(visuals, kAxisY, distV, overDesign, height);

    for (TFigure* figure : FSelection)
        figure->Invalidate();
    ShowTrackers(1);
    SetModified(1);
}

// Stacking order

void TEinzelEtikett::OneUp()
{
    if (FSelection.Count() == 0)
        return;
    RecordOrder(UndoCaption("IDS_UNDOONEUP"));
    int limit = FFigures.Count() - 1;
    for (int i = FFigures.Count() - 1; i >= 0; --i) {
        TFigure* figure = FFigures[i];
        if (FSelection.IndexOf(figure) < 0)
            continue;
        if (i == limit) {
            limit = i - 1;
        } else {
            FFigures.Move(i, i + 1);
            figure->Invalidate();
        }
    }
    SetModified(1);
}

void TEinzelEtikett::OneDown()
{
    if (FSelection.Count() == 0)
        return;
    RecordOrder(UndoCaption("IDS_UNDOONEDOWN"));
    int limit = 0;
    for (int i = 0; i < FFigures.Count(); ++i) {
        TFigure* figure = FFigures[i];
        if (FSelection.IndexOf(figure) < 0)
            continue;
        if (i == limit) {
            limit = i + 1;
        } else {
            FFigures.Move(i, i - 1);
            figure->Invalidate();
        }
    }
    SetModified(1);
}

void TEinzelEtikett::ToFront()
{
    if (FSelection.Count() == 0)
        return;
    RecordOrder(UndoCaption("IDS_UNDOTOFRONT"));
    const int count = FFigures.Count();
    int k = 1;
    for (int i = count - 1; i >= 0; --i) {
        TFigure* figure = FFigures[i];
        if (FSelection.IndexOf(figure) < 0)
            continue;
        FFigures.Move(i, count - k);
        figure->Invalidate();
        ++k;
    }
    SetModified(1);
}

void TEinzelEtikett::ToBack()
{
    if (FSelection.Count() == 0)
        return;
    RecordOrder(UndoCaption("IDS_UNDOTOBACK"));
    int k = 0;
    for (int i = 0; i < FFigures.Count(); ++i) {
        TFigure* figure = FFigures[i];
        if (FSelection.IndexOf(figure) < 0)
            continue;
        FFigures.Move(i, k);
        figure->Invalidate();
        ++k;
    }
    SetModified(1);
}

// Structure commands

void TEinzelEtikett::Delete()
{
    if (FSelection.Count() == 0) {
        Beep();
        return;
    }
    TKtUndoDeleteItem& item = FUndoList.RecordDeletion(UndoCaption("IDS_UNDODELETE"));
    SetModified(1);
    ShowTrackers(0);
    for (TFigure* figure : FSelection) {
        figure->Invalidate();
        const int index = FFigures.IndexOf(figure);
        if (index < 0)
            continue;
        FFigures.Delete(index);
        figure->SetSelected(false);
        // From here on the history owns it.
        item.AddFigure(figure, index);
    }
    FSelection.Clear();
    FKindCount.fill(0);
    SelectionChanged();
}

void TEinzelEtikett::Duplicate()
{
    if (FSelection.Count() == 0) {
        Beep();
        return;
    }
    RecordCreation(UndoCaption("IDS_UNDODUPLICATE"));
    const bool wasSuspended = UndoSuspended();
    SetUndoSuspended(true);
    std::vector<int> clones;
    for (TFigure* figure : FSelection) {
        std::unique_ptr<TFigure> clone = figure->Clone();
        if (clone)
            clones.push_back(FFigures.Add(clone.release()));
    }
    DeselectAll();
    for (int index : clones)
        SelectFigure(index);
    ShowTrackers(1);
    SetUndoSuspended(wasSuspended);
    if (!clones.empty())
        SetModified(1);
    if (FOnSelectionChange)
        FOnSelectionChange();
}

void TEinzelEtikett::Group()
{
    if (FSelection.Count() < 2) {
        Beep();
        return;
    }
    const TMMBounds bounds = SelectionBoundsMM();
    std::unique_ptr<TFigureGroup> owned = MakeFigure<TFigureGroup>(&FChild);
    TFigureGroup* group = owned.get();
    // Geometry first: once it has members the group carries them along.
    group->SetWidth(double(bounds.Right) - bounds.Left);
    group->SetHeight(double(bounds.Bottom) - bounds.Top);
    group->SetCenterX((double(bounds.Left) + bounds.Right) / 2);
    group->SetCenterY((double(bounds.Top) + bounds.Bottom) / 2);
    group->SetFreeRotation(true);

    TKtUndoSelectionToGroupItem& item = FUndoList.RecordGrouping(UndoCaption("IDS_UNDOGROUP"), group);
    ShowTrackers(0);
    int top = -1;
    std::vector<TFigure*> members;
    for (int i = 0; i < FFigures.Count(); ++i) {
        TFigure* figure = FFigures[i];
        if (FSelection.IndexOf(figure) < 0)
            continue;
        figure->Invalidate();
        members.push_back(figure);
        item.AddMember(figure, i);
        top = i;
        if (figure->Kind() == fkBild)
            group->SetFreeRotation(false);
        else if (auto* inner = dynamic_cast<TFigureGroup*>(figure); inner && !inner->FreeRotation())
            group->SetFreeRotation(false);
    }
    FFigures.Insert(top + 1, owned.release());
    for (TFigure* member : members) {
        FFigures.Remove(member);
        group->AddMember(std::unique_ptr<TFigure>(member));
    }
    DeselectAll();
    SelectFigure(FFigures.IndexOf(group));
    group->Invalidate();
    ShowTrackers(1);
    SetModified(1);
    if (FOnSelectionChange)
        FOnSelectionChange();
}

void TEinzelEtikett::Ungroup()
{
    auto* group = FSelection.Count() == 1 ? dynamic_cast<TFigureGroup*>(FSelection[0]) : nullptr;
    if (!group) {
        Beep();
        return;
    }
    const int a = FFigures.IndexOf(group);
    FUndoList.RecordUngrouping(UndoCaption("IDS_UNDOUNGROUP"), group, a);
    DeselectAll();
    group->Invalidate();
    // The group keeps naming its members while it waits in the history; the design owns them.
    int at = a + 1;
    for (TFigure* member : group->Members()) {
        FFigures.Insert(at, member);
        SelectFigure(at);
        ++at;
    }
    FFigures.Remove(group);
    SetModified(1);
    ShowTrackers(1);
    if (FOnSelectionChange)
        FOnSelectionChange();
}

// Regions

std::vector<TFloatPoint> TEinzelEtikett::RegionCentres() const
{
    std::vector<TFloatPoint> centres;
    const TMMRgnList& regions = FChild.Sheet().Regions();
    for (int i = 0; i < regions.Count(); ++i) {
        const TMMRgn* r = regions.Items(i);
        centres.push_back(TFloatPoint{(double(r->Left()) + r->Right()) / 2, (double(r->Top()) + r->Bottom()) / 2});
    }
    return centres;
}

int TEinzelEtikett::RegionOfSelection()
{
    const std::vector<TFloatPoint> centres = RegionCentres();
    if (centres.empty() || FSelection.Count() == 0)
        return -1;
    double cx = 0, cy = 0;
    if (TScaleCanvas* screen = ScreenCanvas()) {
        const TRect r = SelectionPixelBounds();
        cx = (double(screen->PixelToX(r.Left)) + screen->PixelToX(r.Right)) / 2;
        cy = (double(screen->PixelToY(r.Top)) + screen->PixelToY(r.Bottom)) / 2;
    } else {
        const TMMBounds b = SelectionBoundsMM();
        cx = (double(b.Left) + b.Right) / 2;
        cy = (double(b.Top) + b.Bottom) / 2;
    }
    int best = -1;
    double bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < int(centres.size()); ++i) {
        const double d = std::hypot(centres[std::size_t(i)].X - cx, centres[std::size_t(i)].Y - cy);
        // A tie goes to the later region.
        if (d <= bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void TEinzelEtikett::MoveSelectionToRegion(int region)
{
    const std::vector<TFloatPoint> centres = RegionCentres();
    const int from = RegionOfSelection();
    if (from < 0 || region < 0 || region >= int(centres.size()) || region == from)
        return;
    MoveSelectionBy(centres[std::size_t(region)].X - centres[std::size_t(from)].X,
                    centres[std::size_t(region)].Y - centres[std::size_t(from)].Y);
}

void TEinzelEtikett::CopySelectionToRegion(int region)
{
    const std::vector<TFloatPoint> centres = RegionCentres();
    const int from = RegionOfSelection();
    if (from < 0 || region < 0 || region >= int(centres.size()) || region == from)
        return;
    Duplicate();
    MoveSelectionBy(centres[std::size_t(region)].X - centres[std::size_t(from)].X,
                    centres[std::size_t(region)].Y - centres[std::size_t(from)].Y);
}

void TEinzelEtikett::CentreSelectionOnRegion(int region)
{
    const std::vector<TFloatPoint> centres = RegionCentres();
    if (region < 0 || region >= int(centres.size()))
        return;
    CentreSelectionAt(centres[std::size_t(region)].X, centres[std::size_t(region)].Y);
}

// Undo

void TEinzelEtikett::Undo()
{
    if (!FUndoList.CanUndo())
        return;
    // The modified flag stays as it is: every step in the history was recorded by a change
    // that marked the document, and saving empties the history.
    FUndoList.Undo();
}

void TEinzelEtikett::Redo()
{
    // As with undo, the flag stays: saving empties both lists.
    FUndoList.Redo();
}

// Fields

void TEinzelEtikett::RefreshFieldTexts(int fieldId)
{
    // Which field a field text shows is its own business; invalidating all of them is
    // enough for the repaint and cheap.
    (void)fieldId;
    bool any = false;
    for (TFigure* figure : FFigures) {
        if (figure->Kind() == fkFieldText) {
            figure->Invalidate();
            any = true;
        }
    }
    if (any)
        SetModified(1);
}

// TKtUndoDesign

void TEinzelEtikett::RepaintAll()
{
    if (TFigureWindow* window = FChild.Window())
        window->InvalidateRect(TRect{-32000, -32000, 32000, 32000});
}

void TEinzelEtikett::RefreshToolbar()
{
    FChild.RefreshToolbar();
}

TFigureList TEinzelEtikett::GroupMembers(TFigure& group)
{
    auto* g = dynamic_cast<TFigureGroup*>(&group);
    return g ? g->Members() : TFigureList{};
}

void TEinzelEtikett::ReleaseGroupMembers(TFigure& group)
{
    if (auto* g = dynamic_cast<TFigureGroup*>(&group))
        g->ReleaseMembers();
}

bool TEinzelEtikett::HoldsUndoBitmap(TFigure& figure)
{
    const auto* picture = dynamic_cast<TBild32*>(&figure);
    return picture && picture->IsRaster();
}

void TEinzelEtikett::SaveUndoBitmap(TFigure& figure, TMemoryStream& stream)
{
    if (auto* picture = dynamic_cast<TBild32*>(&figure)) {
        TMemoryStream bytes(picture->PictureBytes());
        StreamWriteBlock(stream, bytes);
    }
}

void TEinzelEtikett::LoadUndoBitmap(TFigure& figure, TMemoryStream& stream)
{
    auto* picture = dynamic_cast<TBild32*>(&figure);
    if (!picture)
        return;
    TMemoryStream bytes;
    StreamReadBlock(stream, bytes);
    picture->SetPictureBytes(true, bytes.Data());
    picture->Invalidate();
}
