/*
 * Builds the gallery printing options dialog and maps between its widgets and a TGallerySettings
 * value. The constructor lays out the rows, the two radio groups made by RadioGroup and the four
 * margin boxes made by Margin. It then loads default settings, so every widget starts from a
 * defined value. SetSettings shows a clamped copy and Settings reads the widgets back. Margins are
 * held in mm in the settings and shown in cm, so the two methods convert by a factor of ten. The
 * printer name is read and set apart from the settings.
 */
#include "browser/dialogs/DlgGrafikenDrucken.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/dialogs/OkCancelButtons.h"
#include "printing/TPrinterSupport.h"

namespace {

// Each radio button gets its position in items as its group id and as the suffix of its object
// name. checkedId and button(id) therefore index straight into the list: three items give the ids
// 0, 1 and 2.
QButtonGroup* RadioGroup(QDialog* dialog, QGroupBox* box, const QString& name, const QStringList& items)
{
    auto* group = new QButtonGroup(dialog);
    group->setObjectName(name);
    auto* layout = new QVBoxLayout(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        button->setObjectName(name + QString::number(i));
        group->addButton(button, i);
        layout->addWidget(button);
    }
    return group;
}

// Margins are edited in cm from 0 to 5 in steps of 0.1, which is 0 to 50 mm once Settings
// multiplies by ten.
QDoubleSpinBox* Margin(QWidget* parent, const QString& name)
{
    auto* edit = new QDoubleSpinBox(parent);
    edit->setObjectName(name);
    edit->setRange(0, 5);
    edit->setDecimals(1);
    edit->setSingleStep(0.1);
    return edit;
}

} // namespace

TDlgGrafikenDrucken::TDlgGrafikenDrucken(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TDlgGrafikenDrucken"));
    setWindowTitle(QStringLiteral("Drucken"));
    auto* layout = new QVBoxLayout(this);

    auto* printerRow = new QFormLayout;
    cbDrucker = new QComboBox(this);
    cbDrucker->setObjectName(QStringLiteral("cbDrucker"));
    // Only installed printers are offered, and SetPrinterName can pick only a name from this list.
    cbDrucker->addItems(PrinterSupport().InstalledPrinters());
    auto* lblDrucker = new QLabel(QStringLiteral("Drucker:"), this);
    lblDrucker->setObjectName(QStringLiteral("lblDrucker"));
    printerRow->addRow(lblDrucker, cbDrucker);
    seAnzahl = new QSpinBox(this);
    seAnzahl->setObjectName(QStringLiteral("seAnzahl"));
    // From 1 to 30 pictures per row.
    seAnzahl->setRange(1, 30);
    auto* lblAnzahl = new QLabel(QStringLiteral("Anzahl Bilder pro Zeile:"), this);
    lblAnzahl->setObjectName(QStringLiteral("lblAnzahl"));
    printerRow->addRow(lblAnzahl, seAnzahl);
    layout->addLayout(printerRow);

    cbDateinamen = new QCheckBox(QStringLiteral(" Dateinamen mitdrucken"), this);
    cbDateinamen->setObjectName(QStringLiteral("cbDateinamen"));
    cbUnterverzeichnisse = new QCheckBox(QStringLiteral(" Unterverzeichnisse einschließen"), this);
    cbUnterverzeichnisse->setObjectName(QStringLiteral("cbUnterverzeichnisse"));
    layout->addWidget(cbDateinamen);
    layout->addWidget(cbUnterverzeichnisse);

    auto* gbDarstellung = new QGroupBox(QStringLiteral("Darstellung"), this);
    gbDarstellung->setObjectName(QStringLiteral("gbDarstellung"));
    rgDarstellung = RadioGroup(this, gbDarstellung, QStringLiteral("rgDarstellung"),
                               {QStringLiteral("einfach"), QStringLiteral("mit Rahmen"),
                                QStringLiteral("mit Rahmen und Schatten")});
    layout->addWidget(gbDarstellung);

    auto* gbRaender = new QGroupBox(QStringLiteral("Seitenränder in cm"), this);
    gbRaender->setObjectName(QStringLiteral("gbRaender"));
    auto* margins = new QFormLayout(gbRaender);
    // Captures the group box and its form layout by reference, adds a label and margin box as one
    // row, and returns the box so it can be kept in its member.
    const auto marginRow = [&](const QString& label, const QString& labelName, const QString& name) {
        auto* text = new QLabel(label, gbRaender);
        text->setObjectName(labelName);
        auto* edit = Margin(gbRaender, name);
        margins->addRow(text, edit);
        return edit;
    };
    feLinks = marginRow(QStringLiteral("links:"), QStringLiteral("lblLinks"), QStringLiteral("feLinks"));
    feRechts = marginRow(QStringLiteral("rechts:"), QStringLiteral("lblRechts"), QStringLiteral("feRechts"));
    feOben = marginRow(QStringLiteral("oben:"), QStringLiteral("lblOben"), QStringLiteral("feOben"));
    feUnten = marginRow(QStringLiteral("unten:"), QStringLiteral("lblUnten"), QStringLiteral("feUnten"));
    layout->addWidget(gbRaender);

    auto* gbAufloesung = new QGroupBox(QStringLiteral("Auflösung"), this);
    gbAufloesung->setObjectName(QStringLiteral("gbAufloesung"));
    rgAufloesung = RadioGroup(this, gbAufloesung, QStringLiteral("rgAufloesung"),
                              {QStringLiteral("niedrig (schnell)"), QStringLiteral("mittel (langsam)"),
                               QStringLiteral("hoch (sehr langsam, viel Speicher)")});
    layout->addWidget(gbAufloesung);

    auto* gbOptionen = new QGroupBox(QStringLiteral("Druckdatei Optionen"), this);
    gbOptionen->setObjectName(QStringLiteral("gbOptionen"));
    auto* options = new QVBoxLayout(gbOptionen);
    cbEinzelneSeiten = new QCheckBox(
        QStringLiteral("Jede Seite als eigenen Druckjob generieren (bei Spool Problemen)"), gbOptionen);
    cbEinzelneSeiten->setObjectName(QStringLiteral("cbEinzelneSeiten"));
    cbSeiteErfragen = new QCheckBox(
        QStringLiteral("Druckstart jeder Seite erfragen (bei Festplattenspeicherplatzproblemen)"), gbOptionen);
    cbSeiteErfragen->setObjectName(QStringLiteral("cbSeiteErfragen"));
    options->addWidget(cbEinzelneSeiten);
    options->addWidget(cbSeiteErfragen);
    layout->addWidget(gbOptionen);

    const TOkCancelButtons buttons = MakeOkCancelButtons(this, QStringLiteral("BtnOK"), QStringLiteral("BtnAbbrechen"));
    layout->addLayout(buttons.Row);
    // Defaults go through the same path as stored settings, so each radio group has a checked
    // button from the start.
    SetSettings(TGallerySettings{});
}

void TDlgGrafikenDrucken::SetSettings(const TGallerySettings& settings)
{
    TGallerySettings s = settings;
    // A copy is clamped, so the caller's value stays as given. The button lookups below need
    // DrawStyle and Aufloesung to name an existing button id, 0 to 2.
    s.Clamp();
    seAnzahl->setValue(s.NumCellsX);
    cbDateinamen->setChecked(s.FileNames);
    cbUnterverzeichnisse->setChecked(s.SubDirs);
    rgDarstellung->button(s.DrawStyle)->setChecked(true);
    // Settings hold mm and the boxes show cm: 15 mm shows as 1.5. A value with more than one
    // decimal in cm is rounded by the box, so 12.34 mm shows as 1.2.
    feLinks->setValue(s.RandLinks / 10);
    feRechts->setValue(s.RandRechts / 10);
    feOben->setValue(s.RandOben / 10);
    feUnten->setValue(s.RandUnten / 10);
    rgAufloesung->button(s.Aufloesung)->setChecked(true);
    cbEinzelneSeiten->setChecked(s.SinglePage);
    cbSeiteErfragen->setChecked(s.AskForPage);
}

TGallerySettings TDlgGrafikenDrucken::Settings() const
{
    TGallerySettings s;
    s.NumCellsX = seAnzahl->value();
    s.FileNames = cbDateinamen->isChecked();
    s.SubDirs = cbUnterverzeichnisse->isChecked();
    // checkedId is -1 when no button is checked, and max turns that into style 0.
    s.DrawStyle = std::max(0, rgDarstellung->checkedId());
    // Back to mm: 1.5 in the box gives 15.
    s.RandLinks = feLinks->value() * 10;
    s.RandRechts = feRechts->value() * 10;
    s.RandOben = feOben->value() * 10;
    s.RandUnten = feUnten->value() * 10;
    s.Aufloesung = std::max(0, rgAufloesung->checkedId());
    s.SinglePage = cbEinzelneSeiten->isChecked();
    s.AskForPage = cbSeiteErfragen->isChecked();
    return s;
}

QString TDlgGrafikenDrucken::PrinterName() const
{
    return cbDrucker->currentText();
}

// findText matches exactly and case-sensitively. An unknown name leaves the current choice as it
// is.
void TDlgGrafikenDrucken::SetPrinterName(const QString& name)
{
    const int index = cbDrucker->findText(name);
    if (index >= 0)
        cbDrucker->setCurrentIndex(index);
}
