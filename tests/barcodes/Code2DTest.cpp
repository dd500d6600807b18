// The 2D code figure: every symbology printed through the figure at 300 dpi, upright, turned
// by 90 degrees and by a free angle, and read back by an independent decoder; placeholders;
// the records; the dialog through its widgets; the command-line tool's output.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QJsonObject>
#include <QPainter>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>
#include <QTimer>
#include <ZXing/ReadBarcode.h>
#include <cmath>

#include "BarcodeTestSupport.h"
#include "barcodes/Barcode2D.h"
#include "barcodes/Code2D.h"
#include "barcodes/dialogs/Barcode2DDlg.h"
#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "fields/TSuchTabelle.h"
#include "figures/BmpScaleCanvas.h"
#include "figures/FigureFactory.h"
#include "platform/MemoryStream.h"
#include "platform/RecordingCanvas.h"

namespace {

// The figure printed onto a white bitmap at the resolution, with white around its turned box.
QImage Render2D(TBarcode2D& figure, int dpi = 300)
{
    constexpr int kMargin = 30;
    TBmpScaleCanvas canvas(1, 1);
    canvas.SetMode(TScaler::smScreen);
    canvas.SetZoom(float(double(dpi) / ScreenPixelsPerInchX()));
    figure.SetCenterX(0);
    figure.SetCenterY(0);
    TPoint points[5];
    TRect box;
    figure.GetPolygon(canvas, points, box);
    canvas.SetSize(box.Width() + 2 * kMargin, box.Height() + 2 * kMargin);
    canvas.SetOriginPixelX(box.Left - kMargin);
    canvas.SetOriginPixelY(box.Top - kMargin);
    figure.Print(canvas);
    return canvas.Snapshot();
}

TDecoded Decode2D(const QImage& image)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                                int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::MatrixCodes | ZXing::BarcodeFormat::PDF417);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    TDecoded decoded;
    decoded.Found = result.isValid();
    if (decoded.Found) {
        decoded.Format = ZXing::ToString(result.format());
        decoded.Text = result.text();
        decoded.SymbologyId = result.symbologyIdentifier();
    }
    return decoded;
}

// The picture turned back by the angle (smoothly, on white), as a scanner held askew sees it.
QImage TurnedBack(const QImage& image, double angle)
{
    const QImage turned = image.transformed(QTransform().rotate(-angle), Qt::SmoothTransformation);
    QImage white(turned.size(), QImage::Format_RGB32);
    white.fill(Qt::white);
    QPainter painter(&white);
    painter.drawImage(0, 0, turned);
    return white;
}

struct TCode2DCase {
    int Symbology;
    bool GS1;
    const char* Data;
    const char* Format;   // ZXing's name
    const char* Expected; // what the decoder hands back
    const char* SymbologyId = "";
    // The decoder (zxing-cpp 1.4) finds these only near upright: a symbol drawn at a free
    // angle is turned back by the picture's own rotation before it is read.
    bool UprightOnly = false;
};

void PrintTo(const TCode2DCase& c, std::ostream* os)
{
    *os << (c.GS1 ? "GS1 " : "") << Code2DSymbologyName(c.Symbology).toStdString();
}

class Code2DDecode : public ::testing::TestWithParam<TCode2DCase> {};

TEST_P(Code2DDecode, ReadsBackAtEveryAngle)
{
    const TCode2DCase& c = GetParam();
    for (const double angle : {0.0, 90.0, 23.0}) {
        SCOPED_TRACE(::testing::Message() << "angle " << angle);
        auto figure = MakeFigure<TBarcode2D>(nullptr);
        figure->SetWidth(30);
        figure->SetHeight(c.Symbology == csPDF417 ? 15 : 30);
        figure->SetAngle(angle);
        TCode2D& code = figure->Code();
        code.SetSymbology(c.Symbology);
        code.SetGS1(c.GS1);
        code.SetData(QString::fromUtf8(c.Data));
        ASSERT_EQ(code.Check(), QString());
        QImage image = Render2D(*figure);
        if (c.UprightOnly && angle != 0 && angle != 90)
            image = TurnedBack(image, angle);
        const TDecoded decoded = Decode2D(image);
        ASSERT_TRUE(decoded.Found);
        EXPECT_EQ(decoded.Format, c.Format);
        EXPECT_EQ(decoded.Text, c.Expected);
        if (*c.SymbologyId) {
            EXPECT_EQ(decoded.SymbologyId, c.SymbologyId);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllSymbologies, Code2DDecode,
    ::testing::Values(
        TCode2DCase{csQRCode, false, "https://example.org/l?id=4711&q=Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac", "QRCode",
                    "https://example.org/l?id=4711&q=Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac"},
        TCode2DCase{csQRCode, true, "(01)09501101530003(17)261231(10)AB12", "QRCode",
                    "0109501101530003172612311" "0AB12", "]Q3"},
        TCode2DCase{csMicroQR, false, "LABEL-0815", "MicroQRCode", "LABEL-0815", "", true},
        TCode2DCase{csDataMatrix, false, "Lot 42 / Charge 7", "DataMatrix", "Lot 42 / Charge 7"},
        TCode2DCase{csDataMatrix, true, "(01)09501101530003(17)261231(10)AB12(21)X1", "DataMatrix",
                    "01095011015300031726123110AB12\x1d" "21X1", "]d2"},
        TCode2DCase{csPDF417, false, "PDF417 on a label: 1234567890", "PDF417", "PDF417 on a label: 1234567890", "",
                    true},
        TCode2DCase{csAztec, false, "Aztec ticket 2026-12-14", "Aztec", "Aztec ticket 2026-12-14", "", true},
        TCode2DCase{csAztec, true, "[01]09501101530003[10]XY", "Aztec", "010950110153000310XY", "", true}));

TEST(Code2D, DataThatCannotBeEncodedGivesTheLibrarysMessage)
{
    TCode2D code;
    code.SetSymbology(csMicroQR);
    code.SetData(QString(100, QLatin1Char('A')));
    EXPECT_FALSE(code.Check().isEmpty());
    // A wrong GS1 check digit is refused with the library's reason, not drawn.
    code.SetSymbology(csDataMatrix);
    code.SetGS1(true);
    code.SetData(QStringLiteral("(01)09501101530004"));
    EXPECT_TRUE(code.Check().contains(QStringLiteral("checksum"), Qt::CaseInsensitive)) << code.Check().toStdString();
    code.SetData(QStringLiteral("(99)")); // an identifier without data
    EXPECT_FALSE(code.Check().isEmpty());
    // A symbology without GS1 drops the flag.
    code.SetSymbology(csPDF417);
    EXPECT_FALSE(code.GS1());
    code.SetData(QStringLiteral("(01)09501101530004"));
    EXPECT_EQ(code.Check(), QString());

    // Drawn as the crossed box, inside the figure's box.
    auto figure = MakeFigure<TBarcode2D>(nullptr);
    figure->SetWidth(20);
    figure->SetHeight(20);
    figure->Code().SetSymbology(csMicroQR);
    figure->Code().SetData(QString(100, QLatin1Char('A')));
    TRecordingCanvas canvas;
    TScaleCanvas scaled(canvas);
    figure->Print(scaled);
    EXPECT_FALSE(CallsNamed(canvas, QStringLiteral("TextOut")).empty());
    EXPECT_TRUE(FilledBoxes(canvas, clBlack).empty());
}

TEST(Code2D, SettingsAreHeldToWhatTheSymbologyOffers)
{
    TCode2D code;
    code.SetSymbology(99);
    EXPECT_EQ(code.Symbology(), csQRCode);
    code.SetErrorLevel(4);
    EXPECT_EQ(code.ErrorLevel(), 4);
    code.SetSize(40);
    EXPECT_EQ(code.Size(), 40);
    code.SetSymbology(csMicroQR);
    EXPECT_EQ(code.ErrorLevel(), 0);
    EXPECT_EQ(code.Size(), 0);
    code.SetQuietZone(-7);
    EXPECT_EQ(code.QuietZone(), -1);
    EXPECT_EQ(code.EffectiveQuietZone(), 2);
    code.SetSymbology(csDataMatrix);
    EXPECT_TRUE(code.IsSquare());
    code.SetSize(26); // 8 x 32
    EXPECT_FALSE(code.IsSquare());
    code.SetData(QStringLiteral("12345"));
    ASSERT_EQ(code.Check(), QString());
    EXPECT_EQ(code.Matrix().Rows, 8);
    EXPECT_EQ(code.Matrix().Columns, 32);
    // A chosen version is kept.
    code.SetSymbology(csQRCode);
    code.SetSize(5);
    ASSERT_EQ(code.Check(), QString());
    EXPECT_EQ(code.Matrix().Columns, 37);
}

// Runs of dark modules in a row are one rectangle each; the symbol stays in the box and its
// modules are whole pixels on an upright bitmap.
TEST(Code2D, DrawsOneRectanglePerRunInsideTheBox)
{
    auto figure = MakeFigure<TBarcode2D>(nullptr);
    figure->SetCenterX(20);
    figure->SetCenterY(20);
    figure->SetWidth(20);
    figure->SetHeight(20);
    figure->Code().SetData(QStringLiteral("run test"));
    ASSERT_EQ(figure->Code().Check(), QString());
    const TCode2DMatrix& m = figure->Code().Matrix();
    int runs = 0;
    for (int r = 0; r < m.Rows; ++r)
        for (int c = 0; c < m.Columns; ++c)
            runs += m.IsDark(r, c) && (c == 0 || !m.IsDark(r, c - 1));
    TRecordingCanvas canvas;
    TScaleCanvas scaled(canvas);
    scaled.SetPixelsPerMMX(300 / 25.4f);
    scaled.SetPixelsPerMMY(300 / 25.4f);
    figure->Print(scaled);
    const std::vector<TRect> dark = FilledBoxes(canvas, clBlack);
    EXPECT_EQ(int(dark.size()), runs);
    const std::vector<TRect> white = FilledBoxes(canvas, clWhite);
    ASSERT_EQ(white.size(), 1u);
    TPoint points[5];
    TRect box;
    figure->GetPolygon(scaled, points, box);
    EXPECT_GE(white[0].Left, box.Left - 1);
    EXPECT_LE(white[0].Right, box.Right + 1);
    ASSERT_FALSE(dark.empty());
    const int module = dark[0].Bottom - dark[0].Top;
    ASSERT_GT(module, 1);
    for (const TRect& r : dark) {
        EXPECT_EQ(r.Bottom - r.Top, module);
        EXPECT_EQ((r.Right - r.Left) % module, 0);
    }
    // No background colour: only the dark modules.
    figure->Code().SetBackground(clNoColor);
    figure->Code().SetForeground(RGB(0, 0, 128));
    TRecordingCanvas bare;
    TScaleCanvas bareScaled(bare);
    figure->Print(bareScaled);
    EXPECT_TRUE(FilledBoxes(bare, clWhite).empty());
    EXPECT_EQ(int(FilledBoxes(bare, RGB(0, 0, 128)).size()), runs);
}

TEST(Code2D, PlaceholdersAreReplacedForTheLabel)
{
    TLabelDocument doc;
    doc.Design(0).SearchTable().SetValue(QStringLiteral("Artikel"), QStringLiteral("A-4711"));
    auto figure = MakeFigure<TBarcode2D>(&doc);
    figure->SetWidth(25);
    figure->SetHeight(25);
    figure->Code().SetData(QStringLiteral("Art {Artikel}"));
    EXPECT_EQ(figure->ResolvedData(nullptr), "Art A-4711");
    const TDecoded decoded = Decode2D(Render2D(*figure));
    ASSERT_TRUE(decoded.Found);
    EXPECT_EQ(decoded.Text, "Art A-4711");
    // The stored data keeps the placeholder.
    EXPECT_EQ(figure->Code().Data(), "Art {Artikel}");
}

QByteArray Written(TFigure& figure)
{
    TMemoryStream stream;
    TEtikettFiler filer;
    filer.FStream = &stream;
    figure.WriteToFiler(filer);
    return stream.Data();
}

TEST(Code2DRecords, RecordAndSnapshotRoundTripByteExactly)
{
    TLabelDocument doc;
    auto figure = MakeFigure<TBarcode2D>(&doc);
    figure->SetCenterX(30);
    figure->SetCenterY(25);
    figure->SetWidth(22);
    figure->SetHeight(22);
    figure->SetAngle(30);
    TCode2D& code = figure->Code();
    code.SetSymbology(csDataMatrix);
    code.SetGS1(true);
    code.SetData(QString::fromUtf8("(01)09501101530003(10){Charge} – 日本"));
    code.SetSize(12);
    code.SetQuietZone(3);
    code.SetForeground(RGB(10, 20, 30));
    code.SetBackground(clNoColor);

    const QByteArray bytes = Written(*figure);
    EXPECT_EQ(std::uint8_t(bytes[0]), 26);
    TMemoryStream stream(bytes);
    TEtikettFiler filer;
    filer.FStream = &stream;
    filer.FCurrentDesign = &doc.Design(0);
    TReadFigureResult r = ReadFigure(filer, &doc);
    EXPECT_EQ(stream.Remaining(), 0);
    ASSERT_NE(r.Figure, nullptr);
    ASSERT_EQ(r.Figure->Kind(), fkBarcode2D);
    EXPECT_EQ(Written(*r.Figure), bytes);
    const auto& back = static_cast<TBarcode2D&>(*r.Figure);
    EXPECT_EQ(back.Code().Data(), code.Data());
    EXPECT_EQ(back.Code().Size(), 12);
    EXPECT_EQ(back.Code().Background(), clNoColor);
    EXPECT_EQ(Written(*figure->Clone()), bytes);

    TMemoryStream snapshot;
    figure->WriteSnapshot(snapshot);
    auto copy = MakeFigure<TBarcode2D>(&doc);
    snapshot.SetPosition(0);
    copy->ReadSnapshot(snapshot);
    EXPECT_EQ(snapshot.Remaining(), 0);
    EXPECT_EQ(Written(*copy), bytes);

    const QJsonObject fields = DescribeFigure(back);
    EXPECT_EQ(fields["symbology"].toString(), "Data Matrix");
    EXPECT_TRUE(fields["gs1"].toBool());
}

TEST(Code2DRecords, DamagedRecordsAreRefused)
{
    TLabelDocument doc;
    auto figure = MakeFigure<TBarcode2D>(&doc);
    figure->Code().SetData(QStringLiteral("abc"));
    const QByteArray bytes = Written(*figure);
    // Cut short, and a data length beyond the bytes left.
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 3), [&] {
             QByteArray b = bytes;
             // The high byte of the data length, the tagged Integer before the stream's tag.
             b[b.indexOf(QByteArray("abc")) - 2] = char(0x7f);
             return b;
         }()}) {
        TMemoryStream stream(damaged);
        TEtikettFiler filer;
        filer.FStream = &stream;
        filer.FCurrentDesign = &doc.Design(0);
        EXPECT_ANY_THROW(ReadFigure(filer, &doc));
    }
}

// A whole file with the figure saves and loads back to the same bytes. Set
// VORNIX_WRITE_LABEL_SEEDS to a folder to write it as a seed of the label file fuzz target.
TEST(Code2DRecords, LabelFileWithTheFigureLoadsBackUnchanged)
{
    TLabelDocument doc;
    auto figure = MakeFigure<TBarcode2D>(&doc);
    figure->SetCenterX(20);
    figure->SetCenterY(15);
    figure->SetWidth(18);
    figure->SetHeight(18);
    figure->Code().SetSymbology(csQRCode);
    figure->Code().SetErrorLevel(3);
    figure->Code().SetData(QStringLiteral("https://example.org/{LFDNR}"));
    doc.Design(0).AddFigure(std::move(figure), false);
    const QByteArray bytes = TEtikettFiler(&doc).DocumentBytes();
    const QString out = qEnvironmentVariable("VORNIX_WRITE_LABEL_SEEDS");
    if (!out.isEmpty()) {
        QFile file(out + QStringLiteral("/tbarcode2d.lab"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    TLabelDocument back;
    TMemoryStream stream(bytes);
    TEtikettFiler filer(&back);
    filer.FStream = &stream;
    ASSERT_TRUE(filer.ReadHeader());
    ASSERT_TRUE(filer.ReadDocument());
    ASSERT_EQ(back.Design(0).FigureCount(), 1);
    EXPECT_EQ(back.Design(0).Figures(0)->Kind(), fkBarcode2D);
    EXPECT_EQ(TEtikettFiler(&back).DocumentBytes(), bytes);
}

// The box of a square symbology stays square when dragged; PDF417's box is free.
TEST(Code2D, SquareSymbologiesKeepASquareBox)
{
    auto figure = MakeFigure<TBarcode2D>(nullptr);
    figure->SetWidth(20);
    figure->SetHeight(20);
    TRectTrackGeometry g{10, 10, 30, 20, 0, 1};
    figure->ApplyTrackerGeometry(g);
    EXPECT_EQ(figure->Width(), 30);
    EXPECT_EQ(figure->Height(), 30);
    g = {10, 10, 30, 12, 0, 1};
    figure->ApplyTrackerGeometry(g);
    EXPECT_EQ(figure->Height(), 12);
    EXPECT_EQ(figure->Width(), 12);
    figure->Code().SetSymbology(csPDF417);
    g = {10, 10, 40, 15, 0, 1};
    figure->ApplyTrackerGeometry(g);
    EXPECT_EQ(figure->Width(), 40);
    EXPECT_EQ(figure->Height(), 15);
}

// ---- the dialog, through its widgets ----

class Code2DDlgTest : public ::testing::Test {
protected:
    void TearDown() override { SetBarcode2DDialogHandler(nullptr); }
};

TEST_F(Code2DDlgTest, ChoicesFollowTheSymbologyAndTheLibrarysMessageShows)
{
    TBarcode2DDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "2D-Code bearbeiten");
    EXPECT_EQ(dialog.cbSymbologie->count(), kCode2DSymbologyCount);
    dialog.cbSymbologie->setCurrentIndex(dialog.cbSymbologie->findText("QR Code"));
    EXPECT_EQ(dialog.cbFehlerkorrektur->count(), 5); // automatic, L, M, Q, H
    EXPECT_EQ(dialog.cbGroesse->count(), 41);
    EXPECT_TRUE(dialog.chGS1->isEnabled());
    dialog.cbSymbologie->setCurrentIndex(dialog.cbSymbologie->findText("PDF417"));
    EXPECT_FALSE(dialog.chGS1->isEnabled());
    EXPECT_EQ(dialog.cbFehlerkorrektur->count(), 10);

    dialog.cbSymbologie->setCurrentIndex(dialog.cbSymbologie->findText("Micro QR"));
    dialog.edDaten->setPlainText(QString(60, QLatin1Char('x')));
    EXPECT_FALSE(dialog.lblFehler->text().isEmpty());
    dialog.edDaten->setPlainText(QStringLiteral("ok"));
    EXPECT_TRUE(dialog.lblFehler->text().isEmpty());

    dialog.cbSymbologie->setCurrentIndex(dialog.cbSymbologie->findText("Data Matrix"));
    dialog.chGS1->setChecked(true);
    dialog.edDaten->setPlainText(QStringLiteral("(01)09501101530004"));
    EXPECT_TRUE(dialog.lblFehler->text().contains(QStringLiteral("checksum"), Qt::CaseInsensitive));
    dialog.edDaten->setPlainText(QStringLiteral("(01)09501101530003"));
    EXPECT_TRUE(dialog.lblFehler->text().isEmpty());

    // The preview reads back.
    const QImage preview = dialog.RenderPreview(240, 240);
    const TDecoded decoded = Decode2D(preview);
    ASSERT_TRUE(decoded.Found);
    EXPECT_EQ(decoded.Format, "DataMatrix");
}

TEST_F(Code2DDlgTest, OkHandsTheSettingsToTheFigureAndCancelKeepsThem)
{
    InstallBarcode2DDialog();
    auto figure = MakeFigure<TBarcode2D>(nullptr);
    figure->SetWidth(30);
    figure->SetHeight(20);
    figure->Code().SetData(QStringLiteral("before"));

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TBarcode2DDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->edDaten->toPlainText(), "before");
        dialog->edDaten->setPlainText(QStringLiteral("cancelled"));
        QTest::mouseClick(dialog->btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(figure->Edit());
    EXPECT_EQ(figure->Code().Data(), "before");

    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TBarcode2DDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->cbSymbologie->setCurrentIndex(dialog->cbSymbologie->findText("Aztec"));
        dialog->cbFehlerkorrektur->setCurrentIndex(2);
        dialog->cbGroesse->setCurrentIndex(3);
        dialog->seRuhezone->setValue(2);
        dialog->chOhneHintergrund->setChecked(true);
        dialog->edDaten->setPlainText(QStringLiteral("after"));
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(figure->Edit());
    const TCode2D& code = figure->Code();
    EXPECT_EQ(code.Symbology(), csAztec);
    EXPECT_EQ(code.Data(), "after");
    EXPECT_EQ(code.ErrorLevel(), 2);
    EXPECT_EQ(code.Size(), 3);
    EXPECT_EQ(code.QuietZone(), 2);
    EXPECT_TRUE(IsNoColor(code.Background()));
    // Aztec is square: so is the box now.
    EXPECT_EQ(figure->Width(), 30);
    EXPECT_EQ(figure->Height(), 30);
}

// ---- the command-line tool ----

TEST(Code2DCli, DrawsEverySymbologyAndItsOutputDecodes)
{
    QTemporaryDir dir;
    struct TCliCase {
        const char* Symbology;
        const char* Data;
        bool TwoD;
        const char* Expected;
    } cases[] = {
        {"QR Code", "https://example.org/?a=1", true, "https://example.org/?a=1"},
        {"micro-qr", "12345", true, "12345"},
        {"Data Matrix", "CLI DM", true, "CLI DM"},
        {"GS1 Data Matrix", "(01)09501101530003", true, "0109501101530003"},
        {"PDF417", "CLI PDF", true, "CLI PDF"},
        {"aztec", "CLI AZ", true, "CLI AZ"},
        {"EAN 13", "400638133393", false, "4006381333931"},
        {"Code 128", "LABEL-42", false, "LABEL-42"},
        {"Code 39", "ABC-123", false, "ABC-123W"}, // with its check character
        {"UPC-A", "03600029145", false, "036000291452"},
    };
    for (const TCliCase& c : cases) {
        SCOPED_TRACE(c.Symbology);
        const QString out = dir.filePath(QStringLiteral("code.png"));
        QFile::remove(out);
        QProcess cli;
        cli.start(QStringLiteral(VORNIX_CLI_PATH), {"barcode", "--symbology", c.Symbology, "--data",
                                                    QString::fromUtf8(c.Data), "--dpi", "300", "-o", out});
        ASSERT_TRUE(cli.waitForFinished(60000));
        ASSERT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
        QImage image(out);
        ASSERT_FALSE(image.isNull());
        // White around the symbol, as on a label.
        QImage framed(image.width() + 40, image.height() + 40, QImage::Format_RGB32);
        framed.fill(Qt::white);
        {
            QPainter p(&framed);
            p.drawImage(20, 20, image);
        }
        const TDecoded decoded = c.TwoD ? Decode2D(framed) : DecodeWithZXing(framed);
        ASSERT_TRUE(decoded.Found);
        EXPECT_EQ(decoded.Text, c.Expected);
    }
}

TEST(Code2DCli, HelpUnknownNamesAndDataThatDoesNotEncode)
{
    QProcess help;
    help.start(QStringLiteral(VORNIX_CLI_PATH), {"barcode", "--help"});
    ASSERT_TRUE(help.waitForFinished(60000));
    EXPECT_EQ(help.exitCode(), 0);
    const QString text = QString::fromUtf8(help.readAllStandardOutput());
    for (const char* name : {"QR Code", "Micro QR", "Data Matrix", "GS1 Data Matrix", "PDF417", "Aztec", "EAN 13", "Code 128"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name;

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("x.svg"));
    QProcess unknown;
    unknown.start(QStringLiteral(VORNIX_CLI_PATH), {"barcode", "--symbology", "nope", "--data", "1", "-o", out});
    ASSERT_TRUE(unknown.waitForFinished(60000));
    EXPECT_EQ(unknown.exitCode(), 2);

    QProcess bad;
    bad.start(QStringLiteral(VORNIX_CLI_PATH),
              {"barcode", "--symbology", "GS1 Data Matrix", "--data", "(01)09501101530004", "-o", out});
    ASSERT_TRUE(bad.waitForFinished(60000));
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(bad.readAllStandardError()).contains(QStringLiteral("checksum"), Qt::CaseInsensitive));
    EXPECT_FALSE(QFile::exists(out));

    QProcess svg;
    svg.start(QStringLiteral(VORNIX_CLI_PATH), {"barcode", "--symbology", "qr", "--data", "svg", "--size", "20", "-o", out});
    ASSERT_TRUE(svg.waitForFinished(60000));
    EXPECT_EQ(svg.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(out));
}

} // namespace
