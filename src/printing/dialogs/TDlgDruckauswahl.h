#pragma once
// "Drucken" for sheets of several labels: a four-page wizard. Printer and print offset, the
// designs to print, how many labels or sheets, and a map of the first sheet on which the
// user clicks the labels that are already used.

#include <QDialog>
#include <QStringList>
#include <QWidget>

#include "document/TEtikett.h"
#include "locale/dialogs/FormLocalizer.h"
#include "printing/PrintJob.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TPrinterGroup;
class TDataStep;

// The map of the first sheet: present labels in their shape, missing ones crossed out.
class TLabelMap : public QWidget {
    Q_OBJECT
public:
    TLabelMap(const TEtikett& sheet, QString& mask, QWidget* parent = nullptr);
    // The rectangle of position p (from 1) in widget pixels, not squared.
    QRect LabelRect(int position) const;
    // The first position whose rectangle holds the point, 0 for none.
    int PositionAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    float Zoom() const;

    const TEtikett& FSheet;
    QString& FMask;
};

class TDlgDruckauswahl : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgDruckauswahl(QWidget* parent = nullptr);
    ~TDlgDruckauswahl() override;

    // Before showing: the sheet (copied, shown upright) and the designs, all selected.
    void SetSheet(const TEtikett& sheet);
    void SetDesigns(const QStringList& names);

    int Page() const;
    // The values chosen; the mask is kept for the dialog's lifetime.
    TPrintJobOptions Options() const;
    const QString& Mask() const { return FMask; }
    TLabelMap* Map() const { return FMap; }
    TDataStep* DataStep() const { return FData; }
    // The data page comes after the count page when "one label per data row" is chosen.
    static constexpr int kDataPage = 4;

    void AfterLocalize() override;

private:
    void GoTo(int page);
    void UpdateWeiter();
    void Weiter();
    void Zurueck();
    void ModeChanged();
    void UpdateCaption();
    void UpdateOffset();
    void ChangeOffset();
    void SetAllMissing(bool missing);
    bool FromData() const;
    QString DataSummary(int labelsPerDesign) const;

    TEtikett FSheet;
    QString FMask;
    int FDesignCount = 0;
    QStackedWidget* FNb = nullptr;
    TPrinterGroup* FPrinter = nullptr;
    QLabel* FHorz = nullptr;
    QLabel* FVert = nullptr;
    QListWidget* FEtikett = nullptr;
    QRadioButton* FNrLabels = nullptr;
    QRadioButton* FNrBoegen = nullptr;
    QRadioButton* FNrDaten = nullptr;
    TDataStep* FData = nullptr;
    QLineEdit* FEdNrLabel = nullptr;
    QLineEdit* FEdNrBoegen = nullptr;
    QLabel* FTextLabels = nullptr;
    QLabel* FTextBoegen = nullptr;
    QCheckBox* FZusammenhalten = nullptr;
    TLabelMap* FMap = nullptr;
    QPushButton* FZurueck = nullptr;
    QPushButton* FWeiter = nullptr;
};
