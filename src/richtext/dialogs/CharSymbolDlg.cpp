/*
 * Shows a modal picker with font families in a combo box and the printable characters of the
 * chosen font in a 16-column table. On opening, the filter check box and the last font are read
 * from the settings. Toggling the filter refills the font list, and changing the font refills the
 * table. Each cell keeps its character code under kCodeRole, which Choice reads back; OK is
 * enabled only while a cell with a nonzero code is selected. done stores the filter and font
 * whatever the result, and InstallCharSymbolDialog routes symbol editing to Execute.
 */
#include "richtext/dialogs/CharSymbolDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/dialogs/OkCancelButtons.h"
#include "richtext/SymbolFonts.h"
#include "settings/KtRegIniFile.h"
#include "shapes/GlyphOutlines.h"

namespace {

const QString kSection = QStringLiteral("CharSymbolDlg");
// The row count follows from this: 100 shown characters give (100 + 15) / 16 = 7 rows, and the
// last row holds 4 cells.
constexpr int kColumns = 16;
// A table of more characters than this would only be scrolled through.
constexpr std::size_t kMaxCharacters = 4096;
// Each cell stores its code point under this role, so Choice does not have to turn the cell text
// back into a code.
constexpr int kCodeRole = Qt::UserRole;

} // namespace

TCharSymbolDlg::TCharSymbolDlg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TCharSymbolDlg"));
    setWindowTitle(QStringLiteral("Symbol"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* fontLabel = new QLabel(QStringLiteral("Schriftart:"), this);
    fontLabel->setObjectName(QStringLiteral("lblFont"));
    cbFont = new QComboBox(this);
    cbFont->setObjectName(QStringLiteral("cbFont"));
    fontLabel->setBuddy(cbFont);
    cbNurSymbole = new QCheckBox(QStringLiteral("nur Symbol Fonts anzeigen"), this);
    cbNurSymbole->setObjectName(QStringLiteral("cbNurSymbole"));
    top->addWidget(fontLabel);
    top->addWidget(cbFont, 1);
    top->addWidget(cbNurSymbole);
    layout->addLayout(top);

    grdZeichen = new QTableWidget(0, kColumns, this);
    grdZeichen->setObjectName(QStringLiteral("grdZeichen"));
    grdZeichen->horizontalHeader()->hide();
    grdZeichen->verticalHeader()->hide();
    grdZeichen->horizontalHeader()->setDefaultSectionSize(32);
    grdZeichen->verticalHeader()->setDefaultSectionSize(32);
    grdZeichen->setSelectionMode(QAbstractItemView::SingleSelection);
    grdZeichen->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdZeichen->setMinimumSize(32 * kColumns + 24, 32 * 8);
    layout->addWidget(grdZeichen, 1);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    // The check box is set before FillFonts runs, because FillFonts reads it to filter the
    // families; both settings default to symbol fonts only and Wingdings.
    cbNurSymbole->setChecked(Settings().ReadBool(kSection, QStringLiteral("OnlySymbols"), true));
    FillFonts(SymbolFontOrFallback(Settings().ReadString(kSection, QStringLiteral("Fontname"), QStringLiteral("Wingdings"))));
    // The current font is passed as the wanted one, so switching the filter keeps the font
    // selected if the new list still has it.
    connect(cbNurSymbole, &QCheckBox::toggled, this, [this] { FillFonts(cbFont->currentText()); });
    connect(cbFont, &QComboBox::currentTextChanged, this, [this] { FillCharacters(); });
    // With no selection Choice returns code 0, so OK turns off whenever the selection is emptied.
    connect(grdZeichen, &QTableWidget::itemSelectionChanged, this,
            [this] { btnOK->setEnabled(Choice().Code != 0); });
    connect(grdZeichen, &QTableWidget::itemDoubleClicked, this, [this] { accept(); });
    btnOK->setEnabled(false);
}

void TCharSymbolDlg::FillFonts(const QString& wanted)
{
    QStringList fonts = ScalableFontFamilies(cbNurSymbole->isChecked());
    // The font opened with stays choosable even when the filter would hide it (the
    // fallback face of a system without symbol fonts).
    if (!wanted.isEmpty() && !fonts.contains(wanted, Qt::CaseInsensitive))
        fonts.prepend(wanted);
    // Without the blocker, clear, addItems and setCurrentIndex would each emit currentTextChanged
    // and refill the table several times; the table is refilled once at the end instead.
    const QSignalBlocker block(cbFont);
    cbFont->clear();
    cbFont->addItems(fonts);
    // indexOf compares case-sensitively and gives -1 for an empty or differently cased name; the
    // clamp to 0 then selects the first family.
    const int at = std::max(0, int(fonts.indexOf(wanted)));
    cbFont->setCurrentIndex(at);
    FillCharacters();
}

void TCharSymbolDlg::FillCharacters()
{
    TFont font;
    font.Name = cbFont->currentText();
    font.Height = -32;
    const std::vector<char32_t> codes = TGlyphOutlines(font).CharacterCodes(kMaxCharacters);
    std::vector<char32_t> shown;
    // Drops space and everything below it, DEL (0x7F) and the C1 control range 0x80–0x9F, which
    // have no visible glyph.
    for (char32_t code : codes)
        if (code > 0x20 && code != 0x7F && !(code >= 0x80 && code < 0xA0))
            shown.push_back(code);
    grdZeichen->clear();
    // Rounds up, so a partial last row still gets its own row.
    grdZeichen->setRowCount(int((shown.size() + kColumns - 1) / kColumns));
    QFont face(font.Name);
    face.setPointSize(14);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const char32_t code = shown[i];
        // fromUcs4 turns one code point into a one- or two-unit QString, so characters above
        // 0xFFFF become a surrogate pair.
        auto* item = new QTableWidgetItem(QString::fromUcs4(&code, 1));
        item->setData(kCodeRole, uint(code));
        item->setFont(face);
        item->setTextAlignment(Qt::AlignCenter);
        // Cells are filled row by row: index 17 goes to row 1, column 1.
        grdZeichen->setItem(int(i / kColumns), int(i % kColumns), item);
    }
    // A refilled table has no selection, so OK stays off until a cell is picked.
    if (btnOK)
        btnOK->setEnabled(false);
}

// Empty cells in the last row have no item, so selecting one leaves the code at 0.
TCharSymbolChoice TCharSymbolDlg::Choice() const
{
    TCharSymbolChoice choice;
    choice.FontName = cbFont->currentText();
    const QList<QTableWidgetItem*> selected = grdZeichen->selectedItems();
    if (!selected.isEmpty())
        choice.Code = char32_t(selected.front()->data(kCodeRole).toUInt());
    return choice;
}

// Runs on both OK and Cancel, so the filter and font are kept even when no character is taken.
void TCharSymbolDlg::done(int result)
{
    Settings().WriteBool(kSection, QStringLiteral("OnlySymbols"), cbNurSymbole->isChecked());
    Settings().WriteString(kSection, QStringLiteral("Fontname"), cbFont->currentText());
    QDialog::done(result);
}

// An accepted dialog whose choice has code 0 counts as cancelled, and `choice` is left unchanged.
bool TCharSymbolDlg::Execute(TCharSymbolChoice& choice, QWidget* parent)
{
    TCharSymbolDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Choice().Code == 0)
        return false;
    choice = dialog.Choice();
    return true;
}

void InstallCharSymbolDialog()
{
    SetCharSymbolDialogHandler(
        [](TCharSymbolChoice& choice) { return TCharSymbolDlg::Execute(choice, QApplication::activeWindow()); });
}
