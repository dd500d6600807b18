#include "pictures/dialogs/DlgFilterHKIG.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <cmath>

#include "pictures/ImageFilters.h"
#include "pictures/ImagingLibrary.h"
#include "pictures/PackedDib.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {

constexpr int kPanelWidth = 300, kPanelHeight = 225;

QLabel* Panel()
{
    auto* label = new QLabel;
    label->setFixedSize(kPanelWidth, kPanelHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: black"));
    return label;
}

QPixmap Shown(const QImage& image)
{
    return QPixmap::fromImage(image.scaled(kPanelWidth, kPanelHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace

TDlgFilterHKIG::TDlgFilterHKIG(QWidget* parent) : QDialog(parent), FOld(Panel()), FNew(Panel())
{
    setObjectName(QStringLiteral("DlgFilterHKIG"));
    setWindowTitle(QStringLiteral("Bildnachbearbeitung"));
    FOld->setObjectName(QStringLiteral("panAlt"));
    FNew->setObjectName(QStringLiteral("panNeu"));
    auto* panels = new QHBoxLayout;
    panels->addWidget(FOld);
    panels->addWidget(FNew);
    auto* grid = new QGridLayout;
    const char* names[] = {"Helligkeit", "Kontrast", "Intensität", "Gamma"};
    const char* labels[] = {"Helligkeit", "Kontrast", "Intensitaet", "Gamma"};
    for (int i = 0; i < 4; ++i) {
        FSliders[i] = new QSlider(Qt::Horizontal);
        FSliders[i]->setRange(-100, 100); // gamma: 10^(position/100), 0.1 … 10
        FSliders[i]->setObjectName(QString::fromUtf8(names[i]));
        auto* caption = new QLabel(QString::fromUtf8(names[i]));
        caption->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(labels[i]));
        grid->addWidget(caption, i, 0);
        grid->addWidget(FSliders[i], i, 1);
        connect(FSliders[i], &QSlider::valueChanged, this, [this] { UpdatePreview(); });
    }
    FProgress = new QProgressBar;
    FProgress->setRange(0, 100);
    auto* reset = new QPushButton(QStringLiteral("Zurücksetzen"));
    reset->setObjectName(QStringLiteral("BtnZuruecksetzen"));
    connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset);
    buttons->addStretch();
    const TOkCancelButtons ok = MakeOkCancelButtons(this, QStringLiteral("BtnOK"), QStringLiteral("Button2"));
    buttons->addLayout(ok.Row);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(FProgress);
}

void TDlgFilterHKIG::Reset()
{
    for (QSlider* slider : FSliders)
        slider->setValue(0);
}

void TDlgFilterHKIG::SetImage(const QImage& image)
{
    FSource = image.convertToFormat(QImage::Format_ARGB32);
    FOld->setPixmap(Shown(FSource));
    const QSize small = FSource.size().scaled(kPanelWidth, kPanelHeight, Qt::KeepAspectRatio);
    FSmall = FSource.width() > small.width() ? StretchDib(FSource, small.width(), small.height()) : FSource;
    UpdatePreview();
}

QImage TDlgFilterHKIG::Filtered(const QImage& image, QProgressBar* progress) const
{
    QByteArray dib = PackDib(image);
    TFilterProgress report;
    if (progress)
        report = [progress](int percent) { progress->setValue(percent); };
    FilterToneValues(dib, report, FSliders[0]->value() / 100.0, FSliders[1]->value() / 100.0,
                     FSliders[2]->value() / 100.0, std::pow(10.0, FSliders[3]->value() / 100.0));
    return UnpackDib(dib);
}

void TDlgFilterHKIG::UpdatePreview()
{
    if (FSmall.isNull())
        return;
    FPreview = Filtered(FSmall, nullptr);
    FNew->setPixmap(Shown(FPreview));
}

void TDlgFilterHKIG::accept()
{
    FResult = Filtered(FSource, FProgress);
    QDialog::accept();
}
