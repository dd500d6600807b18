#include <gtest/gtest.h>

#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

#include "FigureTestSupport.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/TSuchTabelle.h"
#include "platform/RecordingCanvas.h"
#include "richtext/RTFText.h"
#include "richtext/RotateRTFText.h"
#include "settings/KtRegIniFile.h"
#include "support/RawRecord.h"

namespace {

const QByteArray kRtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hallo \\b Welt\\par zwei}";

QByteArray FloatBytes(float v)
{
    quint32 bits;
    std::memcpy(&bits, &v, 4);
    bits = qToLittleEndian(bits);
    return QByteArray(reinterpret_cast<const char*>(&bits), 4);
}

QByteArray Written(TFigure& figure)
{
    TFilerFixture io;
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

std::unique_ptr<TFigure> ReadBack(const QByteArray& bytes, TLabelDocument& doc)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FCurrentDesign = &doc.Design(0);
    TReadFigureResult r = ReadFigure(filer, &doc);
    EXPECT_EQ(stream.Remaining(), 0);
    return std::move(r.Figure);
}

// A rich text record written byte by byte with the given frame string.
QByteArray RawRichText(const QByteArray& frameString)
{
    TRawRecord r;
    r.Byte(fcRTFText).RectangleHeader(50, 30, 80, 20, 0).Int(2).Int(0).Str(frameString);
    return r.Data;
}

struct TRichDocument : TLabelDocument {
    TRichDocument() : Canvas(Device)
    {
        Canvas.SetPixelsPerMMX(4);
        Canvas.SetPixelsPerMMY(4);
    }
    QStringList Texts() const
    {
        QStringList out;
        for (const TRecordedCall& c : Device.Calls())
            if (c.Name.startsWith("TextOut"))
                out << c.Text;
        return out;
    }
    TRecordingCanvas Device;
    TScaleCanvas Canvas;
};

} // namespace

TEST(RichTextRecords, FrameStringAndRecordsRoundTripByteExactly)
{
    TLabelDocument doc;
    auto text = MakeFigure<TRTFText>(&doc);
    text->SetCenterX(50);
    text->SetCenterY(30);
    text->SetWidth(80);
    text->SetHeight(20);
    text->SetAngle(15);
    text->SetTextAlignment(2, 0);
    text->SetFrame(TRTFText::frChamfer, 3.5f);
    text->SetRTFText(kRtf);
    EXPECT_EQ(text->FrameString(), QByteArray("RAHMEN1") + char(1) + FloatBytes(3.5f) + kRtf);
    EXPECT_EQ(text->PlainText(), "Hallo Welt\nzwei");

    auto round = MakeFigure<TRotateRTFText>(&doc);
    round->SetWidth(60);
    round->SetRotTextStyle(1);
    round->SetKerning(1.35);
    round->SetFrame(TRTFText::frRound, 1.25f);
    round->SetRTFText("{\\rtf1\\ansi\\fs40 Rund\\'e4}");

    for (TRTFText* f : {static_cast<TRTFText*>(text.get()), static_cast<TRTFText*>(round.get())}) {
        const QByteArray bytes = Written(*f);
        EXPECT_EQ(std::uint8_t(bytes[0]), f->FileCode());
        std::unique_ptr<TFigure> back = ReadBack(bytes, doc);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->ClassName(), f->ClassName());
        EXPECT_EQ(Written(*back), bytes) << f->ClassName().toStdString();
        const auto& rich = dynamic_cast<const TRTFText&>(*back);
        EXPECT_EQ(rich.FrameShape(), f->FrameShape());
        EXPECT_EQ(rich.CornerSize(), f->CornerSize());
        EXPECT_EQ(rich.RTFText(), f->RTFText());
        EXPECT_EQ(rich.PlainText(), f->PlainText());

        TMemoryStream snapshot;
        f->WriteSnapshot(snapshot);
        std::unique_ptr<TFigure> copy = MakeFigure<TRotateRTFText>(&doc);
        if (f->FileCode() == fcRTFText)
            copy = MakeFigure<TRTFText>(&doc);
        snapshot.SetPosition(0);
        copy->ReadSnapshot(snapshot);
        EXPECT_EQ(Written(*copy), bytes);
        EXPECT_EQ(Written(*f->Clone()), bytes);
    }
    EXPECT_EQ(round->PlainText(), QString::fromUtf8("Rundä"));
}

// Prefix strings too short for the frame settings, odd values and strings without prefix.
TEST(RichTextRecords, FrameStringsAreReadSafely)
{
    TLabelDocument doc;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        QByteArray frame;
        int shape;
        float corner;
        QByteArray rtf;
    } cases[] = {
        {"RAHMEN1", 0, 2.0f, ""},
        {QByteArray("RAHMEN1") + char(2), 0, 2.0f, ""},
        {QByteArray("RAHMEN1") + char(1) + QByteArray(3, '\0'), 0, 2.0f, ""},
        {QByteArray("RAHMEN1") + char(9) + FloatBytes(nan) + kRtf, 2, 2.0f, kRtf},
        {QByteArray("RAHMEN1") + char(1) + FloatBytes(1e30f) + kRtf, 1, 1000.0f, kRtf},
        {QByteArray("RAHMEN1") + char(2) + FloatBytes(-4) + kRtf, 2, 0.0f, kRtf},
        {kRtf, 0, 2.0f, kRtf},
        {"{\\rtf1 unclosed", 0, 2.0f, "{\\rtf1 unclosed"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TFigure> f = ReadBack(RawRichText(c.frame), doc);
        ASSERT_NE(f, nullptr) << c.frame.toStdString();
        const auto& rich = dynamic_cast<const TRTFText&>(*f);
        EXPECT_EQ(rich.FrameShape(), c.shape) << c.frame.toStdString();
        EXPECT_EQ(rich.CornerSize(), c.corner) << c.frame.toStdString();
        EXPECT_EQ(rich.RTFText(), c.rtf);
        EXPECT_EQ(rich.HAlign(), 2);
    }
}

// Plain texts become rich text with zero margins and save as code 14; circular texts become
// round rich text with the spacing less 0.2.
TEST(RichTextRecords, OldTextFiguresAreConvertedWhenRead)
{
    TLabelDocument doc;
    TRawRecord r;
    r.Byte(fcText).RectangleHeader(60, 30, 100, 30, 10);
    r.Str("Arial").Int(20).Long(0x0000FF).Bool(true).Bool(false).Bool(true).Bool(false).Int(2).Int(0);
    r.Str("Zeile {eins}\r\nZeile \xc4");
    std::unique_ptr<TFigure> f = ReadBack(r.Data, doc);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->ClassName(), "TRTFText");
    const auto& rich = dynamic_cast<const TRTFText&>(*f);
    EXPECT_EQ(rich.PlainText(), QString::fromUtf8("Zeile {eins}\nZeile Ä"));
    EXPECT_EQ(rich.InnerLeft(), 0);
    EXPECT_EQ(rich.InnerTop(), 0);
    EXPECT_EQ(rich.InnerRight(), 0);
    EXPECT_EQ(rich.InnerBottom(), 0);
    EXPECT_EQ(rich.HAlign(), 2);
    EXPECT_EQ(rich.VAlign(), 0);
    EXPECT_EQ(rich.Width(), 100);
    EXPECT_EQ(rich.Angle(), 10);
    EXPECT_EQ(rich.TextFormat().FontName, "Arial");
    EXPECT_EQ(rich.TextFormat().FontSize, 20);
    EXPECT_EQ(rich.TextFormat().FontStyle, 1 | 512);
    EXPECT_EQ(rich.TextFormat().FontColor, TColor(0x0000FF));
    EXPECT_EQ(std::uint8_t(Written(*f)[0]), fcRTFText);

    TRawRecord c;
    c.Byte(fcRotateText).RectangleHeader(105, 150, 80, 80, 0);
    c.Str("Arial").Int(28).Long(0).Bool(false).Bool(false).Bool(false).Bool(false).Int(1).Int(1);
    c.Str("RUNDER TEXT").Int(1).Double(1.5);
    std::unique_ptr<TFigure> g = ReadBack(c.Data, doc);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->ClassName(), "TRotateRTFText");
    const auto& round = dynamic_cast<const TRotateRTFText&>(*g);
    EXPECT_EQ(round.PlainText(), "RUNDER TEXT");
    EXPECT_EQ(round.RotTextStyle(), 1);
    EXPECT_DOUBLE_EQ(round.Kerning(), 1.3);
    EXPECT_EQ(std::uint8_t(Written(*g)[0]), fcRotateRTFText);
}

TEST(RichTextFigures, PlaceholdersArePrintedWithTheirValuesAndExportedAsEntered)
{
    TRichDocument doc;
    doc.Design(0).SearchTable().SetValue("LFDNR", "42");
    auto text = MakeFigure<TRTFText>(&doc);
    text->SetCenterX(40);
    text->SetCenterY(20);
    text->SetWidth(70);
    text->SetHeight(20);
    text->SetPlainText("Nr. {LFDNR}");
    text->Print(doc.Canvas);
    EXPECT_TRUE(doc.Texts().join("").contains("42")) << doc.Texts().join("|").toStdString();
    EXPECT_EQ(text->PlainText(), "Nr. {LFDNR}");

    doc.Device.Clear();
    text->PaintTo(doc.Canvas);
    EXPECT_TRUE(doc.Texts().join("").contains("{LFDNR}")) << doc.Texts().join("|").toStdString();
}

TEST(RichTextFigures, FramesFollowTheirShapeAndCornersAreHeldToHalfTheBox)
{
    TRichDocument doc;
    auto text = MakeFigure<TRTFText>(&doc);
    text->SetCenterX(40);
    text->SetCenterY(20);
    text->SetWidth(40);
    text->SetHeight(10);
    text->SetPenStyle(0);
    struct Case {
        std::uint8_t shape;
        float corner;
        int points;
    } cases[] = {{TRTFText::frSquare, 2, 5}, {TRTFText::frChamfer, 2, 9}, {TRTFText::frRound, 2, 37}};
    for (const Case& c : cases) {
        text->SetFrame(c.shape, c.corner);
        doc.Device.Clear();
        text->PaintTo(doc.Canvas);
        const TRecordedCall* outline = nullptr;
        for (const TRecordedCall& call : doc.Device.Calls())
            if (call.Name == "Polyline")
                outline = &call;
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(int(outline->Args.size()), 2 * c.points) << int(c.shape);
    }
    // A chamfer larger than half the box is cut at half the shorter side: 5 mm = 20 pixels.
    text->SetFrame(TRTFText::frChamfer, 30);
    doc.Device.Clear();
    text->PaintTo(doc.Canvas);
    for (const TRecordedCall& call : doc.Device.Calls())
        if (call.Name == "Polyline") {
            // First point: left + c on the top edge; left is 20 mm = 80 pixels.
            EXPECT_EQ(call.Args[0], 80 + 20);
            EXPECT_EQ(call.Args[1], 60);
        }
}

TEST(RichTextFigures, WithoutFillAndFrameOnlyTheTextAndTheEdgesHit)
{
    TFakeFigureDocument doc;
    auto text = MakeFigure<TRTFText>(&doc);
    text->SetCenterX(50);
    text->SetCenterY(50);
    text->SetWidth(80);
    text->SetHeight(40);
    text->SetPlainText("Hallo");
    text->Paint();
    const TRTFText::TMMRect r = text->TextRect();
    ASSERT_LT(r.Left, r.Right);
    const TPoint inside{int((r.Left + r.Right) / 2 * 4), int((r.Top + r.Bottom) / 2 * 4)};
    EXPECT_TRUE(text->HitTest(inside));
    EXPECT_FALSE(text->HitTest(TPoint{int(15 * 4), int(35 * 4)}));
    EXPECT_TRUE(text->HitTest(TPoint{int(10 * 4) + 2, int(50 * 4)}));
    // With a frame the rectangle decides outside the text: the edges, not the inside.
    text->SetPenStyle(0);
    EXPECT_FALSE(text->HitTest(TPoint{int(15 * 4), int(35 * 4)}));
    EXPECT_TRUE(text->HitTest(TPoint{int(10 * 4), int(35 * 4)}));
}

TEST(RichTextFigures, RoundTextStaysSquareAndIsHitOnItsRing)
{
    TFakeFigureDocument doc;
    auto round = MakeFigure<TRotateRTFText>(&doc);
    round->SetCenterX(50);
    round->SetCenterY(50);
    round->SetWidth(40);
    EXPECT_EQ(round->Height(), 40);
    round->SetHeight(60);
    EXPECT_EQ(round->Width(), 60);
    round->SetFromPixelRect(0, 0, 160, 240);
    EXPECT_EQ(round->Width(), 40);
    EXPECT_EQ(round->Height(), 40);

    round->SetCenterX(50);
    round->SetCenterY(50);
    round->SetPlainText("RUNDER TEXT AM KREIS");
    round->Paint();
    const TRTFRing& ring = round->Ring();
    ASSERT_GT(ring.OuterRadius, ring.InnerRadius);
    // Over the top: the middle of the ring straight above the centre hits, the centre not.
    const int mid = (ring.InnerRadius + ring.OuterRadius) / 2;
    EXPECT_TRUE(round->HitTest(TPoint{200, 200 - mid}));
    EXPECT_FALSE(round->HitTest(TPoint{200, 200}));
    EXPECT_FALSE(round->HitTest(TPoint{200, 200 + mid}));
}

TEST(RichTextFigures, TemplatePropertiesListTheRtfLinesFormatAndRoundTextSettings)
{
    QTemporaryDir dir;
    TKtRegIniFile ini(dir.filePath("t.ini"));
    TLabelDocument doc;
    auto round = MakeFigure<TRotateRTFText>(&doc);
    round->SetRTFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\n\\f0\\fs28\\b Rund}");
    round->SetPlainText("Rund");
    round->SetKerning(1.256);
    round->SetRotTextStyle(1);
    round->SaveTemplateProperties(ini, "Fig1");
    const int lines = ini.ReadInteger("Fig1", "TextCount", 0);
    EXPECT_EQ(lines, round->RTFText().count('\n') + 1);
    QByteArray joined;
    for (int i = 0; i < lines; ++i)
        joined += (i ? "\n" : "") + ini.ReadString("Fig1", "Text" + QString::number(i), "").toLatin1();
    EXPECT_EQ(joined, round->RTFText());
    EXPECT_EQ(ini.ReadString("Fig1", "Kerning", "").replace(QLatin1Char(','), QLatin1Char('.')), "1.26");
    EXPECT_EQ(ini.ReadInteger("Fig1", "RotTextStyle", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Fig1", "HAlign", -1), 1);
    EXPECT_EQ(ini.ReadString("Fig1", "IsRTF", "").toLower() == "1" ||
                  ini.ReadString("Fig1", "IsRTF", "").toLower() == "true",
              true);
    EXPECT_EQ(ini.ReadString("Fig1", "FontItalic", "absent"), "absent");
}

// Format commands act on the whole text and keep its fields.
TEST(RichTextFigures, FormatCommandsChangeTheWholeTextAndKeepFields)
{
    TLabelDocument doc;
    auto text = MakeFigure<TRTFText>(&doc);
    text->SetRTFText("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs24 Nr. "
                     "{\\field{\\*\\fldinst LFDNR}{\\fldrslt 1}} \\f1\\b fett}");
    EXPECT_TRUE(text->SetFontName("Liberation Serif"));
    EXPECT_TRUE(text->SetFontSize(18));
    EXPECT_TRUE(text->SetFontStyle(fsItalic, 2));
    EXPECT_TRUE(text->SetFontColor(0x000000FF));
    const QByteArray before = text->RTFText();
    EXPECT_FALSE(text->SetFontColor(0xFFFFFFFFu));
    EXPECT_FALSE(text->SetFontStyle(fsBold, 7));
    EXPECT_EQ(text->RTFText(), before);

    int fields = 0;
    for (const TRTFToken& t : text->Drawer().TokenList()) {
        if (t.Kind != rtkWord && t.Kind != rtkField)
            continue;
        fields += t.Kind == rtkField && t.FieldName == "LFDNR";
        EXPECT_EQ(t.FontName, "Liberation Serif");
        EXPECT_EQ(t.FontSize, 18);
        EXPECT_TRUE(t.FontStyle & fsItalic);
        EXPECT_EQ(t.FontColor, TColor(0x0000FF));
        // Only italic was set: bold stays where it was.
        EXPECT_EQ(bool(t.FontStyle & fsBold), t.Text == "fett") << t.Text.toStdString();
    }
    EXPECT_EQ(fields, 1);
    EXPECT_EQ(text->TextFormat().FontName, "Liberation Serif");
    EXPECT_EQ(text->TextFormat().FontSize, 18);
    EXPECT_EQ(text->TextFormat().FontStyle, 2);

    // Bold, italic and underline together from one style.
    text->SetFontStyle(fsBold | fsUnderline, 0);
    EXPECT_EQ(text->TextFormat().FontStyle, 1 | 512);
}
