/*
 * Shows every drawable character of a face below U+10000 as a grid of 16 columns with 30-pixel
 * cells, and lets the user choose one. The constructor fills the face box with the system's
 * non-private families and connects it to SetFace, which rebuilds the whole grid each time the
 * face changes. A change of selection runs SelectionChanged, which enables OK and shows the code
 * point. Each cell keeps its character under kCharacterRole, and Character, SelectCharacter and
 * the double-click handler all read that role rather than the cell text. ChooseCharacter runs the
 * dialog modally and hands face and character back only on OK with a cell selected.
 */
#include "richtext/dialogs/DlgZeichentabelle.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRawFont>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/dialogs/OkCancelButtons.h"

namespace {
constexpr int kColumns = 16;
constexpr int kCellSize = 30;
// Every filled cell carries its character under this role. A cell without it, or with an empty
// value, is not accepted by a double click.
constexpr int kCharacterRole = Qt::UserRole + 1;

// Besides the controls and the surrogates, this also excludes the noncharacters U+FFFE and U+FFFF.
// For example, 0x41 passes, while 0x85 (inside 0x7F-0x9F) and 0xDC00 do not.
bool Drawable(char32_t u)
{
    // Control characters and surrogate halves have no picture of their own.
    return u >= 0x20 && !(u >= 0x7F && u < 0xA0) && !(u >= 0xD800 && u < 0xE000) && u != 0xFFFE && u != 0xFFFF;
}
} // namespace

TDlgZeichentabelle::TDlgZeichentabelle(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgZeichentabelle"));
    setWindowTitle(QStringLiteral("Zeichentabelle"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* lblSchrift = new QLabel(QStringLiteral("Schriftart:"), this);
    lblSchrift->setObjectName(QStringLiteral("lblSchrift"));
    top->addWidget(lblSchrift);
    cbSchrift = new QComboBox(this);
    cbSchrift->setObjectName(QStringLiteral("cbSchrift"));
    // Private families stay out of the list, just as in the editor panel's face box.
    for (const QString& family : QFontDatabase::families())
        if (!QFontDatabase::isPrivateFamily(family))
            cbSchrift->addItem(family);
    top->addWidget(cbSchrift, 1);
    layout->addLayout(top);

    grZeichen = new QTableWidget(0, kColumns, this);
    grZeichen->setObjectName(QStringLiteral("grZeichen"));
    grZeichen->horizontalHeader()->hide();
    grZeichen->verticalHeader()->hide();
    grZeichen->horizontalHeader()->setDefaultSectionSize(kCellSize);
    grZeichen->verticalHeader()->setDefaultSectionSize(kCellSize);
    grZeichen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grZeichen->setSelectionMode(QAbstractItemView::SingleSelection);
    // Wide enough for all 16 columns (480 pixels) plus 24 more, and tall enough for 8 rows.
    grZeichen->setMinimumSize(kColumns * kCellSize + 24, 8 * kCellSize);
    layout->addWidget(grZeichen, 1);

    lblZeichen = new QLabel(this);
    lblZeichen->setObjectName(QStringLiteral("lblZeichen"));
    layout->addWidget(lblZeichen);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    connect(cbSchrift, &QComboBox::currentTextChanged, this, &TDlgZeichentabelle::SetFace);
    connect(grZeichen, &QTableWidget::itemSelectionChanged, this, &TDlgZeichentabelle::SelectionChanged);
    connect(grZeichen, &QTableWidget::itemDoubleClicked, this, [this](QTableWidgetItem* item) {
        // Only a cell that carries a character accepts the dialog on a double click.
        if (item && !item->data(kCharacterRole).toString().isEmpty())
            accept();
    });
    // The grid is built once for the family the box starts on, because currentTextChanged fires
    // only on later changes.
    SetFace(cbSchrift->currentText());
}

void TDlgZeichentabelle::SetFace(const QString& face)
{
    // A face set from outside brings the box to it. The blocker stops currentTextChanged from
    // entering SetFace again. MatchFixedString compares without case, so "arial" finds "Arial". A
    // face not in the list is appended and selected, so Face() still reports it.
    if (cbSchrift->currentText() != face) {
        const int index = cbSchrift->findText(face, Qt::MatchFixedString);
        const QSignalBlocker blocker(cbSchrift);
        if (index >= 0)
            cbSchrift->setCurrentIndex(index);
        else {
            cbSchrift->addItem(face);
            cbSchrift->setCurrentIndex(cbSchrift->count() - 1);
        }
    }
    // QRawFont::fromFont resolves the face to the font actually used, so the characters listed are
    // those of whatever font stands for the face at 14 points.
    QFont font(face);
    font.setPointSize(14);
    const QRawFont raw = QRawFont::fromFont(font);
    QStringList characters;
    // Only the Basic Multilingual Plane is scanned, since each character is stored as a single
    // UTF-16 unit.
    for (char32_t u = 0x20; u < 0x10000; ++u)
        if (Drawable(u) && raw.supportsCharacter(u))
            characters << QString(QChar(char16_t(u)));
    grZeichen->clear();
    grZeichen->setFont(font);
    // The row count rounds up. For example, 100 characters give (100 + 15) / 16 = 7 rows, and the
    // last row holds 4 cells.
    grZeichen->setRowCount(int((characters.size() + kColumns - 1) / kColumns));
    for (qsizetype i = 0; i < characters.size(); ++i) {
        auto* item = new QTableWidgetItem(characters[i]);
        item->setTextAlignment(Qt::AlignCenter);
        item->setData(kCharacterRole, characters[i]);
        grZeichen->setItem(int(i / kColumns), int(i % kColumns), item);
    }
    // clear() dropped the selection, so the OK button and the code label are brought back in line
    // with it.
    SelectionChanged();
}

QString TDlgZeichentabelle::Face() const
{
    return cbSchrift->currentText();
}

QString TDlgZeichentabelle::Character() const
{
    const QList<QTableWidgetItem*> items = grZeichen->selectedItems();
    // With single selection, the first selected item is the only one.
    return items.isEmpty() ? QString() : items.front()->data(kCharacterRole).toString();
}

bool TDlgZeichentabelle::SelectCharacter(QChar character)
{
    // A linear search over every cell. The first match becomes the current item, which in single
    // selection also selects it.
    for (int row = 0; row < grZeichen->rowCount(); ++row)
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem* item = grZeichen->item(row, column);
            if (item && item->data(kCharacterRole).toString() == QString(character)) {
                grZeichen->setCurrentItem(item);
                return true;
            }
        }
    return false;
}

void TDlgZeichentabelle::SelectionChanged()
{
    const QString character = Character();
    btnOK->setEnabled(!character.isEmpty());
    // Shows the code unit as four upper-case hex digits. For example, "é" (233) gives U+00E9, and
    // toUpper turns the lower-case "e9".
    lblZeichen->setText(character.isEmpty()
                            ? QString()
                            : QStringLiteral("U+%1").arg(int(character.at(0).unicode()), 4, 16, QLatin1Char('0')).toUpper());
}

bool TDlgZeichentabelle::ChooseCharacter(QWidget* parent, QString& face, QString& character)
{
    TDlgZeichentabelle dialog(parent);
    // An empty face leaves the box on its first family.
    if (!face.isEmpty())
        dialog.SetFace(face);
    // On Cancel, or on OK with no selection, face and character stay as they were.
    if (dialog.exec() != QDialog::Accepted || dialog.Character().isEmpty())
        return false;
    face = dialog.Face();
    character = dialog.Character();
    return true;
}
