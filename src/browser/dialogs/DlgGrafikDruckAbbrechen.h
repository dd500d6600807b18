/*
 * Joins a Qt dialog with the gallery progress interface. The printing loop reports through the
 * three overridden calls, and the window shows two labels, a bar and a cancel button.
 */
#pragma once
// The progress of gallery printing, with a button to cancel it.

#include <QDialog>

#include "browser/Gallery.h"
#include "locale/dialogs/FormLocalizer.h"

class QLabel;
class QProgressBar;
class QPushButton;

class TDlgGrafikDruckAbbrechen : public QDialog, public TGalleryProgress, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgGrafikDruckAbbrechen(QWidget* parent = nullptr);

    void Show(const QString& picture, const QString& page, int percent) override;
    bool Cancelled() override;
    void ConfirmNextPage() override;

    QLabel* lGrafik = nullptr;
    QLabel* lSeite = nullptr;
    QProgressBar* pbFortschritt = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

private:
    bool FCancelled = false;
};
