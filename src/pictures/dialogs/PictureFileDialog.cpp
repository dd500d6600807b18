#include "pictures/dialogs/PictureFileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

#include "settings/KtRegIniFile.h"

namespace {

TPictureChooser& Chooser()
{
    static TPictureChooser chooser;
    return chooser;
}

QString AskUser(QWidget* parent)
{
    const QString section = QStringLiteral("Vudeder"), key = QStringLiteral("LastDir");
    const QString folder = Settings().ReadString(
        section, key, QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    const QString file = QFileDialog::getOpenFileName(
        parent, QStringLiteral("Grafik einfügen"), folder,
        QStringLiteral("Grafiken (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.ico *.wmf *.emf);;"
                       "Alle Dateien (*)"));
    if (!file.isEmpty())
        Settings().WriteString(section, key, QFileInfo(file).absolutePath());
    return file;
}

} // namespace

QString ChoosePictureFile(QWidget* parent)
{
    return Chooser() ? Chooser()(parent) : AskUser(parent);
}

void SetPictureChooser(TPictureChooser chooser)
{
    Chooser() = std::move(chooser);
}
