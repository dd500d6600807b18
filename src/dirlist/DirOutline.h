#pragma once
// The directory outline figures: a folder's structure drawn as a tree in one to three
// columns inside a turned box. TDirOutline2 lists folders and files with size, type, date,
// time and type icons; TDirOutline is the older kind with folders only, read from files.
// The listing is stored in the document, so drawing and printing never touch the disk.

#include <functional>

#include "dirlist/KtOutlData.h"
#include "dirlist/KtTreeData.h"
#include "figures/Rechteck.h"

// What both outline figures share: their font, the dotted frame on screen, hits anywhere
// inside the box.
class TDirOutlineBase : public TRechteck {
public:
    TDirOutlineBase(TFigureOwner* owner, int defaultPoints);

    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    bool HitTest(TPoint point) override;

    bool SetFontName(const QString& name) override;
    bool SetFontSize(int size) override;
    bool SetFontStyle(unsigned style, std::uint8_t second) override;
    bool SetFontColor(TColor color) override;

    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont = font; }

    void Assign(const TFigure& source) override;
    void DescribeFields(QJsonObject& fields) const override;

    static constexpr TColor kFrameSilver = 0x00C0C0C0;

protected:
    virtual void DrawOutline(TScaleCanvas& canvas) = 0;
    void WriteFont(TEtikettFiler& filer) const;
    void ReadFont(TEtikettFiler& filer);
    void WriteFontPlain(TMemoryStream& stream) const;
    void ReadFontPlain(TMemoryStream& stream);

    TFont FFont;
};

// The dialog of the current figure as model code sees it: edits the data in place and
// returns true on OK. The program installs the real one; without it edits are cancelled.
using TDirTreeDialogHandler = std::function<bool(TKtTreeData& data, const TFont& font)>;
void SetDirTreeDialogHandler(TDirTreeDialogHandler handler);

class TDirOutline2 : public TDirOutlineBase {
public:
    explicit TDirOutline2(TFigureOwner* owner);

    bool Edit() override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    TKtTreeData& TreeData() { return FTreeData; }
    const TKtTreeData& TreeData() const { return FTreeData; }

protected:
    void DrawOutline(TScaleCanvas& canvas) override;

private:
    TKtTreeData FTreeData;
};

// The layout of the older figure, as its dialog edits it.
struct TDirOutlineLayout {
    bool PrintPlus = true;
    bool PrintFolders = true;
    bool PrintLines = true;
    int Columns = 1;
};
using TDirOutlineDialogHandler = std::function<bool(TDirOutlineLayout& layout)>;
void SetDirOutlineDialogHandler(TDirOutlineDialogHandler handler);

class TDirOutline : public TDirOutlineBase {
public:
    explicit TDirOutline(TFigureOwner* owner);

    // The layout dialog (its directories are those of the file); true on OK.
    bool Edit() override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    void DescribeFields(QJsonObject& fields) const override;

    TKtOutlDataList& Dirs() { return FDirs; }
    const TKtOutlDataList& Dirs() const { return FDirs; }
    bool FPrintPlus = true;
    bool FPrintFolders = true;
    bool FPrintLines = true;
    int Columns() const { return FColumns; }
    // Held to 1...3.
    void SetColumns(int columns);

protected:
    void DrawOutline(TScaleCanvas& canvas) override;

private:
    TKtOutlDataList FDirs;
    int FColumns = 1;
};
