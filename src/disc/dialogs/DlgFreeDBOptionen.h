#pragma once
// "Optionen" of the CD database client: the server to ask (from the list the servers publish)
// and the proxy with its user and password.

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TCDDBConnect;
class TKtRegIniFile;

class TDlgFreeDBOptionen : public QDialog {
    Q_OBJECT
public:
    explicit TDlgFreeDBOptionen(TKtRegIniFile& settings, QWidget* parent = nullptr);

    // The server lines in list order.
    QStringList ServerLines() const { return FLines; }
    // Fetches the server list again ("Serverliste neu übertragen"); false when no usable line
    // came back (the list is then left as it was).
    bool RefreshServerList();

    QCheckBox* cbProxy = nullptr;
    QLineEdit* edProxyServer = nullptr;
    QLineEdit* edProxyPort = nullptr;
    QLineEdit* edUserName = nullptr;
    QLineEdit* edPassword = nullptr;
    QListWidget* lbServer = nullptr;
    QPushButton* btnServerliste = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FillList(const QStringList& lines, const QString& selected);
    void UpdateState();
    void Save();

    TKtRegIniFile& FSettings;
    QStringList FLines;
};

// Shows the dialog on the program's settings; true when confirmed.
bool ShowCDDBOptions(QWidget* parent);
