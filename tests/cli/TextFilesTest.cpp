#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "figures/Figures.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "platform/MemoryStream.h"
#include "richtext/RTFText.h"
#include "support/RawRecord.h"

namespace {

// A whole file: our header and default sheet (an A4 page as one label), then one design
// whose figures are written byte by byte.
QByteArray LabelFileWithTexts()
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.WriteHeader();
    TEtikett sheet;
    sheet.WriteToFiler(filer);
    filer.WriteLongint(1);

    TRawRecord r;
    r.Byte(1).Str("Texte");
    // A plain text: black, bold, 36 pt, centred, at (60, 30) in a 100 x 30 mm box.
    r.Byte(fcText).RectangleHeader(60, 30, 100, 30, 0);
    r.Str("Arial").Int(36).Long(0).Bool(true).Bool(false).Bool(false).Bool(false).Int(1).Int(1).Str("HALLO");
    // A circular text over the top of a 80 mm circle at (105, 150), in a face not installed.
    r.Byte(fcRotateText).RectangleHeader(105, 150, 80, 80, 0);
    r.Str("No Such Face Anywhere").Int(28).Long(0).Bool(false).Bool(false).Bool(false).Bool(false).Int(1).Int(1);
    r.Str("RUNDER TEXT").Int(0).Double(1.2);
    // A field text: drawn only by the print engine.
    r.Byte(fcFieldText).RectangleHeader(60, 250, 100, 20, 0);
    r.Str("Arial").Int(20).Long(0).Bool(false).Bool(false).Bool(false).Bool(false).Int(0).Int(0).Str("");
    r.Str("100001").Str("Kunde").Str("Meier");
    r.Byte(0);
    return stream.Data() + r.Data;
}

int DarkPixels(const QImage& image, double x1, double y1, double x2, double y2, int dpi)
{
    int n = 0;
    for (int y = int(y1 * dpi / 25.4); y < int(y2 * dpi / 25.4); ++y)
        for (int x = int(x1 * dpi / 25.4); x < int(x2 * dpi / 25.4); ++x)
            n += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return n;
}

} // namespace

TEST(CliTexts, AFileWithTextsLoadsRendersAndDescribesThem)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "texte.lab", LabelFileWithTexts());

    const TCliRun info = RunCli({"info", file});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonObject doc = QJsonDocument::fromJson(info.out).object();
    const QJsonArray figures = doc["designs"].toArray().at(0).toObject()["figures"].toArray();
    ASSERT_EQ(figures.size(), 3);
    // Old text kinds come out as rich text.
    const QJsonObject text = figures.at(0).toObject();
    EXPECT_EQ(text["class"].toString(), "TRTFText");
    EXPECT_EQ(text["text"].toString(), "HALLO");
    EXPECT_EQ(text["fontName"].toString(), "Arial");
    EXPECT_EQ(text["fontSize"].toInt(), 36);
    EXPECT_EQ(figures.at(1).toObject()["class"].toString(), "TRotateRTFText");
    EXPECT_EQ(figures.at(1).toObject()["text"].toString(), "RUNDER TEXT");
    // The field's name was not in the design's list: the field was added under a new id.
    EXPECT_EQ(figures.at(2).toObject()["class"].toString(), "TFieldText");
    EXPECT_NE(figures.at(2).toObject()["fieldId"].toString(), "100001");

    const int dpi = 100;
    const QString png = dir.filePath("texte.png");
    const TCliRun render = RunCli({"render", file, "--dpi", QString::number(dpi), "-o", png});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // The plain text in its box, and nothing above it.
    EXPECT_GT(DarkPixels(image, 10, 15, 110, 45, dpi), 500);
    EXPECT_EQ(DarkPixels(image, 10, 0, 110, 14, dpi), 0);
    // The circular text in a face that falls back to an installed one: ink over the top of
    // its circle, none below the centre.
    EXPECT_GT(DarkPixels(image, 65, 110, 145, 140, dpi), 300);
    EXPECT_EQ(DarkPixels(image, 65, 155, 145, 190, dpi), 0);
    // No print engine: the field text draws nothing.
    EXPECT_EQ(DarkPixels(image, 10, 240, 110, 260, dpi), 0);
}

namespace {
// The tokens of every rich text of the first design, as text.
QStringList TokensOf(const QString& file)
{
    TLabelDocument doc;
    TEtikettFiler filer(&doc);
    filer.LoadFromFile(file);
    QStringList out;
    const TEinzelEtikett& design = doc.Design(0);
    for (int f = 0; f < design.FigureCount(); ++f) {
        const auto* rich = dynamic_cast<const TRTFText*>(design.Figures(f));
        if (rich == nullptr)
            continue;
        out << rich->ClassName();
        for (int i = 0; i < rich->Drawer().Count(); ++i) {
            const TRTFToken& t = rich->Drawer().Tokens(i);
            out << QString("%1|%2|%3|%4|%5|%6").arg(t.Kind).arg(t.Text, t.FontName).arg(t.FontSize).arg(t.FontStyle)
                       .arg(t.FontColor);
        }
    }
    return out;
}
} // namespace

TEST(CliTexts, ConvertSavesOldTextsAsRichTextThatReopensWithTheSameTokens)
{
    QTemporaryDir dir;
    const QString file = WriteFile(dir, "alt.lab", LabelFileWithTexts());
    const QString out = dir.filePath("neu.lab");
    const TCliRun convert = RunCli({"convert", file, "-o", out});
    ASSERT_EQ(convert.exitCode, 0) << convert.err.constData();

    const QStringList before = TokensOf(file);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_TRUE(before.join("\n").contains("HALLO"));
    EXPECT_EQ(TokensOf(out), before);
    // Saved again, the file is the same.
    const QString again = dir.filePath("wieder.lab");
    ASSERT_EQ(RunCli({"convert", out, "-o", again}).exitCode, 0);
    QFile a(out), b(again);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // The converted file prints.
    const TCliRun print = RunCli({"print", out, "-o", dir.filePath("neu.pdf"), "-q"});
    EXPECT_EQ(print.exitCode, 0) << print.err.constData();

    const TCliRun foreign = RunCli({"convert", WriteFile(dir, "x.lab", "not a label file at all"), "-o", out});
    EXPECT_EQ(foreign.exitCode, 1);
    EXPECT_TRUE(QString::fromUtf8(foreign.err).contains("Die Datei hat nicht das richtige Format."));
    EXPECT_EQ(RunCli({"convert", file}).exitCode, 2);
}
