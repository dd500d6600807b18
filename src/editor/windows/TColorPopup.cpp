/*
 * Builds a split tool button whose face shows a form symbol over a colour stripe and whose menu
 * holds one widget panel of buttons. Every palette choice goes through Choose, which closes the
 * menu, stores the colour via SetColor and emits colorChosen. A click on the face itself re-emits
 * the stored colour. Button texts come from the localizer and are refreshed by a language listener
 * that BuildDropDown registers and the destructor removes.
 */
#include "editor/windows/TColorPopup.h"

#include <QGridLayout>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>

#include "editor/windows/ToolbarDrawing.h"
#include "locale/Localizer.h"
#include "platform/StandardColors.h"

namespace {
// Palette swatch i goes to row i / 8, column i % 8; for example, i = 9 lands in row 1, column 1.
constexpr int kColumns = 8;

// The symbol above the colour stripe of the face.
void PaintFormSymbol(QPainter& p, TColorPopup::TForm form)
{
    // Save and restore keep the pen, brush and font set here from leaking into the colour stripe
    // that UpdateFace paints afterwards.
    p.save();
    const QColor ink(48, 48, 48);
    switch (form) {
    case TColorPopup::TForm::Pen: {
        // A pencil lying from bottom left to top right.
        QPainterPath body;
        // Coordinates are in the 16 by 16 icon space, and every symbol stays above y = 12, where
        // the stripe begins.
        body.moveTo(3, 11);
        body.lineTo(11, 3);
        body.lineTo(13, 5);
        body.lineTo(5, 13);
        body.closeSubpath();
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(250, 220, 120));
        p.drawPath(body);
        p.setBrush(ink);
        QPainterPath tip;
        tip.moveTo(3, 11);
        tip.lineTo(5, 13);
        tip.lineTo(2, 12.5);
        tip.closeSubpath();
        p.drawPath(tip);
        break;
    }
    case TColorPopup::TForm::Fill: {
        // A tilted paint pot with a drop at its lip.
        QPainterPath pot;
        pot.moveTo(7, 1.5);
        pot.lineTo(12.5, 7);
        pot.lineTo(7.5, 12);
        pot.lineTo(2, 6.5);
        pot.closeSubpath();
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::white);
        p.drawPath(pot);
        p.setBrush(ink);
        // The drop hangs to the right of the pot's lip.
        p.drawEllipse(QRectF(12.5, 8, 2.5, 3.5));
        break;
    }
    case TColorPopup::TForm::Font: {
        QFont font(QStringLiteral("Sans Serif"));
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.setPen(ink);
        // The letter is centred in the top 12 pixels, leaving the bottom row for the stripe.
        p.drawText(QRectF(0, 0, 16, 12), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    }
    p.restore();
}
} // namespace

// A fill popup starts with no colour, while pen and text popups start with black.
TColorPopup::TColorPopup(TForm form, QWidget* parent)
    : QToolButton(parent), FForm(form), FColor(form == TForm::Fill ? kNoColorValue : clBlack)
{
    // In this mode a click on the face fires clicked, and only the arrow opens the menu.
    setPopupMode(QToolButton::MenuButtonPopup);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setIconSize(QSize(16, 16));
    // BuildDropDown creates the buttons before UpdateTexts labels them; UpdateFace needs only
    // FForm and FColor.
    BuildDropDown();
    UpdateFace();
    connect(this, &QToolButton::clicked, this, [this] { emit colorChosen(FColor); });
}

QAbstractButton* TColorPopup::SwatchButton(int index) const
{
    // Returns null out of range; indices follow the StandardColors order.
    return index >= 0 && index < int(FSwatches.size()) ? FSwatches[size_t(index)] : nullptr;
}

void TColorPopup::SetColor(TColor color)
{
    // Every no-colour input is stored as the single kNoColorValue, so Color() and colorChosen
    // report one value for it.
    FColor = IsNoColor(color) ? kNoColorValue : color;
    UpdateFace();
}

void TColorPopup::Choose(TColor color)
{
    // The menu is hidden before emitting, so it is already closed when receivers react.
    FMenu->hide();
    SetColor(color);
    // Emits FColor after it has been normalised, not the raw argument.
    emit colorChosen(FColor);
}

void TColorPopup::BuildDropDown()
{
    FMenu = new QMenu(this);
    // The panel has no parent until setDefaultWidget below hands it to the action.
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(3);

    // The reference parameter lets this lambda fill in the member pointer it is given.
    auto addWide = [&](QPushButton*& button) {
        button = new QPushButton(panel);
        button->setFlat(true);
        column->addWidget(button);
    };
    // The text form gets no no-colour button, so FNoColor stays null there and UpdateTexts skips
    // it.
    if (FForm != TForm::Font) {
        addWide(FNoColor);
        FNoColor->setIcon(PaintedIcon([](QPainter& p, const QRectF& r) {
            PaintColorSample(p, r.adjusted(1, 1, -1, -1), kNoColorValue);
        }));
        connect(FNoColor, &QPushButton::clicked, this, [this] { Choose(kNoColorValue); });
    }

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    const auto& colors = StandardColors();
    for (size_t i = 0; i < colors.size(); ++i) {
        const TColor color = colors[i];
        auto* swatch = new QToolButton(panel);
        swatch->setAutoRaise(true);
        swatch->setIconSize(QSize(14, 14));
        swatch->setIcon(PaintedIcon([color](QPainter& p, const QRectF& r) {
            PaintColorSample(p, r.adjusted(1, 1, -1, -1), color);
        }));
        // Each swatch captures its own colour by value.
        connect(swatch, &QToolButton::clicked, this, [this, color] { Choose(color); });
        grid->addWidget(swatch, int(i) / kColumns, int(i) % kColumns);
        FSwatches.push_back(swatch);
    }
    column->addLayout(grid);

    addWide(FMoreColors);
    connect(FMoreColors, &QPushButton::clicked, this, [this] {
        FMenu->hide();
        emit moreColorsRequested();
    });
    // Only the fill form gets the dialog buttons; the bool tells whether the gradient page should
    // open.
    if (FForm == TForm::Fill) {
        addWide(FFillDialog);
        addWide(FGradientDialog);
        connect(FFillDialog, &QPushButton::clicked, this, [this] {
            FMenu->hide();
            emit fillDialogRequested(false);
        });
        connect(FGradientDialog, &QPushButton::clicked, this, [this] {
            FMenu->hide();
            emit fillDialogRequested(true);
        });
    }

    auto* action = new QWidgetAction(FMenu);
    action->setDefaultWidget(panel);
    FMenu->addAction(action);
    setMenu(FMenu);
    UpdateTexts();
    // The lambda captures this, so the id is kept for the destructor to unregister it before the
    // object dies.
    FLanguageListener = Localizer().AddLanguageListener([this] { UpdateTexts(); });
}

TColorPopup::~TColorPopup()
{
    Localizer().RemoveLanguageListener(FLanguageListener);
}

void TColorPopup::UpdateTexts()
{
    const TLocalizer& loc = Localizer();
    // FFillDialog and FGradientDialog are always created together, so checking one of them is
    // enough.
    if (FNoColor)
        FNoColor->setText(loc.GetText(FForm == TForm::Pen ? QStringLiteral("IDS_COLPOPNOPEN")
                                                          : QStringLiteral("IDS_COLPOPNOFILL")));
    FMoreColors->setText(loc.GetText(QStringLiteral("IDS_COLPOPMORE")));
    if (FFillDialog) {
        FFillDialog->setText(loc.GetText(QStringLiteral("IDS_COLPOPFILL")));
        FGradientDialog->setText(loc.GetText(QStringLiteral("IDS_COLPOPGRADIENT")));
    }
}

void TColorPopup::UpdateFace()
{
    // The values are copied into the painting lambda, so it does not depend on this.
    const TForm form = FForm;
    const TColor color = FColor;
    setIcon(PaintedIcon([form, color](QPainter& p, const QRectF&) {
        PaintFormSymbol(p, form);
        // The colour stripe fills the bottom four pixel rows under the symbol.
        PaintColorSample(p, QRectF(1, 12, 14, 4), color);
    }));
}
