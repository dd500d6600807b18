/*
 * Lists the templates of a TTemplateStore by description, with each key kept in the item's data.
 * Rename and delete act on the current item, first in the store and then in the list. Both
 * constructors call Build, which fills the list. AskText is a text prompt shared with
 * SaveAsTemplate. SaveAsTemplate asks for a description, saves the document through a new store
 * for the given folder, and reports the result.
 */
#include "stocks/dialogs/TDlgVorlagenVerwalten.h"

#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "locale/Localizer.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"

namespace {
constexpr int kKeyRole = Qt::UserRole;
}

// FStore uses its default folder, TemplateFolder().
TDlgVorlagenVerwalten::TDlgVorlagenVerwalten(QWidget* parent) : QDialog(parent)
{
    Build();
}

TDlgVorlagenVerwalten::TDlgVorlagenVerwalten(const QString& folder, QWidget* parent)
    : QDialog(parent), FStore(folder)
{
    Build();
}

void TDlgVorlagenVerwalten::Build()
{
    setObjectName(QStringLiteral("DlgVorlagenVerwalten"));
    setWindowTitle(QStringLiteral("Vorlagen verwalten"));
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("Vorlagen:"), this);
    caption->setObjectName(QStringLiteral("lblVorlagen"));
    layout->addWidget(caption);
    lbStyles = new QListWidget(this);
    lbStyles->setObjectName(QStringLiteral("lbStyles"));
    caption->setBuddy(lbStyles);
    layout->addWidget(lbStyles, 1);
    auto* buttons = new QHBoxLayout;
    BtnUmbenennen = new QPushButton(QStringLiteral("&Umbenennen"), this);
    BtnUmbenennen->setObjectName(QStringLiteral("BtnUmbenennen"));
    BtnLoeschen = new QPushButton(QStringLiteral("&Löschen"), this);
    BtnLoeschen->setObjectName(QStringLiteral("BtnLoeschen"));
    BtnOK = new QPushButton(QStringLiteral("Schließen"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    buttons->addWidget(BtnUmbenennen);
    buttons->addWidget(BtnLoeschen);
    buttons->addStretch();
    buttons->addWidget(BtnOK);
    layout->addLayout(buttons);

    connect(BtnUmbenennen, &QPushButton::clicked, this, &TDlgVorlagenVerwalten::Rename);
    connect(BtnLoeschen, &QPushButton::clicked, this, &TDlgVorlagenVerwalten::Delete);
    connect(BtnOK, &QPushButton::clicked, this, &QDialog::accept);
    Fill();
}

// Rebuilds the list from the store and selects the first row when there is one.
void TDlgVorlagenVerwalten::Fill()
{
    lbStyles->clear();
    for (const TTemplateInfo& t : FStore.Templates()) {
        auto* item = new QListWidgetItem(t.Description, lbStyles);
        item->setData(kKeyRole, t.Key);
    }
    if (lbStyles->count() > 0)
        lbStyles->setCurrentRow(0);
    UpdateButtons();
}

// Both buttons act on the current item, so they are disabled on an empty list.
void TDlgVorlagenVerwalten::UpdateButtons()
{
    const bool any = lbStyles->count() > 0;
    BtnUmbenennen->setEnabled(any);
    BtnLoeschen->setEnabled(any);
}

// The description is prefilled with the current text. The item text changes only when the store
// finds the key; otherwise nothing is reported.
void TDlgVorlagenVerwalten::Rename()
{
    QListWidgetItem* item = lbStyles->currentItem();
    if (!item)
        return;
    QString description = item->text();
    const TLocalizer& loc = Localizer();
    if (!AskText(this, loc.GetText(QStringLiteral("IDS_TEMPLATERENAME1")),
                 loc.GetText(QStringLiteral("IDS_TEMPLATERENAME2")), description))
        return;
    if (FStore.Rename(item->data(kKeyRole).toString(), description))
        item->setText(description);
    lbStyles->setFocus();
}

// The list item is removed only after the store deleted it. On failure an error names the template
// and the list stays as it was.
void TDlgVorlagenVerwalten::Delete()
{
    QListWidgetItem* item = lbStyles->currentItem();
    if (!item)
        return;
    if (!UiServices().Question(Localizer().FormatText(QStringLiteral("IDS_TEMPLATEDELETE"), {item->text()})))
        return;
    const QString key = item->data(kKeyRole).toString();
    if (!FStore.Delete(key)) {
        UiServices().ShowError(Localizer().FormatText(QStringLiteral("IDS_TEMPLATENODELETE"), {item->text()}));
        return;
    }
    delete lbStyles->takeItem(lbStyles->row(item));
    UpdateButtons();
    // Focus moves to the close button once the list is empty, because the other buttons are then
    // disabled.
    if (lbStyles->count() == 0)
        BtnOK->setFocus();
    else
        lbStyles->setFocus();
}

// text is both the initial value and the result. It is changed only when the user confirms.
bool AskText(QWidget* parent, const QString& title, const QString& label, QString& text)
{
    QInputDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("InputDialog"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setOkButtonText(Localizer().GetText(QStringLiteral("IDS_mbOK")));
    dialog.setCancelButtonText(Localizer().GetText(QStringLiteral("IDS_mbCancel")));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    text = dialog.textValue();
    return true;
}

// The description starts as a localized default. Only ELocalizedError is caught and shown here;
// other exceptions reach the caller. The success message is shown only after Save returned.
bool SaveAsTemplate(QWidget* parent, const std::function<void(const QString&)>& saveDocument, const QString& folder)
{
    const TLocalizer& loc = Localizer();
    QString description = loc.GetText(QStringLiteral("IDS_TEMPLATENEW3"));
    if (!AskText(parent, loc.GetText(QStringLiteral("IDS_TEMPLATENEW1")),
                 loc.GetText(QStringLiteral("IDS_TEMPLATENEW2")), description))
        return false;
    try {
        TTemplateStore(folder).Save(description, saveDocument);
    } catch (const ELocalizedError& e) {
        UiServices().ShowError(e.Message());
        return false;
    }
    UiServices().ShowMessage(Localizer().GetText(QStringLiteral("IDS_TEMPLATESAVED")));
    return true;
}
