/*
 * Builds the round-text dialog: a rich text editor, a 2×3 grid of position buttons and a kerning
 * spin box. The position buttons share an exclusive group with id row * 3 + column, which StoreTo
 * splits back into RotTextStyle (the row) and HAlign (the column). The kerning factor is edited
 * through an integer spin that holds ten times the factor. LoadFrom records the loaded factor and
 * its spin position, so StoreTo can return the exact loaded value when the spin was not moved.
 * EditRoundText runs LoadFrom, exec and, on OK, StoreTo.
 */
#include "richtext/dialogs/DlgRotateRTFText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "platform/dialogs/OkCancelButtons.h"
#include "richtext/dialogs/RTFEditPanel.h"

namespace {

// One spin position is a tenth of the factor: factor 1.25 becomes 12.5, which rounds to position
// 13 and shows as 1.30.
constexpr int kKerningSteps = 10;
constexpr int kMaxKerningPosition = 1000;

// Positions are tenths of the factor; the box shows the factor with two decimals.
class TKerningSpin : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        // Uses the widget's locale, so the decimal separator follows it; position 13 reads "1.30"
        // or "1,30".
        return locale().toString(double(value) / kKerningSteps, 'f', 2);
    }
    int valueFromText(const QString& text) const override
    {
        // Parses with the same locale and rounds to the nearest tenth: "1,25" gives 12.5, which
        // rounds to 13.
        return int(std::lround(locale().toDouble(text) * kKerningSteps));
    }
    QValidator::State validate(QString& text, int&) const override
    {
        // An empty field counts as incomplete rather than wrong, so the user can clear it and type
        // anew.
        if (text.isEmpty())
            return QValidator::Intermediate;
        bool ok = false;
        const double value = locale().toDouble(text, &ok) * kKerningSteps;
        if (!ok)
            return QValidator::Invalid;
        // The scaled value is compared before rounding, so "0.05" (0.5 < 1) counts as incomplete
        // rather than invalid.
        return value >= minimum() && value <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    }
};

// A circle with a thick arc where the text sits.
QIcon PositionIcon(int row, int column)
{
    QPixmap pixmap(28, 28);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(5, 5, 18, 18);
    painter.setPen(QPen(QColor(160, 160, 160), 1));
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::FlatCap));
    // Qt counts angles counter-clockwise from three o'clock, in sixteenths of a degree.
    const int centre = row == 0 ? 90 : 270;
    // Moves the arc 50° towards the side it names: the top-left icon centres at 140°, and the
    // bottom-left icon at 220°.
    const int shift = row == 0 ? (1 - column) * 50 : (column - 1) * 50;
    // Draws a 60° arc centred on that angle; top-left, for example, runs from 110° to 170°.
    painter.drawArc(circle, (centre + shift - 30) * 16, 60 * 16);
    return QIcon(pixmap);
}

} // namespace

TDlgRotateRTFText::TDlgRotateRTFText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgRotateRTFText"));
    setWindowTitle(QStringLiteral("Rundtext bearbeiten"));
    auto* layout = new QVBoxLayout(this);
    Editor = new TRTFEditPanel(this);
    layout->addWidget(Editor, 1);

    auto* settings = new QHBoxLayout();
    layout->addLayout(settings);
    auto* position = new QGroupBox(QStringLiteral("Position"), this);
    position->setObjectName(QStringLiteral("gbPosition"));
    auto* grid = new QGridLayout(position);
    FPositions = new QButtonGroup(this);
    FPositions->setExclusive(true);
    const char* names[2][3] = {{"btnObenLinks", "btnObenMitte", "btnObenRechts"},
                               {"btnUntenLinks", "btnUntenMitte", "btnUntenRechts"}};
    const char* hints[2][3] = {{"Oben links", "Oben zentriert", "Oben rechts"},
                               {"Unten links", "Unten zentriert", "Unten rechts"}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 3; ++column) {
            auto* button = new QToolButton(position);
            button->setObjectName(QString::fromLatin1(names[row][column]));
            button->setToolTip(QString::fromUtf8(hints[row][column]));
            button->setCheckable(true);
            button->setIcon(PositionIcon(row, column));
            button->setIconSize(QSize(28, 28));
            // Ids count row by row, so bottom-right is 5, and StoreTo reads row 5 / 3 = 1 and
            // column 5 % 3 = 2.
            FPositions->addButton(button, row * 3 + column);
            grid->addWidget(button, row, column);
            btnPosition[row][column] = button;
        }
    settings->addWidget(position);

    auto* spacing = new QHBoxLayout();
    lblKerning = new QLabel(QStringLiteral("Kerningfaktor"), this);
    lblKerning->setObjectName(QStringLiteral("lblKerning"));
    seKerning = new TKerningSpin(this);
    seKerning->setObjectName(QStringLiteral("seKerning"));
    // Positions 1–1000 allow factors from 0.10 to 100.00.
    seKerning->setRange(1, kMaxKerningPosition);
    lblKerning->setBuddy(seKerning);
    spacing->addWidget(lblKerning);
    spacing->addWidget(seKerning);
    settings->addLayout(spacing);
    settings->addStretch();

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    LoadFrom(TRotateRTFTextDialogData{});
}

void TDlgRotateRTFText::LoadFrom(const TRotateRTFTextDialogData& data)
{
    Editor->Load(data.RTF, data.TextFormat);
    // Any nonzero RotTextStyle selects the bottom row.
    const int row = data.RotTextStyle != 0 ? 1 : 0;
    // HAlign values above 2 select the right-hand column.
    const int column = std::min<int>(data.HAlign, 2);
    btnPosition[row][column]->setChecked(true);
    FKerning = data.Kerning;
    // A non-finite factor loads as position 10 (factor 1.0); otherwise it is scaled and clamped,
    // so 0.03 gives 0.3 and then position 1.
    const double position = std::isfinite(data.Kerning) ? data.Kerning * kKerningSteps : kKerningSteps;
    seKerning->setValue(int(std::lround(std::clamp<double>(position, 1, kMaxKerningPosition))));
    // Reads back the spin's own value after clamping and rounding, so StoreTo compares against the
    // position actually shown.
    FKerningPosition = seKerning->value();
}

void TDlgRotateRTFText::StoreTo(TRotateRTFTextDialogData& data) const
{
    data.RTF = Editor->RTF();
    data.TextFormat = Editor->CursorFormat();
    // With no button checked (-1), top-left (id 0) is stored.
    const int id = std::max(0, FPositions->checkedId());
    data.RotTextStyle = std::uint8_t(id / 3);
    data.HAlign = std::uint8_t(id % 3);
    // A loaded 1.234 shows as position 12; left at 12 it stores 1.234 again, while moving it to 15
    // stores 1.5.
    data.Kerning = seKerning->value() == FKerningPosition ? FKerning : double(seKerning->value()) / kKerningSteps;
}

bool TDlgRotateRTFText::EditRoundText(TRotateRTFTextDialogData& data, QWidget* parent)
{
    TDlgRotateRTFText dialog(parent);
    dialog.LoadFrom(data);
    dialog.Editor->reText->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreTo(data);
    return true;
}

void InstallRotateRTFTextDialog()
{
    SetRotateRTFTextDialogHandler([](TRotateRTFTextDialogData& data) {
        return TDlgRotateRTFText::EditRoundText(data, QApplication::activeWindow());
    });
}
