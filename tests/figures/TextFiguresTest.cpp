#include <gtest/gtest.h>

#include <QJsonObject>

#include "FigureTestSupport.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/TFeldListe.h"
#include "fields/TSuchTabelle.h"
#include "figures/FieldText.h"
#include "figures/RotateText.h"
#include "figures/Text.h"
#include "figures/TextDrawing.h"
#include "platform/Errors.h"
#include "platform/RecordingCanvas.h"
#include "support/RawRecord.h"

namespace {

void SetUpText(TText& t)
{
    t.SetCenterX(40);
    t.SetCenterY(25);
    t.SetWidth(60);
    t.SetHeight(20);
    t.SetAngle(10);
    t.SetFontName("Liberation Serif");
    t.SetFontSize(14);
    t.SetFontColor(0x00123456);
    t.SetFontStyle(fsBold | fsUnderline, 0);
    t.SetTextAlignment(2, 0);
    t.SetText("Zeile eins\r\nZeile zwei mit {LFDNR} und Ä");
}

QByteArray Written(TFigure& figure, TLabelDocument& doc)
{
    TFilerFixture io;
    io.Filer.FCurrentDesign = &doc.Design(0);
    figure.WriteToFiler(io.Filer);
    return io.Stream.Data();
}

std::unique_ptr<TFigure> ReadBack(const QByteArray& bytes, TLabelDocument& doc, bool old = false)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FOldFormat = old;
    filer.FCurrentDesign = &doc.Design(0);
    TReadFigureResult r = ReadFigure(filer, &doc);
    EXPECT_EQ(stream.Remaining(), 0);
    return std::move(r.Figure);
}

// The record read by a figure of the class its code names, without the factory's
// conversions of old kinds.
std::unique_ptr<TFigure> ReadOwnClass(const QByteArray& bytes, TLabelDocument& doc, bool old = false)
{
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FOldFormat = old;
    filer.FCurrentDesign = &doc.Design(0);
    std::unique_ptr<TFigure> f = TFigureFactory::Instance().Create(std::uint8_t(bytes[0]), &doc);
    stream.SetPosition(1);
    f->ReadData(filer);
    EXPECT_EQ(stream.Remaining(), 0);
    return f;
}

} // namespace

TEST(TextRecords, EveryTextClassRoundTripsByteExactly)
{
    TLabelDocument doc;
    const int id = doc.Design(0).Fields().AddField("Kunde", "Meier");
    std::vector<std::unique_ptr<TText>> figures;
    figures.push_back(MakeFigure<TText>(&doc));
    auto rotate = MakeFigure<TRotateText>(&doc);
    rotate->SetRotTextStyle(1);
    rotate->SetKerning(2.5);
    figures.push_back(std::move(rotate));
    auto field = MakeFigure<TFieldText>(&doc);
    field->SetFieldId(QString::number(id));
    figures.push_back(std::move(field));

    for (auto& f : figures) {
        SetUpText(*f);
        const QByteArray bytes = Written(*f, doc);
        std::unique_ptr<TFigure> back = ReadOwnClass(bytes, doc);
        ASSERT_NE(back, nullptr) << f->ClassName().toStdString();
        EXPECT_EQ(back->ClassName(), f->ClassName());
        EXPECT_EQ(Written(*back, doc), bytes) << f->ClassName().toStdString();
        const auto& text = dynamic_cast<const TText&>(*back);
        EXPECT_EQ(text.Text(), f->Text());
        EXPECT_EQ(text.Font().Name, "Liberation Serif");
        EXPECT_EQ(text.Font().Size(), 14);
        EXPECT_EQ(text.Font().Style, unsigned(fsBold | fsUnderline));
        EXPECT_EQ(text.HAlign(), 2);
        EXPECT_EQ(text.VAlign(), 0);

        // The undo snapshot holds the same.
        TMemoryStream snapshot;
        f->WriteSnapshot(snapshot);
        std::unique_ptr<TFigure> copy = f->Clone();
        snapshot.SetPosition(0);
        copy->ReadSnapshot(snapshot);
        EXPECT_EQ(Written(*copy, doc), bytes);
    }
    // The field text's record names its field and value, and binds to it again.
    EXPECT_TRUE(Written(*figures[2], doc).contains("Meier"));
}

TEST(TextRecords, OldGenerationTextIsReadFromItsRawBytes)
{
    TLabelDocument doc;
    TRawRecord r(true);
    r.Byte(fcText).RectangleHeader(30, 20, 50, 10, 0);
    r.Str("Arial").Int(12).Long(0xFF).Bool(true).Bool(false).Bool(false).Bool(true).Int(0).Int(2);
    r.Long(9).Byte(0x55).Bytes(QByteArray("Gr\xfc\xdf" "e\0xyz", 9));
    std::unique_ptr<TFigure> f = ReadOwnClass(r.Data, doc, true);
    ASSERT_NE(f, nullptr);
    const auto& text = dynamic_cast<const TText&>(*f);
    EXPECT_EQ(text.Text(), QString::fromUtf8("Grüße")); // up to the first zero byte
    EXPECT_EQ(text.Font().Style, unsigned(fsBold | fsStrikeOut));
    EXPECT_EQ(text.Font().Color, 0xFFu);
    EXPECT_EQ(text.VAlign(), 2);

    // Written again in the current generation, it reads back the same.
    const QByteArray current = Written(*f, doc);
    EXPECT_EQ(Written(*ReadOwnClass(current, doc), doc), current);
}

TEST(TextRecords, OldTextLengthsAreCheckedAgainstTheBytesLeft)
{
    for (std::int32_t n : {-1, 6, 0x7fffffff}) {
        TLabelDocument doc;
        TRawRecord r(true);
        r.Byte(fcText).RectangleHeader(30, 20, 50, 10, 0);
        r.Str("Arial").Int(12).Long(0).Bool(false).Bool(false).Bool(false).Bool(false).Int(0).Int(0);
        r.Long(n).Byte(0).Bytes("Hallo"); // five bytes after the skipped one
        TMemoryStream stream(r.Data);
        TEtikettFiler filer;
        filer.FStream = &stream;
        filer.FOldFormat = true;
        EXPECT_THROW(ReadFigure(filer, &doc), EReadError) << n;
    }
}

TEST(FieldTexts, StoredFieldsAreAddedOrBoundByName)
{
    TLabelDocument doc;
    TFeldListe& fields = doc.Design(0).Fields();
    fields.Clear();
    const int existing = fields.AddField("Name", "");
    const int filled = fields.AddField("Ort", "Berlin");

    auto record = [](const QByteArray& name, const QByteArray& value) {
        TRawRecord r;
        r.Byte(fcFieldText).RectangleHeader(30, 20, 50, 10, 0);
        r.Str("Arial").Int(12).Long(0).Bool(false).Bool(false).Bool(false).Bool(false).Int(1).Int(1).Str("");
        return r.Str("999").Str(name).Str(value).Data;
    };
    auto id = [&](const QByteArray& bytes) {
        std::unique_ptr<TFigure> f = ReadBack(bytes, doc);
        return dynamic_cast<TFieldText&>(*f).FieldId();
    };
    // Missing: added with the stored value; a second text with that name shares it.
    const QString added = id(record("Telefon", "123"));
    EXPECT_EQ(fields.NameOf(added), "Telefon");
    EXPECT_EQ(fields.ValueOf(added), "123");
    EXPECT_EQ(id(record("Telefon", "456")), added);
    EXPECT_EQ(fields.ValueOf(added), "123");
    // Present and empty: takes the stored value; present and filled: keeps its own.
    EXPECT_EQ(id(record("Name", "Meier")), QString::number(existing));
    EXPECT_EQ(fields.ValueOf(existing), "Meier");
    EXPECT_EQ(id(record("Ort", "Hamburg")), QString::number(filled));
    EXPECT_EQ(fields.ValueOf(filled), "Berlin");
}

namespace {
// A document with a recording screen canvas, 4 pixels per mm.
struct TTextDocument : TLabelDocument {
    TTextDocument() : Canvas(Device)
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

TEST(TextFigures, PlaceholdersAreSubstitutedWhenPrinting)
{
    TTextDocument doc;
    doc.Design(0).SearchTable().SetValue("LFDNR", "42");
    auto text = MakeFigure<TText>(&doc);
    text->SetCenterX(40);
    text->SetCenterY(20);
    text->SetWidth(70);
    text->SetHeight(20);
    text->SetText("Nr. {LFDNR}");
    text->Print(doc.Canvas);
    EXPECT_EQ(doc.Texts(), QStringList{"Nr. 42"});
    EXPECT_EQ(text->DisplayText(), "Nr. 42");

    // Export canvases show the text as entered.
    doc.Device.Clear();
    text->PaintTo(doc.Canvas);
    EXPECT_EQ(doc.Texts(), QStringList{"Nr. {LFDNR}"});
}

TEST(TextFigures, FieldTextShowsItsFieldAndPrintsOnlyForAnEngine)
{
    TTextDocument doc;
    const int id = doc.Design(0).Fields().AddField("Kunde", "Frau {LFDNR}");
    auto field = MakeFigure<TFieldText>(&doc);
    field->SetCenterX(40);
    field->SetCenterY(20);
    field->SetWidth(70);
    field->SetHeight(20);
    field->SetFieldId(QString::number(id));
    EXPECT_EQ(field->GetFieldName(), "Kunde");
    field->PaintTo(doc.Canvas);
    EXPECT_EQ(doc.Texts(), QStringList{"Frau {LFDNR}"});
    doc.Device.Clear();
    field->Print(doc.Canvas); // no print engine: nothing
    EXPECT_TRUE(doc.Device.Calls().empty());

    field->SetFieldId("123456");
    doc.Device.Clear();
    field->PaintTo(doc.Canvas);
    EXPECT_EQ(doc.Texts(), QStringList{TFeldListe::NotFoundText()});
}

TEST(TextFigures, FieldChoiceTakesTheChosenFieldAndItsValue)
{
    TTextDocument doc;
    TFeldListe& fields = doc.Design(0).Fields();
    fields.Clear();
    fields.AddField("A", "1");
    const int b = fields.AddField("B", "2");
    auto field = MakeFigure<TFieldText>(&doc);
    EXPECT_FALSE(field->EditField()); // no dialog installed

    SetFieldChoiceDialog([](const QStringList& names, const QStringList&, int& selected, QString& value) {
        EXPECT_EQ(names, (QStringList{"A", "B"}));
        EXPECT_EQ(selected, 0); // the text's own field is unknown: the first
        selected = 1;
        value = "neu";
        return true;
    });
    EXPECT_TRUE(field->EditField());
    EXPECT_EQ(field->FieldId(), QString::number(b));
    EXPECT_EQ(fields.ValueOf(b), "neu");
    SetFieldChoiceDialog([](const QStringList&, const QStringList&, int&, QString&) { return false; });
    EXPECT_FALSE(field->EditField());
    SetFieldChoiceDialog(nullptr);
}

TEST(TextFigures, InfoDescribesTextAndFont)
{
    TLabelDocument doc;
    auto text = MakeFigure<TText>(&doc);
    text->SetText("Hallo");
    const QJsonObject fields = DescribeFigure(*text);
    EXPECT_EQ(fields["text"].toString(), "Hallo");
    EXPECT_EQ(fields["fontName"].toString(), "Arial");
    EXPECT_EQ(fields["fontSize"].toInt(), 12);
    EXPECT_EQ(fields["fontStyle"].toInt(), int(fsBold | fsItalic));
}

namespace {
// Wrapped text on a recording canvas at 96 dpi in Liberation Sans 12 pt.
struct TWrapCanvas {
    TWrapCanvas()
    {
        Device.Font.Name = "Liberation Sans";
        Device.Font.Height = -16;
    }
    struct TLine {
        int X, Y;
        QString Text;
        bool Justified;
    };
    std::vector<TLine> Lines() const
    {
        std::vector<TLine> out;
        for (const TRecordedCall& c : Device.Calls())
            if (c.Name.startsWith("TextOut"))
                out.push_back({c.Args.at(0), c.Args.at(1), c.Text, c.Name == "TextOutAdvances"});
        return out;
    }
    TRecordingCanvas Device;
};
} // namespace

TEST(WrappedText, LinesBreakAtWordsAndLongWordsAreCut)
{
    TWrapCanvas c;
    const int first = c.Device.TextWidth("Wort");
    const int h = c.Device.GetTextMetrics().Height;
    TRect bounds;
    bool fits = true;
    // A box just wide enough for the first word: two lines, neither stretched.
    DrawWrappedText(c.Device, "Wort zwei", TRect{0, 0, first, 10 * h}, bounds, fits, wfJustify | wfTop, 0);
    auto lines = c.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, "Wort");
    EXPECT_FALSE(lines[0].Justified);
    EXPECT_EQ(lines[1].Text, "zwei");
    EXPECT_EQ(lines[1].Y, h);
    EXPECT_TRUE(fits);

    // A word wider than the box is cut; the rest goes on below.
    c.Device.Clear();
    const QString word = "Donaudampfschiff";
    const int w = c.Device.TextWidth(word.left(6));
    DrawWrappedText(c.Device, word, TRect{0, 0, w, 20 * h}, bounds, fits, wfLeft | wfTop, 0);
    lines = c.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].Text, word.left(6));
    QString joined;
    for (const auto& l : lines)
        joined += l.Text;
    EXPECT_EQ(joined, word);

    // Two line breaks in a row give one empty line.
    c.Device.Clear();
    DrawWrappedText(c.Device, "a\r\n\r\nb", TRect{0, 0, 200, 20 * h}, bounds, fits, wfLeft | wfTop, 0);
    lines = c.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].Y, 2 * h);
}

TEST(WrappedText, JustifiedLinesFillTheWidthAndTheLastDoesNot)
{
    TWrapCanvas c;
    const int width = c.Device.TextWidth("aaa bbb ccc");
    TRect bounds;
    bool fits = true;
    DrawWrappedText(c.Device, "aaa bbb ccc ddd", TRect{10, 0, 10 + width + 3, 400}, bounds, fits, wfJustify | wfTop,
                    0);
    const auto& calls = c.Device.Calls();
    ASSERT_EQ(calls.size(), 2u);
    ASSERT_EQ(calls[0].Name, "TextOutAdvances");
    int right = calls[0].Args.at(0);
    for (std::size_t k = 2; k < calls[0].Args.size(); ++k)
        right += calls[0].Args[k];
    EXPECT_EQ(right, 10 + width + 3);
    EXPECT_EQ(calls[1].Name, "TextOut");
    EXPECT_EQ(bounds.Left, 10);
    EXPECT_EQ(bounds.Right, 10 + width + 3);
}

TEST(WrappedText, VerticalCentringTurningAndOverflow)
{
    TWrapCanvas c;
    const int h = c.Device.GetTextMetrics().Height;
    TRect bounds;
    bool fits = true;
    DrawWrappedText(c.Device, "a\r\nb", TRect{0, 0, 200, 100}, bounds, fits, wfLeft | wfVCenter, 0);
    auto lines = c.Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Y, (100 - 2 * h) / 2);

    c.Device.Clear();
    DrawWrappedText(c.Device, "a", TRect{0, 0, 200, 100}, bounds, fits, wfLeft | wfTop, 90);
    ASSERT_EQ(c.Device.Calls().size(), 1u);
    EXPECT_EQ(c.Device.Calls()[0].Font.Escapement, -900);
    // (0, 0) turned clockwise about (100, 50).
    EXPECT_EQ(c.Device.Calls()[0].Args.at(0), 150);
    EXPECT_EQ(c.Device.Calls()[0].Args.at(1), -50);
    EXPECT_EQ(c.Device.Font.Escapement, 0);

    // Three lines in a box for two and a half: two are drawn and the text does not fit.
    c.Device.Clear();
    DrawWrappedText(c.Device, "a\r\nb\r\nc", TRect{0, 0, 200, 2 * h + h / 2}, bounds, fits, wfLeft | wfTop, 0);
    EXPECT_EQ(c.Lines().size(), 2u);
    EXPECT_FALSE(fits);
}

TEST(CircularText, EmptyTextDrawsNothingAndTextCoversItsArc)
{
    TWrapCanvas c;
    TRTFRing g;
    DrawCircularText(c.Device, TRect{0, 0, 400, 400}, 0, g, 1.2, "", 0, false);
    EXPECT_TRUE(c.Device.Calls().empty());
    EXPECT_EQ(g.Sweep, 0);

    DrawCircularText(c.Device, TRect{0, 0, 400, 400}, 0, g, 1.2, "Rund", 0, false);
    EXPECT_EQ(c.Device.Calls().size(), 4u);
    EXPECT_EQ(g.OuterRadius, 200);
    EXPECT_GT(g.Sweep, 0);
    // Over the top: every character above the centre.
    for (const TRecordedCall& call : c.Device.Calls())
        EXPECT_LT(call.Args.at(1), 200);

    c.Device.Clear();
    DrawCircularText(c.Device, TRect{0, 0, 400, 400}, 0, g, 1.2, "Rund", 0, true);
    EXPECT_EQ(c.Device.Calls().size(), 4u); // one filled outline per character
    for (const TRecordedCall& call : c.Device.Calls())
        EXPECT_TRUE(call.Name == "Polygon" || call.Name == "PolyPolygon") << call.Name.toStdString();
}
