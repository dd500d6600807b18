#pragma once
// "Barcode bearbeiten": kind, text, add-on and options of a barcode with a live preview
// drawn by an engine of the dialog's own. Keys the kind does not allow are dropped.

#include <QDialog>
#include <QWidget>

#include "barcodes/KtBarcode.h"
#include "locale/dialogs/FormLocalizer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

class TBarcodeDlg;

// The preview: the dialog's engine drawn around the widget's centre.
class TBarcodePreview : public QWidget {
public:
    TBarcodePreview(TBarcodeDlg* dialog, QWidget* parent);
    QSize sizeHint() const override { return QSize(420, 170); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBarcodeDlg* FDialog;
};

class TBarcodeDlg : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TBarcodeDlg(QWidget* parent = nullptr);
    ~TBarcodeDlg() override;

    // The rule and status texts come from message keys: they follow the language here.
    void AfterLocalize() override;

    // Takes kind, text, add-on, flags and data field of the engine into the dialog.
    void LoadFrom(const TKtBarcode& barcode);
    // Hands the same values back, kind first.
    void StoreTo(TKtBarcode& barcode) const;
    // Runs the dialog modally on the engine; true (and the engine changed) on OK.
    static bool EditBarcode(TKtBarcode& barcode, QWidget* parent = nullptr);

    TKtBarcode& Engine() { return FBarcode; }
    // The preview zoom of the current kind.
    float PreviewZoom() const;
    // The preview as drawn by the engine, for a widget of the size.
    QImage RenderPreview(int width, int height);

    QComboBox* cbTyp = nullptr;
    QLabel* lblText = nullptr;
    QLineEdit* edText = nullptr;
    QLabel* lblValidEntries = nullptr;
    QLabel* lblZusatz = nullptr;
    QLineEdit* edZusatz = nullptr;
    QLabel* lblPruefzifferB = nullptr;
    QLabel* lblPruefziffer = nullptr;
    QLabel* lblInvalidReason = nullptr;
    QCheckBox* chPruefziffer = nullptr;
    QCheckBox* chTextAnzeigen = nullptr;
    QCheckBox* chAECOCcompatible = nullptr;
    QFrame* panDBFeld = nullptr;
    TBarcodePreview* pbPreview = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cbTypChange(int index);
    void edTextChange(const QString& text);
    void edZusatzChange(const QString& text);
    void UpdateInputRules();
    void UpdateStatus();
    void Repaint();

    TKtBarcode FBarcode;
    bool FLoading = false;
};

// Makes barcode figures' Edit open this dialog over the active window.
void InstallBarcodeDialog();
