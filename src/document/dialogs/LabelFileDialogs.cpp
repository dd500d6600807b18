/*
 * Provides the file dialogs for opening, saving and exporting, and the manual launcher. The open
 * dialog is a non-native QFileDialog with a preview pane added to its layout. A highlighted file
 * is drawn there as a centred thumbnail, and the check box hides the pane and clears or redraws
 * it. Filter lists come from localized texts as pipe-separated pairs of caption and patterns;
 * NameFiltersFromPipeList turns them into Qt name filters. The choose functions return
 * std::nullopt on cancel, and the open and export variants keep the last folder.
 */
#include "document/dialogs/LabelFileDialogs.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "document/LabelPreview.h"
#include "document/dialogs/ManualViewer.h"
#include "locale/Localizer.h"
#include "platform/ProgramFiles.h"
#include "platform/UiServices.h"
#include "settings/KtRegIniFile.h"
#include "settings/UserFolders.h"

namespace {
// Set as the default suffix, so QFileDialog appends it to a typed name that has no suffix.
const QString kExtension = QStringLiteral("lab");
// Browsing past a huge foreign file must not read all of it just for a thumbnail.
constexpr qint64 kMaxPreviewFileSize = qint64(256) * 1024 * 1024;

QString FolderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}
} // namespace

TOpenLabelDialog::TOpenLabelDialog(QWidget* parent)
    : QFileDialog(parent, Localizer().GetText(QStringLiteral("IDS_MASTERMSG1")))
{
    setObjectName(QStringLiteral("TOpenLabelDialog"));
    // Only Qt's own widget dialog has a layout that AddPreviewPane can extend; a native dialog
    // would leave no place for the preview.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    setDefaultSuffix(kExtension);
    setNameFilters(NameFiltersFromPipeList(Localizer().GetText(QStringLiteral("IDS_OPENFILTER"))));

    chkVorschau = new QCheckBox(QStringLiteral("Vorschau"));
    chkVorschau->setObjectName(QStringLiteral("chkVorschau"));
    chkVorschau->setChecked(true);
    imgVorschau = AddPreviewPane(*this, chkVorschau, QSize(kPreviewWidth, kPreviewHeight));

    connect(this, &QFileDialog::currentChanged, this, &TOpenLabelDialog::ShowPreview);
    // Toggling shows or hides the pane and reruns ShowPreview on the remembered file, which clears
    // the picture when off and redraws it when on.
    connect(chkVorschau, &QCheckBox::toggled, this, [this](bool on) {
        imgVorschau->setVisible(on);
        ShowPreview(FCurrentFile);
    });
}

void TOpenLabelDialog::AfterLocalize()
{
    setWindowTitle(Localizer().GetText(QStringLiteral("IDS_MASTERMSG1")));
    // The filter is kept by position because its text changes with the language. If the second
    // filter was chosen, the second of the new list is chosen, unless the new list is shorter.
    const int filter = nameFilters().indexOf(selectedNameFilter());
    setNameFilters(NameFiltersFromPipeList(Localizer().GetText(QStringLiteral("IDS_OPENFILTER"))));
    if (filter >= 0 && filter < nameFilters().size())
        selectNameFilter(nameFilters().at(filter));
}

bool TOpenLabelDialog::PreviewEnabled() const
{
    return chkVorschau->isChecked();
}

void TOpenLabelDialog::SetPreviewEnabled(bool enabled)
{
    chkVorschau->setChecked(enabled);
    // setChecked emits toggled only on a change, so the pane's visibility is set here as well.
    imgVorschau->setVisible(enabled);
}

void TOpenLabelDialog::ClearPreview()
{
    FPreview = QImage();
    imgVorschau->clear();
}

void TOpenLabelDialog::ShowPreview(const QString& fileName)
{
    // Remembered before any check, so turning the preview on later can draw the file that is
    // already highlighted.
    FCurrentFile = fileName;
    const QFileInfo info(fileName);
    // Only regular files: opening a pipe or device would block or never end.
    if (!PreviewEnabled() || fileName.isEmpty() || !info.isFile() || info.size() > kMaxPreviewFileSize) {
        ClearPreview();
        return;
    }
    QImage thumbnail;
    const QSize box(kPreviewWidth - kPreviewBorder, kPreviewHeight - kPreviewBorder);
    if (!DrawLabelPreviewOfFile(fileName, box, thumbnail) || thumbnail.isNull()) {
        ClearPreview();
        return;
    }
    QImage pane(kPreviewWidth, kPreviewHeight, QImage::Format_RGB32);
    pane.fill(Qt::white);
    {
        // The painter lives in its own block, so it has finished with pane before the image is
        // copied. Centring example: a 150-pixel-wide thumbnail in a 200-pixel pane starts at x =
        // 25.
        QPainter painter(&pane);
        painter.drawImage((kPreviewWidth - thumbnail.width()) / 2,
                          (kPreviewHeight - thumbnail.height()) / 2, thumbnail);
    }
    FPreview = pane;
    imgVorschau->setPixmap(QPixmap::fromImage(pane));
}

std::optional<QString> ChooseLabelFileToOpen(QWidget* parent, QString& folder, bool& preview)
{
    TOpenLabelDialog dialog(parent);
    // A folder that no longer exists is ignored, and the dialog opens in its default place.
    if (QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    dialog.SetPreviewEnabled(preview);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    // folder and preview change only after a confirmed choice, so the caller can keep them for the
    // next call.
    folder = FolderOf(file);
    preview = dialog.PreviewEnabled();
    return file;
}

QString SaveDialogFolder(const QString& currentPath, const QString& fallbackFolder)
{
    // An empty path, a folder that is gone, or one on an optical drive each give fallbackFolder;
    // otherwise the current file's folder is used.
    if (currentPath.isEmpty())
        return fallbackFolder;
    const QString folder = FolderOf(currentPath);
    if (!QFileInfo(folder).isDir() || IsOnOpticalDrive(folder))
        return fallbackFolder;
    return folder;
}

QLabel* AddPreviewPane(QFileDialog& dialog, QWidget* heading, QSize size)
{
    auto* pane = new QWidget(&dialog);
    pane->setObjectName(QStringLiteral("pnlVorschau"));
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    auto* picture = new QLabel(pane);
    picture->setObjectName(QStringLiteral("imgVorschau"));
    picture->setFixedSize(size);
    picture->setAlignment(Qt::AlignCenter);
    picture->setFrameShape(QFrame::StyledPanel);
    column->addWidget(heading);
    column->addWidget(picture);
    column->addStretch();
    // In a grid layout the pane goes into a new rightmost column spanning all rows. Any other
    // layout gets it appended, and with no layout the pane is not placed.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(pane, 0, grid->columnCount(), grid->rowCount(), 1);
    else if (dialog.layout())
        dialog.layout()->addWidget(pane);
    return picture;
}

QStringList NameFiltersFromPipeList(const QString& filter)
{
    // Parts come in caption and pattern pairs; an odd trailing part is dropped by the loop
    // condition. Example: 'Labels (*.lab)|*.lab|All (*.*)|*.*' gives 'Labels (*.lab)' and 'All
    // (*)'.
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        // Qt reads the patterns from the last parentheses, so the "(*.lab)" shown in the
        // text is replaced by the real patterns.
        const qsizetype open = text.lastIndexOf(u'(');
        if (open > 0 && text.endsWith(u')'))
            text = text.left(open).trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(u';', Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (pattern.isEmpty())
                continue;
            // '*.*' becomes '*' so that names without a dot also match.
            patterns << (pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
        }
        // A pair with no usable pattern adds no filter.
        if (patterns.isEmpty())
            continue;
        filters << text + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

QStringList ExtensionNameFilters(const QString& extension)
{
    // The language texts name the extension in indexed form ("%0:s").
    QString filter = Localizer().GetText(QStringLiteral("IDS_FILEFILTER"));
    filter.replace(QStringLiteral("%0:s"), extension);
    // Both placeholders are replaced, so texts in either form give the same filters.
    filter.replace(QStringLiteral("%s"), extension);
    return NameFiltersFromPipeList(filter);
}

std::optional<QString> ChooseLabelFileToSave(QWidget* parent, const QString& currentPath,
                                             const QString& fallbackFolder)
{
    QFileDialog dialog(parent, Localizer().GetText(QStringLiteral("IDS_CHILDSAVE1")));
    dialog.setObjectName(QStringLiteral("TSaveLabelDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(kExtension);
    const QStringList filters = ExtensionNameFilters(kExtension);
    // With no usable filter text, the dialog keeps Qt's default filter.
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    const QString folder = SaveDialogFolder(currentPath, fallbackFolder);
    if (QFileInfo(folder).isDir())
        dialog.setDirectory(folder);
    if (!currentPath.isEmpty())
        dialog.selectFile(QFileInfo(currentPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> ChooseSelectionExportFile(QWidget* parent)
{
    const QString section = QStringLiteral("Allgemein"), key = QStringLiteral("ExportDir");
    QFileDialog dialog(parent, Localizer().GetText(QStringLiteral("IDS_EXPORTSELECTION")));
    dialog.setObjectName(QStringLiteral("TExportSelectionDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QStringList filters = NameFiltersFromPipeList(Localizer().GetText(QStringLiteral("IDS_EXPORTFILTER")));
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(QStringLiteral("emf"));
    // The suffix follows the chosen type: the second filter is SVG.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        // Any other index, including -1 for a filter not in the list, gives emf.
        dialog.setDefaultSuffix(filters.indexOf(filter) == 1 ? QStringLiteral("svg") : QStringLiteral("emf"));
    });
    // The last export folder is read from Allgemein/ExportDir. The Documents folder is the default
    // and the fallback when the stored folder is gone; the setting is written only after a
    // confirmed choice.
    const QString folder = Settings().ReadString(section, key, DocumentsFolder());
    dialog.setDirectory(QFileInfo(folder).isDir() ? folder : DocumentsFolder());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString file = dialog.selectedFiles().constFirst();
    Settings().WriteString(section, key, FolderOf(file));
    return file;
}

void OpenManual(const QString& languageCode, const std::function<bool(const QUrl&)>& open,
                const std::function<void(const QString&)>& showBuiltIn)
{
    // Order: no manual file is an error, and a successful open callback ends here. Otherwise an
    // HTML file goes to the built-in viewer, and anything else, or a null viewer callback, shows
    // IDS_NOACROBAT.
    const QString file = ManualFile(languageCode);
    if (file.isEmpty()) {
        UiServices().ShowError(Localizer().GetText(QStringLiteral("IDS_NOPDFFILE")));
        return;
    }
    // A null open callback counts as a failed open.
    if (open && open(QUrl::fromLocalFile(file)))
        return;
    // Our own viewer reads HTML only.
    const bool html = file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive);
    if (html && showBuiltIn)
        showBuiltIn(file);
    else
        UiServices().ShowError(Localizer().GetText(QStringLiteral("IDS_NOACROBAT")));
}

void OpenManual(QWidget* parent)
{
    // Binds the desktop's URL opener and the built-in viewer; the three-argument form takes them
    // as parameters, so other callbacks can be used in their place.
    OpenManual(
        Localizer().LanguageCode(), [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        [parent](const QString& file) { ShowManualViewer(parent, file); });
}
