#pragma once
// "2D-Code bearbeiten": symbology, data (GS1 element strings when asked for), error
// correction, size, quiet zone and colours of a 2D code, with a live preview and the
// encoding library's own message when the data cannot be encoded.

#include <QDialog>
#include <QWidget>

#include "barcodes/Code2D.h"
#include "locale/dialogs/FormLocalizer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TBarcode2DDlg;

// The preview: the dialog's code drawn into the widget.
class TBarcode2DPreview : public QWidget {
public:
    TBarcode2DPreview(TBarcode2DDlg* dialog, QWidget* parent);
    QSize sizeHint() const override { return QSize(220, 220); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBarcode2DDlg* FDialog;
};

class TBarcode2DDlg : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TBarcode2DDlg(QWidget* parent = nullptr);
    ~TBarcode2DDlg() override;

    // The "automatic" entries and the status come from message keys.
    void AfterLocalize() override;

    void LoadFrom(const TCode2D& code);
    void StoreTo(TCode2D& code) const;
    // Runs the dialog modally on the code; true (and the code changed) on OK.
    static bool EditCode(TCode2D& code, QWidget* parent = nullptr);

    TCode2D& Code() { return FCode; }
    // The preview as drawn through the code, for a widget of the size.
    QImage RenderPreview(int width, int height);

    QComboBox* cbSymbologie = nullptr;
    QPlainTextEdit* edDaten = nullptr;
    QCheckBox* chGS1 = nullptr;
    QComboBox* cbFehlerkorrektur = nullptr;
    QComboBox* cbGroesse = nullptr;
    QSpinBox* seRuhezone = nullptr;
    QPushButton* btnVordergrund = nullptr;
    QPushButton* btnHintergrund = nullptr;
    QCheckBox* chOhneHintergrund = nullptr;
    TBarcode2DPreview* pbPreview = nullptr;
    QLabel* lblFehler = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    void FillChoices();
    void ShowColors();
    void UpdateStatus();
    void ChooseColor(bool foreground);

    TCode2D FCode;
    TColor FLastBackground = clWhite;
    bool FLoading = false;
};

// Makes 2D code figures' Edit open this dialog over the active window.
void InstallBarcode2DDialog();
