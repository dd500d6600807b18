/*
 * Builds the dialog that edits a rich text figure, with a TRTFEditPanel above and margin and frame
 * controls below. LoadFrom copies a TRTFTextDialogData into the widgets and StoreTo copies them
 * back; EditText runs LoadFrom, exec and, only on OK, StoreTo. The three corner-shape buttons form
 * an exclusive group whose ids are the loop index 0, 1 and 2, and both LoadFrom and StoreTo use
 * these ids directly as the frame shape value. The pen colour is held in FPenColor rather than in
 * a widget. UpdateFrameControls enables the radius and pen controls according to the checked shape
 * and the frame check box.
 */
#include "richtext/dialogs/DlgRTFText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "figures/dialogs/DlgFill.h"
#include "platform/QtColor.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "richtext/dialogs/RTFEditPanel.h"

namespace {

// Returns the same pointer, so a widget can be created and named in one expression.
template <class T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// All margin, radius and pen boxes share two decimals, a 0.5 mm step and the " mm" suffix; only
// the range comes from the caller.
QDoubleSpinBox* MillimetreBox(QWidget* parent, const char* name, double least, double most)
{
    auto* box = Named(new QDoubleSpinBox(parent), name);
    box->setDecimals(2);
    box->setRange(least, most);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

// A small frame of the shape: square, chamfered or rounded corners.
QIcon ShapeIcon(int shape)
{
    // The 24×24 size matches the icon size set on the shape buttons.
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // Without smoothing the cut corners stay straight at this size.
    painter.setRenderHint(QPainter::Antialiasing, shape == TRTFText::frRound);
    painter.setPen(QPen(Qt::black, 1));
    // The half-pixel origin puts the 1-pixel pen on whole pixel rows, so the edges stay sharp; the
    // frame spans 3.5–20.5 by 5.5–18.5 inside the 24-pixel square.
    const QRectF r(3.5, 5.5, 17, 13);
    QPainterPath path;
    if (shape == TRTFText::frSquare) {
        path.addRect(r);
    } else if (shape == TRTFText::frChamfer) {
        // Each corner is cut 5 px along both edges, so the top edge runs from 8.5 to 15.5.
        const double c = 5;
        path.moveTo(r.left() + c, r.top());
        path.lineTo(r.right() - c, r.top());
        path.lineTo(r.right(), r.top() + c);
        path.lineTo(r.right(), r.bottom() - c);
        path.lineTo(r.right() - c, r.bottom());
        path.lineTo(r.left() + c, r.bottom());
        path.lineTo(r.left(), r.bottom() - c);
        path.lineTo(r.left(), r.top() + c);
        path.closeSubpath();
    } else {
        // Every shape other than square and chamfer, frRound included, is drawn rounded.
        path.addRoundedRect(r, 4, 4);
    }
    painter.drawPath(path);
    return QIcon(pixmap);
}

} // namespace

// The constructor ends with LoadFrom on default data, so the widgets, FPenColor and the enabled
// states start consistent before a caller loads real data.
TDlgRTFText::TDlgRTFText(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgRTFText"));
    setWindowTitle(QStringLiteral("Text bearbeiten"));
    auto* layout = new QVBoxLayout(this);
    Editor = new TRTFEditPanel(this);
    layout->addWidget(Editor, 1);

    auto* settings = new QHBoxLayout();
    layout->addLayout(settings);

    auto* margins = Named(new QGroupBox(QStringLiteral("Innenabstand"), this), "gbInnenabstand");
    auto* marginGrid = new QGridLayout(margins);
    seLinks = MillimetreBox(margins, "seLinks", 0, 1000);
    seRechts = MillimetreBox(margins, "seRechts", 0, 1000);
    seOben = MillimetreBox(margins, "seOben", 0, 1000);
    seUnten = MillimetreBox(margins, "seUnten", 0, 1000);
    // Lays out two rows, each with labels in columns 0 and 2 and their boxes one column to the
    // right; "rechts", for example, has its label in column 2 and its box in column 3.
    const struct {
        const char* name;
        const char* text;
        QDoubleSpinBox* box;
        int row, column;
    } marginRows[] = {{"lblLinks", "links", seLinks, 0, 0},
                      {"lblRechts", "rechts", seRechts, 0, 2},
                      {"lblOben", "oben", seOben, 1, 0},
                      {"lblUnten", "unten", seUnten, 1, 2}};
    for (const auto& m : marginRows) {
        auto* label = Named(new QLabel(QString::fromUtf8(m.text), margins), m.name);
        label->setBuddy(m.box);
        marginGrid->addWidget(label, m.row, m.column);
        marginGrid->addWidget(m.box, m.row, m.column + 1);
    }
    settings->addWidget(margins);

    auto* frame = Named(new QGroupBox(QStringLiteral("Rahmen"), this), "gbRahmen");
    auto* frameGrid = new QGridLayout(frame);
    FShapes = new QButtonGroup(this);
    FShapes->setExclusive(true);
    auto* shapes = new QHBoxLayout();
    const struct {
        const char* name;
        const char* hint;
        QToolButton** button;
    } shapeButtons[] = {{"btnEckig", "Eckig", &btnEckig},
                        {"btnAbgeschraegt", "Abgeschrägt", &btnAbgeschraegt},
                        {"btnAbgerundet", "Abgerundet", &btnAbgerundet}};
    // The counter sets both the icon and the button id, so the order of shapeButtons fixes which
    // shape number each button stands for.
    int shape = 0;
    for (const auto& b : shapeButtons) {
        auto* button = Named(new QToolButton(frame), b.name);
        button->setCheckable(true);
        button->setToolTip(QString::fromUtf8(b.hint));
        button->setIcon(ShapeIcon(shape));
        button->setIconSize(QSize(24, 24));
        FShapes->addButton(button, shape++);
        shapes->addWidget(button);
        *b.button = button;
    }
    lblRadius = Named(new QLabel(QStringLiteral("Radius:"), frame), "lblRadius");
    seRadius = MillimetreBox(frame, "seRadius", 0, 1000);
    lblRadius->setBuddy(seRadius);
    shapes->addSpacing(12);
    shapes->addWidget(lblRadius);
    shapes->addWidget(seRadius);
    shapes->addStretch();
    frameGrid->addLayout(shapes, 0, 0, 1, 3);
    chRahmen = Named(new QCheckBox(QStringLiteral("Rahmen anzeigen"), frame), "chRahmen");
    frameGrid->addWidget(chRahmen, 1, 0, 1, 3);
    lblStiftbreite = Named(new QLabel(QStringLiteral("Stiftbreite:"), frame), "lblStiftbreite");
    // The minimum of 0.01 mm keeps the pen width above zero, and the finer 0.1 step replaces the
    // default 0.5.
    seStiftbreite = MillimetreBox(frame, "seStiftbreite", 0.01, 100);
    seStiftbreite->setSingleStep(0.1);
    lblStiftbreite->setBuddy(seStiftbreite);
    btnStiftfarbe = Named(new QPushButton(QStringLiteral("Stiftfarbe..."), frame), "btnStiftfarbe");
    // Without auto-default, the colour button does not become the default button when it gets
    // focus, so Enter still goes to OK.
    btnStiftfarbe->setAutoDefault(false);
    frameGrid->addWidget(lblStiftbreite, 2, 0);
    frameGrid->addWidget(seStiftbreite, 2, 1);
    frameGrid->addWidget(btnStiftfarbe, 2, 2);
    settings->addWidget(frame, 1);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    // idClicked fires only on user clicks, not on setChecked, which is why LoadFrom calls
    // UpdateFrameControls itself.
    connect(FShapes, &QButtonGroup::idClicked, this, [this](int) { UpdateFrameControls(); });
    connect(chRahmen, &QCheckBox::toggled, this, [this](bool) { UpdateFrameControls(); });
    // An empty optional, as from a cancelled colour dialog, leaves the pen colour as it was.
    connect(btnStiftfarbe, &QPushButton::clicked, this, [this] {
        if (const std::optional<TColor> color = TDlgFill::ChooseColor(this, TFillDialogForm::Text, FPenColor))
            SetPenColor(*color);
    });

    LoadFrom(TRTFTextDialogData{});
}

// All colour changes go through here, so the button icon always shows FPenColor.
void TDlgRTFText::SetPenColor(TColor color)
{
    FPenColor = color;
    btnStiftfarbe->setIcon(ColorIcon(color));
}

// The radius applies only to chamfered or rounded corners; with no shape checked (id -1) it is
// disabled, like the square shape.
void TDlgRTFText::UpdateFrameControls()
{
    const bool corners = FShapes->checkedId() == TRTFText::frChamfer || FShapes->checkedId() == TRTFText::frRound;
    lblRadius->setEnabled(corners);
    seRadius->setEnabled(corners);
    const bool shown = chRahmen->isChecked();
    lblStiftbreite->setEnabled(shown);
    seStiftbreite->setEnabled(shown);
    btnStiftfarbe->setEnabled(shown);
}

void TDlgRTFText::LoadFrom(const TRTFTextDialogData& data)
{
    Editor->Load(data.RTF, data.TextFormat);
    seLinks->setValue(data.MarginLeft);
    seRechts->setValue(data.MarginRight);
    seOben->setValue(data.MarginTop);
    seUnten->setValue(data.MarginBottom);
    // Shape values above frRound are clamped to it, so a stored 7 checks the rounded button; a
    // missing button id leaves the current check as it was.
    if (QAbstractButton* button = FShapes->button(std::min<int>(data.FrameShape, TRTFText::frRound)))
        button->setChecked(true);
    seRadius->setValue(data.CornerSize);
    chRahmen->setChecked(data.ShowFrame);
    seStiftbreite->setValue(data.PenWidth);
    SetPenColor(data.PenColor);
    // setChecked does not emit idClicked, and toggled fires only when the check state actually
    // changes, so the enabled states are refreshed here explicitly.
    UpdateFrameControls();
}

void TDlgRTFText::StoreTo(TRTFTextDialogData& data) const
{
    data.RTF = Editor->RTF();
    data.TextFormat = Editor->CursorFormat();
    data.MarginLeft = seLinks->value();
    data.MarginRight = seRechts->value();
    data.MarginTop = seOben->value();
    data.MarginBottom = seUnten->value();
    // With no shape button checked, checkedId is -1, which is stored as shape 0.
    data.FrameShape = std::uint8_t(std::max(0, FShapes->checkedId()));
    data.CornerSize = float(seRadius->value());
    data.ShowFrame = chRahmen->isChecked();
    data.PenWidth = float(seStiftbreite->value());
    data.PenColor = FPenColor;
}

// Loads the data first, then puts the focus in the text editor so typing starts there; on Cancel
// the data is not touched.
bool TDlgRTFText::EditText(TRTFTextDialogData& data, QWidget* parent)
{
    TDlgRTFText dialog(parent);
    dialog.LoadFrom(data);
    dialog.Editor->reText->setFocus();
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.StoreTo(data);
    return true;
}

void InstallRTFTextDialog()
{
    SetRTFTextDialogHandler(
        [](TRTFTextDialogData& data) { return TDlgRTFText::EditText(data, QApplication::activeWindow()); });
}
