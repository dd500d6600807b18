#pragma once
// Gallery printing of a folder: the list of pictures (optionally with subfolders, each
// introduced by a heading entry), the page grid on A4, and the pages drawn with header,
// footer and one cell per entry onto any output that hands out a page canvas.

#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>

class TCanvas;

struct TGallerySettings {
    double RandLinks = 20;   // margins in mm
    double RandOben = 10;
    double RandRechts = 10;
    double RandUnten = 10;
    int Aufloesung = 0;      // 0 low, 1 medium, 2 high
    int NumCellsX = 3;       // 1..30
    int DrawStyle = 0;       // 0 plain, 1 frame, 2 frame and shadow
    bool FileNames = true;
    bool SubDirs = true;
    bool SinglePage = false;
    bool AskForPage = false;

    // Section "Vudeder"; values out of range are held to it.
    static TGallerySettings Read();
    void Write() const;
    void Clamp();
};

struct TGalleryLayout {
    double CellWidth = 0;   // mm
    double CellHeight = 0;
    int Columns = 1;
    int RowsPerPage = 1;    // at least 1, even when a cell is taller than the page
    int Pages = 0;
    double Left = 0;        // the grid's top-left corner in mm
    double Top = 0;
};

constexpr double kGalleryPageWidth = 210;
constexpr double kGalleryPageHeight = 297;

TGalleryLayout ComputeGalleryLayout(const TGallerySettings& settings, int count);

// A heading entry names a subfolder: its path followed by "/.".
bool IsGalleryFolderEntry(const QString& entry);
// The pictures of folder sorted by name; with subfolders, each subfolder (in name order) as a
// heading followed by its own list. Headings of empty subfolders, and headings directly
// followed by another heading, are dropped. A subfolder reached again through a link is
// listed once. Ends early (with what it has) when stop becomes true.
QStringList GalleryFileList(const QString& folder, bool subDirs, const std::atomic<bool>* stop = nullptr);

// Where the pages go.
class TGalleryOutput {
public:
    virtual ~TGalleryOutput() = default;
    virtual bool BeginJob(const QString& title) = 0;
    virtual bool NewPage() = 0;
    virtual bool EndJob() = 0;
    virtual void Abort() = 0;
    // The page canvas in device pixels; its origin lies at offset (device pixels) on the paper.
    virtual TCanvas* Canvas() = 0;
    virtual int OffsetX() const { return 0; }
    virtual int OffsetY() const { return 0; }
};

// The progress window's side of printing.
class TGalleryProgress {
public:
    virtual ~TGalleryProgress() = default;
    virtual void Show(const QString& picture, const QString& page, int percent) = 0;
    // Processes events; true when the user cancelled.
    virtual bool Cancelled() = 0;
    // "AskForPage": the user confirms the next page.
    virtual void ConfirmNextPage() = 0;
};

struct TGalleryJob {
    QString Folder;        // the current folder (header; headings are relative to it)
    QStringList Entries;   // from GalleryFileList
    TGallerySettings Settings;
    QString Title;         // the application title
    QDate Date;
};

// Prints every entry; false when cancelled or when the output failed.
bool PrintGallery(const TGalleryJob& job, TGalleryOutput& output, TGalleryProgress& progress);
