/*
 * Edits the CD database client's proxy settings and server choice and writes them back to the
 * settings. The constructor loads the stored values and builds the server list with the built-in
 * line first. FLines holds the full site lines parallel to the list rows, which show only host and
 * description. UpdateState enables OK only for a usable proxy host and port. RefreshServerList
 * fetches a new site list through the proxy entered in the dialog, and Save writes everything on
 * OK, passing the password on only when it was typed.
 */
#include "disc/dialogs/DlgFreeDBOptionen.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "disc/CDDBConnect.h"
#include "disc/CDDBEntry.h"
#include "disc/ProxyPassword.h"
#include "platform/Errors.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "settings/KtRegIniFile.h"

namespace {

const QString kSection = QStringLiteral("freedb");
// A nested section below "freedb" holding one site line per key.
const QString kSites = QStringLiteral("freedb\\Sites");

QString HostOf(const QString& line)
{
    // The first space-separated field, with empty runs skipped.
    return line.section(u' ', 0, 0, QString::SectionSkipEmpty);
}

// Host and description; a line of fewer than seven fields is shown whole.
QString ShownText(const QString& line)
{
    const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
    if (f.size() < 7)
        return line;
    // Field 0 is the host and the fields from the seventh on are the description: "a b c d e f
    // Main server" is shown as "a Main server".
    return f[0] + u' ' + QStringList(f.mid(6)).join(u' ');
}

QLineEdit* AddEdit(QWidget* parent, QFormLayout* form, const char* name, const char* labelName, const QString& caption)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromLatin1(labelName));
    // The buddy lets the label's mnemonic move focus to the edit.
    label->setBuddy(edit);
    form->addRow(label, edit);
    return edit;
}

} // namespace

TDlgFreeDBOptionen::TDlgFreeDBOptionen(TKtRegIniFile& settings, QWidget* parent) : QDialog(parent), FSettings(settings)
{
    setObjectName(QStringLiteral("TDlgFreeDBOptionen"));
    setWindowTitle(QStringLiteral("Optionen"));
    auto* layout = new QVBoxLayout(this);
    cbProxy = new QCheckBox(QStringLiteral("ProxyServer verwenden"), this);
    cbProxy->setObjectName(QStringLiteral("cbProxy"));
    layout->addWidget(cbProxy);
    auto* form = new QFormLayout;
    edProxyServer = AddEdit(this, form, "edProxyServer", "lblProxyServer", QStringLiteral("Proxyserver:"));
    edProxyPort = AddEdit(this, form, "edProxyPort", "lblProxyPort", QStringLiteral("Proxyport"));
    edProxyPort->setValidator(new QIntValidator(1, 65535, edProxyPort));
    edUserName = AddEdit(this, form, "edUserName", "lblUserName", QStringLiteral("Username:"));
    edPassword = AddEdit(this, form, "edPassword", "lblPassword", QStringLiteral("Password:"));
    edPassword->setEchoMode(QLineEdit::Password);
    layout->addLayout(form);
    lbServer = new QListWidget(this);
    lbServer->setObjectName(QStringLiteral("lbServer"));
    layout->addWidget(lbServer);
    btnServerliste = new QPushButton(QStringLiteral("Serverliste neu übertragen"), this);
    btnServerliste->setObjectName(QStringLiteral("btnServerliste"));
    btnServerliste->setAutoDefault(false);
    layout->addWidget(btnServerliste);
    const TOkCancelButtons buttons =
        MakeOkCancelButtons(this, QStringLiteral("btnOK"), QStringLiteral("btnCancel"), false);
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
    layout->addLayout(buttons.Row);

    cbProxy->setChecked(settings.ReadBool(kSection, QStringLiteral("UseProxy"), false));
    edProxyServer->setText(settings.ReadString(kSection, QStringLiteral("Proxyserver"), QString()));
    edProxyPort->setText(settings.ReadString(kSection, QStringLiteral("Proxyport"), QStringLiteral("80")));
    // The password edit stays empty, so the stored password is never shown.
    edUserName->setText(settings.ReadString(kSection, QStringLiteral("ProxyUser"), QString()));

    // The built-in server line is always first; stored sites with the same host, empty lines and
    // duplicates are left out.
    const QString builtIn = DefaultCddbServerLine(settings);
    QStringList lines{builtIn};
    QStringList names;
    settings.ReadSection(kSites, names);
    for (const QString& name : names) {
        const QString line = settings.ReadString(kSites, name, QString()).trimmed();
        if (!line.isEmpty() && HostOf(line) != HostOf(builtIn) && !lines.contains(line))
            lines << line;
    }
    // The stored choice is selected if it is in the list, else the built-in line.
    FillList(lines, settings.ReadString(kSection, QStringLiteral("Server"), builtIn));

    connect(cbProxy, &QCheckBox::toggled, this, [this] { UpdateState(); });
    connect(edProxyServer, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(edProxyPort, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    connect(btnServerliste, &QPushButton::clicked, this, [this] {
        try {
            RefreshServerList();
        } catch (const ELocalizedError& e) {
            UiServices().ShowError(e.Message());
        }
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // Save runs before accept, and OK can only be clicked while UpdateState allows it.
        Save();
        accept();
    });
    UpdateState();
}

void TDlgFreeDBOptionen::FillList(const QStringList& lines, const QString& selected)
{
    // FLines keeps the full lines parallel to the rows so Save can map the selected row back to
    // its line.
    FLines = lines;
    lbServer->clear();
    int current = 0;
    for (int i = 0; i < lines.size(); ++i) {
        lbServer->addItem(ShownText(lines[i]));
        if (lines[i] == selected)
            current = i;
    }
    // A selection not found in the list falls back to row 0.
    lbServer->setCurrentRow(lines.isEmpty() ? -1 : current);
}

void TDlgFreeDBOptionen::UpdateState()
{
    const bool proxy = cbProxy->isChecked();
    // Proxy fields are editable only while the proxy is in use.
    for (QLineEdit* e : {edProxyServer, edProxyPort, edUserName, edPassword})
        e->setEnabled(proxy);
    // The proxy host goes into every request: only a plain host name is taken.
    const bool hostOk = !proxy || IsPlainHostName(edProxyServer->text().trimmed());
    // The validator allows 1 to 65535, and an empty field is not acceptable.
    const bool portOk = !proxy || edProxyPort->hasAcceptableInput();
    btnOK->setEnabled(hostOk && portOk);
}

bool TDlgFreeDBOptionen::RefreshServerList()
{
    TCDDBConnect client;
    // The request always goes to the built-in server, whatever row is selected.
    client.UseServerLine(DefaultCddbServerLine(FSettings));
    // The proxy is used only when checked and when its host passes the same check that OK needs.
    if (cbProxy->isChecked() && IsPlainHostName(edProxyServer->text().trimmed())) {
        client.ProxyServer = edProxyServer->text().trimmed();
        client.ProxyPort = edProxyPort->text().toInt();
        client.ProxyUser = edUserName->text();
        // A typed password is used as it stands; otherwise the stored one or the prompt's answer
        // is used.
        client.ProxyPassword = edPassword->isModified() ? edPassword->text() : ProxyPassword(FSettings, client.ProxyUser);
    }
    btnServerliste->setEnabled(false);
    // Both buttons are off during the request, blocking a second request or closing with OK.
    btnOK->setEnabled(false);
    QStringList lines;
    try {
        client.Sites();
    } catch (...) {
        btnServerliste->setEnabled(true);
        UpdateState();
        // The buttons are restored before the error leaves, and UpdateState decides OK again.
        throw;
    }
    btnServerliste->setEnabled(true);
    UpdateState();
    // Read in memory; nothing is written to a file.
    lines = ParseCddbSites(DecodeCddbText(client.LastAnswer()));
    // An empty parse leaves the list as it was and returns false.
    if (lines.isEmpty())
        return false;
    // A fetched list selects its first line.
    FillList(lines, lines.front());
    return true;
}

void TDlgFreeDBOptionen::Save()
{
    FSettings.WriteBool(kSection, QStringLiteral("UseProxy"), cbProxy->isChecked());
    FSettings.WriteString(kSection, QStringLiteral("Proxyserver"), edProxyServer->text().trimmed());
    FSettings.WriteString(kSection, QStringLiteral("Proxyport"), edProxyPort->text().trimmed());
    FSettings.WriteString(kSection, QStringLiteral("ProxyUser"), edUserName->text());
    const int row = lbServer->currentRow();
    // Without a valid selection the stored server is kept.
    if (row >= 0 && row < FLines.size())
        FSettings.WriteString(kSection, QStringLiteral("Server"), FLines[row]);
    // A changed but empty password edit goes to StoreProxyPassword, which then removes the
    // keychain entry.
    if (edPassword->isModified())
        StoreProxyPassword(FSettings, edPassword->text());
    // The site section is rewritten from scratch with keys from 101 upward, so sites no longer
    // listed do not remain.
    FSettings.DeleteSection(kSites);
    for (int i = 0; i < FLines.size(); ++i)
        FSettings.WriteString(kSites, QString::number(101 + i), FLines[i]);
}

bool ShowCDDBOptions(QWidget* parent)
{
    TDlgFreeDBOptionen dialog(Settings(), parent);
    // True only when the dialog closed with OK.
    return dialog.exec() == QDialog::Accepted;
}
