#include "barcodes/dialogs/Barcode2DDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "barcodes/Barcode2D.h"
#include "figures/BmpScaleCanvas.h"
#include "locale/Localizer.h"

namespace {

template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QColor ToQColor(TColor c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor FromQColor(const QColor& c)
{
    return TColor(std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16));
}

void ShowSwatch(QPushButton* button, TColor color)
{
    QPixmap swatch(24, 14);
    swatch.fill(ToQColor(color));
    button->setIcon(QIcon(swatch));
}

constexpr int kPreviewMargin = 8;

} // namespace

TBarcode2DPreview::TBarcode2DPreview(TBarcode2DDlg* dialog, QWidget* parent) : QWidget(parent), FDialog(dialog)
{
    setMinimumSize(160, 160);
}

void TBarcode2DPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FDialog->RenderPreview(width(), height()));
}

TBarcode2DDlg::TBarcode2DDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBarcode2DDlg"));
    setWindowTitle(QStringLiteral("2D-Code bearbeiten"));
    auto* columns = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    columns->addLayout(left, 1);
    auto* form = new QFormLayout();
    left->addLayout(form);

    cbSymbologie = Named(new QComboBox(this), "cbSymbologie");
    for (int s = 0; s < kCode2DSymbologyCount; ++s)
        cbSymbologie->addItem(Code2DSymbologyName(s), s);
    form->addRow(Named(new QLabel(QStringLiteral("Typ:"), this), "lblSymbologie"), cbSymbologie);

    left->addWidget(Named(new QLabel(QStringLiteral("Daten:"), this), "lblDaten"));
    edDaten = Named(new QPlainTextEdit(this), "edDaten");
    edDaten->setTabChangesFocus(true);
    edDaten->setMinimumHeight(70);
    left->addWidget(edDaten, 1);
    chGS1 = Named(new QCheckBox(QStringLiteral("GS1-Daten: Datenbezeichner in Klammern, z. B. (01)09501101530003"),
                                this),
                  "chGS1");
    left->addWidget(chGS1);

    auto* options = new QFormLayout();
    left->addLayout(options);
    cbFehlerkorrektur = Named(new QComboBox(this), "cbFehlerkorrektur");
    options->addRow(Named(new QLabel(QStringLiteral("Fehlerkorrektur:"), this), "lblFehlerkorrektur"),
                    cbFehlerkorrektur);
    cbGroesse = Named(new QComboBox(this), "cbGroesse");
    options->addRow(Named(new QLabel(QStringLiteral("Größe:"), this), "lblGroesse"), cbGroesse);
    seRuhezone = Named(new QSpinBox(this), "seRuhezone");
    seRuhezone->setRange(-1, 100);
    options->addRow(Named(new QLabel(QStringLiteral("Ruhezone (Module):"), this), "lblRuhezone"), seRuhezone);

    auto* colors = new QHBoxLayout();
    btnVordergrund = Named(new QPushButton(QStringLiteral("Farbe..."), this), "btnVordergrund");
    btnHintergrund = Named(new QPushButton(QStringLiteral("Hintergrund..."), this), "btnHintergrund");
    chOhneHintergrund = Named(new QCheckBox(QStringLiteral("Ohne Hintergrund"), this), "chOhneHintergrund");
    colors->addWidget(btnVordergrund);
    colors->addWidget(btnHintergrund);
    colors->addWidget(chOhneHintergrund);
    left->addLayout(colors);

    lblFehler = Named(new QLabel(this), "lblFehler");
    lblFehler->setWordWrap(true);
    lblFehler->setTextFormat(Qt::PlainText);
    lblFehler->setStyleSheet(QStringLiteral("color: red"));
    left->addWidget(lblFehler);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "btnOK");
    btnCancel = Named(buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole), "btnCancel");
    btnOK->setDefault(true);
    left->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    pbPreview = Named(new TBarcode2DPreview(this, this), "pbPreview");
    columns->addWidget(pbPreview, 1);

    connect(cbSymbologie, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FLoading || index < 0)
            return;
        FCode.SetSymbology(cbSymbologie->itemData(index).toInt());
        FillChoices();
        UpdateStatus();
    });
    connect(edDaten, &QPlainTextEdit::textChanged, this, [this] {
        if (FLoading)
            return;
        FCode.SetData(edDaten->toPlainText());
        UpdateStatus();
    });
    connect(chGS1, &QCheckBox::toggled, this, [this](bool on) {
        if (FLoading)
            return;
        FCode.SetGS1(on);
        UpdateStatus();
    });
    connect(cbFehlerkorrektur, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FLoading || index < 0)
            return;
        FCode.SetErrorLevel(index);
        UpdateStatus();
    });
    connect(cbGroesse, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (FLoading || index < 0)
            return;
        FCode.SetSize(index);
        UpdateStatus();
    });
    connect(seRuhezone, &QSpinBox::valueChanged, this, [this](int value) {
        if (FLoading)
            return;
        FCode.SetQuietZone(value);
        UpdateStatus();
    });
    connect(btnVordergrund, &QPushButton::clicked, this, [this] { ChooseColor(true); });
    connect(btnHintergrund, &QPushButton::clicked, this, [this] { ChooseColor(false); });
    connect(chOhneHintergrund, &QCheckBox::toggled, this, [this](bool on) {
        if (FLoading)
            return;
        if (!IsNoColor(FCode.Background()))
            FLastBackground = FCode.Background();
        FCode.SetBackground(on ? clNoColor : FLastBackground);
        ShowColors();
        pbPreview->update();
    });

    LoadFrom(TCode2D());
}

TBarcode2DDlg::~TBarcode2DDlg() = default;

void TBarcode2DDlg::AfterLocalize()
{
    const bool loading = FLoading;
    FLoading = true;
    FillChoices();
    FLoading = loading;
    UpdateStatus();
}

void TBarcode2DDlg::FillChoices()
{
    const bool loading = FLoading;
    FLoading = true;
    const QString automatic = Localizer().GetText(QStringLiteral("IDS_CODE2DAUTO"));
    cbFehlerkorrektur->clear();
    cbFehlerkorrektur->addItem(automatic);
    for (const QString& level : Code2DErrorLevels(FCode.Symbology()))
        cbFehlerkorrektur->addItem(level);
    cbFehlerkorrektur->setCurrentIndex(FCode.ErrorLevel());
    cbFehlerkorrektur->setEnabled(cbFehlerkorrektur->count() > 1);
    cbGroesse->clear();
    cbGroesse->addItem(automatic);
    for (const QString& size : Code2DSizes(FCode.Symbology()))
        cbGroesse->addItem(size);
    cbGroesse->setCurrentIndex(FCode.Size());
    seRuhezone->setSpecialValueText(Localizer().GetText(QStringLiteral("IDS_CODE2DQUIETDEFAULT")));
    seRuhezone->setValue(FCode.QuietZone());
    chGS1->setEnabled(Code2DSupportsGS1(FCode.Symbology()));
    chGS1->setChecked(FCode.GS1());
    FLoading = loading;
}

void TBarcode2DDlg::ShowColors()
{
    ShowSwatch(btnVordergrund, FCode.Foreground());
    ShowSwatch(btnHintergrund, IsNoColor(FCode.Background()) ? FLastBackground : FCode.Background());
    btnHintergrund->setEnabled(!IsNoColor(FCode.Background()));
}

void TBarcode2DDlg::LoadFrom(const TCode2D& code)
{
    FLoading = true;
    FCode.AssignSettings(code);
    if (!IsNoColor(FCode.Background()))
        FLastBackground = FCode.Background();
    cbSymbologie->setCurrentIndex(cbSymbologie->findData(FCode.Symbology()));
    edDaten->setPlainText(FCode.Data());
    chOhneHintergrund->setChecked(IsNoColor(FCode.Background()));
    FillChoices();
    ShowColors();
    FLoading = false;
    UpdateStatus();
}

void TBarcode2DDlg::StoreTo(TCode2D& code) const
{
    code.AssignSettings(FCode);
}

bool TBarcode2DDlg::EditCode(TCode2D& code, QWidget* parent)
{
    TBarcode2DDlg dialog(parent);
    dialog.LoadFrom(code);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreTo(code);
    return true;
}

void TBarcode2DDlg::UpdateStatus()
{
    // The library's own words: too long, characters it cannot take, a wrong GS1 element.
    lblFehler->setText(FCode.Check());
    pbPreview->update();
}

void TBarcode2DDlg::ChooseColor(bool foreground)
{
    const TColor current = foreground ? FCode.Foreground() : FCode.Background();
    const QColor chosen = QColorDialog::getColor(ToQColor(current), this);
    if (!chosen.isValid())
        return;
    if (foreground)
        FCode.SetForeground(FromQColor(chosen));
    else
        FCode.SetBackground(FLastBackground = FromQColor(chosen));
    ShowColors();
    pbPreview->update();
}

QImage TBarcode2DDlg::RenderPreview(int width, int height)
{
    TBmpScaleCanvas canvas(std::max(width, 1), std::max(height, 1));
    canvas.SetMode(TScaler::smScreen);
    canvas.SetZoom(1);
    canvas.SetOriginPixelX(0);
    canvas.SetOriginPixelY(0);
    const double w = canvas.PixelToX(std::max(1, width - 2 * kPreviewMargin)) - canvas.PixelToX(0);
    const double h = canvas.PixelToY(std::max(1, height - 2 * kPreviewMargin)) - canvas.PixelToY(0);
    const double cx = canvas.PixelToX(width / 2), cy = canvas.PixelToY(height / 2);
    FCode.Draw(canvas, FCode.Data(), cx, cy, w, h, 0);
    return canvas.Snapshot();
}

void InstallBarcode2DDialog()
{
    SetBarcode2DDialogHandler(
        [](TCode2D& code) { return TBarcode2DDlg::EditCode(code, QApplication::activeWindow()); });
}
