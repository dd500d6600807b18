#pragma once
// "Texteffekt anpassen": text, line spacing, vertical layout, face, bold and italic,
// alignment and one of the 32 effects of a wordart, shown live on a text object of the
// dialog's own. The preview shows each effect with its default parameters; OK hands the
// values back, and an effect that did not change keeps the parameters dragged on the figure.

#include <QDialog>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "figures/FillData.h"
#include "locale/dialogs/FormLocalizer.h"
#include "shapes/PixelWordart.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QToolButton;
class TDlgWordart;

// The paint box of the preview.
class TWordartPreview : public QWidget {
public:
    TWordartPreview(TDlgWordart* dialog, QWidget* parent);
    QSize sizeHint() const override { return QSize(264, 160); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDlgWordart* FDialog;
};

class TDlgWordart : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // The effects of the grid, row by row (index = column + 8 x row).
    static const QStringList& EffectNames();
    static constexpr int kGridColumns = 8;
    static constexpr int kGridRows = 4;

    explicit TDlgWordart(QWidget* parent = nullptr);
    ~TDlgWordart() override;

    // Takes text, layout, font and effect (not its parameters) into the dialog.
    void LoadFrom(const TPixelWordart& wordart);
    // Hands them back; an unchanged effect name keeps the target's parameters.
    void StoreTo(TPixelWordart& wordart) const;
    // Runs the dialog modally on the object; true (and the object changed) on OK.
    static bool EditWordart(TPixelWordart& wordart, QWidget* parent = nullptr);

    // The preview object, as the paint box shows it.
    TPixelWordart& Preview() { return FPreview; }
    // The preview for a paint box of the size: the envelope in light grey, the text in
    // yellow with a black outline.
    QImage RenderPreview(int width, int height);
    // The effect of the selected cell.
    QString SelectedEffect() const;

    QPlainTextEdit* meText = nullptr;
    QSpinBox* seZeilenabstand = nullptr;
    QCheckBox* chTextVertikal = nullptr;
    QComboBox* cbFont = nullptr;
    QToolButton* BtnFett = nullptr;
    QToolButton* BtnKursiv = nullptr;
    QToolButton* BtnUnderline = nullptr;
    QToolButton* cmdHLeft = nullptr;
    QToolButton* cmdHCenter = nullptr;
    QToolButton* cmdHRight = nullptr;
    QPushButton* BtnTextbaustein = nullptr;
    QTableWidget* dgEffekte = nullptr;
    TWordartPreview* pbWordart = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    // Everything from the controls into the preview object, then a repaint.
    void UpdatePreview();

    TPixelWordart FPreview;
    TFillData FPreviewFill;
    // Size and colour of the edited font, which the dialog does not show.
    TFont FFont;
    bool FLoading = false;
};

// Makes wordart figures' Edit open this dialog over the active window.
void InstallWordartDialog();
