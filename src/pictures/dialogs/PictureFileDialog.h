#pragma once
// Choosing a picture file to insert; the folder is remembered under "Vudeder"/"LastDir".
// Tests replace the chooser.

#include <QString>
#include <functional>

class QWidget;

// The chosen file, or an empty string when cancelled.
using TPictureChooser = std::function<QString(QWidget* parent)>;
QString ChoosePictureFile(QWidget* parent);
void SetPictureChooser(TPictureChooser chooser);
