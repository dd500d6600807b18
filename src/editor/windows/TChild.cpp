#include "pictures/Bild32.h"
#include "pictures/ImagingLibrary.h"
#include "pictures/dialogs/DlgFilterHKIG.h"
#include "pictures/dialogs/DlgFilterHSL.h"
#include "pictures/dialogs/DlgFilterSWCol.h"
#include "browser/dialogs/DlgSelGrafik.h"
#include "browser/dialogs/IndexPrint.h"
#include "pictures/ImagingLibrary.h"
#include "pictures/dialogs/PictureFileDialog.h"
#include "editor/windows/TChild.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <algorithm>
#include <cmath>

#include "barcodes/Barcode.h"
#include "barcodes/Barcode2D.h"
#include "fields/Zaehlerfeld.h"
#include "richtext/CharSymbol.h"
#include "dirlist/DirOutline.h"
#include "disc/Tracktabelle.h"
#include "richtext/RTFTabelle.h"
#include "richtext/RTFTabelleManipulator.h"
#include "undo/KtUndo.h"
#include "document/Etifiler.h"
#include "document/LabelClipboard.h"
#include "document/dialogs/LabelFileDialogs.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "document/dialogs/DlgAusrichten.h"
#include "trackers/TrackerCursors.h"
#include "editor/windows/TMMWindow.h"
#include "editor/windows/TRuler.h"
#include "editor/windows/ToolIcons.h"
#include "figures/AutoForm.h"
#include "figures/CustomTracker.h"
#include "figures/Ellipse.h"
#include "figures/FieldText.h"
#include "figures/Figures.h"
#include "figures/GeoHelpers.h"
#include "figures/Linie.h"
#include "figures/Rechteck.h"
#include "figures/ScaleCanvas.h"
#include "figures/Wordart.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/Rounding.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "platform/dialogs/QtUiServices.h"
#include "printing/TPrinterSupport.h"
#include "richtext/RTFText.h"
#include "richtext/RotateRTFText.h"
#include "settings/KtRegIniFile.h"
#include "stocks/dialogs/TDlgSelEtikett.h"

namespace {

constexpr int kMoveThreshold = 4;
constexpr int kDefaultCreateSize = 100;
constexpr double kGridLineStep = 5.0;
constexpr double kAngleStep = 5.0;
constexpr int kMaxDesignName = 30;
constexpr TColor kBorderColor = RGB(192, 192, 255);
constexpr TColor kPreviewColor = RGB(0, 0, 255);

double gGridStep = 1.0;
bool gGridStepLoaded = false;

TRect Normalized(TPoint a, TPoint b)
{
    return TRect{std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

TRect Grown(const TRect& r, int by)
{
    return TRect{r.Left - by, r.Top - by, r.Right + by, r.Bottom + by};
}

TRect Offset(const TRect& r, TPoint d)
{
    return TRect{r.Left + d.X, r.Top + d.Y, r.Right + d.X, r.Bottom + d.Y};
}

int Sign(int v)
{
    return v < 0 ? -1 : 1;
}

// A snapped edge correction: both edges snap, the smaller correction wins when they differ
// by more than a pixel, else the first edge's.
int EdgeCorrection(int first, int firstSnapped, int second, int secondSnapped)
{
    const int c1 = firstSnapped - first;
    const int c2 = secondSnapped - second;
    if (std::abs(c1 - c2) > 1 && std::abs(c2) < std::abs(c1))
        return c2;
    return c1;
}

} // namespace

TChild::TChild(QWidget* parent) : QWidget(parent)
{
    LoadGridStep();
    FGridColor = TColor(Settings().ReadInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"),
                                               int(RGB(240, 240, 240))));
    FDocument = std::make_unique<TLabelDocument>();
    setAcceptDrops(true);
    BuildLayout();
    FDocument->SetHost(this);
    FDocument->SetClipToLabels(true);
    FSurface->SetUseOffscreenBitmap(
        Settings().ReadBool(QStringLiteral("Allgemein"), QStringLiteral("OffscreenBMP"), true));
    FSurface->SetAntialiased(Settings().ReadBool(QStringLiteral("Allgemein"), QStringLiteral("Antialiasing"), true));
    FSurface->FClassicWheelZoom =
        Settings().ReadBool(QStringLiteral("Allgemein"), QStringLiteral("ClassicWheelZoom"), false);
    FSurface->SetWorldSize(1000, 1000);
    UpdateTemplateSize();
    SetFigureMaker(tcLine, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TLinie>(&c.Document());
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        f->SetPenColor(c.FPenColor);
        f->SetPenWidth(c.FPenWidth);
        return f;
    });
    auto closed = [](auto tag) {
        return [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
            auto f = MakeFigure<typename decltype(tag)::type>(&c.Document());
            f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
            f->SetPenColor(c.FPenColor);
            f->SetPenWidth(c.FPenWidth);
            f->SetFillColor(c.FFillColor);
            return f;
        };
    };
    SetFigureMaker(tcRectangle, closed(std::type_identity<TRechteck>{}));
    SetFigureMaker(tcEllipse, closed(std::type_identity<TEllipse>{}));
    // The autoform draws the shape last picked in the flyout.
    SetFigureMaker(tcAutoForm, [closed](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        std::unique_ptr<TFigure> f = closed(std::type_identity<TAutoForm>{})(c, a, b);
        static_cast<TAutoForm&>(*f).SetShapeClass(c.FShapeName);
        return f;
    });
    // The barcode's dialog comes first; cancelling it creates nothing.
    SetFigureMaker(tcBarcode, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TBarcode>(&c.Document());
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        if (!f->Edit())
            return nullptr;
        return f;
    });
    // The 2D code's dialog comes first as well; the box of a square code stays square.
    SetFigureMaker(tcCode2D, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TBarcode2D>(&c.Document());
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        if (!f->Edit())
            return nullptr;
        return f;
    });
    // The symbol takes pen and fill like a rectangle and opens its dialog first.
    SetFigureMaker(tcSymbol, [closed](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        std::unique_ptr<TFigure> f = closed(std::type_identity<TCharSymbol>{})(c, a, b);
        if (!f->Edit())
            return nullptr;
        return f;
    });
    // The table dialog opens on a new 3 x 3 table; OK gives the box the table's size from the
    // dragged corner, with the current pen width and no outline.
    SetFigureMaker(tcRTFTable, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TRTFTabelle>(&c.Document());
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        const TRTFTabelleData fresh;
        f->TableData().Assign(fresh);
        if (!f->Edit())
            return nullptr;
        f->SetPenWidth(c.FPenWidth);
        f->SetPenStyle(5);
        return f;
    });
    // The text effect dialog comes first; cancelling it creates nothing.
    SetFigureMaker(tcWordart, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TWordart>(&c.Document());
        if (!f->Edit())
            return nullptr;
        f->SetPenColor(c.FPenColor);
        f->SetPenWidth(c.FPenWidth);
        f->SetFillColor(c.FFillColor);
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        return f;
    });
    // The listing dialog comes first; cancelling it creates nothing.
    SetFigureMaker(tcDirOutline, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TDirOutline2>(&c.Document());
        if (!f->Edit())
            return nullptr;
        f->SetPenColor(c.FPenColor);
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        return f;
    });
    // The title table comes first; cancelling it creates nothing.
    SetFigureMaker(tcTrackTable, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        auto f = MakeFigure<TTracktabelle>(&c.Document());
        if (!f->Edit())
            return nullptr;
        f->SetPenColor(c.FPenColor);
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        return f;
    });
    // Texts: the rich and the round text open their editor first, a field text needs none.
    SetFigureMaker(tcRTF, TextMaker([](TFigureOwner* o) -> std::unique_ptr<TFigure> { return MakeFigure<TRTFText>(o); },
                                    true));
    SetFigureMaker(tcRotateText, TextMaker([](TFigureOwner* o) -> std::unique_ptr<TFigure> {
                                               return MakeFigure<TRotateRTFText>(o);
                                           },
                                           true));
    SetFigureMaker(tcCounter, TextMaker([](TFigureOwner* o) -> std::unique_ptr<TFigure> {
                                            return MakeFigure<TZaehlerfeld>(o);
                                        },
                                        true));
    SetFigureMaker(tcFieldText, TextMaker([](TFigureOwner* o) -> std::unique_ptr<TFigure> {
                                              return MakeFigure<TFieldText>(o);
                                          },
                                          false));
    // The picture tool asks for its file when the rectangle has been dragged.
    SetFigureMaker(tcPicture, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        const QString path = BrowsePicture(&c);
        if (!path.isEmpty()) {
            const TRect box = Normalized(a, b);
            c.InsertPicture(path, &box);
        }
        return nullptr;
    });
    SetFigureMaker(tcIndexPrint, [](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        c.InsertIndexPrint(Normalized(a, b));
        return nullptr;
    });
    DesignsChanged();
    FSurface->SetZoom(1);
    ZoomWholeLabel();
}

TChild::~TChild()
{
    // Figures refer to the surface; they go before it.
    FDocument->SetHost(nullptr);
    FDocument.reset();
}

TEtikett& TChild::Sheet()
{
    return FDocument->Sheet();
}

TEinzelEtikett& TChild::Design()
{
    return FDocument->CurrentDesign();
}

bool TChild::Modified() const
{
    return FDocument->Modified();
}

bool TChild::ClipToLabels() const
{
    return FDocument->ClipToLabels();
}

void TChild::BuildLayout()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    FRulerH = new TRuler(Qt::Horizontal, this);
    FRulerH->setObjectName(QStringLiteral("LinHori"));
    FRulerV = new TRuler(Qt::Vertical, this);
    FRulerV->setObjectName(QStringLiteral("LinVert"));
    FSurface = new TMMWindow(this);
    FSurface->setObjectName(QStringLiteral("MMWin"));
    auto* corner = new QWidget(this);
    corner->setFixedSize(FRulerV->sizeHint().width(), FRulerH->sizeHint().height());
    grid->addWidget(corner, 0, 0);
    grid->addWidget(FRulerH, 0, 1);
    grid->addWidget(FRulerV, 1, 0);
    grid->addWidget(FSurface, 1, 1);

    FPanel2 = new QWidget(this);
    FPanel2->setObjectName(QStringLiteral("Panel2"));
    auto* bottom = new QHBoxLayout(FPanel2);
    bottom->setContentsMargins(2, 2, 2, 2);
    FTabs = new QTabBar(FPanel2);
    FTabs->setObjectName(QStringLiteral("EtiTab"));
    FTabs->setShape(QTabBar::RoundedSouth);
    FTabs->setExpanding(false);
    FTabs->setContextMenuPolicy(Qt::CustomContextMenu);
    FPlus = new QPushButton(QStringLiteral("Neu"), FPanel2);
    FPlus->setObjectName(QStringLiteral("cmdEtiPlus"));
    FMinus = new QPushButton(QStringLiteral("Löschen"), FPanel2);
    FMinus->setObjectName(QStringLiteral("cmdEtiMinus"));
    FZoomBar = new QWidget(FPanel2);
    FZoomBar->setObjectName(QStringLiteral("ZoomBar"));
    new QHBoxLayout(FZoomBar);
    FZoomBar->layout()->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(FTabs, 1);
    bottom->addWidget(FPlus);
    bottom->addWidget(FMinus);
    bottom->addWidget(FZoomBar, 1);
    grid->addWidget(FPanel2, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(1, 1);

    FTabMenu = new QMenu(this);
    FTabMenu->setObjectName(QStringLiteral("pmTabset"));
    FTabMenu->addAction(QStringLiteral("Design umbenennen"), this, &TChild::RenameDesign)
        ->setObjectName(QStringLiteral("mnuDesignUmbenennen"));
    FTabMenu->addAction(QStringLiteral("Tabreiter nach links verschieben"), this, &TChild::MoveDesignLeft)
        ->setObjectName(QStringLiteral("mnuTabLinks"));
    FTabMenu->addAction(QStringLiteral("Tabreiter nach rechts verschieben"), this, &TChild::MoveDesignRight)
        ->setObjectName(QStringLiteral("mnuTabRechts"));
    BuildSurfaceMenu();

    connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!FUpdatingTabs && index >= 0)
            SelectDesign(index);
    });
    connect(FTabs, &QTabBar::customContextMenuRequested, this, [this](const QPoint& p) {
        const int index = FTabs->tabAt(p);
        if (index >= 0)
            SelectDesign(index);
        FTabMenu->popup(FTabs->mapToGlobal(p));
    });
    connect(FPlus, &QPushButton::clicked, this, &TChild::AddDesign);
    connect(FMinus, &QPushButton::clicked, this, &TChild::RemoveDesign);

    FSurface->OnPaint = [this](TScaleCanvas& canvas, const TRect& update) { PaintSurface(canvas, update); };
    FSurface->OnScroll = [this] {
        UpdateRulers();
        // Handles are kept in window pixels: they move with the view.
        TEinzelEtikett& design = Design();
        for (int i = 0; i < design.SelectedCount(); ++i)
            if (TCustomTracker* tracker = design.Selected(i)->Tracker())
                tracker->CalcHandles();
    };
    FSurface->OnMouseDown = [this](Qt::MouseButton b, int x, int y, TShiftState s, bool dbl) {
        MouseDown(b, x, y, s, dbl);
    };
    FSurface->OnMouseMove = [this](int x, int y, TShiftState s) { MouseMove(x, y, s); };
    FSurface->OnMouseUp = [this](Qt::MouseButton b, int x, int y, TShiftState s) { MouseUp(b, x, y, s); };
    FSurface->OnKeyDown = [this](int key, TShiftState s) { return KeyDown(key, s); };
}

// Grid

double TChild::GridStep()
{
    return gGridStep;
}

void TChild::SetGridStep(double step)
{
    if (!std::isfinite(step) || step < 0)
        return;
    gGridStep = step == 0 ? 0.1 : step;
}

void TChild::LoadGridStep()
{
    if (gGridStepLoaded)
        return;
    gGridStepLoaded = true;
    gGridStep = GridStepFromSettings();
}

double TChild::GridStepFromSettings()
{
    const double step = Settings().ReadFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), 1.0);
    // A damaged value would make snapping useless or divide by nothing.
    return std::isfinite(step) && step >= 0.001 && step <= 100 ? step : 1.0;
}

void TChild::SaveGridStep()
{
    Settings().WriteFloat(QStringLiteral("Raster"), QStringLiteral("Gitterweite2"), gGridStep);
}

int TChild::SnapPixelX(int px)
{
    const TScaleCanvas& c = FSurface->ScreenCanvas();
    const double step = GridStep();
    const double mm = RoundHalfEven(double(c.PixelToX(px)) / step) * step;
    return std::isfinite(mm) ? c.XToPixel(mm) : px;
}

int TChild::SnapPixelY(int py)
{
    const TScaleCanvas& c = FSurface->ScreenCanvas();
    const double step = GridStep();
    const double mm = RoundHalfEven(double(c.PixelToY(py)) / step) * step;
    return std::isfinite(mm) ? c.YToPixel(mm) : py;
}

// Host

TFigureWindow* TChild::Window()
{
    return FSurface;
}

void TChild::SetStatusText(const QString& text)
{
    if (OnStatusText)
        OnStatusText(text);
}

void TChild::RefreshToolbar()
{
    if (OnCommandStates)
        OnCommandStates();
}

void TChild::DocumentModified()
{
    if (windowTitle().contains(QLatin1String("[*]")))
        setWindowModified(FDocument->Modified());
    RefreshToolbar();
}

TRTFTabelleDataManipulator* TChild::TableManipulator()
{
    TEinzelEtikett& design = Design();
    auto* table = design.SelectedCount() == 1 ? dynamic_cast<TRTFTabelle*>(design.Selected(0)) : nullptr;
    if (table != FManipulated || !FManipulator) {
        // The old handles go, unless their table went before them.
        if (FManipulator && design.IndexOf(FManipulated) >= 0)
            FManipulator->InvalidateHandles();
        FManipulator.reset();
        FManipulated = table;
        if (table) {
            FManipulator = std::make_unique<TRTFTabelleDataManipulator>(table->TableData(), *FSurface);
            FManipulator->FOnBeforeChange = [this] { Design().RecordProperties(UndoCaption("IDS_UNDOPROPERTIES")); };
            FManipulator->SetGeometry(*table);
            FManipulator->InvalidateHandles();
        }
    }
    if (FManipulator && !FManipulator->Dragging())
        FManipulator->SetGeometry(*table);
    return FManipulator.get();
}

void TChild::SetSurfaceCursor(int cursor)
{
    // Asked on every mouse move; the cursor changes seldom.
    if (cursor == FCursorNumber)
        return;
    FCursorNumber = cursor;
    if (cursor == kMoveCursor)
        FSurface->SetSurfaceCursor(Qt::SizeAllCursor);
    else if (cursor != 0)
        FSurface->SetSurfaceCursor(TrackerCursor(cursor));
    else
        FSurface->SetSurfaceCursor(Qt::ArrowCursor);
}

void TChild::SelectArrowTool()
{
    SetTool(tcSelect);
}

void TChild::DesignsChanged()
{
    FUpdatingTabs = true;
    while (FTabs->count() > FDocument->DesignCount())
        FTabs->removeTab(FTabs->count() - 1);
    for (int i = 0; i < FDocument->DesignCount(); ++i) {
        if (i < FTabs->count())
            FTabs->setTabText(i, FDocument->DesignName(i));
        else
            FTabs->addTab(FDocument->DesignName(i));
    }
    FTabs->setCurrentIndex(FDocument->CurrentIndex());
    FUpdatingTabs = false;
    UpdateBottomBar();
    FSurface->viewport()->update();
    RefreshToolbar();
}

void TChild::UpdateBottomBar()
{
    const TEtikett& sheet = Sheet();
    const bool oneLabel = sheet.LabelCount() <= 1;
    FTabs->setVisible(!oneLabel);
    FPlus->setVisible(!oneLabel);
    FMinus->setVisible(!oneLabel);
    FZoomBar->setVisible(oneLabel);
    FPlus->setEnabled(FDocument->DesignCount() < sheet.LabelCount());
    FMinus->setEnabled(FDocument->DesignCount() > 1);
    if (!oneLabel)
        return;
    // Zoom buttons: the whole label, then every region marked for zooming.
    QLayout* layout = FZoomBar->layout();
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    layout->addWidget(new QLabel(Localizer().GetText(QStringLiteral("IDS_CHILDZoom1")), FZoomBar));
    auto* page = new QPushButton(Localizer().GetText(QStringLiteral("IDS_CHILDZoom2")), FZoomBar);
    connect(page, &QPushButton::clicked, this, &TChild::ZoomWholeLabel);
    layout->addWidget(page);
    const TMMRgnList& regions = sheet.Regions();
    for (int i = 0; i < regions.Count(); ++i) {
        const TMMRgn* r = regions.Items(i);
        if (!r->IsZoomTarget())
            continue;
        auto* button = new QPushButton(r->Name(), FZoomBar);
        const double x1 = r->Left(), y1 = r->Top(), x2 = r->Right(), y2 = r->Bottom();
        connect(button, &QPushButton::clicked, this, [this, x1, y1, x2, y2] { FSurface->ZoomToRect(x1, y1, x2, y2); });
        layout->addWidget(button);
    }
    static_cast<QHBoxLayout*>(layout)->addStretch(1);
}

void TChild::AfterLocalize()
{
    UpdateBottomBar();
}

void TChild::UpdateTemplateSize()
{
    FSurface->SetTemplateSize(Sheet().DesignWidth(), Sheet().DesignHeight());
    UpdateRulers();
}

void TChild::UpdateRulers()
{
    const TScaleCanvas& c = FSurface->ScreenCanvas();
    const double perDm = double(c.Zoom()) * c.PixelsPerMMX() * 100;
    FRulerH->SetScale(perDm, c.XToPixel(0));
    FRulerV->SetScale(double(c.Zoom()) * c.PixelsPerMMY() * 100, c.YToPixel(0));
}

void TChild::Changed()
{
    FDocument->SetModified(true);
}

// Tools

void TChild::SetFigureMaker(int tool, TFigureMaker maker)
{
    FMakers[tool] = std::move(maker);
}

TChild::TFigureMaker TChild::TextMaker(std::function<std::unique_ptr<TFigure>(TFigureOwner*)> create,
                                      bool withEditor)
{
    return [create = std::move(create), withEditor](TChild& c, TPoint a, TPoint b) -> std::unique_ptr<TFigure> {
        std::unique_ptr<TFigure> f = create(&c.Document());
        f->SetFromPixelRect(a.X, a.Y, b.X, b.Y);
        c.ApplyTextDefaults(*f);
        if (withEditor && !f->Edit())
            return nullptr;
        return f;
    };
}

void TChild::ApplyTextDefaults(TFigure& figure) const
{
    TTextDefaults d = FTextDefaults ? FTextDefaults() : TTextDefaults{};
    if (d.FontName.isEmpty())
        d.FontName = TTextDefaults{}.FontName;
    if (d.FontSize <= 0)
        d.FontSize = TTextDefaults{}.FontSize;
    if (auto* rich = dynamic_cast<TRTFText*>(&figure)) {
        TFont font;
        font.Name = d.FontName;
        font.SetSize(d.FontSize);
        font.Style = d.FontStyle & (fsBold | fsItalic | fsUnderline);
        font.Color = d.FontColor;
        rich->SetPlainTextWithFont(QString(), font);
    } else {
        figure.SetFontName(d.FontName);
        figure.SetFontSize(d.FontSize);
        figure.SetFontStyle(d.FontStyle, 0);
        figure.SetFontColor(d.FontColor);
    }
    // Round text is set left, centred or right of its start angle; it has no justification.
    const bool round = figure.Kind() == fkRotateRTFText || figure.Kind() == fkRotateText;
    figure.SetTextAlignment(round && d.HAlign > 2 ? 1 : d.HAlign, d.VAlign);
}

void TChild::SetShapeName(const QString& className)
{
    if (className.isEmpty())
        return;
    FShapeName = className;
    FRubberShape.reset();
}

bool TChild::ToolAvailable(int tool) const
{
    return tool == tcSelect || tool == tcZoom || FMakers.count(tool) != 0;
}

void TChild::SetTool(int code)
{
    if (!ToolAvailable(code))
        return;
    FTool = code;
    FCursorNumber = kNoCursor;
    SetStatusText(QString()); // the last tool's hint no longer applies
    const int number = ToolCursorNumber(code, false);
    FSurface->SetSurfaceCursor(number == 0 ? QCursor(Qt::ArrowCursor) : ToolCursor(code));
    RefreshToolbar();
}

// Mouse

void TChild::MouseDown(Qt::MouseButton button, int x, int y, unsigned shift, bool doubleClick)
{
    if (button == Qt::MiddleButton)
        return;
    TEinzelEtikett& design = Design();
    if (doubleClick) {
        if (FTool == tcSelect && button == Qt::LeftButton && design.SelectedCount() == 1)
            EditFigure();
        return;
    }
    if (button == Qt::RightButton) {
        if (FTool == tcZoom) {
            FSurface->ZoomAt(FSurface->ScreenCanvas().PixelToX(x), FSurface->ScreenCanvas().PixelToY(y),
                             FSurface->Zoom() - 0.3);
            return;
        }
        if (FTool == tcSelect)
            ContextMenuAt(x, y);
        return;
    }
    FMouseDown = true;
    FDragButton = button;
    FDragShift = shift;
    FMoved = false;
    if (FTool == tcSelect) {
        SelectionDown(x, y, shift);
        return;
    }
    if (FTool == tcZoom) {
        FDragMode = 1;
        FStartPoint = FCurrentPoint = TPoint{x, y};
        SetOverlay(Normalized(FStartPoint, FCurrentPoint));
        return;
    }
    // A drawing tool.
    FStartPoint = TPoint{SnapPixelX(x), SnapPixelY(y)};
    FCurrentPoint = FStartPoint;
    FDragMode = 0;
}

namespace {
const TKtUndoItem* NewestUndoItem(TEinzelEtikett& design)
{
    TKtUndoList& list = design.UndoList();
    return list.Count() ? &list.Items(list.Count() - 1) : nullptr;
}
} // namespace

void TChild::SelectionDown(int x, int y, unsigned shift)
{
    TEinzelEtikett& design = Design();
    if (TableManipulator()) {
        FManipulator->FSnapStep = float(GridStep());
        if (FManipulator->MouseDown(1, shift, x, y)) {
            FDragMode = 5;
            return;
        }
    }
    const TKtUndoItem* newestBefore = NewestUndoItem(design);
    if (design.TrackerAt(x, y)) {
        // The tracker runs the drag; the surface hands it the moves and the release.
        FDragMode = 4;
        FTrackOpenedUndo = NewestUndoItem(design) != newestBefore;
        return;
    }
    bool isSelected = false;
    const int index = design.FigureAtEx(x, y, isSelected);
    if (design.SelectedCount() > 0) {
        if (shift & ssShift) {
            if (index >= 0) {
                design.ToggleFigure(index);
                design.ShowTrackers(1);
                FDragMode = 0;
                FMouseDown = false;
            } else {
                StartRubberBand(x, y);
            }
            return;
        }
        if (index < 0) {
            design.DeselectAll();
            StartRubberBand(x, y);
            return;
        }
        if (!isSelected) {
            design.DeselectAll();
            design.SelectFigure(index);
            design.ShowTrackers(1);
        }
        StartMove(x, y);
        return;
    }
    if (index >= 0) {
        design.SelectFigure(index);
        design.ShowTrackers(1);
        StartMove(x, y);
    } else {
        StartRubberBand(x, y);
    }
}

void TChild::StartRubberBand(int x, int y)
{
    FDragMode = 1;
    FStartPoint = FCurrentPoint = TPoint{x, y};
    SetOverlay(TRect{});
}

void TChild::StartMove(int x, int y)
{
    FDragMode = 2;
    FStartPoint = FCurrentPoint = TPoint{x, y};
    FDragBounds = Design().SelectionPixelBounds();
    FMoveOffset = TPoint{};
    FMoved = false;
}

void TChild::UpdateMoveOffset(int x, int y, unsigned shift)
{
    int dx = x - FStartPoint.X;
    int dy = y - FStartPoint.Y;
    if (!FMoved && std::abs(dx) < kMoveThreshold && std::abs(dy) < kMoveThreshold)
        return;
    FMoved = true;
    if (shift & ssCtrl) {
        if (std::abs(dx) >= std::abs(dy))
            dy = 0;
        else
            dx = 0;
    }
    const TRect b = FDragBounds;
    dx += EdgeCorrection(b.Left + dx, SnapPixelX(b.Left + dx), b.Right + dx, SnapPixelX(b.Right + dx));
    dy += EdgeCorrection(b.Top + dy, SnapPixelY(b.Top + dy), b.Bottom + dy, SnapPixelY(b.Bottom + dy));
    if (shift & ssCtrl) {
        // The locked axis stays where it was, snapped or not.
        if (std::abs(x - FStartPoint.X) >= std::abs(y - FStartPoint.Y))
            dy = 0;
        else
            dx = 0;
    }
    FMoveOffset = TPoint{dx, dy};
    SetOverlay(Offset(Grown(Design().SelectionRepaintBounds(), 2), FMoveOffset));
}

void TChild::CreationPoints(TPoint& from, TPoint& to, unsigned shift) const
{
    from = FStartPoint;
    to = FCurrentPoint;
    if (FTool == tcLine)
        return;
    if (shift & ssCtrl) {
        const int dx = to.X - from.X;
        const int dy = to.Y - from.Y;
        const int side = std::max(std::abs(dx), std::abs(dy));
        to = TPoint{from.X + Sign(dx) * side, from.Y + Sign(dy) * side};
    }
    if (shift & ssShift)
        from = TPoint{2 * from.X - to.X, 2 * from.Y - to.Y};
}

void TChild::MouseMove(int x, int y, unsigned shift)
{
    // The mouse position on the rulers.
    const QPoint onSurface = FSurface->viewport()->mapTo(this, QPoint(x, y));
    FRulerH->SetMarker(onSurface.x() - FRulerH->x());
    FRulerV->SetMarker(onSurface.y() - FRulerV->y());
    if (!FMouseDown) {
        int cursor = 0;
        if (FTool == tcSelect && TableManipulator() && FManipulator->GetCursorAt(x, y, cursor))
            SetSurfaceCursor(cursor);
        else if (FTool == tcSelect)
            Design().CursorAt(x, y);
        return;
    }
    FDragShift = shift;
    if (FDragMode == 5) {
        if (FManipulator)
            FManipulator->MouseMove(shift, x, y);
        return;
    }
    if (FTool == tcSelect || FTool == tcZoom) {
        if (FDragMode == 1) {
            FCurrentPoint = TPoint{x, y};
            SetOverlay(Normalized(FStartPoint, FCurrentPoint));
        } else if (FDragMode == 2) {
            FCurrentPoint = TPoint{x, y};
            UpdateMoveOffset(x, y, shift);
        }
        return;
    }
    FCurrentPoint = TPoint{SnapPixelX(x), SnapPixelY(y)};
    SetStatusText(Localizer().GetText(QStringLiteral("IDS_CHILDMSG7")));
    TPoint from, to;
    CreationPoints(from, to, shift);
    TRect r = Normalized(from, to);
    // An even size keeps the preview's centre on a whole pixel.
    if (FTool != tcLine) {
        r.Right += r.Width() % 2;
        r.Bottom += r.Height() % 2;
    }
    SetOverlay(TRect{r.Left, r.Top, r.Right + 1, r.Bottom + 1});
}

void TChild::MouseUp(Qt::MouseButton button, int x, int y, unsigned shift)
{
    if (!FMouseDown || button != FDragButton)
        return;
    FMouseDown = false;
    TEinzelEtikett& design = Design();
    if (FTool == tcSelect) {
        switch (FDragMode) {
        case 1: {
            const TRect r = Normalized(FStartPoint, TPoint{x, y});
            SetOverlay(TRect{});
            design.SelectInRect(r);
            break;
        }
        case 2:
            UpdateMoveOffset(x, y, shift);
            SetOverlay(TRect{});
            if (FMoved && (FMoveOffset.X != 0 || FMoveOffset.Y != 0))
                design.MoveSelectionByPixels(FStartPoint, TPoint{FStartPoint.X + FMoveOffset.X,
                                                                 FStartPoint.Y + FMoveOffset.Y});
            break;
        case 5:
            if (FManipulator && design.IndexOf(FManipulated) >= 0) {
                const TRect bounds = FManipulator->GetBoundsRect();
                if (FManipulator->MouseUp(1, shift, x, y)) {
                    // The figure takes the table's new size; its columns already fill it.
                    FManipulated->Invalidate();
                    FSurface->InvalidateRect(bounds);
                    FManipulated->SetWidth(FManipulator->FWidth);
                    FManipulated->SetHeight(FManipulator->FHeight);
                    FManipulated->SetCenterX(FManipulator->FCenterX);
                    FManipulated->SetCenterY(FManipulator->FCenterY);
                    FManipulated->UpdateTracker();
                    FManipulated->Invalidate();
                    FManipulator->InvalidateHandles();
                    Changed();
                }
            }
            break;
        case 4:
            if (!FSurface->LastTrackCancelled())
                Changed();
            else if (FTrackOpenedUndo)
                design.DropLastUndo(); // the step opened when the drag began holds no change
            FTrackOpenedUndo = false;
            break;
        default: break;
        }
        FDragMode = 0;
        FMoved = false;
        design.ShowTrackers(1);
        return;
    }
    if (FTool == tcZoom) {
        ZoomToolUp(x, y, shift);
        return;
    }
    // Drawing tools.
    FCurrentPoint = TPoint{SnapPixelX(x), SnapPixelY(y)};
    SetOverlay(TRect{});
    const int dx = std::abs(FCurrentPoint.X - FStartPoint.X);
    const int dy = std::abs(FCurrentPoint.Y - FStartPoint.Y);
    const bool tooShort = FTool == tcLine ? dx < kMoveThreshold && dy < kMoveThreshold
                                          : dx < kMoveThreshold || dy < kMoveThreshold;
    if (tooShort)
        FCurrentPoint = TPoint{FStartPoint.X + kDefaultCreateSize,
                               FTool == tcLine ? FStartPoint.Y : FStartPoint.Y + kDefaultCreateSize};
    TPoint from, to;
    CreationPoints(from, to, tooShort ? 0 : shift);
    CreateFigure(from, to);
}

void TChild::CreateFigure(TPoint from, TPoint to)
{
    auto it = FMakers.find(FTool);
    if (it == FMakers.end())
        return;
    std::unique_ptr<TFigure> figure = it->second(*this, from, to);
    if (!figure)
        return;
    TEinzelEtikett& design = Design();
    design.AddFigure(std::move(figure), true);
    design.ShowTrackers(1);
    Changed();
    SetTool(tcSelect);
}

void TChild::ZoomToolUp(int x, int y, unsigned shift)
{
    const TRect r = Normalized(FStartPoint, TPoint{x, y});
    SetOverlay(TRect{});
    FDragMode = 0;
    if (shift & ssCtrl) {
        FSurface->SetZoom(FSurface->Zoom() * 0.7);
        return;
    }
    if (r.Width() < 2 || r.Height() < 2) {
        FSurface->SetZoom(FSurface->Zoom() / 0.7);
        return;
    }
    const TScaleCanvas& c = FSurface->ScreenCanvas();
    FSurface->ZoomToRect(c.PixelToX(r.Left), c.PixelToY(r.Top), c.PixelToX(r.Right), c.PixelToY(r.Bottom));
}

void TChild::SetOverlay(const TRect& rect)
{
    // The old and the new overlay are repainted; nothing else.
    FSurface->InvalidateRect(Grown(FOverlayRect, 2));
    FOverlayRect = rect;
    FSurface->InvalidateRect(Grown(FOverlayRect, 2));
}

void TChild::EndDrag()
{
    FMouseDown = false;
    FDragMode = 0;
    FMoved = false;
    SetOverlay(TRect{});
}

void TChild::ContextMenuAt(int x, int y)
{
    TEinzelEtikett& design = Design();
    bool isSelected = false;
    const int index = design.FigureAtEx(x, y, isSelected);
    if (index >= 0 && !isSelected) {
        design.DeselectAll();
        design.SelectFigure(index);
        design.ShowTrackers(1);
    }
    UpdateSurfaceMenu();
    FPopup->popup(FSurface->viewport()->mapToGlobal(QPoint(x, y)));
}

void TChild::BuildSurfaceMenu()
{
    // Built once, with named entries, so that the language texts reach them.
    FPopup = new QMenu(this);
    FPopup->setObjectName(QStringLiteral("mnuPopUp"));
    auto add = [this](const char* name, const char* text, auto slot) {
        QAction* action = FPopup->addAction(QString::fromUtf8(text), this, slot);
        action->setObjectName(QLatin1String(name));
    };
    auto submenu = [this](const char* name, const char* title) {
        QMenu* menu = FPopup->addMenu(QString::fromUtf8(title));
        menu->setObjectName(QLatin1String(name));
    };
    add("mnuAusschneiden", "Ausschneiden", &TChild::Cut);
    add("mnuKopieren", "Kopieren", &TChild::Copy);
    add("mnuEinfuegen", "Einfügen", &TChild::Paste);
    add("mnuLoeschen", "Löschen", &TChild::DeleteSelection);
    add("mnuDuplizieren", "Duplizieren", &TChild::Duplicate);
    FPopup->addSeparator();
    add("mnuEinsNachVorne", "Eins nach vorne", &TChild::OneUp);
    add("mnuNachVorne", "Nach vorne setzen", &TChild::ToFront);
    add("mnuEinsNachHinten", "Eins nach hinten", &TChild::OneDown);
    add("mnuNachHinten", "Nach hinten setzen", &TChild::ToBack);
    FPopup->addSeparator();
    add("mnuGruppieren", "Gruppieren", &TChild::Group);
    add("mnuUnGroup", "Gruppierung auflösen", &TChild::Ungroup);
    add("mnuDrehen90", "90° im Uhrzeigersinn drehen", [this] { RotateSelection(90); });
    add("mnuDrehenMinus90", "90° gegen Uhrzeigersinn drehen", [this] { RotateSelection(-90); });
    add("mnuDrehen180", "180° drehen", [this] { RotateSelection(180); });
    FPopup->addSeparator();
    submenu("mnuKopierenAuf", "Auswahl kopieren auf");
    submenu("mnuVerschiebenAuf", "Auswahl verschieben auf");
    submenu("mnuZentrierenAuf", "Zentrieren auf");
    FPopup->addSeparator();
    add("mnuGroesseUndPosition", "Größe und Position...", &TChild::EditPosition);
    add("mnuEigenschaften", "Eigenschaften...", &TChild::EditProperties);
    add("mnuAllesAuswaehlen", "Alles auswählen", &TChild::SelectAll);
}

void TChild::UpdateSurfaceMenu()
{
    TEinzelEtikett& design = Design();
    const int selected = design.SelectedCount();
    const bool any = selected > 0;
    const auto item = [this](const char* name) { return FPopup->findChild<QAction*>(QLatin1String(name)); };
    const auto set = [&](const char* name, bool visible, bool enabled) {
        QAction* action = item(name);
        action->setVisible(visible);
        action->setEnabled(enabled);
    };
    // Without a selection only what acts on the whole design is offered.
    for (const char* name : {"mnuAusschneiden", "mnuKopieren", "mnuLoeschen", "mnuDuplizieren", "mnuDrehen90",
                             "mnuDrehenMinus90", "mnuDrehen180"})
        set(name, any, any);
    for (const char* name : {"mnuEinsNachVorne", "mnuNachVorne", "mnuEinsNachHinten", "mnuNachHinten"})
        set(name, any, design.FigureCount() > 1);
    set("mnuEinfuegen", true, CanPaste());
    set("mnuGruppieren", any, selected > 1);
    set("mnuUnGroup", any, selected == 1 && design.Selected(0)->Kind() == fkFigureGroup);
    set("mnuGroesseUndPosition", any, selected == 1);
    set("mnuEigenschaften", any, design.HasPropertiesDialog());
    set("mnuAllesAuswaehlen", !any, design.FigureCount() > 0);

    auto* copyTo = FPopup->findChild<QMenu*>(QStringLiteral("mnuKopierenAuf"));
    auto* moveTo = FPopup->findChild<QMenu*>(QStringLiteral("mnuVerschiebenAuf"));
    auto* centreOn = FPopup->findChild<QMenu*>(QStringLiteral("mnuZentrierenAuf"));
    FillRegionMenus(copyTo, moveTo, centreOn);
    const bool regions = any && Sheet().Regions().Count() > 1;
    // Separators around hidden groups collapse by themselves.
    for (QMenu* menu : {copyTo, moveTo, centreOn})
        menu->menuAction()->setVisible(regions);
}

void TChild::FillRegionMenus(QMenu* copyTo, QMenu* moveTo, QMenu* centreOn)
{
    TEinzelEtikett& design = Design();
    const TMMRgnList& regions = Sheet().Regions();
    const int from = design.RegionOfSelection();
    for (QMenu* menu : {copyTo, moveTo, centreOn})
        menu->clear();
    if (design.SelectedCount() > 0) {
        for (int i = 0; i < regions.Count(); ++i) {
            const QString name = regions.Items(i)->Name();
            if (i != from) {
                copyTo->addAction(name, this, [this, i] { CopySelectionToRegion(i); });
                moveTo->addAction(name, this, [this, i] { MoveSelectionToRegion(i); });
            }
            centreOn->addAction(name, this, [this, i] { CentreSelectionOnRegion(i); });
        }
    }
    for (QMenu* menu : {copyTo, moveTo, centreOn})
        menu->menuAction()->setEnabled(!menu->isEmpty());
}

// Keys

bool TChild::KeyDown(int key, unsigned shift)
{
    TEinzelEtikett& design = Design();
    const bool ctrl = shift & ssCtrl;
    const bool shifted = shift & ssShift;
    const double step = GridStep();
    switch (key) {
    case Qt::Key_Escape:
        if (FMouseDown) {
            EndDrag();
            return true;
        }
        return false;
    case Qt::Key_Delete:
        DeleteSelection();
        return true;
    case Qt::Key_Space:
        SetTool(tcSelect);
        return true;
    case Qt::Key_F2:
        SetTool(tcZoom);
        return true;
    case Qt::Key_Period:
        if (!ctrl)
            return false;
        FSurface->SetZoom(FSurface->Zoom() + 0.25);
        return true;
    case Qt::Key_Comma:
        if (!ctrl)
            return false;
        FSurface->SetZoom(FSurface->Zoom() - 0.25);
        return true;
    case Qt::Key_Z:
        if (!ctrl)
            return false;
        if (shifted)
            Redo();
        else
            Undo();
        return true;
    case Qt::Key_Y:
        if (!ctrl)
            return false;
        Redo();
        return true;
    case Qt::Key_Tab:
        SelectNext();
        return true;
    case Qt::Key_Backtab:
        SelectPrevious();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        return false;
    }
    if (FMouseDown || design.SelectedCount() == 0)
        return true;
    const bool up = key == Qt::Key_Up, down = key == Qt::Key_Down;
    const bool left = key == Qt::Key_Left, right = key == Qt::Key_Right;
    if (ctrl) {
        if (up || down)
            design.RotateSelectionBy(up ? -kAngleStep : kAngleStep);
        else
            design.RotateSelectionBy(left ? -15.0 : 15.0);
    } else if (shifted) {
        if (up || down) {
            design.ResizeSelectionBy(0, up ? step : -step);
        } else {
            design.ResizeSelectionBy(left ? -step : step, 0);
        }
    } else {
        design.MoveSelectionBy(left ? -step : (right ? step : 0), up ? -step : (down ? step : 0));
    }
    Changed();
    return true;
}

// Zoom commands

void TChild::ZoomWholeLabel() { FSurface->FitWholeTemplate(); }
void TChild::ZoomLabelWidth() { FSurface->FitTemplateWidth(); }
void TChild::ZoomLabelHeight() { FSurface->FitTemplateHeight(); }
void TChild::ZoomLevel(double zoom) { FSurface->SetZoom(zoom); }
// The toolbar's buttons step by 0.3; Ctrl + "." and "," by 0.25.
void TChild::ZoomIn() { FSurface->SetZoom(FSurface->Zoom() + 0.3); }
void TChild::ZoomOut() { FSurface->SetZoom(FSurface->Zoom() - 0.3); }

void TChild::ZoomAllFigures()
{
    if (Design().FigureCount() == 0) {
        ZoomWholeLabel();
        return;
    }
    const TMMBounds b = Design().FiguresBoundsMM();
    FSurface->ZoomToRect(b.Left, b.Top, b.Right, b.Bottom);
}

void TChild::ZoomSelection()
{
    if (Design().SelectedCount() == 0)
        return;
    const TMMBounds b = Design().SelectionBoundsMM();
    FSurface->ZoomToRect(b.Left, b.Top, b.Right, b.Bottom);
}

// Editing commands

void TChild::Cut()
{
    if (Design().SelectedCount() == 0) {
        UiServices().Beep();
        return;
    }
    CopySelection(*FDocument);
    Design().Delete();
    Changed();
}

void TChild::Copy()
{
    if (Design().SelectedCount() == 0) {
        UiServices().Beep();
        return;
    }
    CopySelection(*FDocument);
}

void TChild::ExportSelection()
{
    if (Design().SelectedCount() == 0) {
        UiServices().Beep();
        return;
    }
    const std::optional<QString> file = ChooseSelectionExportFile(this);
    if (!file)
        return;
    if (file->endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
        ExportSelectionAsSvg(*FDocument, *file);
    else
        ExportSelectionAsMetafile(*FDocument, *file);
}

void TChild::Paste()
{
    SetTool(tcSelect);
    if (::Paste(*FDocument))
        Changed();
}

void TChild::InsertPictureCommand()
{
    SetTool(tcSelect);
    const QString path = BrowsePicture(this);
    if (!path.isEmpty())
        InsertPicture(path);
}

bool TChild::InsertIndexPrint(const TRect& pixelBox)
{
    const TIndexPrintResult collage = RunIndexPrint(this);
    FSurface->viewport()->update();
    if (collage.Collage.isNull())
        return false;
    // Handed over in memory as a JPEG, as the picture keeps it: no temporary file.
    QByteArray bytes;
    if (!ExportImage(collage.Collage, QStringLiteral(".jpg"), bytes))
        return false;
    auto picture = MakeFigure<TBild32>(&Document());
    try {
        picture->Image().LoadFromBytes(bytes, QStringLiteral(".jpg"));
    } catch (const ELocalizedError& e) {
        UiServices().ShowWarning(e.Message());
        return false;
    }
    picture->SetRaster(true);
    picture->SetFromPixelRect(pixelBox.Left, pixelBox.Top, pixelBox.Right, pixelBox.Bottom);
    picture->SetWidth(collage.WidthMM);
    picture->SetHeight(collage.HeightMM);
    TEinzelEtikett& design = Design();
    design.AddFigure(std::move(picture), true);
    design.ShowTrackers(1);
    Changed();
    SetTool(tcSelect);
    return true;
}

bool TChild::InsertPicture(const QString& path, const TRect* pixelBox)
{
    auto picture = MakeFigure<TBild32>(&Document());
    if (!picture->LoadFromFile(path))
        return false;
    if (pixelBox) {
        picture->SetFromPixelRect(pixelBox->Left, pixelBox->Top, pixelBox->Right, pixelBox->Bottom);
    } else {
        const TEtikett& sheet = Sheet();
        picture->SetCenterX(sheet.DesignWidth() / 2);
        picture->SetCenterY(sheet.DesignHeight() / 2);
        picture->SetWidth(sheet.DesignWidth() * 0.9);
        picture->SetHeight(sheet.DesignHeight() * 0.9);
    }
    picture->FitAspect();
    TEinzelEtikett& design = Design();
    design.AddFigure(std::move(picture), true);
    design.ShowTrackers(1);
    Changed();
    SetTool(tcSelect);
    return true;
}

void TChild::FilterPictureCommand(TPictureFilter filter)
{
    TEinzelEtikett& design = Design();
    auto* picture = design.SelectedCount() == 1 ? dynamic_cast<TBild32*>(design.Selected(0)) : nullptr;
    if (!picture || !picture->IsRaster() || !picture->Image().IsDecoded())
        return;
    std::unique_ptr<TDlgFilterBase> made;
    switch (filter) {
    case TPictureFilter::ToneValues: made = std::make_unique<TDlgFilterHKIG>(this); break;
    case TPictureFilter::HSL: made = std::make_unique<TDlgFilterHSL>(this); break;
    case TPictureFilter::Colorize: made = std::make_unique<TDlgFilterSWCol>(this); break;
    }
    TDlgFilterBase& dialog = *made;
    dialog.SetImage(picture->Image().Image());
    if (dialog.exec() != QDialog::Accepted)
        return;
    design.SaveUndoBitmapEffekt(QStringLiteral("Bildänderung"));
    // A picture from a file keeps its format; others are saved as PNG.
    TZPTRotate90DIB& image = picture->Image();
    QByteArray bytes;
    if (image.HasSource() && IsSafePictureExtension(image.Ext()) && ExportImage(dialog.GetImage(), image.Ext(), bytes))
        image.SetDIBWithSource(dialog.GetImage(), bytes, image.Ext());
    else
        image.SetDIB(dialog.GetImage());
    picture->Invalidate();
    Changed();
}

namespace {

QStringList DroppedPictures(const QMimeData* data)
{
    QStringList paths;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile() && IsPictureFileName(url.toLocalFile()))
                paths << url.toLocalFile();
    return paths;
}

} // namespace

void TChild::dragEnterEvent(QDragEnterEvent* event)
{
    if (DroppedPictures(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TChild::dragMoveEvent(QDragMoveEvent* event)
{
    if (DroppedPictures(event->mimeData()).isEmpty())
        event->ignore();
    else
        event->acceptProposedAction();
}

void TChild::dropEvent(QDropEvent* event)
{
    const QStringList paths = DroppedPictures(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // A box a third of the view's size about the drop point; the picture fits its proportions.
    QWidget* view = FSurface->viewport();
    const QPoint at = view->mapFrom(this, event->position().toPoint());
    const int w = std::max(8, view->width() / 3) / 2, h = std::max(8, view->height() / 3) / 2;
    const TRect box{at.x() - w, at.y() - h, at.x() + w, at.y() + h};
    for (const QString& path : paths)
        InsertPicture(path, &box);
}

void TChild::DeleteSelection()
{
    if (Design().SelectedCount() == 0)
        return;
    Design().Delete();
    Changed();
}

void TChild::SelectAll() { Design().SelectAll(); }

void TChild::Undo()
{
    Design().Undo();
    RefreshToolbar();
}

void TChild::Redo()
{
    Design().Redo();
    RefreshToolbar();
}

void TChild::Duplicate()
{
    Design().Duplicate();
    RefreshToolbar();
}

void TChild::SelectNext()
{
    Design().SelectNext();
    RefreshToolbar();
}

void TChild::SelectPrevious()
{
    Design().SelectPrevious();
    RefreshToolbar();
}

void TChild::RotateSelection(double degrees) { Design().RotateSelectionBy(degrees); }

void TChild::CopySelectionToRegion(int region)
{
    Design().CopySelectionToRegion(region);
    RefreshToolbar();
}

void TChild::MoveSelectionToRegion(int region) { Design().MoveSelectionToRegion(region); }
void TChild::CentreSelectionOnRegion(int region) { Design().CentreSelectionOnRegion(region); }

void TChild::OneUp() { Design().OneUp(); }
void TChild::ToFront() { Design().ToFront(); }
void TChild::OneDown() { Design().OneDown(); }
void TChild::ToBack() { Design().ToBack(); }
void TChild::Group() { Design().Group(); }
void TChild::Ungroup() { Design().Ungroup(); }
void TChild::Align(unsigned flags) { Design().Align(flags); }

void TChild::AlignDialog()
{
    const int selected = Design().SelectedCount();
    if (selected == 0)
        return;
    unsigned flags = 0;
    if (TDlgAusrichten::Execute(selected, flags, this))
        Align(flags);
}

void TChild::EditPosition()
{
    Design().EditPosition();
}

void TChild::EditText()
{
    Design().EditText();
}

void TChild::EditProperties()
{
    Design().EditProperties();
}

void TChild::EditFigure()
{
    EndDrag();
    Design().EditSelected();
}

void TChild::EditFont()
{
    TEinzelEtikett& design = Design();
    if (!design.HasFont())
        return;
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, QFont(QStringLiteral("Arial"), 10), this);
    if (!ok)
        return;
    const unsigned style = (font.bold() ? 1U : 0U) | (font.italic() ? 2U : 0U) | (font.underline() ? 4U : 0U);
    design.ApplyFont(font.family(), std::max(1, font.pointSize()), style);
}

void TChild::EditTextAlignment()
{
    TEinzelEtikett& design = Design();
    if (!design.HasTextAlignment())
        return;
    QDialog dialog(this);
    dialog.setWindowTitle(Localizer().GetText(QStringLiteral("IDS_TEXTALIGNMENT")));
    auto* form = new QFormLayout(&dialog);
    auto* horizontal = new QComboBox(&dialog);
    horizontal->addItems(Localizer().GetText(QStringLiteral("IDS_TEXTALIGNH")).split(QLatin1Char('|')));
    auto* vertical = new QComboBox(&dialog);
    vertical->addItems(Localizer().GetText(QStringLiteral("IDS_TEXTALIGNV")).split(QLatin1Char('|')));
    form->addRow(Localizer().GetText(QStringLiteral("IDS_TEXTALIGNHCAPTION")), horizontal);
    form->addRow(Localizer().GetText(QStringLiteral("IDS_TEXTALIGNVCAPTION")), vertical);
    form->addRow(MakeOkCancelButtons(&dialog, QStringLiteral("btnOK"), QStringLiteral("btnCancel")).Row);
    if (dialog.exec() == QDialog::Accepted)
        design.ApplyTextAlignment(std::uint8_t(horizontal->currentIndex()), std::uint8_t(vertical->currentIndex()));
}

// Designs

void TChild::AddDesign()
{
    if (FDocument->DesignCount() >= Sheet().LabelCount())
        return;
    TEinzelEtikett& previous = Design();
    bool copy = false;
    if (previous.FigureCount() > 0)
        copy = UiServices().Question(Localizer().GetText(QStringLiteral("IDS_CHILDMSG6")));
    previous.DeselectAll();
    const int index = FDocument->AddDesign();
    if (copy) {
        TEinzelEtikett& design = FDocument->Design(index);
        for (int i = 0; i < previous.FigureCount(); ++i)
            if (auto clone = previous.Figures(i)->Clone())
                design.AddFigure(std::move(clone), false);
    }
    if (FDocument->DesignCount() > 1)
        Changed();
    DesignsChanged();
}

void TChild::RemoveDesign()
{
    if (FDocument->DesignCount() <= 1)
        return;
    const int index = FDocument->CurrentIndex();
    const QString text = Localizer().FormatText(QStringLiteral("IDS_CHILDMSG2"), {FDocument->DesignName(index)});
    if (!UiServices().Question(text))
        return;
    Design().DeselectAll();
    FDocument->RemoveDesign(index);
    // The tab before the removed one; removing the first leaves the new first selected.
    FDocument->SetCurrentIndex(std::max(0, index - 1));
    Changed();
    DesignsChanged();
}

void TChild::RenameDesign()
{
    const int index = FDocument->CurrentIndex();
    const QString title = Localizer().GetText(QStringLiteral("IDS_CHILDMSG4"));
    const QString prompt = Localizer().GetText(QStringLiteral("IDS_CHILDMSG5"));
    std::optional<QString> answer;
    if (FInputText) {
        answer = FInputText(title, prompt, FDocument->DesignName(index));
    } else {
        bool ok = false;
        const QString text =
            QInputDialog::getText(this, title, prompt, QLineEdit::Normal, FDocument->DesignName(index), &ok);
        if (ok)
            answer = text;
    }
    if (!answer)
        return;
    const QString name = answer->trimmed().left(kMaxDesignName);
    if (name == FDocument->DesignName(index))
        return;
    FDocument->SetDesignName(index, name);
    Changed();
}

void TChild::MoveDesignLeft()
{
    const int index = FDocument->CurrentIndex();
    if (index <= 0)
        return;
    FDocument->MoveDesign(index, index - 1);
    Changed();
}

void TChild::MoveDesignRight()
{
    const int index = FDocument->CurrentIndex();
    if (index + 1 >= FDocument->DesignCount())
        return;
    FDocument->MoveDesign(index, index + 1);
    Changed();
}

void TChild::SelectDesign(int index)
{
    if (index < 0 || index >= FDocument->DesignCount() || index == FDocument->CurrentIndex())
        return;
    EndDrag();
    Design().DeselectAll();
    FDocument->SetCurrentIndex(index);
    FSurface->viewport()->update();
    RefreshToolbar();
}

void TChild::ChangeLabelType()
{
    if (FSelectStock) {
        if (std::optional<TEtikett> sheet = FSelectStock(Sheet()))
            ApplySheet(*sheet);
        return;
    }
    TDlgSelEtikett dialog(this);
    dialog.SelectMatching(Sheet());
    if (Sheet().Orientation() == 1 && dialog.rbQuerformat)
        dialog.rbQuerformat->click();
    if (dialog.exec() != QDialog::Accepted || !dialog.SelectedSheet())
        return;
    TEtikett sheet;
    sheet.Assign(*dialog.SelectedSheet());
    ApplySheet(sheet);
}

bool TChild::ApplySheet(const TEtikett& sheet)
{
    if (sheet.LabelCount() < FDocument->DesignCount()) {
        UiServices().ShowWarning(Localizer().GetText(QStringLiteral("IDS_CHILDMSG3")));
        return false;
    }
    Sheet().Assign(sheet);
    UpdateTemplateSize();
    UpdateBottomBar();
    // The label and everything on it in view.
    double x1 = 0, y1 = 0, x2 = Sheet().DesignWidth(), y2 = Sheet().DesignHeight();
    if (Design().FigureCount() > 0) {
        const TMMBounds b = Design().FiguresBoundsMM();
        x1 = std::min(x1, double(b.Left));
        y1 = std::min(y1, double(b.Top));
        x2 = std::max(x2, double(b.Right));
        y2 = std::max(y2, double(b.Bottom));
    }
    FSurface->ZoomToRect(x1, y1, x2, y2);
    Changed();
    return true;
}

void TChild::SheetLoaded()
{
    UpdateTemplateSize();
    DesignsChanged();
    if (FShowBorders)
        UpdatePrinterBorders();
}

// View options

void TChild::SetShowGrid(bool on)
{
    FShowGrid = on;
    FSurface->viewport()->update();
}

void TChild::SetGridColor(TColor color)
{
    FGridColor = color;
    Settings().WriteInteger(QStringLiteral("Allgemein"), QStringLiteral("Gitterfarbe"), int(color));
    FSurface->viewport()->update();
}

void TChild::ChooseGridColor()
{
    QColorDialog::setCustomColor(0, QColor(0xF0, 0xF0, 0xF0));
    const QColor current(GetRValue(FGridColor), GetGValue(FGridColor), GetBValue(FGridColor));
    QColorDialog::setCustomColor(1, current);
    const QColor chosen = QColorDialog::getColor(current, this);
    if (chosen.isValid())
        SetGridColor(RGB(chosen.red(), chosen.green(), chosen.blue()));
}

void TChild::SetShowPrinterBorders(bool on)
{
    FShowBorders = on;
    if (on)
        UpdatePrinterBorders();
    FSurface->viewport()->update();
}

void TChild::SetClipToLabels(bool on)
{
    FDocument->SetClipToLabels(on);
    FSurface->viewport()->update();
    RefreshToolbar();
}

TChild::TBorderInset TChild::ComputeBorderInset(const TEtikett& sheet, const TPrinterBorders& borders)
{
    TBorderInset r;
    const double columns = sheet.Columns(), rows = sheet.Rows();
    r.Left = double(borders.LeftMM) - sheet.MarginLeft();
    r.Top = double(borders.TopMM) - sheet.MarginTop();
    r.Right = double(borders.WidthMM) - borders.RightMM -
              (columns * sheet.LabelWidth() + sheet.MarginLeft() + (columns - 1) * sheet.GapX());
    r.Bottom = double(borders.HeightMM) - borders.BottomMM -
               (rows * sheet.LabelHeight() + sheet.MarginTop() + (rows - 1) * sheet.GapY());
    if (sheet.Orientation() == 1) {
        const TBorderInset old = r;
        r.Left = -old.Bottom;
        r.Top = old.Left;
        r.Right = -old.Top;
        r.Bottom = old.Right;
    }
    return r;
}

void TChild::SetBorderInset(const TBorderInset& inset)
{
    FBorder = inset;
    FSurface->viewport()->update();
}

void TChild::UpdatePrinterBorders()
{
    try {
        TPrinterSupport support;
        SetBorderInset(ComputeBorderInset(Sheet(), support.GetBorders()));
    } catch (const std::exception&) {
        // Without a usable printer there is nothing to show.
        SetBorderInset(TBorderInset{});
    }
}

void TChild::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && FShowBorders)
        UpdatePrinterBorders();
}

// Closing

bool TChild::CloseQuery()
{
    if (!FDocument->Modified())
        return true;
    raise();
    QString name = FDocument->FileName();
    if (name.isEmpty())
        name = windowTitle();
    const QString text = Localizer().FormatText(QStringLiteral("IDS_CHILDSAVE3"), {name});
    int answer;
    if (FAskSave) {
        answer = FAskSave(text);
    } else {
        answer = AskYesNoCancel(this, text);
    }
    // "Nein" only agrees to the close: the document stays as it is, since a close of the
    // program can still be cancelled by another document's answer.
    if (answer == QMessageBox::No)
        return true;
    if (answer != QMessageBox::Yes)
        return false;
    try {
        if (FSaveDocument) {
            if (!FSaveDocument())
                return false;
        } else {
            QString file = FDocument->FileName();
            if (file.isEmpty())
                file = QFileDialog::getSaveFileName(this, QString(), QString(), QStringLiteral("*.lab"));
            if (file.isEmpty())
                return false;
            TEtikettFiler filer(FDocument.get());
            if (!filer.SaveToFile(file))
                return false;
            FDocument->SetFileName(file);
        }
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
        return false;
    } catch (const std::exception& e) {
        UiServices().ShowError(QString::fromUtf8(e.what()));
        return false;
    }
    // A save that reported success but left changes unsaved still keeps the window.
    return !FDocument->Modified();
}

void TChild::closeEvent(QCloseEvent* event)
{
    if (!CloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Painting

namespace {

bool Meets(const TRect& a, const TRect& b)
{
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A small printer: a body with a paper sheet on top, centred on the point.
void PaintPrinterSymbol(TCanvas& device, int x, int y)
{
    device.Pen = TPen{RGB(96, 96, 160), 0, TPenStyle::psSolid};
    device.Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    device.Rectangle(x - 3, y - 6, x + 4, y - 1);
    device.Brush = TBrush{RGB(192, 192, 255), TBrushStyle::bsSolid};
    device.Rectangle(x - 6, y - 2, x + 7, y + 5);
}

} // namespace

void TChild::PaintSurface(TScaleCanvas& canvas, const TRect& update)
{
    FVisibleArea = QRectF(QPointF(canvas.PixelToX(update.Left), canvas.PixelToY(update.Top)),
                          QPointF(canvas.PixelToX(update.Right), canvas.PixelToY(update.Bottom)));
    TCanvas& device = *canvas.Canvas();
    const TEtikett& sheet = Sheet();
    const TRect label = sheet.GetDesignRect(canvas);
    const bool shaped = sheet.Regions().HasClipRegions();
    sheet.PaintLabelBackground(canvas, true);

    // The stock's description below the label.
    TFont font;
    font.Name = QStringLiteral("Arial");
    font.PixelsPerInch = device.PixelsPerInchY();
    font.SetSize(8);
    font.Color = RGB(128, 128, 128);
    device.Font = font;
    device.Brush.Style = TBrushStyle::bsClear;
    const QString description = sheet.DisplayName();
    const int cw = FSurface->ClientWidth();
    const TSize extent = device.TextExtent(description);
    const int centre = (label.Left + label.Right) / 2;
    if (extent.cx <= cw - 30) {
        TRect r{centre - extent.cx / 2 - 1, label.Bottom + 8, centre + extent.cx / 2 + 2, label.Bottom + 8 + extent.cy};
        if (Meets(r, update))
            device.DrawText(description, r, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    } else {
        TRect r{15, label.Bottom + 8, cw - 15, label.Bottom + 8 + 10 * extent.cy};
        if (Meets(r, update))
            device.DrawText(description, r, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
    }
    if (sheet.Orientation() == 1 && sheet.LabelCount() <= 1) {
        // Which edge goes into the printer first.
        const QString tag = Localizer().GetText(QStringLiteral("IDS_Druckrichtung"));
        const TSize size = device.TextExtent(tag);
        const TRect r{label.Right - size.cx - 8, label.Top - size.cy - 6, label.Right, label.Top - 2};
        device.Pen = TPen{RGB(128, 128, 128), 0, TPenStyle::psSolid};
        device.Brush = TBrush{RGB(192, 192, 192), TBrushStyle::bsSolid};
        device.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
        device.Brush.Style = TBrushStyle::bsClear;
        device.Font.Color = clBlack;
        device.TextOut(r.Left + 4, r.Top + 2, tag);
    }

    if (FShowGrid)
        PaintGrid(canvas);

    // Only figures that reach into the update rectangle are drawn.
    TEinzelEtikett& design = Design();
    for (int i = 0; i < design.FigureCount(); ++i) {
        TFigure* figure = design.Figures(i);
        if (Meets(Grown(figure->GetRepaintBounds(), 2), update))
            figure->Paint();
    }

    device.SelectClipRegion(nullptr);
    device.IntersectClipRect(update);
    if (!shaped) {
        device.Pen = TPen{clBlack, 0, TPenStyle::psSolid};
        device.Brush = TBrush{clWhite, TBrushStyle::bsClear};
        const int radius = canvas.WidthToPixel(sheet.CornerRadius());
        if (radius > 0)
            device.RoundRect(label.Left, label.Top, label.Right, label.Bottom, 2 * radius, 2 * radius);
        else
            device.Rectangle(label.Left, label.Top, label.Right, label.Bottom);
    }
    if (FShowBorders)
        PaintPrinterBorders(canvas);
    design.PaintTrackers();
    device.SelectClipRegion(nullptr);
    device.IntersectClipRect(update);
    if (TableManipulator())
        FManipulator->PaintHandles(device);
    PaintOverlay(canvas);
    FVisibleArea = QRectF(-1000, -1000, 2000, 2000);
}

void TChild::PaintGrid(TScaleCanvas& canvas)
{
    TCanvas& device = *canvas.Canvas();
    const TEtikett& sheet = Sheet();
    const TRect label = sheet.GetDesignRect(canvas);
    device.SaveState();
    if (sheet.Regions().HasClipRegions()) {
        TDeviceRegionList regions;
        sheet.BuildClipRegions(canvas, regions);
        TRegion all;
        for (const TLabelRegion& r : regions)
            all = all.United(r.Clip);
        TRegion clip = all.Intersected(device.ClipRegion());
        device.SelectClipRegion(&clip);
    } else {
        device.IntersectClipRect(label);
    }
    device.Pen = TPen{FGridColor, 0, TPenStyle::psSolid};
    const double w = sheet.DesignWidth(), h = sheet.DesignHeight();
    for (double x = kGridLineStep; x < w; x += kGridLineStep) {
        const int px = canvas.XToPixel(x);
        device.MoveTo(px, label.Top);
        device.LineTo(px, label.Bottom);
    }
    for (double y = kGridLineStep; y < h; y += kGridLineStep) {
        const int py = canvas.YToPixel(y);
        device.MoveTo(label.Left, py);
        device.LineTo(label.Right, py);
    }
    device.RestoreState();
}

void TChild::PaintPrinterBorders(TScaleCanvas& canvas)
{
    TCanvas& device = *canvas.Canvas();
    const double w = Sheet().DesignWidth(), h = Sheet().DesignHeight();
    auto vertical = [&](double x) {
        const int px = canvas.XToPixel(x);
        const int top = canvas.YToPixel(0), bottom = canvas.YToPixel(h);
        device.Pen = TPen{kBorderColor, 1, TPenStyle::psSolid};
        device.MoveTo(px, top);
        device.LineTo(px, bottom);
        PaintPrinterSymbol(device, px, top - 10);
        PaintPrinterSymbol(device, px, bottom + 10);
    };
    auto horizontal = [&](double y) {
        const int py = canvas.YToPixel(y);
        const int left = canvas.XToPixel(0), right = canvas.XToPixel(w);
        device.Pen = TPen{kBorderColor, 1, TPenStyle::psSolid};
        device.MoveTo(left, py);
        device.LineTo(right, py);
        PaintPrinterSymbol(device, left - 10, py);
        PaintPrinterSymbol(device, right + 10, py);
    };
    if (FBorder.Left > kBorderTolerance)
        vertical(FBorder.Left);
    if (FBorder.Top > kBorderTolerance)
        horizontal(FBorder.Top);
    if (FBorder.Right < -kBorderTolerance)
        vertical(w + FBorder.Right);
    if (FBorder.Bottom < -kBorderTolerance)
        horizontal(h + FBorder.Bottom);
}

void TChild::PaintOverlay(TScaleCanvas& canvas)
{
    if (!FMouseDown)
        return;
    TCanvas& device = *canvas.Canvas();
    const TRect r = FOverlayRect;
    if ((FTool == tcSelect || FTool == tcZoom) && FDragMode == 1) {
        device.Pen = TPen{clBlack, 0, TPenStyle::psDot};
        device.Brush = TBrush{clWhite, TBrushStyle::bsClear};
        device.Rectangle(r.Left, r.Top, r.Right + 1, r.Bottom + 1);
        return;
    }
    if (FTool == tcSelect && FDragMode == 2 && FMoved) {
        // The selection's outlines at the snapped offset.
        const int ox = canvas.OriginPixelX(), oy = canvas.OriginPixelY();
        canvas.SetOriginPixelX(ox - FMoveOffset.X);
        canvas.SetOriginPixelY(oy - FMoveOffset.Y);
        device.Pen = TPen{kPreviewColor, 0, TPenStyle::psSolid};
        device.Brush = TBrush{clWhite, TBrushStyle::bsClear};
        Design().PaintSelectionOutline(canvas);
        canvas.SetOriginPixelX(ox);
        canvas.SetOriginPixelY(oy);
        return;
    }
    if (!IsCreationTool(FTool) || r.Right <= r.Left)
        return;
    device.Pen = TPen{kPreviewColor, 0, TPenStyle::psSolid};
    device.Brush = TBrush{clWhite, TBrushStyle::bsClear};
    if (FTool == tcLine) {
        TPoint from, to;
        CreationPoints(from, to, FDragShift);
        device.MoveTo(from.X, from.Y);
        device.LineTo(to.X, to.Y);
    } else if (FTool == tcEllipse) {
        device.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    } else if (FTool == tcAutoForm) {
        if (!FRubberShape)
            FRubberShape = CreateAutoShape(FShapeName);
        FRubberShape->SetGeometry((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, r.Right - r.Left,
                                  r.Bottom - r.Top, 0);
        FRubberShape->DrawOutline(device);
    } else {
        device.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
    }
}
