#pragma once
// The picture browser: a folder tree on the left, the thumbnails of the chosen folder on the
// right, printing the folder as a gallery. It serves "Grafik einfügen" and the picture tool
// (one window for the program run, its folder kept in "Vudeder"/"LastDir") and clip art (a new
// window each time, nothing kept).

#include <QDialog>
#include <QString>
#include <functional>

#include "locale/dialogs/FormLocalizer.h"

class QFileSystemModel;
class QLabel;
class QPushButton;
class QStackedLayout;
class QTimer;
class QTreeView;
class TPicFileList;
class TThumbGrid;

class TDlgSelGrafik : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TDlgSelGrafik(QWidget* parent = nullptr);
    ~TDlgSelGrafik() override;

    // Shows the folder (the program's folder when it cannot be shown).
    void SetFolder(const QString& folder);
    QString Folder() const { return FFolder; }
    // The selected picture, or empty.
    QString SelectedFile() const;
    TPicFileList& List() { return *FList; }
    TThumbGrid& Grid() { return *FGrid; }

    void AfterLocalize() override;

    QTreeView* tv = nullptr;
    QWidget* panGrid = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* pStatus = nullptr;
    QPushButton* BtnDrucken = nullptr;
    QPushButton* BtnOK = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

public slots:
    void accept() override;
    void PrintGallery();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void ShowFolder();
    void FolderChosen();
    void UpdateStatus();

    QFileSystemModel* FModel = nullptr;
    QStackedLayout* FStack = nullptr;
    TThumbGrid* FGrid = nullptr;
    TPicFileList* FList = nullptr;
    QTimer* FFolderDelay = nullptr;
    QString FFolder;
    QString FShownFolder;
    bool FNoPictures = true;
    bool FStale = false; // closed since the folder was last listed
};

// "Grafik einfügen" and the picture tool: the chosen file, or empty when cancelled. A picture
// chooser set with SetPictureChooser (tests) answers instead.
QString BrowsePicture(QWidget* parent);
// Clip art from "Clipart"/"Dir".
QString BrowseClipart(QWidget* parent);
// Gallery printing to the PDF printer writes to this file instead of asking (tests).
void SetGalleryPdfFile(const QString& fileName);
// The program's browser window, when one has been made.
TDlgSelGrafik* ProgramPictureBrowser();
