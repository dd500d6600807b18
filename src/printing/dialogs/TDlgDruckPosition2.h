#pragma once
// "Druckposition": the user moves the print offset in half millimetres, sees the direction
// on a picture of the sheet, prints a test page with the offset not yet saved, and keeps the
// offset with OK. Callers read the offset again afterwards.

#include <QDialog>

#include "document/TEtikett.h"
#include "locale/dialogs/FormLocalizer.h"
#include "printing/TDruckPositionData.h"

class QLabel;
class QPushButton;
class QToolButton;

class TDlgDruckPosition2 : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    // The sheet of the active document (copied, shown upright); nullptr for a plain A4 page.
    explicit TDlgDruckPosition2(const TEtikett* sheet, QWidget* parent = nullptr);
    ~TDlgDruckPosition2() override;

    const TDruckPositionData& Position() const { return FPosition; }
    const TEtikett& Sheet() const { return FSheet; }

    void accept() override;
    // The offset texts come from message keys: they follow the language here.
    void AfterLocalize() override { UpdateTexts(); }

private:
    void Shift(double dx, double dy);
    void UpdateTexts();
    void Testdruck();

    TEtikett FSheet;
    TDruckPositionData FPosition;
    QWidget* FBogen = nullptr;
    QLabel* FLabHori = nullptr;
    QLabel* FLabVert = nullptr;
};
