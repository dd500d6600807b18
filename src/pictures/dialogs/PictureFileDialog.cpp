#include "pictures/dialogs/PictureFileDialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QStandardPaths>

#include "document/dialogs/LabelFileDialogs.h"
#include "locale/Localizer.h"
#include "pictures/PicturePreview.h"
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
    TPictureFileDialog dialog(parent);
    if (QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QString file = dialog.selectedFiles().constFirst();
    Settings().WriteString(section, key, QFileInfo(file).absolutePath());
    return file;
}

} // namespace

TPictureFileDialog::TPictureFileDialog(QWidget* parent)
    : QFileDialog(parent, Localizer().GetText(QStringLiteral("IDS_PICTUREFILECAPTION")))
{
    setObjectName(QStringLiteral("TPictureFileDialog"));
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilters(NameFiltersFromPipeList(Localizer().GetText(QStringLiteral("IDS_PICTUREFILTER"))));
    auto* caption = new QLabel(QStringLiteral("Vorschau"));
    caption->setObjectName(QStringLiteral("lblVorschau"));
    imgVorschau = AddPreviewPane(*this, caption, QSize(kPreviewWidth, kPreviewHeight));
    connect(this, &QFileDialog::currentChanged, this, &TPictureFileDialog::ShowPreview);
}

void TPictureFileDialog::AfterLocalize()
{
    setWindowTitle(Localizer().GetText(QStringLiteral("IDS_PICTUREFILECAPTION")));
    const int filter = nameFilters().indexOf(selectedNameFilter());
    setNameFilters(NameFiltersFromPipeList(Localizer().GetText(QStringLiteral("IDS_PICTUREFILTER"))));
    if (filter >= 0 && filter < nameFilters().size())
        selectNameFilter(nameFilters().at(filter));
}

void TPictureFileDialog::ShowPreview(const QString& fileName)
{
    // Decoded no larger than the pane, whatever the file's size.
    FPreview = fileName.isEmpty() ? QImage() : PicturePreview(fileName, QSize(kPreviewWidth - 4, kPreviewHeight - 4));
    if (FPreview.isNull())
        imgVorschau->clear();
    else
        imgVorschau->setPixmap(QPixmap::fromImage(FPreview));
}

QString ChoosePictureFile(QWidget* parent)
{
    return Chooser() ? Chooser()(parent) : AskUser(parent);
}

void SetPictureChooser(TPictureChooser chooser)
{
    Chooser() = std::move(chooser);
}

bool HasPictureChooser()
{
    return bool(Chooser());
}
