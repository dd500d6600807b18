/*
 * A modal dialog edits a wordart's text, line spacing, vertical layout, font face, bold and
 * italic, alignment and effect, and shows each change on a preview object of its own. LoadFrom
 * fills the controls from a wordart while preview updates are held back. UpdatePreview then copies
 * every control into FPreview and repaints the paint box, which draws through RenderPreview at its
 * own size. The effect grid has one cell per name of EffectNames, row by row, and each cell shows
 * a small picture that the effect itself drew once. On OK, StoreTo copies text, layout, font and
 * effect name from FPreview to the target, but never its position or size.
 */
#include "shapes/dialogs/DlgWordart.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

#include "platform/PainterCanvas.h"
#include "platform/Rounding.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {

// Each grid cell is 32 px square and holds a 26 px picture, which leaves 3 px on each side.
constexpr int kCellSize = 32;
constexpr int kPictureSize = 26;
// Pen colour for DrawFrame, the outline drawn under the preview text.
constexpr TColor kFrameColor = RGB(0xE0, 0xE0, 0xE0);
// Solid fill of the preview text; the constructor puts it into FPreviewFill.
constexpr TColor kPreviewFillColor = RGB(0xFF, 0xFF, 0x00);
// The background of the selected cell.
const QColor kSelectedCell(0xE3, 0xEA, 0xEE);

// Sets the object name and returns the same pointer, so a widget can be created, named and
// assigned in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A checkable tool button that takes focus only by mouse click, so tabbing through the dialog
// passes it by.
QToolButton* StyleButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = Named(new QToolButton(parent), name);
    button->setText(text);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}

// The pictures of the grid: a short word through each effect at its defaults, drawn by the
// effects themselves, made once.
const std::vector<QPixmap>& EffectPictures()
{
    // Built on the first call and kept from then on; the list follows the order of EffectNames, so
    // picture i belongs to cell i.
    static const std::vector<QPixmap> pictures = [] {
        std::vector<QPixmap> list;
        // One word object serves all the pictures; only its transform name changes between them.
        TPixelWordart word;
        word.SetLines({QStringLiteral("Abc")});
        TFont font = word.Font();
        font.Style = fsBold;
        word.SetFont(font);
        // Centred in the 26 px square at 13,13, with a box of 22 by 18.
        word.SetCenterX(kPictureSize / 2);
        word.SetCenterY(kPictureSize / 2);
        word.SetWidth(kPictureSize - 4);
        word.SetHeight(kPictureSize - 8);
        TFillData fill;
        fill.SetKind(fkSolid);
        fill.SetColor(RGB(0, 0, 128));
        for (const QString& name : TDlgWordart::EffectNames()) {
            // Transparent, so the cell background, including the selection colour, shows around
            // the word.
            QImage image(kPictureSize, kPictureSize, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            {
                // The canvas has its own scope, so its painting ends before the image becomes a
                // pixmap.
                TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
                word.SetTransformName(name);
                canvas.Pen.Color = RGB(0, 0, 128);
                // The pen colour is set, but the clear style leaves only the navy fill.
                canvas.Pen.Style = TPenStyle::psClear;
                word.Draw(canvas, &fill);
            }
            list.push_back(QPixmap::fromImage(image));
        }
        return list;
    }();
    return pictures;
}

} // namespace

// A name's index gives both its cell (row index / 8, column index % 8) and its picture. The list
// holds 32 names, one for each of the kGridColumns x kGridRows cells.
const QStringList& TDlgWordart::EffectNames()
{
    static const QStringList names{
        QStringLiteral("TWAScherung"),          QStringLiteral("TWAAchteck"),
        QStringLiteral("TWADachOben"),          QStringLiteral("TWADachUnten"),
        QStringLiteral("TWASchwalbenschwanzOben"), QStringLiteral("TWASchwalbenschwanzUnten"),
        QStringLiteral("TWARingRechts"),        QStringLiteral("TWARingLinks"),
        QStringLiteral("TWAVergroessern"),      QStringLiteral("TWAVerkleinern"),
        QStringLiteral("TWAVergroessernUnten"), QStringLiteral("TWAVerkleinernUnten"),
        QStringLiteral("TWAVergroessernOben"),  QStringLiteral("TWAVerkleinernOben"),
        QStringLiteral("TWAKreisRingOben"),     QStringLiteral("TWAKreisRingUnten"),
        QStringLiteral("TWAKrummNachOben"),     QStringLiteral("TWAKrummNachUnten"),
        QStringLiteral("TWAZylinderVonUnten"),  QStringLiteral("TWAZylinderVonOben"),
        QStringLiteral("TWASinusOben"),         QStringLiteral("TWASinusUnten"),
        QStringLiteral("TWASinusDoppeltOben"),  QStringLiteral("TWASinusDoppeltUnten"),
        QStringLiteral("TWAAbnehmendRechts"),   QStringLiteral("TWAAbnehmendLinks"),
        QStringLiteral("TWAAbnehmendOben"),     QStringLiteral("TWAAbnehmendUnten"),
        QStringLiteral("TWASchraegOben"),       QStringLiteral("TWASchraegUnten"),
        QStringLiteral("TWAUeberlappendOben"),  QStringLiteral("TWAUeberlappendUnten"),
    };
    return names;
}

// Fixed at 264 by 160, the same as sizeHint, so the geometry that UpdatePreview derives from width
// and height does not change.
TWordartPreview::TWordartPreview(TDlgWordart* dialog, QWidget* parent) : QWidget(parent), FDialog(dialog)
{
    setFixedSize(264, 160);
}

// Each paint renders the whole preview afresh at the widget's current size; nothing is kept
// between paints.
void TWordartPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, FDialog->RenderPreview(width(), height()));
}

TDlgWordart::TDlgWordart(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgWordart"));
    setWindowTitle(QStringLiteral("Texteffekt anpassen"));
    resize(579, 387);
    auto* layout = new QHBoxLayout(this);

    // Left: text and its layout.
    auto* left = new QVBoxLayout();
    // Stretch 1 gives the text side all extra width; the right column keeps its fixed grid and
    // preview.
    layout->addLayout(left, 1);
    auto* styles = new QHBoxLayout();
    cbFont = Named(new QComboBox(this), "cbFont");
    // Editable, so any family name can be typed. NoInsert keeps typed names out of the list, and
    // the typed text still reaches the preview through currentTextChanged.
    cbFont->setEditable(true);
    cbFont->setInsertPolicy(QComboBox::NoInsert);
    cbFont->setMinimumContentsLength(16);
    cbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Only public, scalable families are offered.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family) && QFontDatabase::isScalable(family))
            cbFont->addItem(family);
    styles->addWidget(cbFont, 1);
    BtnFett = StyleButton(this, "BtnFett", QStringLiteral("Fett"));
    BtnKursiv = StyleButton(this, "BtnKursiv", QStringLiteral("Kursiv"));
    BtnUnderline = StyleButton(this, "BtnUnderline", QStringLiteral("Unterstrichen"));
    // Hidden; UpdatePreview builds the style from bold and italic only.
    BtnUnderline->setVisible(false);
    for (QToolButton* button : {BtnFett, BtnKursiv, BtnUnderline})
        styles->addWidget(button);
    left->addLayout(styles);

    auto* aligns = new QHBoxLayout();
    cmdHLeft = StyleButton(this, "cmdHLeft", QStringLiteral("linksbündig"));
    cmdHCenter = StyleButton(this, "cmdHCenter", QStringLiteral("zentriert"));
    cmdHRight = StyleButton(this, "cmdHRight", QStringLiteral("rechtsbündig"));
    // Exclusive group: checking one alignment unchecks the others, so exactly one is checked once
    // LoadFrom has run.
    auto* alignGroup = new QButtonGroup(this);
    alignGroup->setExclusive(true);
    for (QToolButton* button : {cmdHLeft, cmdHCenter, cmdHRight}) {
        alignGroup->addButton(button);
        aligns->addWidget(button);
    }
    aligns->addStretch(1);
    BtnTextbaustein = Named(new QPushButton(QStringLiteral("Textbausteine"), this), "BtnTextbaustein");
    BtnTextbaustein->setVisible(false);
    aligns->addWidget(BtnTextbaustein);
    left->addLayout(aligns);

    meText = Named(new QPlainTextEdit(this), "meText");
    // No wrapping, so each line of the editor becomes one line of the wordart when UpdatePreview
    // splits the text.
    meText->setLineWrapMode(QPlainTextEdit::NoWrap);
    left->addWidget(meText, 1);

    auto* options = new QGridLayout();
    auto* spacingLabel = Named(new QLabel(QStringLiteral("Zeilenabstand in %:"), this), "lblZeilenabstand");
    seZeilenabstand = Named(new QSpinBox(this), "seZeilenabstand");
    // The spin box clamps what LoadFrom sets, so a spacing factor of 2.5 arrives as 200.
    seZeilenabstand->setRange(0, 200);
    spacingLabel->setBuddy(seZeilenabstand);
    options->addWidget(spacingLabel, 0, 0);
    options->addWidget(seZeilenabstand, 0, 1);
    chTextVertikal = Named(new QCheckBox(QStringLiteral("Text vertikal:"), this), "chTextVertikal");
    // Right-to-left places the box after its label text.
    chTextVertikal->setLayoutDirection(Qt::RightToLeft);
    options->addWidget(chTextVertikal, 1, 0, 1, 2, Qt::AlignLeft);
    left->addLayout(options);

    // Right: effects, preview, buttons.
    auto* right = new QVBoxLayout();
    layout->addLayout(right);
    dgEffekte = Named(new QTableWidget(kGridRows, kGridColumns, this), "dgEffekte");
    dgEffekte->horizontalHeader()->hide();
    dgEffekte->verticalHeader()->hide();
    dgEffekte->horizontalHeader()->setMinimumSectionSize(kCellSize);
    dgEffekte->verticalHeader()->setMinimumSectionSize(kCellSize);
    dgEffekte->horizontalHeader()->setDefaultSectionSize(kCellSize);
    dgEffekte->verticalHeader()->setDefaultSectionSize(kCellSize);
    dgEffekte->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgEffekte->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dgEffekte->setSelectionMode(QAbstractItemView::SingleSelection);
    dgEffekte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dgEffekte->setShowGrid(false);
    dgEffekte->setIconSize(QSize(kPictureSize, kPictureSize));
    // Sized to exactly 8 by 4 cells plus the frame on both sides, for example 258 by 130 with a 1
    // px frame, so no scroll bars are needed.
    dgEffekte->setFixedSize(kGridColumns * kCellSize + 2 * dgEffekte->frameWidth(),
                            kGridRows * kCellSize + 2 * dgEffekte->frameWidth());
    dgEffekte->setStyleSheet(QStringLiteral("QTableWidget { background: white; } "
                                            "QTableWidget::item:selected { background: %1; }")
                                 .arg(kSelectedCell.name()));
    // Item i goes to row i / 8 and column i % 8, so item 13 lands in row 1, column 5.
    const std::vector<QPixmap>& pictures = EffectPictures();
    for (int i = 0; i < EffectNames().size(); ++i) {
        auto* item = new QTableWidgetItem();
        item->setIcon(QIcon(pictures[std::size_t(i)]));
        item->setTextAlignment(Qt::AlignCenter);
        dgEffekte->setItem(i / kGridColumns, i % kGridColumns, item);
    }
    right->addWidget(dgEffekte);

    auto* panel = Named(new QWidget(this), "panWordart");
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    pbWordart = Named(new TWordartPreview(this, panel), "pbWordart");
    panelLayout->addWidget(pbWordart);
    right->addWidget(panel);
    right->addStretch(1);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("BtnOK"), QStringLiteral("BtnAbbrechen"));
    BtnOK = buttons.Ok;
    BtnAbbrechen = buttons.Cancel;
    right->addLayout(buttons.Row);

    FPreviewFill.SetKind(fkSolid);
    FPreviewFill.SetColor(kPreviewFillColor);

    // Every control that feeds the preview calls UpdatePreview when it changes; FLoading makes
    // these calls return at once while LoadFrom sets the controls.
    connect(meText, &QPlainTextEdit::textChanged, this, &TDlgWordart::UpdatePreview);
    connect(seZeilenabstand, &QSpinBox::valueChanged, this, &TDlgWordart::UpdatePreview);
    connect(chTextVertikal, &QCheckBox::toggled, this, &TDlgWordart::UpdatePreview);
    connect(cbFont, &QComboBox::currentTextChanged, this, &TDlgWordart::UpdatePreview);
    // Within the exclusive group, one click toggles two buttons, so it triggers two updates with
    // the same result.
    for (QToolButton* button : {BtnFett, BtnKursiv, cmdHLeft, cmdHCenter, cmdHRight})
        connect(button, &QToolButton::toggled, this, &TDlgWordart::UpdatePreview);
    connect(dgEffekte, &QTableWidget::currentCellChanged, this, &TDlgWordart::UpdatePreview);

    // Fills the controls from the default FPreview, so controls and preview agree before a caller
    // loads anything.
    LoadFrom(FPreview);
}

TDlgWordart::~TDlgWordart() = default;

QString TDlgWordart::SelectedEffect() const
{
    // With no current cell, row and column are -1, so the index is -9 and the first effect is
    // returned. Row 2, column 3 gives 3 + 8 x 2 = 19.
    const int index = dgEffekte->currentColumn() + kGridColumns * dgEffekte->currentRow();
    return index >= 0 && index < EffectNames().size() ? EffectNames()[index] : EffectNames().front();
}

void TDlgWordart::LoadFrom(const TPixelWordart& wordart)
{
    // Holds UpdatePreview back while the setters below fire their signals, so the preview is built
    // once at the end from all the controls.
    FLoading = true;
    // The fields other than name and style are carried over by UpdatePreview into the preview
    // font.
    FFont = wordart.Font();
    meText->setPlainText(wordart.Lines().join(QLatin1Char('\n')));
    // The spacing factor becomes a percentage: 1.2 gives 120.
    seZeilenabstand->setValue(RoundToInt(double(wordart.LineSpacing()) * 100.0));
    chTextVertikal->setChecked(wordart.Vertical());
    cbFont->setCurrentText(FFont.Name);
    BtnFett->setChecked(FFont.Style & fsBold);
    BtnKursiv->setChecked(FFont.Style & fsItalic);
    // Align 1 is right, 2 is centre and any other value is left; UpdatePreview maps them back the
    // same way.
    switch (wordart.Align()) {
    case 1: cmdHRight->setChecked(true); break;
    case 2: cmdHCenter->setChecked(true); break;
    default: cmdHLeft->setChecked(true); break;
    }
    // An unknown effect name makes indexOf return -1, which is raised to 0, so the first cell is
    // selected.
    const int index = std::max<int>(0, EffectNames().indexOf(wordart.TransformName()));
    dgEffekte->setCurrentCell(index / kGridColumns, index % kGridColumns);
    // The text starts selected, so typing replaces it.
    meText->selectAll();
    FLoading = false;
    UpdatePreview();
}

void TDlgWordart::UpdatePreview()
{
    if (FLoading)
        return;
    // For the 264 by 160 paint box this gives centre 132,80 and a box of 198 by 120, three
    // quarters of each side, with no rotation.
    FPreview.SetCenterX(pbWordart->width() / 2);
    FPreview.SetCenterY(pbWordart->height() / 2);
    FPreview.SetWidth(pbWordart->width() * 3 / 4);
    FPreview.SetHeight(pbWordart->height() * 3 / 4);
    FPreview.SetAngle(0);
    const QString text = meText->toPlainText();
    // The text is split at line feeds only; an empty editor still yields one empty line.
    FPreview.SetLines(text.split(QLatin1Char('\n')));
    FPreview.SetLineSpacing(float(seZeilenabstand->value()) / 100.0f);
    FPreview.SetVertical(chTextVertikal->isChecked());
    TFont font = FFont;
    font.Name = cbFont->currentText();
    // Only bold and italic are set; any other style bits of FFont are dropped.
    font.Style = (BtnFett->isChecked() ? fsBold : 0u) | (BtnKursiv->isChecked() ? fsItalic : 0u);
    FPreview.SetFont(font);
    FPreview.SetAlign(cmdHCenter->isChecked() ? 2 : cmdHRight->isChecked() ? 1 : 0);
    FPreview.SetTransformName(SelectedEffect());
    // OK is enabled only while some character other than a line break remains: text made only of
    // empty lines disables it, but a single space enables it.
    BtnOK->setEnabled(!QString(text).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).isEmpty());
    pbWordart->update();
}

QImage TDlgWordart::RenderPreview(int width, int height)
{
    // At least 1 by 1, so a widget of zero size still gets a usable image.
    QImage image(std::max(width, 1), std::max(height, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The canvas is scoped so its painting ends before the image is returned.
        TPainterCanvas canvas(&image, TDeviceKind::Bitmap);
        canvas.Pen.Color = kFrameColor;
        // The frame is drawn first and the text over it, with the preview fill and a black pen.
        FPreview.DrawFrame(canvas);
        canvas.Pen.Color = clBlack;
        FPreview.Draw(canvas, &FPreviewFill);
    }
    return image;
}

void TDlgWordart::StoreTo(TPixelWordart& wordart) const
{
    // Only text, layout, font and effect name are copied; the target's centre, width, height and
    // angle stay as they were.
    wordart.SetLines(FPreview.Lines());
    wordart.SetLineSpacing(FPreview.LineSpacing());
    wordart.SetVertical(FPreview.Vertical());
    wordart.SetFont(FPreview.Font());
    wordart.SetAlign(FPreview.Align());
    wordart.SetTransformName(FPreview.TransformName());
}

bool TDlgWordart::EditWordart(TPixelWordart& wordart, QWidget* parent)
{
    // The dialog lives on the stack for one run; the wordart changes only when exec returns
    // Accepted.
    TDlgWordart dialog(parent);
    dialog.LoadFrom(wordart);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreTo(wordart);
    return true;
}

void InstallWordartDialog()
{
    // The handler opens the dialog over whichever window is active when it runs; with none active,
    // the dialog has no parent.
    SetWordartDialogHandler(
        [](TPixelWordart& wordart) { return TDlgWordart::EditWordart(wordart, QApplication::activeWindow()); });
}
