/*
 * Builds the formatting toolbar: editable font name and size boxes, style toggles, exclusive
 * alignment groups, pen, fill and text colour popups, pen width, fill style and grid step. Data
 * flows both ways. The Set methods show the state of the current selection without emitting, and
 * user actions are re-emitted as the toolbar's own signals. Every control is collected in
 * FControls so SetControlsEnabled can switch them together. Text typed into the two boxes is
 * applied on Return through eventFilter.
 */
#include "editor/windows/TFormatToolbar.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFontDatabase>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <algorithm>

#include "editor/FontSizeText.h"
#include "editor/windows/TColorPopup.h"
#include "editor/windows/TGridStepButton.h"
#include "editor/windows/TPenWidthButton.h"
#include "editor/windows/ToolbarDrawing.h"
#include "locale/Localizer.h"

namespace {
const QColor kInk(32, 32, 32);

// styleBit turns on exactly one attribute, so each letter shows only its own style.
QIcon LetterIcon(const QString& letter, unsigned styleBit)
{
    return PaintedIcon([letter, styleBit](QPainter& p, const QRectF& r) {
        QFont font(QStringLiteral("Serif"));
        font.setPixelSize(13);
        font.setBold(styleBit == TFormatToolbar::kBold);
        font.setItalic(styleBit == TFormatToolbar::kItalic);
        font.setUnderline(styleBit == TFormatToolbar::kUnderline);
        p.setFont(font);
        p.setPen(kInk);
        p.drawText(r, Qt::AlignCenter, letter);
    });
}

// Four lines of text set left, centred, right or justified.
QIcon HorizontalIcon(int value)
{
    return PaintedIcon([value](QPainter& p, const QRectF&) {
        // Antialiasing is off so the thin bars stay crisp.
        p.setRenderHint(QPainter::Antialiasing, false);
        const double lengths[] = {12, 8, 12, 6};
        for (int i = 0; i < 4; ++i) {
            // Justified (3) makes all four lines the full 12 long.
            const double length = value == 3 ? 12 : lengths[i];
            double x = 2;
            // Centred lines sit around x = 8 (length 8 gives x = 4), and right-aligned lines end
            // at 14 (length 6 gives x = 8).
            if (value == 1)
                x = 8 - length / 2;
            else if (value == 2)
                x = 14 - length;
            p.fillRect(QRectF(x, 2.5 + i * 3.5, length, 1.5), kInk);
        }
    });
}

// A frame with two lines at its top, middle or bottom.
QIcon VerticalIcon(int value)
{
    return PaintedIcon([value](QPainter& p, const QRectF&) {
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QColor(150, 150, 150));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        // Value 0 puts the bars at the top, 1 in the middle and 2 at the bottom; the second bar is
        // drawn 3 below the first.
        const double top = value == 0 ? 3.5 : value == 1 ? 6.5 : 9.5;
        p.fillRect(QRectF(4, top, 8, 1.5), kInk);
        p.fillRect(QRectF(4, top + 3, 8, 1.5), kInk);
    });
}

// The hint literals contain umlauts and are stored as UTF-8, so they are decoded here.
QString German(const char* utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

TFormatToolbar::TFormatToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("FormatToolbar"));
    setWindowTitle(QStringLiteral("Format"));
    setIconSize(QSize(16, 16));

    FFontName = new QComboBox(this);
    FFontName->setObjectName(QStringLiteral("cbFontName"));
    FFontName->setToolTip(German("Schriftart"));
    FFontName->setEditable(true);
    // NoInsert keeps typed text from being added to the list.
    FFontName->setInsertPolicy(QComboBox::NoInsert);
    FFontName->setMinimumContentsLength(18);
    FFontName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            FFontName->addItem(family);
    FFontName->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    // The filter on the edit field lets Return apply the typed text; see eventFilter.
    FFontName->lineEdit()->installEventFilter(this);
    // activated fires only on user choice, not on setCurrentIndex, so the Set methods never echo
    // back.
    connect(FFontName, &QComboBox::activated, this, [this](int index) { ChooseFontName(FFontName->itemText(index)); });
    addWidget(FFontName);

    FFontSize = new QComboBox(this);
    FFontSize->setObjectName(QStringLiteral("cbFontSize"));
    FFontSize->setToolTip(German("Schriftgröße"));
    FFontSize->setEditable(true);
    FFontSize->setInsertPolicy(QComboBox::NoInsert);
    FFontSize->setMinimumContentsLength(3);
    FFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (const int size : FontSizes())
        FFontSize->addItem(QString::number(size));
    FFontSize->lineEdit()->installEventFilter(this);
    connect(FFontSize, &QComboBox::activated, this, [this](int index) { ChooseFontSize(FFontSize->itemText(index)); });
    addWidget(FFontSize);
    // The two boxes come first, AddToolButton appends each tool button, and the rest follow
    // further down.
    FControls = {FFontName, FFontSize};

    addSeparator();
    FBold = AddToolButton("cmdFett", German("Fett"), LetterIcon(QStringLiteral("B"), kBold));
    FItalic = AddToolButton("cmdKursiv", German("Kursiv"), LetterIcon(QStringLiteral("I"), kItalic));
    FUnderline = AddToolButton("cmdUnderline", German("Unterstrichen"), LetterIcon(QStringLiteral("U"), kUnderline));
    // The numbers 1, 2 and 3 tell StyleClicked whether bold, italic or underline was clicked.
    std::uint8_t number = 1;
    for (QToolButton* button : {FBold, FItalic, FUnderline}) {
        button->setCheckable(true);
        connect(button, &QToolButton::clicked, this, [this, number] { StyleClicked(number); });
        ++number;
    }

    addSeparator();
    // Group ids equal the alignment values 0 to 3, which SetTextAlignment and HorizontalIcon use
    // too.
    FHorizontal = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* hint;
    } horizontal[] = {{"cmdHLeft", "Linksbündig"},
                      {"cmdHCenter", "Zentriert"},
                      {"cmdHRight", "Rechtsbündig"},
                      {"cmdHFull", "Blocksatz"}};
    for (int value = 0; value < 4; ++value) {
        QToolButton* button =
            AddToolButton(horizontal[value].name, German(horizontal[value].hint), HorizontalIcon(value));
        button->setCheckable(true);
        FHorizontal->addButton(button, value);
    }
    addSeparator();
    FVertical = new QButtonGroup(this);
    const struct {
        const char* name;
        const char* hint;
    } vertical[] = {{"cmdVTop", "Oben ausrichten"},
                    {"cmdVCenter", "Vertikal zentrieren"},
                    {"cmdVBottom", "Unten ausrichten"}};
    for (int value = 0; value < 3; ++value) {
        QToolButton* button = AddToolButton(vertical[value].name, German(vertical[value].hint), VerticalIcon(value));
        button->setCheckable(true);
        FVertical->addButton(button, value);
    }
    // Left and top start checked, so each group has a checked button from the outset.
    FHorizontal->button(0)->setChecked(true);
    FVertical->button(0)->setChecked(true);
    // Both groups feed one slot, which reads both alignments, so either click emits the pair.
    connect(FHorizontal, &QButtonGroup::idClicked, this, &TFormatToolbar::AlignmentClicked);
    connect(FVertical, &QButtonGroup::idClicked, this, &TFormatToolbar::AlignmentClicked);

    addSeparator();
    FPenColor = new TColorPopup(TColorPopup::TForm::Pen, this);
    FPenColor->setObjectName(QStringLiteral("colpopPen"));
    FPenColor->setToolTip(German("Stiftfarbe"));
    connect(FPenColor, &TColorPopup::colorChosen, this, &TFormatToolbar::penColorChosen);
    connect(FPenColor, &TColorPopup::moreColorsRequested, this, &TFormatToolbar::penMoreColorsRequested);
    addWidget(FPenColor);

    FPenWidth = new TPenWidthButton(this);
    FPenWidth->setObjectName(QStringLiteral("KtPenWidthButton1"));
    FPenWidth->setToolTip(German("Stiftdicke"));
    connect(FPenWidth, &TPenWidthButton::penWidthChosen, this, &TFormatToolbar::penWidthChosen);
    addWidget(FPenWidth);

    FFillColor = new TColorPopup(TColorPopup::TForm::Fill, this);
    FFillColor->setObjectName(QStringLiteral("colpopBrush"));
    FFillColor->setToolTip(German("Füllfarbe"));
    connect(FFillColor, &TColorPopup::colorChosen, this, &TFormatToolbar::fillColorChosen);
    connect(FFillColor, &TColorPopup::moreColorsRequested, this, &TFormatToolbar::fillMoreColorsRequested);
    connect(FFillColor, &TColorPopup::fillDialogRequested, this, &TFormatToolbar::fillDialogRequested);
    addWidget(FFillColor);

    FFillStyle = new QComboBox(this);
    FFillStyle->setObjectName(QStringLiteral("cbFillStyle"));
    FFillStyle->setToolTip(German("Füllstil"));
    // Item data holds the fill style constant that SetFillStyle searches for and that
    // fillStyleChosen sends.
    FFillStyle->addItem(PaintedIcon([](QPainter& p, const QRectF& r) {
                            PaintColorSample(p, r.adjusted(1, 2, -1, -2), RGB(90, 110, 160));
                        }),
                        German("Gefüllt"), int(kFillSolid));
    FFillStyle->addItem(PaintedIcon([](QPainter& p, const QRectF& r) {
                            PaintColorSample(p, r.adjusted(1, 2, -1, -2), kNoColorValue);
                        }),
                        German("Ohne Füllung"), int(kFillClear));
    connect(FFillStyle, &QComboBox::activated, this,
            [this](int index) { emit fillStyleChosen(std::uint8_t(FFillStyle->itemData(index).toInt())); });
    addWidget(FFillStyle);

    FFontColor = new TColorPopup(TColorPopup::TForm::Font, this);
    FFontColor->setObjectName(QStringLiteral("colpopFont"));
    FFontColor->setToolTip(German("Textfarbe"));
    connect(FFontColor, &TColorPopup::colorChosen, this, &TFormatToolbar::fontColorChosen);
    connect(FFontColor, &TColorPopup::moreColorsRequested, this, &TFormatToolbar::fontMoreColorsRequested);
    addWidget(FFontColor);

    addSeparator();
    FGridStep = new TGridStepButton(this);
    FGridStep->setObjectName(QStringLiteral("RastenBtn"));
    FGridStep->setToolTip(German("Rasterweite"));
    connect(FGridStep, &TGridStepButton::valueChosen, this, &TFormatToolbar::gridStepChosen);
    addWidget(FGridStep);

    FControls.insert(FControls.end(), {FPenColor, FPenWidth, FFillColor, FFillStyle, FFontColor, FGridStep});

    // These setters block signals, so the initial values emit nothing.
    SetFontName(DefaultFontName());
    SetFontSize(10);
}

QToolButton* TFormatToolbar::AddToolButton(const char* name, const QString& hint, const QIcon& icon)
{
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setAutoRaise(true);
    // NoFocus keeps a click here from taking keyboard focus away.
    button->setFocusPolicy(Qt::NoFocus);
    addWidget(button);
    FControls.push_back(button);
    return button;
}

QString TFormatToolbar::DefaultFontName()
{
    const QString preferred = QStringLiteral("Arial");
    if (QFontDatabase::hasFamily(preferred))
        return preferred;
    // Without Arial, QFontInfo reports the family actually matched, so the box shows an installed
    // name.
    return QFontInfo(QFont(preferred)).family();
}

const std::vector<int>& TFormatToolbar::FontSizes()
{
    static const std::vector<int> sizes = {2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14, 16, 18, 20,
                                           22, 24, 26, 28, 32, 36, 40, 48, 56, 64, 72, 80, 88, 96};
    return sizes;
}

void TFormatToolbar::SetControlsEnabled(bool enabled)
{
    for (QWidget* control : FControls)
        control->setEnabled(enabled);
}

void TFormatToolbar::SetFontName(const QString& name)
{
    const QSignalBlocker blocker(FFontName);
    // The search ignores case; a name not in the list is still shown as edit text.
    const int index = FFontName->findText(name, Qt::MatchFixedString);
    if (index >= 0)
        FFontName->setCurrentIndex(index);
    else
        FFontName->setEditText(name);
}

void TFormatToolbar::SetFontSize(int size)
{
    const QSignalBlocker blocker(FFontSize);
    const QString text = QString::number(size);
    // A size missing from the list, for example 13, is shown as edit text.
    const int index = FFontSize->findText(text, Qt::MatchExactly);
    if (index >= 0)
        FFontSize->setCurrentIndex(index);
    else
        FFontSize->setEditText(text);
}

void TFormatToolbar::SetFontStyle(unsigned styleBits)
{
    // setChecked does not emit clicked, so these calls never reach StyleClicked.
    FBold->setChecked(styleBits & kBold);
    FItalic->setChecked(styleBits & kItalic);
    FUnderline->setChecked(styleBits & kUnderline);
}

void TFormatToolbar::SetTextAlignment(std::uint8_t horizontal, std::uint8_t vertical)
{
    const QSignalBlocker blockH(FHorizontal);
    const QSignalBlocker blockV(FVertical);
    // button() returns null for an id outside the group, so an unknown value leaves the current
    // choice checked.
    if (QAbstractButton* button = FHorizontal->button(horizontal))
        button->setChecked(true);
    if (QAbstractButton* button = FVertical->button(vertical))
        button->setChecked(true);
}

void TFormatToolbar::SetPenColor(TColor color)
{
    FPenColor->SetColor(color);
}

void TFormatToolbar::SetPenWidth(float mm)
{
    FPenWidth->SetPenWidth(mm);
}

void TFormatToolbar::SetFillColor(TColor color)
{
    FFillColor->SetColor(color);
}

void TFormatToolbar::SetFontColor(TColor color)
{
    FFontColor->SetColor(color);
}

void TFormatToolbar::SetFillStyle(std::uint8_t style)
{
    const QSignalBlocker blocker(FFillStyle);
    // An unknown style leaves the current selection unchanged.
    const int index = FFillStyle->findData(int(style));
    if (index >= 0)
        FFillStyle->setCurrentIndex(index);
}

void TFormatToolbar::SetGridStep(double mm)
{
    FGridStep->SetValue(mm);
}

QString TFormatToolbar::FontName() const
{
    return FFontName->currentText();
}

int TFormatToolbar::FontSize() const
{
    // Parses the current text, including text typed but not yet applied.
    return FontSizeFromText(FFontSize->currentText());
}

unsigned TFormatToolbar::FontStyle() const
{
    return (FBold->isChecked() ? kBold : 0u) | (FItalic->isChecked() ? kItalic : 0u) |
           (FUnderline->isChecked() ? kUnderline : 0u);
}

std::uint8_t TFormatToolbar::HorizontalAlignment() const
{
    // checkedId is -1 when nothing is checked, and that case is clamped to 0.
    return std::uint8_t(std::max(0, FHorizontal->checkedId()));
}

std::uint8_t TFormatToolbar::VerticalAlignment() const
{
    return std::uint8_t(std::max(0, FVertical->checkedId()));
}

QToolButton* TFormatToolbar::StyleButton(unsigned styleBit) const
{
    switch (styleBit) {
    case kBold:
        return FBold;
    case kItalic:
        return FItalic;
    case kUnderline:
        return FUnderline;
    default:
        return nullptr;
    }
}

QToolButton* TFormatToolbar::HorizontalButton(int value) const
{
    // Null for a value that is not in the group.
    return qobject_cast<QToolButton*>(FHorizontal->button(value));
}

QToolButton* TFormatToolbar::VerticalButton(int value) const
{
    return qobject_cast<QToolButton*>(FVertical->button(value));
}

bool TFormatToolbar::eventFilter(QObject* watched, QEvent* event)
{
    // Return in the edit fields applies what was typed; the combo boxes themselves would
    // only react to texts found in their lists.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true consumes Return, so the combo box does not handle it as well.
            if (watched == FFontName->lineEdit()) {
                // Surrounding spaces are dropped, and an empty result is ignored by
                // ChooseFontName.
                ChooseFontName(FFontName->lineEdit()->text().trimmed());
                return true;
            }
            if (watched == FFontSize->lineEdit()) {
                ChooseFontSize(FFontSize->lineEdit()->text());
                return true;
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void TFormatToolbar::ChooseFontName(const QString& name)
{
    if (name.isEmpty())
        return;
    emit fontNameChosen(name);
    // focusBackRequested is emitted only while the drop-down list is not shown.
    if (!FFontName->view()->isVisible())
        emit focusBackRequested();
}

void TFormatToolbar::ChooseFontSize(const QString& text)
{
    // The parsed size is written back to the field before it is emitted, so the box shows the
    // value actually used.
    const int size = FontSizeFromText(text);
    SetFontSize(size);
    emit fontSizeChosen(size);
}

void TFormatToolbar::StyleClicked(std::uint8_t button)
{
    // FontStyle reads all three toggles after the click, so the emitted bits already include the
    // new state along with the number of the button that changed.
    emit fontStyleClicked(FontStyle(), button);
}

void TFormatToolbar::AlignmentClicked()
{
    emit textAlignmentChosen(HorizontalAlignment(), VerticalAlignment());
}
