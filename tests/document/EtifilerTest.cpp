#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "document/Etifiler.h"
#include "document/uStreamHelp.h"
#include "platform/Errors.h"
#include "support/FakeUiServices.h"

namespace {
QByteArray Bytes(std::initializer_list<int> bytes)
{
    QByteArray out;
    for (int b : bytes)
        out.append(char(b));
    return out;
}

struct FilerFixture : ::testing::Test {
    TMemoryStream stream;
    TEtikettFiler filer;
    void SetUp() override
    {
        filer.FStream = &stream;
        TFakeUiServices::Instance().Clear();
    }
    void Rewind(QByteArray data, bool old = false)
    {
        stream = TMemoryStream(std::move(data));
        filer.FOldFormat = old;
    }
};
} // namespace

TEST_F(FilerFixture, WritesEveryKindWithItsTagAndReadsItBack)
{
    TMemoryStream payload(QByteArray("abc"));
    filer.WriteBoolean(true);
    filer.WriteInteger(-2);
    filer.WriteLongint(0x12345678);
    filer.WriteSingle(1.5f);
    filer.WriteDouble(2.0);
    filer.WriteString(QString::fromUtf8("Größe"));
    filer.WriteString("");
    filer.WriteStream(payload, 3);
    filer.WriteStream(payload, 0);
    filer.WriteMarker(24);

    EXPECT_EQ(stream.Data(),
              Bytes({0, 1, 2, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0x78, 0x56, 0x34, 0x12, 4, 0, 0, 0xC0, 0x3F,
                     5, 0, 0, 0, 0, 0, 0, 0, 0x40, 6, 5, 0, 0, 0, 'G', 'r', 0xF6, 0xDF, 'e', 6, 0, 0, 0, 0,
                     8, 'a', 'b', 'c', 8, 24}));

    stream.SetPosition(0);
    EXPECT_TRUE(filer.ReadBoolean());
    EXPECT_EQ(filer.ReadInteger(), -2);
    EXPECT_EQ(filer.ReadLongint(), 0x12345678);
    EXPECT_EQ(filer.ReadSingle(), 1.5f);
    EXPECT_EQ(filer.ReadDouble(), 2.0);
    EXPECT_EQ(filer.ReadString(), QString::fromUtf8("Größe"));
    EXPECT_EQ(filer.ReadString(), QString());
    TMemoryStream dest;
    filer.ReadStream(dest, 3);
    EXPECT_EQ(dest.Data(), QByteArray("abc"));
    EXPECT_EQ(dest.Position(), 3);
    filer.ReadStream(dest, 0);
    EXPECT_EQ(dest.Size(), 0);
    EXPECT_EQ(filer.ReadMarker(), 24);
    EXPECT_EQ(stream.Remaining(), 0);
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
}

TEST_F(FilerFixture, OldGenerationHasShortIntegersAndStrings)
{
    QByteArray data = Bytes({2, 0xFE, 0xFF, 3, 0xFE, 0xFF, 0xFF, 0xFF, 6, 0xFF});
    data.append(QByteArray(255, 'x'));
    Rewind(data, true);
    EXPECT_EQ(filer.ReadInteger(), -2);
    EXPECT_EQ(filer.ReadLongint(), -2);
    EXPECT_EQ(filer.ReadString(), QString(255, 'x'));
    EXPECT_EQ(stream.Remaining(), 0);
}

TEST_F(FilerFixture, WrongTagReturnsZeroConsumesTheTagAndIsShownOnce)
{
    Rewind(Bytes({6, 0, 0, 0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(filer.ReadDouble(), 0.0);
    EXPECT_EQ(stream.Position(), 1);
    EXPECT_EQ(TFakeUiServices::Instance().Messages, QStringList{"no Double found"});

    stream.SetPosition(5);
    QString keep = "unchanged";
    filer.ReadString(keep);
    EXPECT_EQ(keep, "unchanged");
    stream.SetPosition(5);
    EXPECT_EQ(filer.ReadBoolean(), false);
    EXPECT_EQ(filer.WrongTagCount(), 3);
    EXPECT_EQ(TFakeUiServices::Instance().Messages.size(), 1);
}

TEST_F(FilerFixture, ReadsPastTheEndRaiseInsteadOfInventingValues)
{
    const QByteArray full = [] {
        TMemoryStream s;
        TEtikettFiler f;
        f.FStream = &s;
        f.WriteInteger(7);
        f.WriteDouble(3.25);
        f.WriteString("label");
        return s.Data();
    }();
    for (int cut = 0; cut < full.size(); ++cut) {
        Rewind(full.left(cut));
        EXPECT_THROW(
            {
                filer.ReadInteger();
                filer.ReadDouble();
                filer.ReadString();
            },
            EReadError)
            << "cut at " << cut;
    }
}

TEST_F(FilerFixture, DamagedLengthsAreRefusedBeforeAllocating)
{
    struct Case {
        const char* name;
        QByteArray data;
        bool old;
    };
    const Case cases[] = {
        {"negative string", Bytes({6, 0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"huge string", Bytes({6, 0xFF, 0xFF, 0xFF, 0x7F, 'a'}), false},
        {"old string longer than data", Bytes({6, 10, 'a'}), true},
    };
    for (const auto& c : cases) {
        Rewind(c.data, c.old);
        EXPECT_THROW(filer.ReadString(), EReadError) << c.name;
    }
    Rewind(Bytes({8, 1, 2}));
    TMemoryStream dest;
    EXPECT_THROW(filer.ReadStream(dest, 1 << 30), EReadError);
    Rewind(Bytes({8, 1, 2}));
    EXPECT_THROW(filer.ReadStream(dest, -1), EReadError);
}

TEST_F(FilerFixture, AnyDoublePatternIsAccepted)
{
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::denorm_min()}) {
        Rewind({});
        filer.WriteDouble(v);
        stream.SetPosition(0);
        const double r = filer.ReadDouble();
        EXPECT_EQ(std::memcmp(&r, &v, sizeof r), 0);
    }
}

TEST_F(FilerFixture, HeaderIsWrittenAndBothMagicsAreRecognised)
{
    filer.WriteHeader();
    EXPECT_EQ(stream.Data(), QByteArray("KELM_0101") + Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x40}));

    const struct {
        QByteArray magic;
        bool old;
    } accepted[] = {{"KELM_0101", false}, {"kelm_0101", false}, {"KELM_0196", true}};
    for (const auto& a : accepted) {
        Rewind(a.magic + Bytes({5, 0, 0, 0, 0, 0, 0, 0, 0x40}), !a.old);
        EXPECT_TRUE(filer.ReadHeader());
        EXPECT_EQ(filer.FOldFormat, a.old) << a.magic.constData();
        EXPECT_EQ(stream.Position(), 18);
    }
    for (const QByteArray& bad : {QByteArray("KELM_0102xxxxxxxxx"), QByteArray("KELM")}) {
        Rewind(bad);
        try {
            filer.ReadHeader();
            FAIL() << bad.constData();
        } catch (const ELocalizedError& e) {
            EXPECT_EQ(e.Key(), "IDS_INVALIDFILE");
            EXPECT_EQ(e.Message(), "Die Datei hat nicht das richtige Format.");
        }
    }
}

TEST(StreamHelp, PlainEncodingRoundTrips)
{
    TMemoryStream s, block(QByteArray("xyz")), empty;
    StreamWriteByte(s, 7);
    StreamWriteInt(s, -5);
    StreamWriteSingle(s, 0.25f);
    StreamWriteDouble(s, -1.5);
    StreamWriteString(s, "");
    StreamWriteString(s, "ab");
    StreamWriteBlock(s, block);
    StreamWriteBlock(s, empty);
    StreamWriteByte(s, 9);
    EXPECT_EQ(s.Size(), 1 + 4 + 4 + 8 + 4 + 6 + 7 + 4 + 1);

    s.SetPosition(0);
    EXPECT_EQ(StreamReadByte(s), 7);
    EXPECT_EQ(StreamReadInt(s), -5);
    EXPECT_EQ(StreamReadSingle(s), 0.25f);
    EXPECT_EQ(StreamReadDouble(s), -1.5);
    EXPECT_EQ(StreamReadString(s), "");
    EXPECT_EQ(StreamReadString(s), "ab");
    TMemoryStream got;
    StreamReadBlock(s, got);
    EXPECT_EQ(got.Data(), QByteArray("xyz"));
    StreamReadBlock(s, got);
    EXPECT_EQ(got.Size(), 0);
    EXPECT_EQ(StreamReadByte(s), 9);
}

TEST(StreamHelp, NegativeStringLengthReadsEmptyButDamagedBlocksRaise)
{
    TMemoryStream s(Bytes({0xFE, 0xFF, 0xFF, 0xFF, 0x42}));
    EXPECT_EQ(StreamReadString(s), "");
    EXPECT_EQ(StreamReadByte(s), 0x42);

    TMemoryStream block;
    TMemoryStream negative(Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_THROW(StreamReadBlock(negative, block), EReadError);
    TMemoryStream tooLong(Bytes({9, 0, 0, 0, 1}));
    EXPECT_THROW(StreamReadBlock(tooLong, block), EReadError);
}
