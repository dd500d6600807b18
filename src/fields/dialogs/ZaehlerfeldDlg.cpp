/*
 * Builds the counter dialog in code and edits a TCounterSettings through it. SetSettings fills the
 * edits and keeps a copy in FSettings; Settings reads the edits back over that copy, keeping the
 * copied number for any field that does not parse. Each text change redraws a preview of the first
 * kPreviewLines values with FormatCounter and AdvanceCounter, the same functions the counter
 * figure uses. Return and Enter in the inputs move the focus instead of closing. Execute copies
 * the result into the caller's settings only on OK, and InstallCounterDialog makes it the counter
 * dialog handler.
 */
#include "fields/dialogs/ZaehlerfeldDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

#include "platform/dialogs/OkCancelButtons.h"

namespace {

constexpr int kPreviewLines = 5;

QGroupBox* AddGroup(QWidget* parent, QVBoxLayout* layout, const char* name, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QString::fromLatin1(name));
    layout->addWidget(group);
    return group;
}

QLineEdit* AddEdit(QGroupBox* group, QFormLayout* form, const char* name, const char* labelName, const QString& caption,
                   int lowest = 0, int highest = -1)
{
    auto* edit = new QLineEdit(group);
    edit->setObjectName(QString::fromLatin1(name));
    if (highest >= lowest)
        edit->setValidator(new QIntValidator(lowest, highest, edit));
    auto* label = new QLabel(caption, group);
    label->setObjectName(QString::fromLatin1(labelName));
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

bool ReadInt(const QLineEdit* edit, std::int32_t& value)
{
    bool ok = false;
    // Blanks around the number are dropped; an empty or half-typed text such as "-" fails and
    // leaves value untouched.
    const int v = edit->text().trimmed().toInt(&ok);
    if (ok)
        value = v;
    return ok;
}

} // namespace

TZaehlerfeldDlg::TZaehlerfeldDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TZaehlerfeldDlg"));
    setWindowTitle(QStringLiteral("Zählerfeld"));
    // The full int range, which here is also the range of the std::int32_t settings.
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();

    auto* layout = new QVBoxLayout(this);
    QGroupBox* counter = AddGroup(this, layout, "gbZaehlerfeld", QStringLiteral("Zählerfeld"));
    auto* form = new QFormLayout(counter);
    edPrefix = AddEdit(counter, form, "edPrefix", "lblPrefix", QStringLiteral("Prefix"));
    edStartwert = AddEdit(counter, form, "edStartwert", "lblStartwert", QStringLiteral("Startwert"), kMin, kMax);
    edPostfix = AddEdit(counter, form, "edPostfix", "lblPostfix", QStringLiteral("Postfix"));

    QGroupBox* functions = AddGroup(this, layout, "gbZaehlerfunktionen", QStringLiteral("Zählerfunktionen"));
    form = new QFormLayout(functions);
    edInkrement = AddEdit(functions, form, "edInkrement", "lblInkrement", QStringLiteral("Inkrement:"), kMin, kMax);
    edStellenzahl = AddEdit(functions, form, "edStellenzahl", "lblStellenzahl",
                            QStringLiteral("Feste Stellenanzahl:"), 0, kMaxCounterDigits);
    auto* hint = new QLabel(QStringLiteral("(0 - automatisch)"), functions);
    hint->setObjectName(QStringLiteral("lblAutomatisch"));
    form->addRow(QString(), hint);
    cbStartwertAktualisieren = new QCheckBox(QStringLiteral("Startwert nach Druck aktualisieren"), functions);
    cbStartwertAktualisieren->setObjectName(QStringLiteral("cbStartwertAktualisieren"));
    form->addRow(cbStartwertAktualisieren);

    QGroupBox* preview = AddGroup(this, layout, "gbVorschau", QStringLiteral("Vorschau"));
    auto* previewLayout = new QVBoxLayout(preview);
    meVorschau = new QPlainTextEdit(preview);
    meVorschau->setObjectName(QStringLiteral("meVorschau"));
    meVorschau->setReadOnly(true);
    meVorschau->setFocusPolicy(Qt::NoFocus);
    // Room for kPreviewLines lines plus one and 8 pixels, e.g. 6 × 15 + 8 = 98 at a line spacing
    // of 15.
    meVorschau->setFixedHeight(meVorschau->fontMetrics().lineSpacing() * (kPreviewLines + 1) + 8);
    previewLayout->addWidget(meVorschau);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    // Connected only after meVorschau exists, because UpdatePreview writes to it.
    for (QLineEdit* edit : {edPrefix, edStartwert, edPostfix, edInkrement, edStellenzahl}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, &TZaehlerfeldDlg::UpdatePreview);
    }
    // The check box gets the same filter, so Return there also moves on.
    cbStartwertAktualisieren->installEventFilter(this);
    // Fills the edits from the default settings: value 1, increment 1, 2 digits, update start on.
    SetSettings(FSettings);
}

void TZaehlerfeldDlg::SetSettings(const TCounterSettings& settings)
{
    FSettings = settings;
    // The clamped digits are also what Settings falls back to when the digits edit does not parse.
    FSettings.Digits = std::clamp<std::int32_t>(settings.Digits, 0, kMaxCounterDigits);
    edPrefix->setText(settings.Prefix);
    edStartwert->setText(QString::number(settings.Value));
    edPostfix->setText(settings.Postfix);
    edInkrement->setText(QString::number(settings.Increment));
    edStellenzahl->setText(QString::number(FSettings.Digits));
    cbStartwertAktualisieren->setChecked(settings.UpdateStart);
    UpdatePreview();
}

TCounterSettings TZaehlerfeldDlg::Settings() const
{
    // Starting from FSettings gives each unparseable number its last set value.
    TCounterSettings s = FSettings;
    s.Prefix = edPrefix->text();
    s.Postfix = edPostfix->text();
    ReadInt(edStartwert, s.Value);
    ReadInt(edInkrement, s.Increment);
    std::int32_t digits = 0;
    if (ReadInt(edStellenzahl, digits))
        s.Digits = std::clamp<std::int32_t>(digits, 0, kMaxCounterDigits);
    s.UpdateStart = cbStartwertAktualisieren->isChecked();
    return s;
}

void TZaehlerfeldDlg::UpdatePreview()
{
    const TCounterSettings s = Settings();
    QStringList lines;
    std::int32_t value = s.Value;
    for (int i = 0; i < kPreviewLines; ++i) {
        lines << FormatCounter(value, s.Prefix, s.Postfix, s.Digits);
        // Advances with the same clamping as printing, so value 2147483646 with increment 1 shows
        // 2147483646, then 2147483647 three more times after that.
        value = AdvanceCounter(value, s.Increment);
    }
    meVorschau->setPlainText(lines.join(QLatin1Char('\n')));
}

bool TZaehlerfeldDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed here, so it never reaches the default button and does not close
            // the dialog.
            focusNextChild();
            return true;
        }
    }
    // Every other event takes the normal path.
    return QDialog::eventFilter(watched, event);
}

bool TZaehlerfeldDlg::Execute(TCounterSettings& settings, QWidget* parent)
{
    TZaehlerfeldDlg dialog(parent);
    dialog.SetSettings(settings);
    // Cancel leaves the caller's settings untouched.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.Settings();
    return true;
}

void InstallCounterDialog()
{
    SetCounterDialogHandler(
        [](TCounterSettings& settings) { return TZaehlerfeldDlg::Execute(settings, QApplication::activeWindow()); });
}
