#pragma once
// The rich text table: a grid of cells, each with its own rich text, filling the figure's
// box. Column widths and row heights are kept in mm and scaled with the box, so resizing the
// figure keeps the proportions. The content (texts, sizes, one drawer per cell) lives in
// TRTFTabelleData, which the figure, the table dialog and the surface handles share.

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

#include "figures/Rechteck.h"
#include "richtext/RTFDrawer.h"

class QTextCharFormat;
class TMemoryStream;

// Rows of cell texts; every row has ColCount() entries.
class T2dStringArray {
public:
    int ColCount() const { return FColCount; }
    int RowCount() const { return int(FRows.size()); }
    const QByteArray& GetCell(int col, int row) const;
    void SetCell(int col, int row, const QByteArray& text);
    // Removes from the end or appends empty entries.
    void SetColCount(int n);
    void SetRowCount(int n);
    void InsertCol(int i);
    void InsertRow(int i);
    // Raise an error for an index outside 0 ... count - 1.
    void DeleteCol(int i);
    void DeleteRow(int i);

private:
    std::vector<std::vector<QByteArray>> FRows;
    int FColCount = 0;
};

// Counts a table block may hold; more is a damaged record.
inline constexpr int kMaxTableColumns = 1000;
inline constexpr int kMaxTableRows = 10000;
// The narrowest a one-column table's column becomes, so that it can be widened again.
inline constexpr float kMinSingleColumnWidth = 1.0f;

class TRTFTabelleData {
public:
    // 3 columns of 20 mm, 3 rows of 5 mm, empty cells.
    TRTFTabelleData();
    ~TRTFTabelleData();
    TRTFTabelleData(const TRTFTabelleData&) = delete;
    TRTFTabelleData& operator=(const TRTFTabelleData&) = delete;

    int ColCount() const { return FCells.ColCount(); }
    int RowCount() const { return FCells.RowCount(); }

    float ColWidth(int i) const { return FColWidths.at(std::size_t(i)); }
    // Widths and heights that are not numbers or negative are stored as 0; the only column
    // of a table keeps kMinSingleColumnWidth.
    void SetColWidth(int i, float mm);
    float RowHeight(int i) const { return FRowHeights.at(std::size_t(i)); }
    void SetRowHeight(int i, float mm);
    int GridColWidth(int i) const { return FGridColWidths.at(std::size_t(i)); }
    void SetGridColWidth(int i, int px) { FGridColWidths.at(std::size_t(i)) = px; }
    int GridRowHeight(int i) const { return FGridRowHeights.at(std::size_t(i)); }
    void SetGridRowHeight(int i, int px) { FGridRowHeights.at(std::size_t(i)) = px; }
    float DefaultColWidth() const { return FDefaultColWidth; }
    float DefaultRowHeight() const { return FDefaultRowHeight; }

    // Sums of the first n widths (heights) and of all of them.
    float ColOffset(int n) const;
    float RowOffset(int n) const;
    float TotalWidth() const { return ColOffset(ColCount()); }
    float TotalHeight() const { return RowOffset(RowCount()); }

    const QByteArray& GetCell(int col, int row) const { return FCells.GetCell(col, row); }
    // Leaves the drawers alone: RebuildDrawers after changing texts.
    void SetCell(int col, int row, const QByteArray& rtf) { FCells.SetCell(col, row, rtf); }

    void SetColCount(int n);
    void SetRowCount(int n);
    // The new column takes the width of the one that was at i (of the last one at the end).
    void InsertCol(int i);
    void InsertRow(int i);
    void DeleteCol(int i);
    void DeleteRow(int i);
    void EqualizeColWidths();
    void EqualizeRowHeights();
    // Scales the columns to the width and the rows to the height; sums of 0 stay.
    void ScaleTo(double width, double height);

    // One drawer per cell, loaded with its text.
    void RebuildDrawers();
    int DrawerCount() const { return int(FDrawers.size()); }

    void Assign(const TRTFTabelleData& source);
    // The table block in the plain encoding.
    void WriteToStream(TMemoryStream& stream) const;
    // Counts are checked against the bytes left; a damaged block raises EReadError and
    // leaves the table as it was.
    void ReadFromStream(TMemoryStream& stream);

    // Cells and grid lines into the box, turned by the angle about its centre (mm).
    void Draw(TScaleCanvas& canvas, double angle, double height, double width, double centreY, double centreX);

    // Merges the format into the text of every non-empty cell through the editing engine.
    void FormatCells(const QTextCharFormat& format);
    // The format merged into one cell's RTF; an empty cell stays empty.
    static QByteArray FormatCell(const QByteArray& rtf, const QTextCharFormat& format);

    // The dialog on a copy of this table; on OK the copy comes back. True on OK.
    bool Edit();

private:
    std::vector<float> FColWidths;
    std::vector<float> FRowHeights;
    std::vector<int> FGridColWidths;
    std::vector<int> FGridRowHeights;
    float FDefaultColWidth = 20.0f;
    float FDefaultRowHeight = 5.0f;
    std::vector<std::unique_ptr<TRTFDrawer>> FDrawers;
    T2dStringArray FCells;
};

// The table dialog as model code sees it: edits the table in place, true on OK. The program
// installs the real dialog at start; without one every edit counts as cancelled.
using TRTFTableDialogHandler = std::function<bool(TRTFTabelleData& table)>;
void SetRTFTableDialogHandler(TRTFTableDialogHandler handler);

class TRTFTabelle : public TRechteck {
public:
    explicit TRTFTabelle(TFigureOwner* owner);

    TRTFTabelleData& TableData() { return FTableData; }
    const TRTFTabelleData& TableData() const { return FTableData; }

    // The rectangle's, then the columns and rows scaled to the box.
    void Recalc() override;
    void Paint() override;
    void PaintTo(TScaleCanvas& canvas) override;
    void Print(TScaleCanvas& canvas) override;
    void PaintClipped(TScaleCanvas& canvas) override;
    // Inside the turned box.
    bool HitTest(TPoint point) override;
    // The table dialog; on OK the box takes the table's size, its top-left corner staying.
    bool Edit() override;

    // Applied to every cell; SetFontColor(-1) changes nothing and reports false.
    bool SetFontName(const QString& name) override;
    bool SetFontSize(int size) override;
    bool SetFontStyle(unsigned style, std::uint8_t which) override;
    bool SetFontColor(TColor color) override;

    void WriteData(TEtikettFiler& filer) override;
    void ReadData(TEtikettFiler& filer) override;
    void WriteSnapshot(TMemoryStream& stream) override;
    void ReadSnapshot(TMemoryStream& stream) override;
    std::unique_ptr<TFigure> Clone() const override;
    void Assign(const TFigure& source) override;
    QString ClassName() const override;
    std::uint8_t FileCode() const override;
    // Adds the counts, the sizes and the plain text of every cell.
    void DescribeFields(QJsonObject& fields) const override;

    // Box size := the table's size, the top-left corner kept in the turned frame.
    void FitBoxToTable();

private:
    void DrawTable(TScaleCanvas& canvas, bool screen);
    void FormatCells(const QTextCharFormat& format);

    TRTFTabelleData FTableData;
};
