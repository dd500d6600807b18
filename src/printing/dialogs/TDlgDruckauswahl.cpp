#include "printing/dialogs/TDlgDruckauswahl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <climits>

#include "figures/ScaleCanvas.h"
#include "locale/Languages.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/UiServices.h"
#include "printing/TDruckPositionData.h"
#include "printing/TPrinterSupport.h"
#include "printing/dialogs/PrinterGroup.h"
#include "printing/dialogs/TDataStep.h"
#include "printing/dialogs/TDlgDruckPosition2.h"

namespace {

constexpr TColor kPaperGrey = RGB(243, 243, 243);

// A key typed into an edit selects the edit's mode.
class TKeySelects : public QObject {
public:
    TKeySelects(QRadioButton* button, QObject* parent) : QObject(parent), FButton(button) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            FButton->setChecked(true);
        return false;
    }

private:
    QRadioButton* FButton;
};

// The count of an edit; -1 when it is no number or beyond what can be printed.
long long CountOf(const QLineEdit* edit)
{
    bool ok = false;
    const long long value = edit->text().trimmed().toLongLong(&ok);
    if (!ok || value > INT_MAX || value < INT_MIN)
        return -1;
    return value;
}

QLabel* NamedLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

TLabelMap::TLabelMap(const TEtikett& sheet, QString& mask, QWidget* parent)
    : QWidget(parent), FSheet(sheet), FMask(mask)
{
    setObjectName(QStringLiteral("pbEtiketten"));
    setMinimumSize(220, 300);
}

float TLabelMap::Zoom() const
{
    const TScaler screen(TCustomScaler::smScreen);
    const double paperWidth = FSheet.PaperWidth() * screen.ScaleX();
    const double paperHeight = FSheet.PaperHeight() * screen.ScaleY();
    if (paperWidth <= 0 || paperHeight <= 0)
        return 1;
    return float(std::min((height() - 1) / paperHeight, (width() - 1) / paperWidth));
}

QRect TLabelMap::LabelRect(int position) const
{
    TScaler scaler(TCustomScaler::smScreen);
    scaler.SetZoom(Zoom());
    const int columns = std::max(1, FSheet.Columns());
    const int c = (position - 1) % columns, r = (position - 1) / columns;
    const double left = FSheet.MarginLeft() + c * (double(FSheet.LabelWidth()) + FSheet.GapX());
    const double top = FSheet.MarginTop() + r * (double(FSheet.LabelHeight()) + FSheet.GapY());
    const TRect rect = scaler.RectToPixel(left, top, left + FSheet.LabelWidth(), top + FSheet.LabelHeight());
    return QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right - 1, rect.Bottom - 1));
}

int TLabelMap::PositionAt(QPoint point) const
{
    for (int p = 1; p <= FSheet.LabelCount(); ++p)
        if (LabelRect(p).contains(point))
            return p;
    return 0;
}

void TLabelMap::paintEvent(QPaintEvent*)
{
    std::unique_ptr<TCanvas> device = CreatePainterCanvas(this, TDeviceKind::Screen);
    TScaleCanvas canvas(*device);
    canvas.SetMode(TCustomScaler::smScreen);
    canvas.SetZoom(Zoom());
    const TRect paper = canvas.RectToPixel(0, 0, FSheet.PaperWidth(), FSheet.PaperHeight());
    const TPoint corners[4] = {{paper.Left, paper.Top}, {paper.Right, paper.Top}, {paper.Right, paper.Bottom},
                               {paper.Left, paper.Bottom}};
    device->Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    device->Brush = TBrush{kPaperGrey, TBrushStyle::bsSolid};
    device->Polygon(corners, 4);

    const bool square = FSheet.LabelWidth() == FSheet.LabelHeight() && canvas.ScaleX() == canvas.ScaleY();
    for (int p = 1; p <= FSheet.LabelCount(); ++p) {
        const QRect q = LabelRect(p);
        TRect rect{q.left(), q.top(), q.right() + 1, q.bottom() + 1};
        if (p - 1 < FMask.size() && FMask[p - 1] == QLatin1Char('0')) {
            device->Pen = TPen{clBlack, 1, TPenStyle::psSolid};
            device->Brush = TBrush{kPaperGrey, TBrushStyle::bsSolid};
            device->Rectangle(rect.Left, rect.Top, rect.Right + 1, rect.Bottom + 1);
            device->MoveTo(rect.Left, rect.Top);
            device->LineTo(rect.Right, rect.Bottom);
            device->MoveTo(rect.Right, rect.Top);
            device->LineTo(rect.Left, rect.Bottom);
            continue;
        }
        if (square)
            rect.Bottom = rect.Top + rect.Width();
        FSheet.PaintLabelBackground(canvas, rect, false);
    }
    device->Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    device->Brush.Style = TBrushStyle::bsClear;
    device->Polygon(corners, 4);
}

void TLabelMap::mousePressEvent(QMouseEvent* event)
{
    const int p = PositionAt(event->position().toPoint());
    if (p == 0)
        return;
    if (FMask.size() < p)
        FMask.append(QString(p - FMask.size(), QLatin1Char('1')));
    FMask[p - 1] = FMask[p - 1] == QLatin1Char('1') ? QLatin1Char('0') : QLatin1Char('1');
    update();
}

TDlgDruckauswahl::TDlgDruckauswahl(QWidget* parent)
    : QDialog(parent), FMask(TPrintJobOptions::kMaskLength, QLatin1Char('1'))
{
    setObjectName(QStringLiteral("DlgDruckauswahl"));
    FNb = new QStackedWidget(this);
    FNb->setObjectName(QStringLiteral("nb"));

    // Page 0: printer and print offset.
    auto* page0 = new QWidget;
    FPrinter = new TPrinterGroup(true, false, QStringLiteral("Einrichten..."), page0);
    connect(FPrinter, &TPrinterGroup::PrinterChanged, this, &TDlgDruckauswahl::UpdateCaption);
    FHorz = new QLabel(page0);
    FHorz->setObjectName(QStringLiteral("lblDruckpositionHorz"));
    FVert = new QLabel(page0);
    FVert->setObjectName(QStringLiteral("lblDruckpositionVert"));
    auto* aendern = new QPushButton(QStringLiteral("Ändern..."), page0);
    aendern->setObjectName(QStringLiteral("BtnDruckpositionAendern"));
    aendern->setAutoDefault(false);
    connect(aendern, &QPushButton::clicked, this, &TDlgDruckauswahl::ChangeOffset);
    auto* l0 = new QVBoxLayout(page0);
    l0->addWidget(NamedLabel("lblDruckereinrichtung", QStringLiteral("Druckereinrichtung"), page0));
    l0->addWidget(FPrinter);
    // Both offsets may read "keine Verschiebung": each row says which one it is.
    auto* offsets = new QFormLayout;
    offsets->addRow(NamedLabel("lblCaptionHorz", QStringLiteral("Waagrecht:"), page0), FHorz);
    offsets->addRow(NamedLabel("lblCaptionVert", QStringLiteral("Senkrecht:"), page0), FVert);
    l0->addLayout(offsets);
    l0->addWidget(aendern, 0, Qt::AlignLeft);
    l0->addStretch();

    // Page 1: designs.
    auto* page1 = new QWidget;
    FEtikett = new QListWidget(page1);
    FEtikett->setObjectName(QStringLiteral("lbEtikett"));
    FEtikett->setSelectionMode(QAbstractItemView::MultiSelection);
    auto* alle = new QPushButton(QStringLiteral("alle"), page1);
    alle->setObjectName(QStringLiteral("cmdAlle"));
    alle->setAutoDefault(false);
    connect(alle, &QPushButton::clicked, FEtikett, &QListWidget::selectAll);
    auto* l1 = new QVBoxLayout(page1);
    l1->addWidget(NamedLabel("lblVorlagenwahl", QStringLiteral("Vorlagenwahl"), page1));
    l1->addWidget(NamedLabel("lblFrageDesigns", QStringLiteral("Welche Designs sollen gedruckt werden?"), page1));
    l1->addWidget(FEtikett);
    l1->addWidget(alle, 0, Qt::AlignLeft);

    // Page 2: how many.
    auto* page2 = new QWidget;
    FNrLabels = new QRadioButton(page2);
    FNrLabels->setObjectName(QStringLiteral("rbNrLabels"));
    FNrLabels->setChecked(true);
    FNrBoegen = new QRadioButton(page2);
    FNrBoegen->setObjectName(QStringLiteral("rbNrBoegen"));
    FEdNrLabel = new QLineEdit(QStringLiteral("1"), page2);
    FEdNrLabel->setObjectName(QStringLiteral("edNrLabel"));
    FEdNrBoegen = new QLineEdit(QStringLiteral("1"), page2);
    FEdNrBoegen->setObjectName(QStringLiteral("edNrBoegen"));
    FEdNrLabel->installEventFilter(new TKeySelects(FNrLabels, this));
    FEdNrBoegen->installEventFilter(new TKeySelects(FNrBoegen, this));
    FTextLabels =
        NamedLabel("lblTextLabels", QStringLiteral("Einzeldesigns werden von jedem Typ gedruckt"), page2);
    FTextBoegen =
        NamedLabel("lblTextBoegen", QStringLiteral("Bögen werden mit den ausgewählten Designs gefüllt"), page2);
    FNrDaten = new QRadioButton(QStringLiteral("Ein Etikett je Datenzeile (Datei oder Datenbank)"), page2);
    FNrDaten->setObjectName(QStringLiteral("rbNrDaten"));
    FZusammenhalten = new QCheckBox(QStringLiteral("Gleiche Designs zusammenhalten"), page2);
    FZusammenhalten->setObjectName(QStringLiteral("cbZusammenhalten"));
    FZusammenhalten->setChecked(true);
    connect(FNrLabels, &QRadioButton::toggled, this, &TDlgDruckauswahl::ModeChanged);
    connect(FNrDaten, &QRadioButton::toggled, this, &TDlgDruckauswahl::ModeChanged);
    auto* grid = new QGridLayout;
    grid->addWidget(FNrLabels, 0, 0);
    grid->addWidget(FEdNrLabel, 0, 1);
    grid->addWidget(FTextLabels, 0, 2);
    grid->addWidget(FNrBoegen, 1, 0);
    grid->addWidget(FEdNrBoegen, 1, 1);
    grid->addWidget(FTextBoegen, 1, 2);
    grid->addWidget(FNrDaten, 2, 0, 1, 3);
    auto* l2 = new QVBoxLayout(page2);
    l2->addWidget(NamedLabel("lblDruckanzahl", QStringLiteral("Druckanzahl"), page2));
    l2->addWidget(NamedLabel("lblFrageAnzahl", QStringLiteral("Wieviele Designs sollen gedruckt werden?"), page2));
    l2->addLayout(grid);
    l2->addWidget(FZusammenhalten);
    l2->addStretch();

    // Page 3: labels missing on the first sheet.
    auto* page3 = new QWidget;
    FMap = new TLabelMap(FSheet, FMask, page3);
    auto* keinFehlt = new QPushButton(QStringLiteral("Kein Etikett fehlt"), page3);
    keinFehlt->setObjectName(QStringLiteral("cmdKeinFehlt"));
    keinFehlt->setAutoDefault(false);
    connect(keinFehlt, &QPushButton::clicked, this, [this] { SetAllMissing(false); });
    auto* alleFehlen = new QPushButton(QStringLiteral("Alle fehlen"), page3);
    alleFehlen->setObjectName(QStringLiteral("cmdAlleFehlen"));
    alleFehlen->setAutoDefault(false);
    connect(alleFehlen, &QPushButton::clicked, this, [this] { SetAllMissing(true); });
    auto* l3 = new QGridLayout(page3);
    l3->addWidget(NamedLabel("lblFrageFehlen", QStringLiteral("Welche Etiketten fehlen auf dem ersten Bogen?"), page3),
                  0, 0, 1, 2);
    const QString hint = QStringLiteral("Bitte markieren Sie die Etiketten, die auf dem ersten Bogen fehlen");
    l3->addWidget(NamedLabel("lblHinweisFehlen", hint, page3), 1, 0, 1, 2);
    l3->addWidget(FMap, 2, 0, 3, 1);
    l3->addWidget(keinFehlt, 2, 1);
    l3->addWidget(alleFehlen, 3, 1);

    FNb->addWidget(page0);
    FNb->addWidget(page1);
    FNb->addWidget(page2);
    FNb->addWidget(page3);
    FData = new TDataStep;
    FData->SetSummary([this](int labels) { return DataSummary(labels); });
    FNb->addWidget(FData);

    FZurueck = new QPushButton(QStringLiteral("Zurück"), this);
    FZurueck->setObjectName(QStringLiteral("cmdZurueck"));
    FZurueck->setAutoDefault(false);
    connect(FZurueck, &QPushButton::clicked, this, &TDlgDruckauswahl::Zurueck);
    FWeiter = new QPushButton(this);
    FWeiter->setObjectName(QStringLiteral("cmdWeiter"));
    FWeiter->setDefault(true);
    connect(FWeiter, &QPushButton::clicked, this, &TDlgDruckauswahl::Weiter);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    abbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    abbrechen->setAutoDefault(false);
    connect(abbrechen, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FZurueck);
    buttons->addWidget(FWeiter);
    buttons->addWidget(abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FNb);
    layout->addLayout(buttons);

    ModeChanged();
    UpdateCaption();
    UpdateOffset();
    GoTo(0);
}

TDlgDruckauswahl::~TDlgDruckauswahl() = default;

void TDlgDruckauswahl::SetSheet(const TEtikett& sheet)
{
    FSheet.Assign(sheet);
    // The map shows the labels upright.
    FSheet.SetOrientation(0);
    if (FMask.size() < FSheet.LabelCount())
        FMask.append(QString(FSheet.LabelCount() - FMask.size(), QLatin1Char('1')));
    FMap->update();
}

void TDlgDruckauswahl::SetDesigns(const QStringList& names)
{
    FEtikett->clear();
    FEtikett->addItems(names);
    FEtikett->selectAll();
    FDesignCount = int(names.size());
}

int TDlgDruckauswahl::Page() const
{
    return FNb->currentIndex();
}

TPrintJobOptions TDlgDruckauswahl::Options() const
{
    TPrintJobOptions options;
    options.SelectedDesigns.assign(std::size_t(FEtikett->count()), false);
    for (int i = 0; i < FEtikett->count(); ++i)
        options.SelectedDesigns[std::size_t(i)] = FEtikett->item(i)->isSelected();
    options.BySheets = FNrBoegen->isChecked();
    options.LabelCount = int(std::max(0LL, CountOf(FEdNrLabel)));
    options.SheetCount = int(std::max(0LL, CountOf(FEdNrBoegen)));
    options.KeepTogether = FZusammenhalten->isChecked();
    options.FreeMask = FMask;
    if (FromData()) {
        options.BySheets = false;
        options.LabelCount = 1;
        options.Data = FData->Table();
        options.DataRows = FData->Rows();
        options.CopiesColumn = FData->CopiesColumn();
    }
    return options;
}

void TDlgDruckauswahl::GoTo(int page)
{
    FNb->setCurrentIndex(page);
    if (page == kDataPage)
        FData->UpdateSummary();
    FZurueck->setEnabled(page > 0);
    UpdateWeiter();
}

void TDlgDruckauswahl::UpdateWeiter()
{
    FWeiter->setText(Localizer().GetText(Page() == 3 ? QStringLiteral("IDS_DLGDRUCKENDRUCKEN")
                                                     : QStringLiteral("IDS_DLGDRUCKENWEITER")));
}

void TDlgDruckauswahl::AfterLocalize()
{
    // Texts made by code: the caption, the offset and the next button depend on the state.
    UpdateCaption();
    UpdateOffset();
    UpdateWeiter();
    FData->UpdateSummary();
}

void TDlgDruckauswahl::Weiter()
{
    const int page = Page();
    if (page == 2 && FromData()) {
        GoTo(kDataPage);
        return;
    }
    if (page == kDataPage) {
        // Data that could not be read, or rows that give no label, go no further.
        if (!FData->Table() && !FData->Load()) {
            UiServices().ShowWarning(FData->ErrorText());
            return;
        }
        if (FData->LabelsPerDesign() == 0) {
            UiServices().ShowWarning(Localizer().GetText(QStringLiteral("IDS_DATANOROWS")));
            return;
        }
        GoTo(3);
        return;
    }
    if (page < 3) {
        // With a single design there is nothing to choose.
        GoTo(page == 0 && FDesignCount == 1 ? 2 : page + 1);
        return;
    }
    // Refuse what cannot be printed rather than print nothing or too much.
    TPrintJobOptions options = Options();
    QString problem = SheetJobProblem(options, FEtikett->count(), FSheet.LabelCount());
    const QLineEdit* edit = options.BySheets ? FEdNrBoegen : FEdNrLabel;
    if (problem.isEmpty() && !FromData() && CountOf(edit) < 0)
        problem = QStringLiteral("IDS_PRINTTOOMANY");
    if (!problem.isEmpty()) {
        UiServices().ShowWarning(Localizer().GetText(problem));
        return;
    }
    FPrinter->StoreOptions();
    accept();
}

void TDlgDruckauswahl::Zurueck()
{
    const int page = Page();
    if (page == kDataPage)
        GoTo(2);
    else if (page == 3 && FromData())
        GoTo(kDataPage);
    else if (page > 0)
        GoTo(page == 2 && FDesignCount == 1 ? 0 : page - 1);
}

void TDlgDruckauswahl::ModeChanged()
{
    // Only the number of the other choice is off; its radio button and text stay readable
    // so that the choice does not look unavailable.
    const bool labels = FNrLabels->isChecked();
    FEdNrLabel->setEnabled(labels);
    FEdNrBoegen->setEnabled(FNrBoegen->isChecked());
}

bool TDlgDruckauswahl::FromData() const
{
    return FNrDaten->isChecked();
}

QString TDlgDruckauswahl::DataSummary(int labelsPerDesign) const
{
    int designs = 0;
    for (int i = 0; i < FEtikett->count(); ++i)
        if (FEtikett->item(i)->isSelected())
            ++designs;
    const long long labels = (long long)designs * labelsPerDesign;
    const int perSheet = std::max(1, FSheet.LabelCount());
    int free = 0;
    for (int p = 1; p <= perSheet; ++p)
        if (p > FMask.size() || FMask[p - 1] != QLatin1Char('0'))
            ++free;
    if (free == 0)
        free = perSheet;
    const long long sheets = labels == 0 ? 0 : labels <= free ? 1 : 1 + (labels - free + perSheet - 1) / perSheet;
    return Localizer().FormatText(QStringLiteral("IDS_DATASUMMARY"),
                                  {int(std::min<long long>(labels, INT_MAX)), int(std::min<long long>(sheets, INT_MAX))});
}

void TDlgDruckauswahl::UpdateCaption()
{
    // French sets a blank before the colon.
    constexpr int kFrench = 0x0C;
    const QString separator = LanguageInfo(Localizer().Language()).LanguageId == kFrench ? QStringLiteral(" : ")
                                                                                         : QStringLiteral(": ");
    setWindowTitle(Localizer().GetText(QStringLiteral("IDS_DLGDRUCKENCAPTION")) + separator
                   + PrinterSupport().PrinterName());
}

void TDlgDruckauswahl::UpdateOffset()
{
    const TDruckPositionData offset;
    FHorz->setText(offset.HorizontalText());
    FVert->setText(offset.VerticalText());
}

void TDlgDruckauswahl::ChangeOffset()
{
    TDlgDruckPosition2 dialog(&FSheet, this);
    dialog.exec();
    UpdateOffset();
}

void TDlgDruckauswahl::SetAllMissing(bool missing)
{
    FMask.fill(missing ? QLatin1Char('0') : QLatin1Char('1'));
    FMap->update();
}
