#include "printing/dialogs/TDlgDruckPosition2.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPrintDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "locale/Localizer.h"
#include "platform/Canvas.h"
#include "platform/PrinterDevice.h"
#include "platform/UiServices.h"
#include "platform/dialogs/OkCancelButtons.h"
#include "printing/TPrinterSupport.h"

namespace {

constexpr double kStep = 0.5; // mm per click
constexpr int kBoxWidth = 212;
constexpr int kBoxHeight = 300;

// pbBogen: the sheet with the offset's arrows.
class TSheetBox : public QWidget {
public:
    TSheetBox(const TEtikett& sheet, const TDruckPositionData& position, QWidget* parent)
        : QWidget(parent), FSheet(sheet), FPosition(position)
    {
        setAutoFillBackground(true);
        setFixedSize(kBoxWidth, kBoxHeight);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        auto canvas = CreatePainterCanvas(this, TDeviceKind::Screen);
        FPosition.PaintPreview(*canvas, FSheet, width(), height());
    }

private:
    const TEtikett& FSheet;
    const TDruckPositionData& FPosition;
};

QToolButton* ArrowButton(const char* name, Qt::ArrowType arrow, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setArrowType(arrow);
    button->setFixedSize(28, 28);
    return button;
}

} // namespace

TDlgDruckPosition2::TDlgDruckPosition2(const TEtikett* sheet, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DlgDruckPosition2"));
    setWindowTitle(QStringLiteral("Druckposition"));
    if (sheet != nullptr)
        FSheet.Assign(*sheet);
    FSheet.SetOrientation(0);

    FBogen = new TSheetBox(FSheet, FPosition, this);
    FBogen->setObjectName(QStringLiteral("pbBogen"));

    QToolButton* up = ArrowButton("sbUp", Qt::UpArrow, this);
    QToolButton* down = ArrowButton("sbDown", Qt::DownArrow, this);
    QToolButton* left = ArrowButton("sbLeft", Qt::LeftArrow, this);
    QToolButton* right = ArrowButton("sbRight", Qt::RightArrow, this);
    connect(up, &QToolButton::clicked, this, [this] { Shift(0, -kStep); });
    connect(down, &QToolButton::clicked, this, [this] { Shift(0, kStep); });
    connect(left, &QToolButton::clicked, this, [this] { Shift(-kStep, 0); });
    connect(right, &QToolButton::clicked, this, [this] { Shift(kStep, 0); });

    auto* arrows = new QGridLayout;
    arrows->setSpacing(2);
    arrows->addWidget(up, 0, 1);
    arrows->addWidget(left, 1, 0);
    arrows->addWidget(right, 1, 2);
    arrows->addWidget(down, 2, 1);

    FLabHori = new QLabel(this);
    FLabHori->setObjectName(QStringLiteral("labHori"));
    FLabVert = new QLabel(this);
    FLabVert->setObjectName(QStringLiteral("labVert"));
    // Wide enough for the longest text, so that the window keeps its size while clicking.
    int textWidth = 0;
    for (const char* key : {"IDS_DLGPOSDRUCKMSG1", "IDS_DLGPOSDRUCKMSG2", "IDS_DLGPOSDRUCKMSG3", "IDS_DLGPOSDRUCKMSG4",
                            "IDS_DLGPOSDRUCKMSG5"})
        textWidth = std::max(textWidth, fontMetrics().horizontalAdvance(
                                            QStringLiteral("-00,0 ") + Localizer().GetText(QLatin1String(key))));
    FLabHori->setMinimumWidth(textWidth);
    FLabVert->setMinimumWidth(textWidth);

    auto* testdruck = new QPushButton(QStringLiteral("Testdruck"), this);
    testdruck->setObjectName(QStringLiteral("BtnTestdruck"));
    testdruck->setAutoDefault(false);
    connect(testdruck, &QPushButton::clicked, this, [this] { Testdruck(); });

    auto* side = new QVBoxLayout;
    auto* centred = new QHBoxLayout;
    centred->addStretch();
    centred->addLayout(arrows);
    centred->addStretch();
    side->addLayout(centred);
    side->addWidget(FLabHori);
    side->addWidget(FLabVert);
    side->addStretch();
    side->addWidget(testdruck);

    auto* top = new QHBoxLayout;
    top->addWidget(FBogen);
    top->addLayout(side);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(MakeOkCancelButtons(this, QStringLiteral("BtnOK"), QStringLiteral("BtnAbbrechen")).Row);

    UpdateTexts();
}

TDlgDruckPosition2::~TDlgDruckPosition2() = default;

void TDlgDruckPosition2::Shift(double dx, double dy)
{
    FPosition.FOffsetX += dx;
    FPosition.FOffsetY += dy;
    UpdateTexts();
    FBogen->update();
}

void TDlgDruckPosition2::UpdateTexts()
{
    FLabHori->setText(FPosition.HorizontalText());
    FLabVert->setText(FPosition.VerticalText());
}

void TDlgDruckPosition2::Testdruck()
{
    PrinterSupport().SetPaperSize(FSheet.PaperWidth(), FSheet.PaperHeight());
    QPrintDialog dialog(&CurrentPrinter().Printer(), this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The offset as it stands now, saved or not: the page shows what OK would keep.
    if (!FPosition.PrintTestSheet(FSheet, QGuiApplication::applicationDisplayName()))
        UiServices().ShowError(PrinterSupport().JobFailureText());
}

void TDlgDruckPosition2::accept()
{
    FPosition.Save();
    QDialog::accept();
}
