// Pictures reach a design by dropping files onto it, by pasting metafiles, and are changed
// through the filter commands of the Format menu.

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include "MainWindowTestSupport.h"
#include "document/Etifiler.h"
#include "pictures/Bild32.h"
#include "pictures/PicturePasting.h"
#include "pictures/dialogs/DlgFilterHSL.h"

namespace {

void Put(QByteArray& b, std::uint32_t v, int bytes)
{
    // Appends the lowest bytes of v, least significant first; for example v = 0x0102 with bytes =
    // 2 appends 0x02, then 0x01.
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// An enhanced metafile of 40 × 20 mm with one rectangle.
QByteArray SmallEmf()
{
    // Eleven 4-byte values, so the record part is 44 bytes long.
    QByteArray records;
    for (std::uint32_t v : {43u, 24u, 10u, 10u, 100u, 50u, 14u, 20u, 0u, 16u, 20u})
        Put(records, v, 4);
    // Twelve 4-byte values here, one more below and twelve after it make 100 bytes, which is the
    // part before the records.
    QByteArray file;
    for (std::uint32_t v : {1u, 100u, 0u, 0u, 160u, 80u, 0u, 0u, 4000u, 2000u, 0x464D4520u, 0x10000u})
        Put(file, v, 4);
    // 100 plus the record length equals the size of the returned bytes.
    Put(file, std::uint32_t(100 + records.size()), 4);
    for (std::uint32_t v : {3u, 1u, 0u, 0u, 0u, 1000u, 1000u, 250u, 250u, 0u, 0u, 0u})
        Put(file, v, 4);
    return file + records;
}

// A placeable metafile with bounding box (0, 0)–(300, 100) and only the end record.
QByteArray SmallWmf()
{
    QByteArray file;
    Put(file, 0x9AC6CDD7, 4);
    for (std::uint32_t v : {0u, 0u, 0u, 300u, 100u, 1440u})
        Put(file, v, 2);
    Put(file, 0, 4);
    // The header written so far is 4 + 6·2 + 4 = 20 bytes, so the loop XORs its ten little-endian
    // 16-bit words.
    std::uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= std::uint16_t(std::uint8_t(file[2 * i]) | std::uint8_t(file[2 * i + 1]) << 8);
    Put(file, sum, 2);
    for (std::uint32_t v : {1u, 9u, 0x300u})
        Put(file, v, 2);
    Put(file, 12, 4);
    Put(file, 0, 2);
    Put(file, 3, 4);
    Put(file, 0, 2);
    Put(file, 3, 4);
    Put(file, 0, 2);
    return file;
}

} // namespace

// Both files go through one drop, so the test checks order and position per figure.
TEST_F(MainWindowTest, DroppedPictureFilesLandAtTheDropPointAndLabelFilesStillOpen)
{
    TChild* child = NewDocument();
    const QString png = File(QStringLiteral("rot.png")), emf = File(QStringLiteral("form.EMF"));
    QImage red(40, 20, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(png));
    QFile file(emf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(SmallEmf());
    file.close();

    TMMWindow& surface = child->Surface();
    TScaleCanvas& c = surface.ScreenCanvas();
    // The events go to the child, so the surface point (20, 15) mm is converted to pixels and then
    // mapped from the viewport into child coordinates.
    const QPoint at = surface.viewport()->mapTo(child, QPoint(c.XToPixel(20), c.YToPixel(15)));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(png), QUrl::fromLocalFile(emf)});
    // The drop is only sent after the enter event has been accepted.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(child, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(child, &drop);
    Settle();
    TEinzelEtikett& design = child->Design();
    // Each dropped file becomes exactly one figure, and the existing design adds nothing else.
    ASSERT_EQ(design.FigureCount(), 2);
    for (int i = 0; i < 2; ++i) {
        auto* picture = dynamic_cast<TBild32*>(design.Figures(i));
        ASSERT_TRUE(picture);
        // The figures follow the URL order: the PNG is first and raster, the EMF is second and
        // vector.
        EXPECT_EQ(picture->IsRaster(), i == 0);
        EXPECT_NEAR(picture->CenterX(), 20, 0.5);
        EXPECT_NEAR(picture->CenterY(), 15, 0.5);
        // Both sources are 2:1, the PNG at 40×20 pixels and the EMF at 40×20 mm, so the placed
        // size must keep that ratio.
        EXPECT_NEAR(picture->Width() / picture->Height(), 2.0, 0.05); // the picture's proportions
    }

    // A label file dropped onto the design goes on to the main window, which opens it.
    const QString lab = File(QStringLiteral("weiter.lab"));
    TEtikettFiler filer(&child->Document());
    ASSERT_TRUE(filer.SaveToFile(lab));
    QMimeData labels;
    labels.setUrls({QUrl::fromLocalFile(lab)});
    QDragEnterEvent enterLab(at, Qt::CopyAction, &labels, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes to the viewport here, while the drop below still goes to the child.
    QApplication::sendEvent(surface.viewport(), &enterLab);
    EXPECT_TRUE(enterLab.isAccepted()); // by the main window
    QDropEvent dropLab(QPointF(at), Qt::CopyAction, &labels, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(child, &dropLab);
    Settle();
    // The label file opens as a second document and leaves the first design's two figures
    // untouched.
    EXPECT_EQ(ChildCount(), 2);
    EXPECT_EQ(design.FigureCount(), 2);
}

TEST_F(MainWindowTest, PastedMetafilesBecomeVectorPictures)
{
    InstallPicturePasting();
    TChild* child = NewDocument();
    struct TCase {
        const char* Type;
        QByteArray Bytes;
    };
    const TCase cases[] = {
        {"image/x-emf", SmallEmf()},
        {"image/x-wmf", SmallWmf()},
        {"application/x-openoffice-emf;windows_formatname=\"Image EMF\"", SmallEmf()},
    };
    int count = 0;
    for (const TCase& c : cases) {
        // QClipboard::setMimeData takes ownership, so each case allocates fresh data and does not
        // delete it.
        auto* data = new QMimeData;
        data->setData(QString::fromLatin1(c.Type), c.Bytes);
        QImage raster(10, 10, QImage::Format_RGB32); // a raster copy beside it loses
        raster.fill(Qt::blue);
        data->setImageData(raster);
        QApplication::clipboard()->setMimeData(data);
        Settle();
        child->Paste(); // the command behind "Einfügen"
        Settle();
        // Each paste adds one figure, so count tracks the expected total and indexes the newest
        // one.
        ASSERT_EQ(child->Design().FigureCount(), ++count) << c.Type;
        auto* picture = dynamic_cast<TBild32*>(child->Design().Figures(count - 1));
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->IsRaster()) << c.Type;
        // The pasted picture must keep the clipboard bytes unchanged, not a converted copy.
        EXPECT_EQ(picture->PictureBytes(), c.Bytes) << c.Type;
    }
    // Bytes that are no metafile we play fall back to the raster copy.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/x-wmf"), QByteArray("not a metafile"));
    QImage raster(10, 10, QImage::Format_RGB32);
    raster.fill(Qt::blue);
    data->setImageData(raster);
    QApplication::clipboard()->setMimeData(data);
    Settle();
    child->Paste();
    // No Settle follows this Paste, so the fallback figure must be there as soon as Paste returns.
    ASSERT_EQ(child->Design().FigureCount(), count + 1);
    EXPECT_TRUE(dynamic_cast<TBild32*>(child->Design().Figures(count))->IsRaster());
}

TEST_F(MainWindowTest, TheFormatMenuOpensTheHueDialogOnTheSelectedPicture)
{
    TChild* child = NewDocument();
    auto picture = MakeFigure<TBild32>(&child->Document());
    picture->SetCenterX(20);
    picture->SetCenterY(15);
    picture->SetWidth(20);
    picture->SetHeight(10);
    QImage red(20, 10, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    picture->Image().SetDIB(red);
    // The reference is taken before the move because picture is empty after std::move, while the
    // design keeps the figure alive.
    TBild32& figure = *picture;
    child->Design().AddFigure(std::move(picture), true);
    Settle();
    const QList<QAction*> format = Master->Menu(QStringLiteral("mnuFormat"))->actions();
    for (const char* name : {"mnuBildHKIG", "mnuBildHSL", "mnuBildSWCol"}) {
        EXPECT_TRUE(format.contains(Action(name))) << name;
        EXPECT_TRUE(Action(name)->isEnabled()) << name;
    }
    // The handler is registered before trigger because the modal dialog blocks until it is
    // answered.
    WhenModalShows<TDlgFilterHSL>([](TDlgFilterHSL& dialog) {
        // Key_End moves the first slider to its maximum before OK confirms it.
        QTest::keyClick(dialog.Slider(0), Qt::Key_End);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("BtnOK")), Qt::LeftButton);
    });
    Action("mnuBildHSL")->trigger();
    Settle();
    // The test expects the red fill to come out as pure cyan after the filter.
    EXPECT_EQ(figure.Image().Image().pixel(5, 5), qRgb(0, 255, 255));
}
