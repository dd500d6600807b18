#include <gtest/gtest.h>

#include <QJsonObject>
#include <limits>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/Zaehlerfeld.h"
#include "figures/FigureFactory.h"
#include "platform/MemoryStream.h"
#include "support/RawRecord.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

QByteArray Written(TFigure& figure)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    figure.WriteToFiler(filer);
    return stream.Data();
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

TZaehlerfeld& AddCounter(TLabelDocument& doc, const TCounterSettings& settings)
{
    auto counter = MakeFigure<TZaehlerfeld>(&doc);
    counter->SetCenterX(30);
    counter->SetCenterY(10);
    counter->SetWidth(50);
    counter->SetHeight(10);
    counter->SetSettings(settings);
    TZaehlerfeld& ref = *counter;
    doc.Design(0).AddFigure(std::move(counter), false);
    return ref;
}

// One job of n labels through the design's print hooks, as the print engine calls them.
QStringList PrintJob(TEinzelEtikett& design, TZaehlerfeld& counter, int labels, bool restore)
{
    QStringList printed;
    design.StartPrintJob(false);
    for (int i = 0; i < labels; ++i) {
        design.BeforeLabel(false);
        printed << counter.PlainText();
        design.AfterLabel(false);
    }
    design.EndPrintJob(restore);
    return printed;
}

} // namespace

TEST(CounterFormat, PadsByCodeAndSaturates)
{
    struct TCase {
        std::int32_t value;
        std::int32_t digits;
        const char* expected;
    } cases[] = {
        {8, 2, "A-08#"},
        {10, 2, "A-10#"},
        {8, 0, "A-8#"},
        {123, 2, "A-123#"},
        {-3, 2, "A--03#"},
        {kMin, 0, "A--2147483648#"},
        {5, -4, "A-5#"},                         // negative digits: as many as needed
        {7, 50, "A-00000000000000000007#"},      // held at 20 digits
        {7, kMax, "A-00000000000000000007#"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatCounter(c.value, "A-", "#", c.digits), QString::fromLatin1(c.expected))
            << c.value << " " << c.digits;
    // A percent sign or a pattern in prefix and postfix is plain text.
    EXPECT_EQ(FormatCounter(1, "%s%d", "%n", 3), "%s%d001%n");

    EXPECT_EQ(AdvanceCounter(kMax - 1, 5), kMax);
    EXPECT_EQ(AdvanceCounter(kMin + 1, -5), kMin);
    EXPECT_EQ(AdvanceCounter(-3, 4), 1);
}

TEST(CounterPrinting, AdvancesPerLabelAndKeepsOrRestoresTheStartValue)
{
    {
        TLabelDocument doc;
        doc.Design(0).SetUndoSuspended(true);
        TZaehlerfeld& counter = AddCounter(doc, {"A-", "", 8, 1, 2, true});
        TZaehlerfeld& down = AddCounter(doc, {"", "", -1, -2, 2, false});
        doc.SetModified(false);
        EXPECT_EQ(PrintJob(doc.Design(0), counter, 3, false), (QStringList{"A-08", "A-09", "A-10"}));
        EXPECT_EQ(counter.Value(), 11);
        EXPECT_EQ(counter.PlainText(), "A-11");
        EXPECT_TRUE(doc.Modified());
        // The other counter went down by its own step and came back.
        EXPECT_EQ(down.Value(), -1);
        EXPECT_EQ(down.PlainText(), "-01");
        // The next job continues.
        EXPECT_EQ(PrintJob(doc.Design(0), counter, 2, false), (QStringList{"A-11", "A-12"}));
        // A cancelled or failed job (and a preview) goes back to where it started.
        doc.SetModified(false);
        EXPECT_EQ(PrintJob(doc.Design(0), counter, 4, true).first(), "A-13");
        EXPECT_EQ(counter.Value(), 13);
        EXPECT_EQ(counter.PlainText(), "A-13");
        EXPECT_FALSE(doc.Modified());
    }
    {
        TLabelDocument doc;
        doc.Design(0).SetUndoSuspended(true);
        TZaehlerfeld& counter = AddCounter(doc, {"", "", 1, 1, 0, false});
        doc.SetModified(false);
        EXPECT_EQ(PrintJob(doc.Design(0), counter, 5, false).last(), "5");
        EXPECT_EQ(counter.Value(), 1);
        EXPECT_FALSE(doc.Modified());
        // At the end of the range the counter stays there.
        counter.SetSettings({"", "", kMax - 1, 1, 0, true});
        EXPECT_EQ(PrintJob(doc.Design(0), counter, 3, false),
                  (QStringList{"2147483646", "2147483647", "2147483647"}));
    }
}

TEST(CounterRecords, RecordAndSnapshotRoundTripByteExactly)
{
    TLabelDocument doc;
    auto counter = MakeFigure<TZaehlerfeld>(&doc);
    EXPECT_EQ(counter->PlainText(), QString::fromUtf8("Zählerfeld"));
    counter->SetCenterX(40);
    counter->SetWidth(60);
    counter->SetHeight(12);
    counter->SetFontSize(20);
    counter->SetSettings({QString::fromUtf8("Nr. ä"), "/x", -42, 7, 5, false});
    EXPECT_EQ(counter->PlainText(), QString::fromUtf8("Nr. ä-00042/x"));

    const QByteArray bytes = Written(*counter);
    EXPECT_EQ(std::uint8_t(bytes[0]), fcZaehlerfeld);
    TRawRecord tail;
    tail.Int(100).Str("Nr. \xe4").Str("/x").Int(-42).Int(7).Int(5).Bool(false);
    EXPECT_TRUE(bytes.endsWith(tail.Data));

    std::unique_ptr<TFigure> back = ReadBack(bytes, doc);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->Kind(), fkZaehlerfeld);
    EXPECT_EQ(Written(*back), bytes);
    EXPECT_EQ(static_cast<TZaehlerfeld&>(*back).PlainText(), counter->PlainText());
    EXPECT_EQ(static_cast<TZaehlerfeld&>(*back).TextFormat().FontSize, 20);
    EXPECT_EQ(Written(*counter->Clone()), bytes);

    TMemoryStream snapshot;
    counter->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TZaehlerfeld>(&doc);
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(snapshot.Remaining(), 0);
    EXPECT_EQ(Written(*copy), bytes);

    const QJsonObject fields = DescribeFigure(*back);
    EXPECT_EQ(fields["value"].toInt(), -42);
    EXPECT_EQ(fields["digits"].toInt(), 5);
    EXPECT_EQ(fields["text"].toString(), counter->PlainText());
}

// A record from another writer: its own RTF and a digit count no dialog offers. The text is
// formatted from the settings; the stored digits stay as they were.
TEST(CounterRecords, ForeignRecordsAreFormattedFromTheirSettings)
{
    TRawRecord r;
    r.Byte(fcZaehlerfeld).RectangleHeader(50, 30, 80, 20, 0).Int(1).Int(1);
    // Square corners of 2 mm (binary32 0x40000000).
    QByteArray frame("RAHMEN1");
    frame.append(4, '\0').append('\x40');
    r.Str(frame + "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs36 alt}");
    r.Int(0).Str("L").Str("").Int(12).Int(3).Int(999).Bool(true);
    TLabelDocument doc;
    std::unique_ptr<TFigure> back = ReadBack(r.Data, doc);
    ASSERT_NE(back, nullptr);
    auto& counter = static_cast<TZaehlerfeld&>(*back);
    EXPECT_EQ(counter.PlainText(), "L00000000000000000012");
    EXPECT_EQ(counter.TextFormat().FontSize, 18);
    EXPECT_EQ(counter.Settings().Digits, 999);
    EXPECT_TRUE(Written(counter).endsWith(TRawRecord().Int(100).Str("L").Str("").Int(12).Int(3).Int(999).Bool(true).Data));

    // Cut short inside the counter's part: a damaged record.
    TLabelDocument other;
    TMemoryStream stream(r.Data.left(r.Data.size() - 5));
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FCurrentDesign = &other.Design(0);
    EXPECT_THROW(ReadFigure(filer, &other), EReadError);
}
