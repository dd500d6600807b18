/*
 * Lists the stocks from LoadAllStocks in a QListWidget whose row i always stands for FEntries[i].
 * The filter hides rows instead of removing them, so that match holds. SelectionChanged brings the
 * orientation radios, the preview and the button states in line with the current row. Own stocks
 * can be created, changed and deleted through TDlgDefEtikett and SaveOwnStock/DeleteOwnStock.
 * Confirm writes the orientation into the selected sheet and stores its row index, which the
 * constructor reads back as the starting selection.
 */
#include "stocks/dialogs/TDlgSelEtikett.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <algorithm>

#include "figures/ScaleCanvas.h"
#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/UiServices.h"
#include "settings/KtRegIniFile.h"
#include "stocks/StockFilter.h"
#include "stocks/dialogs/TDlgDefEtikett.h"

namespace {
// The item text is the entry key; the delegate paints the name and size kept under these roles
// instead.
constexpr int kNameRole = Qt::UserRole;
constexpr int kSizeRole = Qt::UserRole + 1;
const QString kGeneralSection = QStringLiteral("Allgemein");
// Settings entry in section "Allgemein" holding the row index of the last confirmed entry.
const QString kDefaultEntryName = QStringLiteral("DefVorlage");

// Uses the default QLocale, not the dialog's, with one decimal. Example: 70 by 36 gives "70.0 x
// 36.0mm" where the point is the decimal sign.
QString SizeText(double width, double height)
{
    QLocale numbers;
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return numbers.toString(width, 'f', 1) + QStringLiteral(" x ") + numbers.toString(height, 'f', 1)
        + QStringLiteral("mm");
}

// A row shows the stock's name on the left and the label size in a column wide enough for
// any size; the item's own text is the entry number.
class TStockRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints only the name, elided on the right, and the size. The base paint is not called, so
    // the key text never shows. save/restore keeps pen changes from reaching other rows.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetrics metrics(option.font);
        const auto [nameRect, sizeRect] = StockRowParts(option.rect, metrics);
        painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                          metrics.elidedText(index.data(kNameRole).toString(), Qt::ElideRight, nameRect.width()));
        painter->drawText(sizeRect, Qt::AlignVCenter | Qt::AlignLeft, index.data(kSizeRole).toString());
        painter->restore();
    }

    // The width is only nominal, since the list stretches rows to its width. The height is one
    // text line plus 2. With uniform item sizes, every row takes this hint.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        const QFontMetrics metrics(option.font);
        return {metrics.horizontalAdvance(QStringLiteral("Xy")), metrics.height() + 2};
    }
};

} // namespace

// The first ring region decides the size. Example: a disc from x 10 to x 127 shows a width of
// 117.0. The values are converted to double before subtracting.
QString StockSizeText(const TEtikett& sheet)
{
    // The design area of a disc sheet is the paper; its labels are the discs.
    const TMMRgnList& regions = sheet.Regions();
    for (int i = 0; i < regions.Count(); ++i)
        if (const TMMRgn* disc = regions.Items(i); disc->Shape() == rsRing)
            return SizeText(double(disc->Right()) - disc->Left(), double(disc->Bottom()) - disc->Top());
    return SizeText(double(sheet.LabelWidth()), double(sheet.LabelHeight()));
}

// The size part is wide enough for "888.8 x 888.8mm" plus 6 pixels, and the name keeps at least
// half the row. Example: a 380-pixel row with a 100-pixel size text gives split = max(190, 274) =
// 274. The name then starts 3 pixels in and is 268 wide, and the size is 106 wide.
std::pair<QRect, QRect> StockRowParts(const QRect& row, const QFontMetrics& metrics)
{
    const int sizeWidth = metrics.horizontalAdvance(SizeText(888.8, 888.8)) + 6;
    const int split = std::max(row.width() / 2, row.width() - sizeWidth);
    return {QRect(row.left() + 3, row.top(), split - 6, row.height()),
            QRect(row.left() + split, row.top(), row.width() - split, row.height())};
}

namespace {

QPushButton* AddButton(QWidget* parent, QBoxLayout* layout, const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    return button;
}
} // namespace

TStockPreview::TStockPreview(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pbVorschau"));
    // The fixed box size sets the zoom in paintEvent.
    setFixedSize(137, 185);
}

void TStockPreview::SetSheet(const TEtikett* sheet)
{
    FSheet = sheet;
    update();
}

// Fits the longer drawn side of the paper to the matching box side minus 1, then centres the
// shorter side. Example: 210 by 297 upright is tall, so the zoom is 184 / 297, about 0.62, and the
// origin moves by half of the drawn width minus 137.
void TStockPreview::paintEvent(QPaintEvent*)
{
    auto device = CreatePainterCanvas(this, TDeviceKind::Screen);
    device->Brush = TBrush{clWhite, TBrushStyle::bsSolid};
    if (!FSheet)
        return;
    TScaleCanvas canvas(*device);
    canvas.SetMode(TCustomScaler::smAbstract);
    // The sheet as drawn: turned over when the orientation is 1.
    const bool turned = FSheet->Orientation() == 1;
    const double drawnW = turned ? FSheet->PaperHeight() : FSheet->PaperWidth();
    const double drawnH = turned ? FSheet->PaperWidth() : FSheet->PaperHeight();
    const double longer = std::max(drawnW, drawnH);
    // This test is false for a zero or NaN size, so nothing is drawn.
    if (!(longer > 0))
        return;
    const bool tall = drawnH > drawnW;
    canvas.SetZoom(float(((tall ? height() : width()) - 1) / longer));
    if (tall)
        canvas.SetOriginPixelX((canvas.WidthToPixel(drawnW) - width()) / 2);
    else
        canvas.SetOriginPixelY((canvas.HeightToPixel(drawnH) - height()) / 2);
    FSheet->PaintSheet(canvas);
}

TDlgSelEtikett::TDlgSelEtikett(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgSelEtikett"));
    setWindowTitle(QStringLiteral("Vorlagentyp wählen"));

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    edFilter = new QLineEdit(this);
    edFilter->setObjectName(QStringLiteral("edFilter"));
    edFilter->setPlaceholderText(Localizer().GetText(QStringLiteral("IDS_DLGSELETIKETTFILTER")));
    edFilter->setClearButtonEnabled(true);
    left->addWidget(edFilter);
    lbEtikett = new QListWidget(this);
    lbEtikett->setObjectName(QStringLiteral("lbEtikett"));
    lbEtikett->setItemDelegate(new TStockRowDelegate(lbEtikett));
    lbEtikett->setUniformItemSizes(true);
    lbEtikett->setMinimumWidth(380);
    left->addWidget(lbEtikett, 1);
    auto* stockButtons = new QHBoxLayout;
    cmdNeu = AddButton(this, stockButtons, "cmdNeu", QStringLiteral("&Neu..."));
    cmdLoeschen = AddButton(this, stockButtons, "cmdLoeschen", QStringLiteral("&Löschen"));
    cmdAendern = AddButton(this, stockButtons, "cmdAendern", QStringLiteral("&Ändern..."));
    stockButtons->addStretch();
    left->addLayout(stockButtons);
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    rgAusrichtung = new QGroupBox(QStringLiteral("Ausrichtung"), this);
    rgAusrichtung->setObjectName(QStringLiteral("rgAusrichtung"));
    auto* radios = new QVBoxLayout(rgAusrichtung);
    rbHochformat = new QRadioButton(QStringLiteral("&Hochformat"), rgAusrichtung);
    rbHochformat->setObjectName(QStringLiteral("rbHochformat"));
    rbQuerformat = new QRadioButton(QStringLiteral("&Querformat"), rgAusrichtung);
    rbQuerformat->setObjectName(QStringLiteral("rbQuerformat"));
    rbHochformat->setChecked(true);
    radios->addWidget(rbHochformat);
    radios->addWidget(rbQuerformat);
    right->addWidget(rgAusrichtung);
    gbVorschau = new QGroupBox(QStringLiteral("Vorschau"), this);
    gbVorschau->setObjectName(QStringLiteral("gbVorschau"));
    auto* previewLayout = new QVBoxLayout(gbVorschau);
    pbVorschau = new TStockPreview(gbVorschau);
    previewLayout->addWidget(pbVorschau, 0, Qt::AlignCenter);
    right->addWidget(gbVorschau);
    right->addStretch();
    BtnOK = AddButton(this, right, "BtnOK", QStringLiteral("OK"));
    BtnOK->setDefault(true);
    BtnAbbrechen = AddButton(this, right, "BtnAbbrechen", QStringLiteral("Abbrechen"));
    BtnOeffnen = AddButton(this, right, "BtnOeffnen", QStringLiteral("Öffnen..."));
    BtnDesignWizzard = AddButton(this, right, "BtnDesignWizzard", QStringLiteral("Design Wizzard"));
    BtnOeffnen->setVisible(false);
    BtnDesignWizzard->setVisible(false);
    layout->addLayout(right);

    connect(edFilter, &QLineEdit::textChanged, this, &TDlgSelEtikett::ApplyFilter);
    connect(lbEtikett, &QListWidget::currentRowChanged, this, &TDlgSelEtikett::SelectionChanged);
    // A double click confirms the same way OK does.
    connect(lbEtikett, &QListWidget::itemDoubleClicked, this, [this] { Confirm(QDialog::Accepted); });
    connect(rbHochformat, &QRadioButton::clicked, this, &TDlgSelEtikett::OrientationClicked);
    connect(rbQuerformat, &QRadioButton::clicked, this, &TDlgSelEtikett::OrientationClicked);
    connect(cmdNeu, &QPushButton::clicked, this, &TDlgSelEtikett::NewStock);
    connect(cmdAendern, &QPushButton::clicked, this, &TDlgSelEtikett::ChangeStock);
    connect(cmdLoeschen, &QPushButton::clicked, this, &TDlgSelEtikett::DeleteStock);
    connect(BtnOK, &QPushButton::clicked, this, [this] { Confirm(QDialog::Accepted); });
    connect(BtnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    // "Öffnen..." closes without Confirm, so no selection is needed and neither the orientation
    // nor the settings are written.
    connect(BtnOeffnen, &QPushButton::clicked, this, [this] { done(mrOeffnen); });
    // This goes through Confirm, so like OK it needs a selection.
    connect(BtnDesignWizzard, &QPushButton::clicked, this, [this] { Confirm(mrDesignWizzard); });

    // SelectRow blocks signals, so SelectionChanged has to be called once by hand at the end. A
    // stored row outside the list keeps row 0.
    FEntries = LoadAllStocks();
    for (const TStockEntry& entry : FEntries)
        AddEntryItem(entry);
    SelectRow(0);
    const int preset = Settings().ReadInteger(kGeneralSection, kDefaultEntryName, 0);
    if (preset >= 0 && preset < lbEtikett->count())
        SelectRow(preset);
    SelectionChanged();
}

TDlgSelEtikett::~TDlgSelEtikett() = default;

// Appends a row, so entries must be added in FEntries order to keep row i matching FEntries[i].
void TDlgSelEtikett::AddEntryItem(const TStockEntry& entry)
{
    auto* item = new QListWidgetItem(entry.Key, lbEtikett);
    item->setData(kNameRole, entry.Sheet->Name());
    item->setData(kSizeRole, StockSizeText(*entry.Sheet));
    item->setToolTip(entry.Sheet->DisplayName());
}

// currentRow is -1 when nothing is current, and the bounds check then gives null.
const TEtikett* TDlgSelEtikett::SelectedSheet() const
{
    const int row = lbEtikett->currentRow();
    return row >= 0 && row < int(FEntries.size()) ? FEntries[row].Sheet.get() : nullptr;
}

// FEntries owns the sheets as non-const objects, so the cast only removes the const added by
// SelectedSheet.
TEtikett* TDlgSelEtikett::Selected()
{
    return const_cast<TEtikett*>(SelectedSheet());
}

int TDlgSelEtikett::SelectedNumber() const
{
    const int row = lbEtikett->currentRow();
    return row >= 0 && row < int(FEntries.size()) ? FEntries[row].Number : -1;
}

// Blocking currentRowChanged lets each caller decide when SelectionChanged runs. A row of -1
// leaves no current row.
void TDlgSelEtikett::SelectRow(int row)
{
    const QSignalBlocker block(lbEtikett);
    lbEtikett->setCurrentRow(row);
}

// Clears the filter before selecting. The textChanged signal is not blocked, so ApplyFilter runs
// first and the final SelectRow still wins.
void TDlgSelEtikett::SelectMatching(const TEtikett& sheet)
{
    int row = 0;
    for (size_t i = 0; i < FEntries.size(); ++i)
        if (FEntries[i].Sheet->SameGeometry(sheet)) {
            row = int(i);
            break;
        }
    if (lbEtikett->item(row) && lbEtikett->item(row)->isHidden())
        edFilter->clear();
    SelectRow(row);
    SelectionChanged();
}

void TDlgSelEtikett::SetOpenButtonVisible(bool visible)
{
    BtnOeffnen->setVisible(visible);
}

void TDlgSelEtikett::SetDesignWizardButtonVisible(bool visible)
{
    BtnDesignWizzard->setVisible(visible);
}

// With no sheet, the radios keep their last state. The rsNoTurn restriction disables the whole
// orientation group.
void TDlgSelEtikett::SelectionChanged()
{
    const TEtikett* sheet = SelectedSheet();
    if (sheet) {
        (sheet->Orientation() == 1 ? rbQuerformat : rbHochformat)->setChecked(true);
        rgAusrichtung->setEnabled(!(sheet->Restrictions() & TEtikett::rsNoTurn));
    }
    pbVorschau->SetSheet(sheet);
    const bool own = IsOwnStockNumber(SelectedNumber());
    cmdLoeschen->setEnabled(own);
    cmdAendern->setEnabled(own);
    BtnOK->setEnabled(sheet != nullptr);
    BtnDesignWizzard->setEnabled(sheet != nullptr);
}

// Changes the entry's own sheet, so the choice stays when the user moves to another row and back.
void TDlgSelEtikett::OrientationClicked()
{
    if (TEtikett* sheet = Selected())
        sheet->SetOrientation(rbQuerformat->isChecked() ? 1 : 0);
    pbVorschau->update();
}

// Matches on each entry's sheet and tags, and only hides or shows rows, so row indices keep
// matching FEntries.
void TDlgSelEtikett::ApplyFilter()
{
    const QString filter = edFilter->text();
    for (size_t i = 0; i < FEntries.size(); ++i)
        lbEtikett->item(int(i))->setHidden(
            !StockMatchesFilter(*FEntries[i].Sheet, FEntries[i].Tags, filter));
    // Keep the selection while it stays visible, else take the first entry left.
    const int current = lbEtikett->currentRow();
    // current is below count here, so item(current) is not null.
    if (current < 0 || lbEtikett->item(current)->isHidden()) {
        int first = -1;
        for (int row = 0; row < lbEtikett->count() && first < 0; ++row)
            if (!lbEtikett->item(row)->isHidden())
                first = row;
        SelectRow(first);
        // SelectRow(-1) sets no current row; clearSelection also drops any remaining highlight.
        if (first < 0)
            lbEtikett->clearSelection();
    }
    SelectionChanged();
}

// The new stock gets NextOwnStockNumber, with its decimal text as key, and is saved before it
// joins FEntries and the list.
void TDlgSelEtikett::NewStock()
{
    TDlgDefEtikett dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    TStockEntry entry;
    entry.Sheet = std::make_unique<TEtikett>();
    dialog.ApplyTo(*entry.Sheet);
    entry.Number = NextOwnStockNumber(FEntries);
    entry.Key = QString::number(entry.Number);
    SaveOwnStock(*entry.Sheet, entry.Key);
    FEntries.push_back(std::move(entry));
    AddEntryItem(FEntries.back());
    // The new stock is shown even when the filter would hide it.
    if (!StockMatchesFilter(*FEntries.back().Sheet, {}, edFilter->text()))
        edFilter->clear();
    SelectRow(int(FEntries.size()) - 1);
    SelectionChanged();
}

// Only own stocks can be changed. A cancelled dialog leaves the sheet untouched. After ApplyTo the
// sheet is saved under its old key and the row's roles and tooltip are refreshed.
void TDlgSelEtikett::ChangeStock()
{
    const int row = lbEtikett->currentRow();
    if (row < 0 || row >= int(FEntries.size()) || !IsOwnStockNumber(FEntries[row].Number))
        return;
    TStockEntry& entry = FEntries[row];
    TDlgDefEtikett dialog(this);
    dialog.SetSheet(*entry.Sheet);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.ApplyTo(*entry.Sheet);
    SaveOwnStock(*entry.Sheet, entry.Key);
    QListWidgetItem* item = lbEtikett->item(row);
    item->setData(kNameRole, entry.Sheet->Name());
    item->setData(kSizeRole, StockSizeText(*entry.Sheet));
    item->setToolTip(entry.Sheet->DisplayName());
    SelectionChanged();
}

// The order matters. The preview drops its pointer before erase destroys the sheet, and the row is
// taken out before the entry so that rows and FEntries stay aligned.
void TDlgSelEtikett::DeleteStock()
{
    const int row = lbEtikett->currentRow();
    if (row < 0 || row >= int(FEntries.size()) || !IsOwnStockNumber(FEntries[row].Number))
        return;
    if (!UiServices().Question(Localizer().GetText(QStringLiteral("IDS_DLGSELETIKETTMSG1"))))
        return;
    DeleteOwnStock(FEntries[row].Key);
    pbVorschau->SetSheet(nullptr);
    delete lbEtikett->takeItem(row);
    FEntries.erase(FEntries.begin() + row);
    SelectRow(0);
    if (lbEtikett->item(0) && lbEtikett->item(0)->isHidden())
        edFilter->clear();
    SelectionChanged();
}

// Without a selection nothing happens and the dialog stays open. The stored value is the row
// index, not the key.
void TDlgSelEtikett::Confirm(int result)
{
    TEtikett* sheet = Selected();
    if (!sheet)
        return;
    sheet->SetOrientation(rbQuerformat->isChecked() ? 1 : 0);
    Settings().WriteInteger(kGeneralSection, kDefaultEntryName, lbEtikett->currentRow());
    done(result);
}

// Called when the language changes, since the placeholder is set from a localized text and not
// kept as control text.
void TDlgSelEtikett::AfterLocalize()
{
    edFilter->setPlaceholderText(Localizer().GetText(QStringLiteral("IDS_DLGSELETIKETTFILTER")));
}
