/*
 * Builds the dialog for entering an own label stock. It has six length edits with a decimal
 * validator, two count spin boxes, a name edit, and a schematic whose letters match the edits.
 * SetSheet fills the edits from a TEtikett through FormatLength, and ApplyTo reads them back
 * through Length. OK runs CheckValues, which applies the edits to a fresh sheet and shows one
 * warning per failed check; the dialog closes only when none fail. changeEvent gives the
 * validators the dialog's locale whenever it changes.
 */
#include "stocks/dialogs/TDlgDefEtikett.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "document/TEtikett.h"
#include "locale/Localizer.h"
#include "platform/Rounding.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "stocks/StockCatalogue.h"

namespace {
// Upper bound of every length validator. Length does not cut values above it, so ValidityErrors
// sees the value as typed.
constexpr double kMaxLength = 297;
// Upper bound of both count spin boxes; their lower bound is 0, so a zero count reaches the
// checks.
constexpr int kMaxCount = 100;

// A corner of a sheet with two by two labels, marked with the letters of the edits.
class TDefSchematic : public QWidget {
public:
    explicit TDefSchematic(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("imgSchema"));
        // The fixed size holds every coordinate drawn in paintEvent; the furthest text starts near
        // x 175 and y 167.
        setFixedSize(200, 170);
    }

protected:
    // Draws the sheet's top and left edges, then two by two rounded labels, then a red line with
    // its letter for each measure. Example: the second column starts at left + w + gx = 32 + 60 +
    // 15 = 107.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::black);
        p.drawLine(10, 10, 185, 10);
        p.drawLine(10, 10, 10, 165);
        const int left = 32, top = 40, w = 60, h = 45, gx = 15, gy = 15;
        p.setBrush(QColor(251, 251, 239));
        for (int row = 0; row < 2; ++row)
            for (int column = 0; column < 2; ++column)
                p.drawRoundedRect(left + column * (w + gx), top + row * (h + gy), w, h, 4, 4);
        p.setPen(QColor(200, 0, 0));
        // Draws only a straight line and its text, with no arrowheads.
        auto arrow = [&](int x1, int y1, int x2, int y2, const QString& text, int tx, int ty) {
            p.drawLine(x1, y1, x2, y2);
            p.drawText(tx, ty, text);
        };
        arrow(10, 30, left, 30, QStringLiteral("RX"), 16, 26);
        arrow(30, 10, 30, top, QStringLiteral("RY"), 14, 60);
        // AX runs below the first row, from x 92 to x 107, which spans the gap between the two
        // columns.
        arrow(left + w, top + h + 7, left + w + gx, top + h + 7, QStringLiteral("AX"), left + w - 2, top + h + 22);
        arrow(left + 2 * w + gx + 6, top + h, left + 2 * w + gx + 6, top + h + gy, QStringLiteral("AY"),
              left + 2 * w + gx + 8, top + h + 12);
        arrow(left, top + 2 * h + gy + 8, left + w, top + 2 * h + gy + 8, QStringLiteral("X"), left + 26,
              top + 2 * h + gy + 22);
        arrow(left + w + 6, top, left + w + 6, top + h, QStringLiteral("Y"), left + w + 8, top + 26);
    }
};

// The caption of an edit, named after it ("edRX" -> "lblRX") so that it is translated.
QLabel* CaptionFor(QWidget* parent, const char* editName, const QString& caption, QWidget* edit)
{
    auto* label = new QLabel(caption, parent);
    // editName + 2 skips the two-letter "ed" prefix, so every name passed in must start with it.
    label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(editName + 2));
    label->setBuddy(edit);
    return label;
}

// Adds one form row with the caption, the edit, and the schematic letter. The validator is a child
// of the edit, so it lives as long as the edit.
QLineEdit* AddLength(QWidget* parent, QFormLayout* form, const char* name, const QString& caption,
                     const QString& mark)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* validator = new QDoubleValidator(0, kMaxLength, 2, edit);
    // Standard notation refuses exponent forms such as "1e2".
    validator->setNotation(QDoubleValidator::StandardNotation);
    edit->setValidator(validator);
    edit->setText(QStringLiteral("0"));
    edit->setMinimumWidth(80);
    // The letter that marks this distance in the schematic.
    auto* row = new QHBoxLayout;
    row->addWidget(edit);
    row->addWidget(new QLabel(mark, parent));
    form->addRow(CaptionFor(parent, name, caption, edit), row);
    return edit;
}

// A spin box from 0 to kMaxCount that starts at 1.
QSpinBox* AddCount(QWidget* parent, QFormLayout* form, const char* name, const QString& caption)
{
    auto* edit = new QSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(0, kMaxCount);
    edit->setValue(1);
    edit->setMinimumWidth(80);
    form->addRow(CaptionFor(parent, name, caption, edit), edit);
    return edit;
}
} // namespace

TDlgDefEtikett::TDlgDefEtikett(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDefEtikett"));
    setWindowTitle(QStringLiteral("Etikett definieren"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* form = new QFormLayout;
    edRX = AddLength(this, form, "edRX", QStringLiteral("waagrechter Randabstand"), QStringLiteral("RX"));
    edRY = AddLength(this, form, "edRY", QStringLiteral("senkrechter Randabstand"), QStringLiteral("RY"));
    edAX = AddLength(this, form, "edAX", QStringLiteral("waagrechter Etikettenabstand"), QStringLiteral("AX"));
    edAY = AddLength(this, form, "edAY", QStringLiteral("senkrechter Etikettenabstand"), QStringLiteral("AY"));
    edX = AddLength(this, form, "edX", QStringLiteral("Breite des Etiketts"), QStringLiteral("X"));
    edY = AddLength(this, form, "edY", QStringLiteral("Höhe des Etiketts"), QStringLiteral("Y"));
    edNX = AddCount(this, form, "edNX", QStringLiteral("Anzahl der Etiketten in horizontaler Richtung:"));
    edNY = AddCount(this, form, "edNY", QStringLiteral("Anzahl der Etiketten in vertikaler Richtung:"));
    edBezeichnung = new QLineEdit(this);
    edBezeichnung->setObjectName(QStringLiteral("edBezeichnung"));
    edBezeichnung->setMinimumWidth(200);
    form->addRow(CaptionFor(this, "edBezeichnung", QStringLiteral("Bezeichnung:"), edBezeichnung), edBezeichnung);
    top->addLayout(form);
    top->addWidget(new TDefSchematic(this), 0, Qt::AlignTop);
    layout->addLayout(top);

    const TOkCancelButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("BtnOK"), QStringLiteral("BtnAbbrechen"), false);
    BtnOK = buttons.Ok;
    BtnAbbrechen = buttons.Cancel;
    layout->addLayout(buttons.Row);

    // OK is not tied to accept directly, so the dialog stays open while any check fails.
    connect(BtnOK, &QPushButton::clicked, this, [this] {
        if (CheckValues())
            accept();
    });
}

// Lengths go through FormatLength and show at most two decimals. QSpinBox::setValue clamps the
// counts into 0..kMaxCount.
void TDlgDefEtikett::SetSheet(const TEtikett& sheet)
{
    edRX->setText(FormatLength(sheet.MarginLeft()));
    edRY->setText(FormatLength(sheet.MarginTop()));
    edAX->setText(FormatLength(sheet.GapX()));
    edAY->setText(FormatLength(sheet.GapY()));
    edX->setText(FormatLength(sheet.LabelWidth()));
    edY->setText(FormatLength(sheet.LabelHeight()));
    edNX->setValue(sheet.Columns());
    edNY->setValue(sheet.Rows());
    edBezeichnung->setText(sheet.Name());
}

// The order matters. The article is made from sheet.LabelWidth() and LabelHeight() after those
// were set above, so it follows the entered size.
void TDlgDefEtikett::ApplyTo(TEtikett& sheet) const
{
    sheet.SetMarginLeft(Length(edRX));
    sheet.SetMarginTop(Length(edRY));
    sheet.SetGapX(Length(edAX));
    sheet.SetGapY(Length(edAY));
    sheet.SetLabelWidth(Length(edX));
    sheet.SetLabelHeight(Length(edY));
    sheet.SetColumns(edNX->value());
    sheet.SetRows(edNY->value());
    sheet.SetName(edBezeichnung->text());
    sheet.SetArticle(OwnStockArticle(sheet.LabelWidth(), sheet.LabelHeight(), locale()));
}

// Works on a fresh TEtikett, so no caller's sheet changes while checking. Each error key is
// localized and shown as its own warning.
bool TDlgDefEtikett::CheckValues()
{
    TEtikett sheet;
    ApplyTo(sheet);
    const QStringList errors = sheet.ValidityErrors();
    for (const QString& key : errors)
        UiServices().ShowWarning(Localizer().GetText(key));
    return errors.isEmpty();
}

void TDlgDefEtikett::changeEvent(QEvent* event)
{
    // The edits accept numbers in the dialog's language.
    if (event->type() == QEvent::LocaleChange)
        for (QLineEdit* edit : {edRX, edRY, edAX, edAY, edX, edY})
            if (auto* validator = edit ? const_cast<QValidator*>(edit->validator()) : nullptr)
                validator->setLocale(locale());
    QDialog::changeEvent(event);
}

// Reads with the dialog's locale first, then with the C locale, so both "12,5" and "12.5" give
// 12.5 in a German dialog. Negative and non-finite values become 0.
float TDlgDefEtikett::Length(const QLineEdit* edit) const
{
    const QString text = edit->text().trimmed();
    bool ok = false;
    double v = locale().toDouble(text, &ok);
    if (!ok)
        v = QLocale::c().toDouble(text, &ok);
    // An empty or unreadable edit counts as 0, which the checks refuse for sizes.
    if (!ok || !std::isfinite(v) || v < 0)
        return 0;
    // Too large a value is kept, so the checks name it rather than it being cut silently.
    return float(v);
}

// Rounds to hundredths, half to even. Example: 0.125 gives 12.5, which rounds to 12, so the text
// is "0.12". FloatingPointShortest drops trailing zeros, so 3.5 shows as "3.5", not "3.50".
QString TDlgDefEtikett::FormatLength(float value) const
{
    double rounded = std::isfinite(value) ? RoundHalfEven(double(value) * 100) / 100 : 0;
    if (rounded == 0)
        rounded = 0; // no "-0"
    QLocale numbers = locale();
    numbers.setNumberOptions(QLocale::OmitGroupSeparator);
    return numbers.toString(rounded, 'f', QLocale::FloatingPointShortest);
}
