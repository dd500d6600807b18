#pragma once
// The file dialogs of label documents (open with a thumbnail of the first design, save as)
// and opening the user manual.

#include <QFileDialog>
#include <QImage>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <optional>

#include "locale/dialogs/FormLocalizer.h"

class QCheckBox;
class QLabel;

// Open dialog with a preview pane on the right. Non-native, so the pane can be added.
class TOpenLabelDialog : public QFileDialog, public TLocalizerForm {
    Q_OBJECT
public:
    static constexpr int kPreviewWidth = 137;
    static constexpr int kPreviewHeight = 185;
    // The thumbnail leaves this many pixels of white around it in the pane.
    static constexpr int kPreviewBorder = 20;

    explicit TOpenLabelDialog(QWidget* parent = nullptr);

    // The caption is a message text: it follows the language here.
    void AfterLocalize() override;

    bool PreviewEnabled() const;
    void SetPreviewEnabled(bool enabled);
    // What the pane shows: the thumbnail centred on white, or a null image when the
    // current file has no preview or previewing is off.
    QImage PreviewImage() const { return FPreview; }

    QCheckBox* chkVorschau = nullptr;
    QLabel* imgVorschau = nullptr;

public slots:
    void ShowPreview(const QString& fileName);

private:
    void ClearPreview();

    QString FCurrentFile;
    QImage FPreview;
};

// Asks for a label file to open. folder is where the dialog starts and, after OK, the
// chosen file's folder; preview switches the thumbnail pane and takes back its state after OK.
std::optional<QString> ChooseLabelFileToOpen(QWidget* parent, QString& folder, bool& preview);

// Asks where to save a label file, starting with currentPath's name in its folder, or in
// fallbackFolder when that folder is missing or on an optical disc. Asks before overwriting.
std::optional<QString> ChooseLabelFileToSave(QWidget* parent, const QString& currentPath,
                                             const QString& fallbackFolder);

// The file the selection is exported to: an enhanced metafile, or SVG when the user picks
// that type or names a ".svg" file; the folder is kept in "Allgemein"/"ExportDir".
std::optional<QString> ChooseSelectionExportFile(QWidget* parent);

// The folder the save dialog starts in (see ChooseLabelFileToSave).
QString SaveDialogFolder(const QString& currentPath, const QString& fallbackFolder);
// A filter in the "text|pattern;pattern|text|pattern" form of the language texts as Qt
// name filters ("text (pattern pattern)"); "*.*" becomes "*", which also matches names
// without a dot.
QStringList NameFiltersFromPipeList(const QString& filter);
// A preview column at the right of a (non-native) file dialog: the heading above a framed,
// centred picture of the given size ("pnlVorschau", "imgVorschau"); returns the picture.
QLabel* AddPreviewPane(QFileDialog& dialog, QWidget* heading, QSize size);
// The filters of IDS_FILEFILTER for one extension ("lab", "pdf"): its files, then all files.
QStringList ExtensionNameFilters(const QString& extension);

// Opens the manual of the current language with the desktop's viewer; where none can be
// started, an HTML manual shows in our own viewer. A missing manual shows IDS_NOPDFFILE, a
// PDF manual without a viewer IDS_NOACROBAT, both as errors.
void OpenManual(QWidget* parent);
// The same with the language, the way of opening and the built-in viewer given (tests).
void OpenManual(const QString& languageCode, const std::function<bool(const QUrl&)>& open,
                const std::function<void(const QString& file)>& showBuiltIn = {});
