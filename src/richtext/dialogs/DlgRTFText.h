#pragma once
// "Text bearbeiten": the rich text editor with the figure's inner margins and frame (corner
// shape, radius, whether it shows, pen width and colour).

#include <QDialog>

#include "locale/dialogs/FormLocalizer.h"
#include "richtext/RTFText.h"

class QButtonGroup;
class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QToolButton;
class TRTFEditPanel;

class TDlgRTFText : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgRTFText(QWidget* parent = nullptr);

    void LoadFrom(const TRTFTextDialogData& data);
    void StoreTo(TRTFTextDialogData& data) const;
    // Runs the dialog modally; true (and the data changed) on OK.
    static bool EditText(TRTFTextDialogData& data, QWidget* parent = nullptr);

    TRTFEditPanel* Editor = nullptr;
    QDoubleSpinBox* seLinks = nullptr;
    QDoubleSpinBox* seRechts = nullptr;
    QDoubleSpinBox* seOben = nullptr;
    QDoubleSpinBox* seUnten = nullptr;
    QToolButton* btnEckig = nullptr;
    QToolButton* btnAbgeschraegt = nullptr;
    QToolButton* btnAbgerundet = nullptr;
    QLabel* lblRadius = nullptr;
    QDoubleSpinBox* seRadius = nullptr;
    QCheckBox* chRahmen = nullptr;
    QLabel* lblStiftbreite = nullptr;
    QDoubleSpinBox* seStiftbreite = nullptr;
    QPushButton* btnStiftfarbe = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor color);

private:
    void UpdateFrameControls();

    QButtonGroup* FShapes = nullptr;
    TColor FPenColor = 0;
};

// Makes rich text figures' Edit open this dialog over the active window.
void InstallRTFTextDialog();
