#pragma once
// The options of gallery printing: printer, pictures per row, file names, subfolders, style,
// margins in cm, resolution and how the job is split.

#include <QDialog>

#include "browser/Gallery.h"
#include "locale/dialogs/FormLocalizer.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;

class TDlgGrafikenDrucken : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgGrafikenDrucken(QWidget* parent = nullptr);

    void SetSettings(const TGallerySettings& settings);
    // The values as shown (margins back in mm).
    TGallerySettings Settings() const;
    QString PrinterName() const;
    void SetPrinterName(const QString& name);

    QComboBox* cbDrucker = nullptr;
    QSpinBox* seAnzahl = nullptr;
    QCheckBox* cbDateinamen = nullptr;
    QCheckBox* cbUnterverzeichnisse = nullptr;
    QButtonGroup* rgDarstellung = nullptr;
    QDoubleSpinBox* feLinks = nullptr;
    QDoubleSpinBox* feRechts = nullptr;
    QDoubleSpinBox* feOben = nullptr;
    QDoubleSpinBox* feUnten = nullptr;
    QButtonGroup* rgAufloesung = nullptr;
    QCheckBox* cbEinzelneSeiten = nullptr;
    QCheckBox* cbSeiteErfragen = nullptr;
};
