/*
 * Shows a millimetre length on a tool button whose drop-down offers the setup's fixed values plus
 * an entry that asks for any other value. The face works in one of two ways. Without ValueIcon the
 * fixed Icon stays, and the value is written beside it by sizeHint and paintEvent. With ValueIcon
 * the icon is swapped per value, and an exclusive action group checks the matching entry. Menu
 * entries and AskOther both go through Choose, which shows the value and then emits valueChosen;
 * SetValue only shows it.
 */
#include "editor/windows/TMillimetreButton.h"

#include <QActionGroup>
#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "editor/windows/ToolbarDrawing.h"
#include "locale/Localizer.h"

TMillimetreButton::TMillimetreButton(TSetup setup, QWidget* parent) : QToolButton(parent), FSetup(std::move(setup))
{
    // A click opens the list at once, because the face has no action of its own.
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(ShowsText() ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly);
    setAutoRaise(true);
    setIconSize(QSize(16, 16));
    if (ShowsText())
        setIcon(FSetup.Icon);

    // FGroup is created only in icon mode and stays null otherwise; the loop below and MarkValue
    // rely on that.
    FMenu = new QMenu(this);
    if (!ShowsText()) {
        FGroup = new QActionGroup(FMenu);
        FGroup->setExclusive(true);
    }
    for (const double value : FSetup.Values) {
        QAction* action = FMenu->addAction(FormatMillimetres(value));
        if (FGroup) {
            action->setIcon(FSetup.ValueIcon(value));
            action->setCheckable(true);
            FGroup->addAction(action);
        }
        // The value is captured by copy, so each entry reports its own number; with this as
        // context the connection ends when the button is destroyed.
        connect(action, &QAction::triggered, this, [this, value] { Choose(value); });
        FValueActions.push_back(action);
    }
    FMenu->addSeparator();
    FMore = FMenu->addAction(Localizer().GetText(FSetup.MoreKey));
    connect(FMore, &QAction::triggered, this, &TMillimetreButton::AskOther);
    // The language may have changed since the last time the list was shown.
    connect(FMenu, &QMenu::aboutToShow, this, [this] { FMore->setText(Localizer().GetText(FSetup.MoreKey)); });
    setMenu(FMenu);
    // This comes last because in icon mode SetValue marks an entry, which needs FGroup and
    // FValueActions filled. The initial value emits nothing.
    SetValue(FSetup.Initial);
}

QAction* TMillimetreButton::ValueAction(int index) const
{
    // An index outside Values() gives nullptr instead of failing.
    return index >= 0 && index < int(FValueActions.size()) ? FValueActions[size_t(index)] : nullptr;
}

void TMillimetreButton::SetValue(double mm)
{
    // NaN or infinity is ignored, and the previous value stays shown.
    if (!std::isfinite(mm))
        return;
    FValue = mm;
    if (ShowsText()) {
        // The size hint depends on the text width, so the layout must ask for it again.
        updateGeometry();
        update();
    } else {
        setIcon(FSetup.ValueIcon(FValue));
        MarkValue();
    }
}

QString TMillimetreButton::FaceText() const
{
    return FormatMillimetres(FValue);
}

void TMillimetreButton::Choose(double mm)
{
    SetValue(mm);
    emit valueChosen(mm);
}

void TMillimetreButton::AskOther()
{
    std::optional<double> value;
    if (FAsk) {
        value = FAsk(FValue);
    } else {
        const TLocalizer& loc = Localizer();
        value = AskMillimetres(this, loc.GetText(FSetup.TitleKey), loc.GetText(FSetup.PromptKey), FValue, 0,
                               FSetup.Maximum);
    }
    // A result from FAsk gets the same checks as one from the dialog: cancelled, non-finite, or
    // outside 0...Maximum (both ends allowed) leaves everything unchanged.
    if (!value || !std::isfinite(*value) || *value < 0 || *value > FSetup.Maximum)
        return;
    Choose(*value);
}

void TMillimetreButton::MarkValue()
{
    // The list marks the value shown, when it is one of its own.
    QAction* match = nullptr;
    // The 1e-4 tolerance lets a value that went through float still match, e.g. 0.1f read back as
    // about 0.1000000015. If several entries match, the last one wins.
    for (size_t i = 0; i < FValueActions.size(); ++i)
        if (std::fabs(FSetup.Values[i] - FValue) < 1e-4)
            match = FValueActions[i];
    if (match) {
        match->setChecked(true);
    } else if (QAction* checked = FGroup->checkedAction()) {
        FGroup->setExclusive(false);
        checked->setChecked(false);
        FGroup->setExclusive(true);
    }
}

QSize TMillimetreButton::sizeHint() const
{
    if (!ShowsText())
        return QToolButton::sizeHint();
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text = FaceText();
    const QSize icon = iconSize();
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    // The icon, a 4-pixel gap and the value text side by side, e.g. 16 + 4 + 40 = 60 pixels wide
    // for a 40-pixel text; the style then adds its own margins.
    QSize contents(icon.width() + 4 + text.width(), std::max(icon.height(), text.height()));
    // Room for the drop-down mark.
    contents.rwidth() += style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    return style()->sizeFromContents(QStyle::CT_ToolButton, &option, contents, this);
}

QSize TMillimetreButton::minimumSizeHint() const
{
    // The minimum equals the full hint so a layout never cuts the value text.
    return ShowsText() ? sizeHint() : QToolButton::minimumSizeHint();
}

void TMillimetreButton::paintEvent(QPaintEvent* event)
{
    if (!ShowsText()) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // The style draws the button as usual, with the value put into the option only for this paint.
    option.text = FaceText();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}
