#pragma once
// "Rundtext bearbeiten": the rich text editor with the text's place on the circle (over the
// top or along the bottom; left, centred or right of the figure angle) and its spacing.

#include <QDialog>

#include "locale/dialogs/FormLocalizer.h"
#include "richtext/RotateRTFText.h"

class QButtonGroup;
class QLabel;
class QPushButton;
class QSpinBox;
class QToolButton;
class TRTFEditPanel;

class TDlgRotateRTFText : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgRotateRTFText(QWidget* parent = nullptr);

    void LoadFrom(const TRotateRTFTextDialogData& data);
    void StoreTo(TRotateRTFTextDialogData& data) const;
    // Runs the dialog modally; true (and the data changed) on OK.
    static bool EditRoundText(TRotateRTFTextDialogData& data, QWidget* parent = nullptr);

    TRTFEditPanel* Editor = nullptr;
    // Top row over the top of the circle, bottom row along the bottom; left, centre, right.
    QToolButton* btnPosition[2][3] = {};
    QLabel* lblKerning = nullptr;
    // The position is the factor times ten.
    QSpinBox* seKerning = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    QButtonGroup* FPositions = nullptr;
    // The factor as loaded: kept when the spin is left where it was loaded.
    double FKerning = 1.0;
    int FKerningPosition = 10;
};

// Makes round text figures' Edit open this dialog over the active window.
void InstallRotateRTFTextDialog();
