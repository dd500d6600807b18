#pragma once
// Choosing a picture file to insert, with a preview of the current file; the folder is
// remembered under "Vudeder"/"LastDir". Tests replace the chooser.

#include <QFileDialog>
#include <QImage>
#include <QString>
#include <functional>

#include "locale/dialogs/FormLocalizer.h"

class QLabel;
class QWidget;

// Non-native, so the preview pane can be added on the right.
class TPictureFileDialog : public QFileDialog, public TLocalizerForm {
    Q_OBJECT
public:
    static constexpr int kPreviewWidth = 200;
    static constexpr int kPreviewHeight = 200;

    explicit TPictureFileDialog(QWidget* parent = nullptr);

    // Caption and filters are message texts: they follow the language here.
    void AfterLocalize() override;
    // What the pane shows: the picture reduced to the pane, or a null image.
    QImage PreviewImage() const { return FPreview; }

    QLabel* imgVorschau = nullptr;

public slots:
    void ShowPreview(const QString& fileName);

private:
    QImage FPreview;
};

// The chosen file, or an empty string when cancelled.
using TPictureChooser = std::function<QString(QWidget* parent)>;
QString ChoosePictureFile(QWidget* parent);
void SetPictureChooser(TPictureChooser chooser);
// A chooser has been set (the picture browser defers to it).
bool HasPictureChooser();
