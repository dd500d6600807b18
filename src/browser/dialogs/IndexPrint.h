#pragma once
// The index print window: choose a folder and the collage's size, rows and fill form, then
// watch the collage grow and accept it. The folder is listed by one worker and the collage
// built by another; both report through queued signals, and the preview paints from the
// collage under the lock the builder draws under. No thread ever waits for this window.

#include <QDialog>
#include <QImage>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

#include "browser/Collage.h"
#include "locale/dialogs/FormLocalizer.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFileSystemModel;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedLayout;
class QTreeView;

class TIndexListThread : public QThread {
    Q_OBJECT
public:
    TIndexListThread(QString folder, bool subDirs) : FFolder(std::move(folder)), FSubDirs(subDirs) {}
signals:
    void Found(int count);
    void Listed(const QStringList& files);

protected:
    void run() override;

private:
    QString FFolder;
    bool FSubDirs;
};

class TIndexCollageThread : public QThread {
    Q_OBJECT
public:
    TIndexCollageThread(QImage& collage, QMutex& lock, QStringList files, int rows, TFillForm form,
                        TCollageRandom& random)
        : FCollage(collage), FLock(lock), FFiles(std::move(files)), FRows(rows), FForm(form), FRandom(random)
    {
    }
signals:
    void Drawn();
    void Complete(bool anything);

protected:
    void run() override;

private:
    QImage& FCollage;
    QMutex& FLock;
    QStringList FFiles;
    int FRows;
    TFillForm FForm;
    TCollageRandom& FRandom;
};

class TIndexPreview : public QWidget {
    Q_OBJECT
public:
    TIndexPreview(const QImage& collage, QMutex& lock, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& FCollage;
    QMutex& FLock;
};

class TIndexPrint : public QDialog, public TLocalizerForm {
    Q_OBJECT
public:
    explicit TIndexPrint(QWidget* parent = nullptr);
    ~TIndexPrint() override;

    int Page() const { return FPage; }
    void SetFolder(const QString& folder);
    QString Folder() const { return FFolder; }
    const QStringList& Files() const { return FFiles; }
    bool Listing() const { return FListThread != nullptr; }
    bool Building() const { return FCollageThread != nullptr; }
    // A copy taken under the lock.
    QImage Collage() const;
    // The collage's size in mm (at 300 dpi).
    double CollageWidthMM() const;
    double CollageHeightMM() const;

    void AfterLocalize() override;

    QWidget* panVerzeichnis = nullptr;
    QWidget* panVorschau = nullptr;
    QTreeView* FolderTree = nullptr;
    QCheckBox* cbSubdirs = nullptr;
    QComboBox* cbTyp = nullptr;
    QDoubleSpinBox* feBreite = nullptr;
    QDoubleSpinBox* feHoehe = nullptr;
    QSpinBox* seAnzahlZeilen = nullptr;
    QComboBox* cbFuellform = nullptr;
    QLabel* lblInfo2 = nullptr;
    TIndexPreview* pbVorschau = nullptr;
    QLabel* lblInfo = nullptr;
    QPushButton* BtnZurueck = nullptr;
    QPushButton* BtnWeiter = nullptr;
    QPushButton* BtnAbbrechen = nullptr;

protected:
    void done(int result) override;

private:
    void ShowPage(int page);
    void Next();
    void Back();
    void StartListing();
    void StopListing();
    void StartCollage();
    void StopCollage();
    void ListingDone(const QStringList& files);
    void CollageDone(bool anything);
    void ApplyPreset(int item);
    void ValuesEdited();
    void SetInfo(const QString& text);
    QString FoundText(int count) const;
    void WriteSettings();

    int FPage = 0;
    QString FFolder;
    QStringList FFiles;
    QImage FCollage;
    mutable QMutex FLock;
    std::unique_ptr<TIndexListThread> FListThread;
    std::unique_ptr<TIndexCollageThread> FCollageThread;
    bool FCollageWaiting = false; // page 1 was entered while the folder was still being listed
    bool FPresetChanging = false;
    TCollageRandom FRandom;
    QFileSystemModel* FModel = nullptr;
    QStackedLayout* FPages = nullptr;
};

// The index print tool's dialog: the accepted collage with its size in mm, or a null image.
struct TIndexPrintResult {
    QImage Collage;
    double WidthMM = 0;
    double HeightMM = 0;
};
TIndexPrintResult RunIndexPrint(QWidget* parent);
