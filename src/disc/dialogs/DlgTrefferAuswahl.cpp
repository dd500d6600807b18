/*
 * Lets the user pick one of several CDDB match lines from a single-selection list; ChooseCDDBMatch
 * runs the dialog modally and turns Cancel into -1. InstallCDDBDialogs registers this chooser and
 * a password prompt as the CD database client's callbacks, both shown over the window that is
 * active when they are called.
 */
#include "disc/dialogs/DlgTrefferAuswahl.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "disc/CDDBConnect.h"
#include "disc/ProxyPassword.h"
#include "locale/Localizer.h"
#include "platform/dialogs/OkCancelButtons.h"

TDlgTrefferAuswahl::TDlgTrefferAuswahl(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgTrefferAuswahl"));
    setWindowTitle(QStringLiteral("Treffer auswählen"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Die Datenbank kennt mehrere passende Einträge:"), this);
    label->setObjectName(QStringLiteral("lblTreffer"));
    layout->addWidget(label);
    lbTreffer = new QListWidget(this);
    lbTreffer->setObjectName(QStringLiteral("lbTreffer"));
    lbTreffer->setSelectionMode(QAbstractItemView::SingleSelection);
    label->setBuddy(lbTreffer);
    layout->addWidget(lbTreffer);
    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"));
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);
    // A double-click makes that line current before accepting, so Choice returns the clicked row.
    connect(lbTreffer, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        lbTreffer->setCurrentItem(item);
        accept();
    });
    // OK stays enabled only while a row is current.
    connect(lbTreffer, &QListWidget::currentRowChanged, this, [this](int row) { btnOK->setEnabled(row >= 0); });
    resize(520, 260);
}

void TDlgTrefferAuswahl::SetMatches(const QStringList& lines)
{
    lbTreffer->clear();
    // Shown as plain list items: texts from the server are never read as markup.
    lbTreffer->addItems(lines);
    // An empty list selects nothing and leaves OK off, so the dialog can then only be cancelled.
    lbTreffer->setCurrentRow(lines.isEmpty() ? -1 : 0);
    btnOK->setEnabled(!lines.isEmpty());
}

int TDlgTrefferAuswahl::Choice() const
{
    return lbTreffer->currentRow();
}

int ChooseCDDBMatch(QWidget* parent, const QStringList& lines)
{
    TDlgTrefferAuswahl dialog(parent);
    dialog.SetMatches(lines);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.Choice();
}

void InstallCDDBDialogs()
{
    SetCDDBMatchChooser([](const QStringList& lines) { return ChooseCDDBMatch(QApplication::activeWindow(), lines); });
    SetProxyPasswordPrompt([](const QString& user, QString& password) {
        bool ok = false;
        // The box masks the input, and its prompt text names the user.
        const QString text = QInputDialog::getText(QApplication::activeWindow(), QStringLiteral("Proxy"),
                                                   Localizer().FormatText(QStringLiteral("IDS_PROXYPASSWORD"), {user}), QLineEdit::Password,
                                                   QString(), &ok);
        // On cancel the password argument is left unchanged and false is returned.
        if (ok)
            password = text;
        return ok;
    });
}
