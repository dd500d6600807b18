// A file with a wordart through the command-line tool: described by info, drawn by render.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "document/TEtikett.h"
#include "figures/Wordart.h"
#include "shapes/PixelWordart.h"

TEST(CliWordart, InfoDescribesItAndRenderDrawsIt)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    // On an 80 x 50 mm label, the 60 x 30 mm wordart centred at (40, 25) leaves 10 mm on every
    // side.
    doc.Sheet().SetLabelWidth(80);
    doc.Sheet().SetLabelHeight(50);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto wordart = MakeFigure<TWordart>(&doc);
    wordart->SetCenterX(40);
    wordart->SetCenterY(25);
    wordart->SetWidth(60);
    wordart->SetHeight(30);
    wordart->SetFillColor(clBlack);
    wordart->Wordart().SetLines({QStringLiteral("HH")});
    // The effect is chosen by its class name, and info reports the same name back as "effect".
    wordart->Wordart().SetTransformName(QStringLiteral("TWAKreisRingOben"));
    design.AddFigure(std::move(wordart), false);
    const QString file = dir.filePath("wordart.lab");
    // The file is saved here and then read by the separate tool process, so info and render check
    // loading as well as describing and drawing.
    TEtikettFiler(&doc).SaveToFile(file);

    const TCliRun info = RunCli({"info", file});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonObject figure =
        QJsonDocument::fromJson(info.out).object()["designs"].toArray()[0].toObject()["figures"].toArray()[0].toObject();
    EXPECT_EQ(figure["class"].toString(), "TWordart");
    EXPECT_EQ(figure["code"].toInt(), 18);
    EXPECT_EQ(figure["lines"].toArray(), QJsonArray{"HH"});
    EXPECT_EQ(figure["effect"].toString(), "TWAKreisRingOben");
    EXPECT_EQ(figure["hotTrack"].toArray()[0].toArray()[1].toDouble(), 180);

    const QString png = dir.filePath("wordart.png");
    const TCliRun render = RunCli({"render", file, "--dpi", "100", "-o", png});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Pixels with a gray value below 64 count as ink. More than 500 of them at 100 dpi means the
    // black fill of the wordart was drawn.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
    EXPECT_GT(dark, 500);
}
