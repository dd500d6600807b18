#pragma once
// "Vorlagentyp wählen": picks a label stock from the built-in catalogue or the user's own
// stocks, defines, changes and deletes own stocks, and previews the sheet.

#include <QDialog>
#include <QFontMetrics>
#include <QRect>
#include <utility>
#include <vector>

#include "locale/dialogs/FormLocalizer.h"
#include "stocks/StockCatalogue.h"

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TStockPreview;

// The size a stock list row shows: the label size, for disc sheets the size of the disc.
QString StockSizeText(const TEtikett& sheet);
// The name and size parts of a stock list row; the size part holds any size text.
std::pair<QRect, QRect> StockRowParts(const QRect& row, const QFontMetrics& metrics);

class TDlgSelEtikett : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // Results besides Accepted (1) and Rejected (0).
    enum { mrOeffnen = 20, mrDesignWizzard = 21 };

    explicit TDlgSelEtikett(QWidget* parent = nullptr);
    ~TDlgSelEtikett() override;

    // The sheet of the selected entry; null when none is selected. Owned by the dialog:
    // callers copy it (Assign) before the dialog goes away.
    const TEtikett* SelectedSheet() const;
    // The number of the selected entry; -1 when none is selected.
    int SelectedNumber() const;
    // Selects the first entry with the geometry of the sheet, else the first entry.
    void SelectMatching(const TEtikett& sheet);

    // The "Öffnen..." and "Design Wizzard" buttons are hidden unless the caller shows them.
    void SetOpenButtonVisible(bool visible);
    void SetDesignWizardButtonVisible(bool visible);

    const std::vector<TStockEntry>& Entries() const { return FEntries; }

    // The search hint is no control text: it follows the language here.
    void AfterLocalize() override;

    QLineEdit* edFilter = nullptr;
    QListWidget* lbEtikett = nullptr;
    QGroupBox* rgAusrichtung = nullptr;
    QRadioButton* rbHochformat = nullptr;
    QRadioButton* rbQuerformat = nullptr;
    QGroupBox* gbVorschau = nullptr;
    TStockPreview* pbVorschau = nullptr;
    QPushButton* cmdNeu = nullptr;
    QPushButton* cmdLoeschen = nullptr;
    QPushButton* cmdAendern = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;
    QPushButton* BtnOeffnen = nullptr;
    QPushButton* BtnDesignWizzard = nullptr;

private:
    void AddEntryItem(const TStockEntry& entry);
    TEtikett* Selected();
    void SelectRow(int row);
    void SelectionChanged();
    void OrientationClicked();
    void ApplyFilter();
    void NewStock();
    void ChangeStock();
    void DeleteStock();
    // The steps of OK before the dialog closes with result.
    void Confirm(int result);

    std::vector<TStockEntry> FEntries;
};

// The sheet fitted into a small box.
class TStockPreview : public QWidget {
public:
    explicit TStockPreview(QWidget* parent = nullptr);
    void SetSheet(const TEtikett* sheet);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TEtikett* FSheet = nullptr;
};
