/*
 * The dialog edits its own TKtBarcode copy. LoadFrom copies a caller's values into that copy and
 * sets the widgets, each change handler writes its edit straight back into the copy, and StoreTo
 * copies it out again when OK is chosen. A rule table, indexed by the kind masked with 127, sets
 * the prompt, the valid-character text, whether the check-digit box is forced on, the text length
 * limit and which add-on and check-digit fields are shown. UpdateStatus reads the check digit and
 * the invalid reason from the copy and schedules a repaint. On every paint the preview widget asks
 * the dialog to render the copy into an image. Key presses in the two edits pass through the
 * engine's FilterKey, which can drop or replace them.
 */
#include "barcodes/dialogs/BarcodeDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "barcodes/Barcode.h"
#include "figures/BmpScaleCanvas.h"
#include "locale/Localizer.h"

namespace {

// What the kinds allow: prompt key, description (a key when it starts with "IDS_"), whether
// the check box is locked on, the longest text (0 = any), add-on field, computed check digit.
struct TInputRule {
    const char* Prompt;
    const char* Valid;
    bool Locked;
    int MaxText;
    bool AddOn;
    bool CheckDigit;
};

// Rows are taken in kind order, so row n belongs to kind n; the array length is tied to
// kBarcodeKindCount.
const TInputRule kRules[kBarcodeKindCount] = {
    {"IDS_BARCODE1", "IDS_BARCODE2", true, 7, true, true},
    {"IDS_BARCODE3", "IDS_BARCODE2", true, 12, true, true},
    {"IDS_BARCODE4", "IDS_BARCODE2", true, 48, false, false},
    {"IDS_BARCODE5", "IDS_BARCODE2", false, 0, false, false},
    {"IDS_BARCODE5", "IDS_BARCODE2", false, 0, false, false},
    {"IDS_BARCODE6", "0-9, A-Z, !\"#$%&`()*+,-./:;<=>?\u00a7", true, 0, false, false},
    {"IDS_BARCODE7", "0-9, A-Z, -.$/+%", false, 0, false, false},
    {"IDS_BARCODE7", "0-9, -$:/.+", true, 0, false, false},
    {"IDS_BARCODE7", "0-9, A-Z, -.$/+%", true, 0, false, false},
    {"IDS_BARCODE11", "IDS_BARCODE2", true, 13, false, true},
    {"IDS_BARCODE9", "IDS_BARCODE2", true, 11, true, true},
    {"IDS_BARCODE10", "IDS_BARCODE2", true, 7, true, true},
};

// This is also QLineEdit's default maximum length, so setting it lifts a limit set earlier by a
// rule.
constexpr int kNoLimit = 32767;

// Texts starting with "IDS_" are looked up through the localizer. All other texts, such as the
// literal character lists in the table, are shown as written and are never translated.
QString RuleText(const char* text)
{
    const QString s = QString::fromUtf8(text);
    return s.startsWith(QLatin1String("IDS_")) ? Localizer().GetText(s) : s;
}

// Returning the same pointer lets a widget be created, named and assigned in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TBarcodePreview::TBarcodePreview(TBarcodeDlg* dialog, QWidget* parent) : QWidget(parent), FDialog(dialog)
{
    setMinimumSize(300, 140);
}

void TBarcodePreview::paintEvent(QPaintEvent*)
{
    // The whole image is rendered again at the widget's current size on each paint. Every update()
    // therefore means a full engine draw.
    QPainter painter(this);
    painter.drawImage(0, 0, FDialog->RenderPreview(width(), height()));
}

// Builds the widgets, fixes the engine's geometry and connects the handlers. It ends by loading
// the engine's defaults into the dialog, so the rule texts and widgets match before any caller
// calls LoadFrom.
TBarcodeDlg::TBarcodeDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TBarcodeDlg"));
    setWindowTitle(QStringLiteral("Barcode bearbeiten"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout();
    layout->addLayout(form);

    cbTyp = Named(new QComboBox(this), "cbTyp");
    for (int kind = 0; kind < kBarcodeKindCount; ++kind)
        cbTyp->addItem(BarcodeKindName(kind), kind);
    form->addRow(Named(new QLabel(QStringLiteral("Typ:"), this), "lblTyp"), cbTyp);

    lblText = Named(new QLabel(this), "lblText");
    layout->addWidget(lblText);
    edText = Named(new QLineEdit(this), "edText");
    layout->addWidget(edText);
    lblValidEntries = Named(new QLabel(this), "lblValidEntries");
    layout->addWidget(lblValidEntries);

    auto* addOnRow = new QHBoxLayout();
    lblZusatz = Named(new QLabel(QStringLiteral("Zusatz:"), this), "lblZusatz");
    edZusatz = Named(new QLineEdit(this), "edZusatz");
    lblPruefzifferB = Named(new QLabel(QStringLiteral("Prüfziffer:"), this), "lblPruefzifferB");
    lblPruefziffer = Named(new QLabel(this), "lblPruefziffer");
    addOnRow->addWidget(lblZusatz);
    addOnRow->addWidget(edZusatz);
    addOnRow->addWidget(lblPruefzifferB);
    addOnRow->addWidget(lblPruefziffer);
    layout->addLayout(addOnRow);

    chPruefziffer = Named(new QCheckBox(QStringLiteral("Prüfziffer berechnen"), this), "chPruefziffer");
    chTextAnzeigen = Named(new QCheckBox(QStringLiteral("Text anzeigen"), this), "chTextAnzeigen");
    chAECOCcompatible = Named(new QCheckBox(QStringLiteral("AECOC-kompatibel"), this), "chAECOCcompatible");
    chAECOCcompatible->setVisible(false);
    // With click focus only, Tab moves between the combo box and the edits and skips the check
    // boxes.
    for (QCheckBox* box : {chPruefziffer, chTextAnzeigen, chAECOCcompatible}) {
        box->setFocusPolicy(Qt::ClickFocus);
        layout->addWidget(box);
    }

    panDBFeld = Named(new QFrame(this), "panDBFeld");
    panDBFeld->setVisible(false);
    layout->addWidget(panDBFeld);

    pbPreview = Named(new TBarcodePreview(this, this), "pbPreview");
    layout->addWidget(pbPreview, 1);
    lblInvalidReason = Named(new QLabel(this), "lblInvalidReason");
    lblInvalidReason->setWordWrap(true);
    lblInvalidReason->setStyleSheet(QStringLiteral("color: red"));
    layout->addWidget(lblInvalidReason);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = Named(buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole), "btnOK");
    btnCancel = Named(buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole), "btnCancel");
    btnOK->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The engine sits at the origin with a fixed 70×20 size. RenderPreview shifts the canvas so
    // that this origin lands at the widget's centre.
    FBarcode.SetCenterX(0);
    FBarcode.SetCenterY(0);
    FBarcode.SetWidth(70);
    FBarcode.SetHeight(20);

    edText->installEventFilter(this);
    edZusatz->installEventFilter(this);
    connect(cbTyp, &QComboBox::currentIndexChanged, this, &TBarcodeDlg::cbTypChange);
    connect(edText, &QLineEdit::textChanged, this, &TBarcodeDlg::edTextChange);
    connect(edZusatz, &QLineEdit::textChanged, this, &TBarcodeDlg::edZusatzChange);
    // Only the check-digit flag changes the shown check digit and the validity, so only it needs
    // UpdateStatus. The display flags only need a repaint. These lambdas do not check FLoading, so
    // they also run while LoadFrom sets the boxes.
    connect(chPruefziffer, &QCheckBox::toggled, this, [this](bool on) {
        FBarcode.SetCalcCheckDigit(on);
        UpdateStatus();
    });
    connect(chTextAnzeigen, &QCheckBox::toggled, this, [this](bool on) {
        FBarcode.SetShowText(on);
        Repaint();
    });
    connect(chAECOCcompatible, &QCheckBox::toggled, this, [this](bool on) {
        FBarcode.SetAECOC(on);
        Repaint();
    });

    LoadFrom(FBarcode);
}

TBarcodeDlg::~TBarcodeDlg() = default;

void TBarcodeDlg::LoadFrom(const TKtBarcode& barcode)
{
    // While FLoading is set, the text and kind handlers return early. Without it, setting the
    // combo box would run cbTypChange, which clears the text and add-on just copied in.
    FLoading = true;
    FBarcode.SetKind(barcode.Kind());
    FBarcode.SetText(barcode.Text());
    FBarcode.SetAddOn(barcode.AddOn());
    FBarcode.SetCalcCheckDigit(barcode.CalcCheckDigit());
    FBarcode.SetShowText(barcode.ShowText());
    FBarcode.SetAECOC(barcode.AECOC());
    FBarcode.SetDataField(barcode.DataField());

    // Kinds outside the list (a stored top bit) select the entry of the masked kind.
    const int index = cbTyp->findData(int(FBarcode.Kind() & 127));
    cbTyp->setCurrentIndex(index);
    edText->setText(FBarcode.Text());
    edZusatz->setText(FBarcode.AddOn());
    chPruefziffer->setChecked(FBarcode.CalcCheckDigit());
    chTextAnzeigen->setChecked(FBarcode.ShowText());
    chAECOCcompatible->setChecked(FBarcode.AECOC());
    edText->setEnabled(true);
    UpdateInputRules();
    FLoading = false;
    // The locked check box may have changed the flag.
    FBarcode.SetCalcCheckDigit(chPruefziffer->isChecked());
    UpdateStatus();
}

// Centre and size are not copied, so the target keeps its own geometry.
void TBarcodeDlg::StoreTo(TKtBarcode& barcode) const
{
    barcode.SetKind(FBarcode.Kind());
    barcode.SetText(FBarcode.Text());
    barcode.SetAddOn(FBarcode.AddOn());
    barcode.SetCalcCheckDigit(FBarcode.CalcCheckDigit());
    barcode.SetShowText(FBarcode.ShowText());
    barcode.SetAECOC(FBarcode.AECOC());
    barcode.SetDataField(FBarcode.DataField());
}

bool TBarcodeDlg::EditBarcode(TKtBarcode& barcode, QWidget* parent)
{
    // The dialog lives on the stack. On Cancel the caller's engine is left untouched.
    TBarcodeDlg dialog(parent);
    dialog.LoadFrom(barcode);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreTo(barcode);
    return true;
}

void TBarcodeDlg::cbTypChange(int index)
{
    // An index of −1 means the combo box was cleared. It carries no kind.
    if (FLoading || index < 0)
        return;
    FBarcode.SetKind(std::uint8_t(cbTyp->itemData(index).toInt()));
    edText->clear();
    edZusatz->clear();
    // The engine is cleared directly as well, so it ends empty even when the edits were already
    // empty and emitted no signal.
    FBarcode.SetText(QString());
    FBarcode.SetAddOn(QString());
    // The rules run before the box is read, because a locked kind checks it here.
    UpdateInputRules();
    FBarcode.SetCalcCheckDigit(chPruefziffer->isChecked());
    UpdateStatus();
}

void TBarcodeDlg::edTextChange(const QString& text)
{
    if (FLoading)
        return;
    FBarcode.SetText(text);
    UpdateStatus();
}

void TBarcodeDlg::edZusatzChange(const QString& text)
{
    if (FLoading)
        return;
    FBarcode.SetAddOn(text);
    UpdateStatus();
}

void TBarcodeDlg::UpdateInputRules()
{
    // Every field is first reset to the unrestricted state. For a kind outside the table, that
    // state stays and the prompt labels keep their previous texts.
    lblZusatz->setVisible(false);
    edZusatz->setVisible(false);
    lblPruefzifferB->setVisible(false);
    lblPruefziffer->setVisible(false);
    chPruefziffer->setEnabled(true);
    edText->setMaxLength(kNoLimit);
    edZusatz->setMaxLength(kNoLimit);

    const int kind = FBarcode.Kind() & 127;
    if (kind >= kBarcodeKindCount)
        return;
    const TInputRule& rule = kRules[kind];
    lblText->setText(RuleText(rule.Prompt));
    lblValidEntries->setText(RuleText(rule.Valid));
    if (rule.Locked) {
        chPruefziffer->setChecked(true);
        chPruefziffer->setEnabled(false);
    }
    // A longer value from a file stays whole; only typing is limited.
    if (rule.MaxText > 0)
        edText->setMaxLength(std::max<int>(rule.MaxText, edText->text().size()));
    if (rule.AddOn) {
        lblZusatz->setVisible(true);
        edZusatz->setVisible(true);
        // The add-on is capped at 5 characters.
        edZusatz->setMaxLength(5);
    }
    if (rule.CheckDigit) {
        lblPruefzifferB->setVisible(true);
        lblPruefziffer->setVisible(true);
    }
}

void TBarcodeDlg::AfterLocalize()
{
    const int kind = FBarcode.Kind() & 127;
    if (kind < kBarcodeKindCount) {
        lblText->setText(RuleText(kRules[kind].Prompt));
        lblValidEntries->setText(RuleText(kRules[kind].Valid));
    }
    // The message is read again from the engine, so it is rebuilt in the new language.
    lblInvalidReason->setText(FBarcode.InvalidReason());
}

void TBarcodeDlg::UpdateStatus()
{
    lblPruefziffer->setText(FBarcode.GetCheckDigit());
    lblInvalidReason->setText(FBarcode.InvalidReason());
    Repaint();
}

void TBarcodeDlg::Repaint()
{
    pbPreview->update();
}

float TBarcodeDlg::PreviewZoom() const
{
    // Kinds are grouped by zoom: 0.65 for one kind, 0.5 for four, and 0.8 for all others.
    switch (FBarcode.Kind() & 127) {
    case bkITF14:
        return 0.65f;
    case bkEAN8:
    case bkEAN13:
    case bkUPCA:
    case bkUPCE:
        return 0.5f;
    default:
        return 0.8f;
    }
}

QImage TBarcodeDlg::RenderPreview(int width, int height)
{
    // The canvas is at least 1×1, so a collapsed widget still gets a valid canvas. Example: a
    // 300×140 widget gives origin pixels −150 and −70, which puts the engine's origin at the
    // centre.
    TBmpScaleCanvas canvas(std::max(width, 1), std::max(height, 1));
    canvas.SetMode(TScaler::smScreen);
    canvas.SetZoom(PreviewZoom());
    canvas.SetOriginPixelX(-width / 2);
    canvas.SetOriginPixelY(-height / 2);
    // The centre is reset before each draw because drawing places the code around the engine's
    // centre.
    FBarcode.SetCenterX(0);
    FBarcode.SetCenterY(0);
    FBarcode.Draw(canvas);
    return canvas.Snapshot();
}

bool TBarcodeDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a single printable character is passed to FilterKey, together with the Control state.
    // FilterKey may clear the character to reject it (beep, event consumed) or replace it. An
    // unchanged character goes on to normal handling.
    if ((watched == edText || watched == edZusatz) && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Editing and navigation keys carry no printable text.
        if (text.size() != 1 || !text.at(0).isPrint())
            return QDialog::eventFilter(watched, event);
        QChar ch = text.at(0);
        FBarcode.FilterKey(ch, key->modifiers().testFlag(Qt::ControlModifier));
        if (ch.isNull()) {
            QApplication::beep();
            return true;
        }
        if (ch != text.at(0)) {
            // The filter changed the key (upper case): type the changed one.
            static_cast<QLineEdit*>(watched)->insert(QString(ch));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void InstallBarcodeDialog()
{
    // The registered handler opens the dialog over whichever window is active when Edit is
    // invoked.
    SetBarcodeDialogHandler(
        [](TKtBarcode& barcode) { return TBarcodeDlg::EditBarcode(barcode, QApplication::activeWindow()); });
}
