#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "FigureTestSupport.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/Transf.h"
#include "richtext/RTFTabelle.h"
#include "richtext/RTFWriter.h"
#include "support/RawRecord.h"
#include "support/ReferenceImage.h"

namespace {

QByteArray CellRTF(const QString& text, TColor color = clBlack, int size = 10)
{
    TRTFFormat format;
    format.Name = QStringLiteral("Liberation Sans");
    format.Size = size;
    format.Color = color;
    return PlainTextToRTF(text, format);
}

std::unique_ptr<TRTFTabelle> MakeTable(TFigureOwner* owner, double left, double top, double w, double h)
{
    auto table = MakeFigure<TRTFTabelle>(owner);
    table->SetCenterX(left + w / 2);
    table->SetCenterY(top + h / 2);
    table->SetWidth(w);
    table->SetHeight(h);
    table->Recalc();
    return table;
}

QByteArray Written(TFigure& figure)
{
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

std::vector<float> Widths(const TRTFTabelleData& t)
{
    std::vector<float> w;
    for (int c = 0; c < t.ColCount(); ++c)
        w.push_back(t.ColWidth(c));
    return w;
}

std::vector<float> Heights(const TRTFTabelleData& t)
{
    std::vector<float> h;
    for (int r = 0; r < t.RowCount(); ++r)
        h.push_back(t.RowHeight(r));
    return h;
}

// The table block written by hand from its layout: plain little-endian values, no tags.
class TRawTable {
public:
    TRawTable& Int(std::int32_t v) { return Put(v); }
    TRawTable& Single(float v)
    {
        std::uint32_t bits;
        std::memcpy(&bits, &v, 4);
        return Put(bits);
    }
    TRawTable& Str(const QByteArray& bytes)
    {
        Put(std::int32_t(bytes.size()));
        Data += bytes;
        return *this;
    }
    QByteArray Data;

private:
    template <class T>
    TRawTable& Put(T v)
    {
        const T le = qToLittleEndian(v);
        Data.append(reinterpret_cast<const char*>(&le), sizeof le);
        return *this;
    }
};

bool IsWhite(QRgb p)
{
    return qRed(p) > 240 && qGreen(p) > 240 && qBlue(p) > 240;
}

int DarkPixels(const QImage& image, QRect area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

class RTFTabelleTest : public ::testing::Test {
protected:
    void TearDown() override { SetRTFTableDialogHandler(nullptr); }
    TFakeFigureDocument FDoc;
};

} // namespace

TEST_F(RTFTabelleTest, ANewTableHasThreeByThreeCellsAndNoRememberedGrid)
{
    TRTFTabelleData t;
    EXPECT_EQ(t.ColCount(), 3);
    EXPECT_EQ(t.RowCount(), 3);
    EXPECT_EQ(Widths(t), (std::vector<float>{20, 20, 20}));
    EXPECT_EQ(Heights(t), (std::vector<float>{5, 5, 5}));
    EXPECT_EQ(t.GridColWidth(0), -1);
    EXPECT_EQ(t.GridRowHeight(0), -1);
    EXPECT_EQ(t.DrawerCount(), 9);
    EXPECT_FLOAT_EQ(t.ColOffset(2), 40);
    EXPECT_FLOAT_EQ(t.TotalHeight(), 15);

    auto figure = MakeFigure<TRTFTabelle>(&FDoc);
    EXPECT_EQ(figure->Kind(), fkRTFTabelle);
    EXPECT_EQ(figure->FileCode(), fcRTFTabelle);
    EXPECT_DOUBLE_EQ(figure->Width(), 60);
    EXPECT_DOUBLE_EQ(figure->Height(), 15);
}

TEST_F(RTFTabelleTest, InsertingAndDeletingKeepTheWidthsOfTheOtherColumns)
{
    TRTFTabelleData t;
    t.SetColWidth(0, 10);
    t.SetColWidth(1, 20);
    t.SetColWidth(2, 30);
    t.SetCell(1, 0, "b");
    t.InsertCol(1); // takes the width of the column that was at 1
    EXPECT_EQ(Widths(t), (std::vector<float>{10, 20, 20, 30}));
    EXPECT_EQ(t.GetCell(1, 0), QByteArray());
    EXPECT_EQ(t.GetCell(2, 0), "b");
    t.InsertCol(4); // at the end: the width of the last column
    EXPECT_EQ(Widths(t), (std::vector<float>{10, 20, 20, 30, 30}));
    t.DeleteCol(0);
    EXPECT_EQ(Widths(t), (std::vector<float>{20, 20, 30, 30}));
    EXPECT_EQ(t.GetCell(1, 0), "b");

    t.SetRowHeight(2, 8);
    t.InsertRow(0);
    EXPECT_EQ(Heights(t), (std::vector<float>{5, 5, 5, 8}));
    t.DeleteRow(1);
    EXPECT_EQ(Heights(t), (std::vector<float>{5, 5, 8}));
    t.EqualizeRowHeights();
    EXPECT_EQ(Heights(t), (std::vector<float>{6, 6, 6}));

    try {
        t.DeleteCol(4);
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("DeleteCol: index außerhalb des zulässigen Bereichs"));
    }
    EXPECT_THROW(t.DeleteRow(-1), std::out_of_range);
    EXPECT_EQ(t.ColCount(), 4);
}

// The columns always fill the box: resizing scales them, sums of 0 are left alone, and the
// only column of a table keeps a width it can be scaled back from.
TEST_F(RTFTabelleTest, ColumnsAndRowsScaleWithTheBox)
{
    auto table = MakeTable(&FDoc, 10, 10, 60, 15);
    TRTFTabelleData& t = table->TableData();
    t.SetColWidth(0, 10);
    t.SetColWidth(1, 20);
    t.SetColWidth(2, 30);
    table->SetWidth(120);
    EXPECT_EQ(Widths(t), (std::vector<float>{20, 40, 60}));
    table->SetHeight(30);
    EXPECT_EQ(Heights(t), (std::vector<float>{10, 10, 10}));

    for (int c = 0; c < 3; ++c)
        t.SetColWidth(c, 0);
    table->SetWidth(50);
    EXPECT_EQ(Widths(t), (std::vector<float>{0, 0, 0}));

    t.DeleteCol(2);
    t.DeleteCol(1);
    table->SetWidth(0);
    EXPECT_FLOAT_EQ(t.ColWidth(0), kMinSingleColumnWidth);
    table->SetWidth(25);
    EXPECT_FLOAT_EQ(t.ColWidth(0), 25);
}

TEST_F(RTFTabelleTest, RecordAndSnapshotRoundTripByteForByte)
{
    auto table = MakeTable(&FDoc, 10, 10, 70, 18);
    TRTFTabelleData& t = table->TableData();
    t.InsertCol(3);
    t.SetColWidth(0, 7.3f);
    t.SetCell(0, 0, CellRTF(QStringLiteral("Größe")));
    t.SetCell(3, 2, CellRTF(QStringLiteral("Preis €")));
    t.SetGridColWidth(0, 120);
    t.RebuildDrawers();
    table->SetAngle(30);
    table->SetWidth(71.3);

    const QByteArray bytes = Written(*table);
    EXPECT_EQ(std::uint8_t(bytes[0]), fcRTFTabelle);
    TMemoryStream block;
    t.WriteToStream(block);
    EXPECT_TRUE(bytes.endsWith(block.Data())); // the block right after the rectangle

    TMemoryStream in(bytes);
    TEtikettFiler filer;
    filer.FStream = &in;
    TReadFigureResult r = ReadFigure(filer, &FDoc);
    ASSERT_NE(r.Figure, nullptr);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(r.Figure->Kind(), fkRTFTabelle);
    EXPECT_EQ(Written(*r.Figure), bytes);
    EXPECT_EQ(Written(*table->Clone()), bytes);

    TMemoryStream snapshot;
    table->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TRTFTabelle>(&FDoc);
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(snapshot.Remaining(), 0);
    EXPECT_EQ(Written(*copy), bytes);

    const QJsonObject fields = DescribeFigure(*r.Figure);
    EXPECT_EQ(fields["columns"].toInt(), 4);
    EXPECT_EQ(fields["rows"].toInt(), 3);
    EXPECT_EQ(fields["cells"].toArray()[0].toArray()[0].toString(), QStringLiteral("Größe"));
    EXPECT_EQ(fields["cells"].toArray()[2].toArray()[3].toString(), QStringLiteral("Preis €"));
}

// A record written by hand from the layout: the widths are rescaled to the stored box, the
// cells load and draw.
TEST_F(RTFTabelleTest, AHandWrittenTableLoadsRescaledAndDraws)
{
    TRawRecord r;
    r.Byte(fcRTFTabelle).RectangleHeader(40, 20, 60, 20, 0);
    TRawTable block;
    block.Int(1).Int(2).Int(2);
    block.Single(10).Single(20);   // widths sum to 30 against a box of 60
    block.Single(4).Single(6);     // heights sum to 10 against 20
    block.Int(-1).Int(0);          // grid widths never set
    block.Int(-1).Int(0);
    block.Single(20).Single(5);
    block.Str(R"({\rtf1\ansi{\fonttbl{\f0 Liberation Sans;}}\f0\fs28 Name\par})")
        .Str("")
        .Str("")
        .Str(R"({\rtf1\ansi{\fonttbl{\f0 Liberation Sans;}}\f0\fs28 Wert\par})");
    r.Bytes(block.Data);

    TMemoryStream in(r.Data);
    TEtikettFiler filer;
    filer.FStream = &in;
    TReadFigureResult read = ReadFigure(filer, &FDoc);
    ASSERT_NE(read.Figure, nullptr);
    EXPECT_EQ(in.Remaining(), 0);
    auto* table = dynamic_cast<TRTFTabelle*>(read.Figure.get());
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Widths(table->TableData()), (std::vector<float>{20, 40}));
    EXPECT_EQ(Heights(table->TableData()), (std::vector<float>{8, 12}));
    EXPECT_EQ(DescribeFigure(*table)["cells"].toArray()[1].toArray()[1].toString(), QStringLiteral("Wert"));

    // 4 pixels per mm: the box spans 40 ... 280 x 40 ... 120; the column boundary lies at
    // x = 120 and the row boundary at y = 72.
    TBmpScaleCanvas canvas(320, 160);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    table->Print(canvas);
    const QImage image = canvas.Snapshot();
    EXPECT_LT(qGray(image.pixel(120, 100)), 128);            // the boundary between the columns
    EXPECT_LT(qGray(image.pixel(200, 72)), 128);             // between the rows
    EXPECT_GT(DarkPixels(image, QRect(44, 44, 70, 24)), 20);  // "Name"
    EXPECT_GT(DarkPixels(image, QRect(124, 76, 150, 40)), 20); // "Wert"
    EXPECT_EQ(DarkPixels(image, QRect(124, 44, 150, 24)), 0);  // the empty cell
}

TEST_F(RTFTabelleTest, DamagedCountsAreRefused)
{
    struct TCase {
        const char* what;
        std::int32_t cols, rows;
    } cases[] = {
        {"no columns", 0, 2},
        {"negative rows", 2, -1},
        {"beyond the cap", kMaxTableColumns + 1, 1},
        {"beyond the bytes left", 2, 5000},
        {"cells beyond the bytes left", 1000, 9000},
    };
    for (const TCase& c : cases) {
        TRawRecord r;
        r.Byte(fcRTFTabelle).RectangleHeader(40, 20, 60, 20, 0);
        TRawTable block;
        block.Int(1).Int(c.cols).Int(c.rows);
        for (int i = 0; i < 8; ++i)
            block.Single(5);
        r.Bytes(block.Data);
        TMemoryStream in(r.Data);
        TEtikettFiler filer;
        filer.FStream = &in;
        EXPECT_THROW(ReadFigure(filer, &FDoc), EReadError) << c.what;
    }
}

// Cells without room for their text stay empty; a clear pen prints no grid but shows a
// dotted silver guide on the screen.
TEST_F(RTFTabelleTest, NarrowCellsDrawNothingAndAClearPenPrintsNoGrid)
{
    auto table = MakeTable(&FDoc, 5, 5, 40, 20);
    TRTFTabelleData& t = table->TableData();
    t.SetColWidth(0, 0.5f); // narrower than the cell padding
    t.SetColWidth(1, 0);
    t.SetColWidth(2, 39.5f);
    for (int c = 0; c < 2; ++c)
        t.SetCell(c, 0, CellRTF(QStringLiteral("XXXXXXXX"), clBlack, 20));
    t.RebuildDrawers();
    table->SetPenStyle(5);
    TBmpScaleCanvas canvas(240, 140);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    table->Print(canvas);
    const QImage image = canvas.Snapshot();
    EXPECT_EQ(DarkPixels(image, image.rect()), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_TRUE(IsWhite(image.pixel(x, y))) << x << "," << y;

    FDoc.Device.Clear();
    table->Paint();
    int guides = 0;
    for (const TRecordedCall& call : FDoc.Device.Calls())
        if (call.Name == QLatin1String("LineTo")) {
            EXPECT_EQ(call.Pen.Style, TPenStyle::psDot);
            EXPECT_EQ(call.Pen.Color, TColor(0xC0C0C0));
            ++guides;
        }
    EXPECT_EQ(guides, 4 + 4);
}

// The box narrower than the columns: horizontal lines stop at the box, vertical ones are
// drawn at every boundary.
TEST_F(RTFTabelleTest, GridLinesFollowTheColumnsAndStopAtTheBox)
{
    TRTFTabelleData t;
    TRecordingCanvas device;
    TScaleCanvas canvas(device);
    canvas.SetPixelsPerMMX(1);
    canvas.SetPixelsPerMMY(1);
    device.Pen = TPen{clBlack, 1, TPenStyle::psSolid};
    t.Draw(canvas, 0, 15, 40, 7.5, 20); // box 0 ... 40 x 0 ... 15, columns to 60
    std::vector<std::pair<TPoint, TPoint>> lines;
    TPoint from{};
    for (const TRecordedCall& call : device.Calls()) {
        if (call.Name == QLatin1String("MoveTo"))
            from = TPoint{call.Args[0], call.Args[1]};
        else if (call.Name == QLatin1String("LineTo"))
            lines.emplace_back(from, TPoint{call.Args[0], call.Args[1]});
    }
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[3].first.X, 60);   // the last column boundary, beyond the box
    EXPECT_EQ(lines[3].second.Y, 15);
    for (std::size_t i = 4; i < 8; ++i)
        EXPECT_EQ(lines[i].second.X, 40) << i; // horizontal lines end at the box
}

TEST_F(RTFTabelleTest, FormatCommandsReachEveryFilledCell)
{
    auto table = MakeTable(&FDoc, 5, 5, 60, 15);
    TRTFTabelleData& t = table->TableData();
    t.SetCell(0, 0, CellRTF(QStringLiteral("eins")));
    t.SetCell(2, 1, CellRTF(QStringLiteral("zwei")));
    t.RebuildDrawers();
    EXPECT_FALSE(table->SetFontColor(0xFFFFFFFFu));
    EXPECT_TRUE(table->SetFontName(QStringLiteral("DejaVu Serif")));
    EXPECT_TRUE(table->SetFontStyle(fsBold, 1));
    EXPECT_TRUE(table->SetFontColor(RGB(200, 0, 0)));
    for (auto [c, r] : {std::pair{0, 0}, std::pair{2, 1}}) {
        TRTFBasicDrawer reader;
        reader.SetRTF(t.GetCell(c, r));
        bool sawWord = false;
        for (const TRTFToken& token : reader.TokenList())
            if (token.Kind == rtkWord) {
                sawWord = true;
                EXPECT_EQ(token.FontName, QStringLiteral("DejaVu Serif"));
                EXPECT_TRUE(token.FontStyle & fsBold);
                EXPECT_EQ(token.FontColor, RGB(200, 0, 0));
            }
        EXPECT_TRUE(sawWord);
    }
    EXPECT_TRUE(t.GetCell(1, 1).isEmpty());
    EXPECT_EQ(DescribeFigure(*table)["cells"].toArray()[1].toArray()[2].toString(), QStringLiteral("zwei"));
}

// On OK the box takes the table's size with its top-left corner kept, also when turned;
// cancelling changes nothing.
TEST_F(RTFTabelleTest, EditFitsTheBoxToTheTable)
{
    bool accept = false;
    SetRTFTableDialogHandler([&](TRTFTabelleData& t) {
        t.InsertCol(3);
        t.SetCell(0, 0, CellRTF(QStringLiteral("neu")));
        return accept;
    });
    auto table = MakeTable(&FDoc, 10, 20, 60, 15);
    const QByteArray before = Written(*table);
    EXPECT_FALSE(table->Edit());
    EXPECT_EQ(Written(*table), before);

    accept = true;
    ASSERT_TRUE(table->Edit());
    EXPECT_EQ(table->TableData().ColCount(), 4);
    EXPECT_DOUBLE_EQ(table->Width(), 80);
    EXPECT_DOUBLE_EQ(table->GetLeft(), 10);
    EXPECT_DOUBLE_EQ(table->GetTop(), 20);
    EXPECT_EQ(table->TableData().DrawerCount(), 12);

    // Turned: the box's top-left corner, turned with it, stays where it was.
    auto turned = MakeTable(&FDoc, 10, 20, 80, 15);
    turned->SetAngle(60);
    auto corner = [](const TFigure& f) {
        TTransform turn;
        turn.SetCentre(f.CenterX(), f.CenterY());
        turn.Rotate(f.Angle());
        return turn.Map(f.GetLeft(), f.GetTop());
    };
    const TFloatPoint start = corner(*turned);
    ASSERT_TRUE(turned->Edit());
    EXPECT_NEAR(turned->Width(), 80.0 * 4 / 3, 1e-4);
    const TFloatPoint end = corner(*turned);
    EXPECT_NEAR(end.X, start.X, 1e-4);
    EXPECT_NEAR(end.Y, start.Y, 1e-4);
}

TEST_F(RTFTabelleTest, TablesMatchTheirReferenceImage)
{
    auto plain = MakeTable(&FDoc, 2, 2, 50, 15);
    TRTFTabelleData& t = plain->TableData();
    t.SetColWidth(0, 10);
    t.SetColWidth(1, 20);
    t.SetColWidth(2, 30);
    plain->Recalc();
    // 8 points fit the 4 mm inside a 5 mm row.
    t.SetCell(0, 0, CellRTF(QStringLiteral("Nr"), clBlack, 8));
    t.SetCell(1, 0, CellRTF(QStringLiteral("Artikel"), RGB(0, 0, 160), 8));
    t.SetCell(2, 1, CellRTF(QStringLiteral("Preis"), RGB(160, 0, 0), 8));
    t.RebuildDrawers();
    plain->SetPenWidth(0.3f);
    plain->SetPenColor(clBlack);
    plain->SetFillColor(RGB(255, 255, 200));

    auto turned = MakeFigure<TRTFTabelle>(&FDoc);
    turned->Assign(*plain);
    turned->SetCenterX(30);
    turned->SetCenterY(30);
    turned->SetAngle(20);
    turned->SetFillColor(1);

    TBmpScaleCanvas canvas(240, 176);
    canvas.SetPixelsPerMMX(4);
    canvas.SetPixelsPerMMY(4);
    plain->Print(canvas);
    turned->Print(canvas);
    EXPECT_TRUE(MatchesReference(canvas.Snapshot(), QStringLiteral("rtf_table")));
}
