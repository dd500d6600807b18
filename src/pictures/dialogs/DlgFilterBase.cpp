/*
 * Builds the shared filter dialog: the original and preview panels side by side, one caption and
 * slider row per spec, a Reset button in a row that subclasses may extend, OK/Cancel and a
 * progress bar. SetImage keeps an ARGB32 copy of the image and a copy reduced to the panel. Every
 * slider change reruns the subclass's Filter on the reduced copy for the right-hand panel.
 * Filtering always goes through a packed DIB: the image is packed, filtered in place and unpacked
 * again. accept filters the full image under a wait cursor and only then closes the dialog.
 */
#include "pictures/dialogs/DlgFilterBase.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "pictures/ImagingLibrary.h"
#include "pictures/PackedDib.h"
#include "platform/dialogs/OkCancelButtons.h"

namespace {

constexpr int kPanelWidth = 300, kPanelHeight = 225;
constexpr int kChangeDelay = 40; // milliseconds: slider changes coalesce while dragging

QLabel* Panel(const QString& name)
{
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setFixedSize(kPanelWidth, kPanelHeight);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: black"));
    return label;
}

QPixmap Shown(const QImage& image)
{
    // The image is fitted into the 300×225 panel with proportions kept, so a small image is
    // enlarged as well.
    return QPixmap::fromImage(image.scaled(kPanelWidth, kPanelHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// Restores the cursor however the filter ends.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TDlgFilterBase::TDlgFilterBase(QWidget* parent, const char* objectName, const std::vector<TSliderSpec>& sliders)
    : QDialog(parent), FOld(Panel(QStringLiteral("panAlt"))), FNew(Panel(QStringLiteral("panNeu")))
{
    setObjectName(QString::fromLatin1(objectName));
    setWindowTitle(QStringLiteral("Bildnachbearbeitung"));
    auto* panels = new QHBoxLayout;
    panels->addWidget(FOld);
    panels->addWidget(FNew);
    auto* grid = new QGridLayout;
    // Rows follow the order of the specs, and that order is the one Slider(index) and FDefaults
    // use.
    for (const TSliderSpec& spec : sliders) {
        auto* slider = new TFilterSlider;
        slider->setObjectName(QString::fromUtf8(spec.Name));
        slider->SetSliderMode(spec.Mode);
        slider->SetPosition(spec.Default);
        // Each change restarts the slider's 40 ms timer. A drag therefore refilters the preview
        // when it pauses, not on every mouse move.
        slider->SetChangeDelay(kChangeDelay);
        auto* caption = new QLabel(QString::fromUtf8(spec.Name));
        // The caption shows Name, while its object name is "lbl" followed by Label.
        caption->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(spec.Label));
        const int row = int(FSliders.size());
        grid->addWidget(caption, row, 0);
        grid->addWidget(slider, row, 1);
        connect(slider, &TFilterSlider::Changed, this, [this] { UpdatePreview(); });
        FSliders.push_back(slider);
        FDefaults.push_back(spec.Default);
    }
    FProgress = new QProgressBar;
    FProgress->setRange(0, 100);
    auto* reset = new QPushButton(QStringLiteral("Zurücksetzen"));
    reset->setObjectName(QStringLiteral("BtnZuruecksetzen"));
    connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    FButtons = new QHBoxLayout;
    FButtons->addWidget(reset);
    auto* row = new QHBoxLayout;
    row->addLayout(FButtons);
    row->addStretch();
    const TOkCancelButtons ok = MakeOkCancelButtons(this, QStringLiteral("BtnOK"), QStringLiteral("Button2"));
    row->addLayout(ok.Row);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(panels);
    layout->addLayout(grid);
    layout->addLayout(row);
    layout->addWidget(FProgress);
}

void TDlgFilterBase::Reset()
{
    // Each SetPosition announces a change even when the value is the same, so the preview is
    // refiltered once per slider, after each slider's delay.
    for (std::size_t i = 0; i < FSliders.size(); ++i)
        FSliders[i]->SetPosition(FDefaults[i]);
}

void TDlgFilterBase::SetImage(const QImage& image)
{
    FSource = image.convertToFormat(QImage::Format_ARGB32);
    FOld->setPixmap(Shown(FSource));
    // A copy reduced to the panel's fit is made only when the image is wider than that fit. For
    // example, 1200×900 becomes 300×225, while 200×150 is kept as it is.
    const QSize small = FSource.size().scaled(kPanelWidth, kPanelHeight, Qt::KeepAspectRatio);
    FSmall = FSource.width() > small.width() ? StretchDib(FSource, small.width(), small.height()) : FSource;
    UpdatePreview();
}

QImage TDlgFilterBase::Filtered(const QImage& image, QProgressBar* progress) const
{
    // Filter works on DIB bytes, so the image is packed, changed in place by the subclass and
    // unpacked again.
    QByteArray dib = PackDib(image);
    TFilterProgress report;
    // Without a progress bar the report stays empty. The preview passes none; only accept passes
    // one.
    if (progress)
        report = [progress](int percent) { progress->setValue(percent); };
    Filter(dib, report);
    return UnpackDib(dib);
}

void TDlgFilterBase::UpdatePreview()
{
    // Slider changes that arrive before SetImage do nothing.
    if (FSmall.isNull())
        return;
    FPreview = Filtered(FSmall, nullptr);
    FNew->setPixmap(Shown(FPreview));
}

void TDlgFilterBase::accept()
{
    {
        // The cursor is restored when this block ends, even if filtering throws.
        TWaitCursor wait;
        FResult = Filtered(FSource, FProgress);
    }
    // The dialog closes only after FResult holds the filtered full-size image.
    QDialog::accept();
}
