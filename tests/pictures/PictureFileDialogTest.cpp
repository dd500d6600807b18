// The picture file dialog previews the current file, decoded no larger than its pane.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QBuffer>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QTemporaryDir>

#include "locale/Localizer.h"
#include "pictures/PicturePreview.h"
#include "pictures/dialogs/PictureFileDialog.h"
#include "platform/EmfCanvas.h"

namespace {
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

QByteArray Jpeg(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Makes the file current in the dialog's own list, as a click does.
void Select(QFileDialog& dialog, const QString& path)
{
    auto* view = dialog.findChild<QAbstractItemView*>("listView");
    ASSERT_NE(view, nullptr);
    auto* model = qobject_cast<QFileSystemModel*>(view->model());
    ASSERT_NE(model, nullptr);
    const QModelIndex index = model->index(path);
    ASSERT_TRUE(index.isValid());
    view->setCurrentIndex(index);
}
} // namespace

TEST(PictureFileDialog, PreviewsTheCurrentFileReducedToThePane)
{
    QTemporaryDir dir;
    const QString jpeg = Write(dir, "foto.jpg", Jpeg(3000, 2000));
    TEmfCanvas meta(400, 200, 254);
    meta.Brush = TBrush{RGB(0, 0, 255), TBrushStyle::bsSolid};
    meta.FillRect(TRect{0, 0, 400, 200});
    const QString emf = Write(dir, "logo.emf", meta.Bytes());
    const QString broken = Write(dir, "kaputt.png", "no picture");

    TPictureFileDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), Localizer().GetText("IDS_PICTUREFILECAPTION"));
    dialog.setDirectory(dir.path());

    Select(dialog, jpeg);
    EXPECT_EQ(dialog.PreviewImage().width(), 196);
    EXPECT_NEAR(dialog.PreviewImage().height(), 196 * 2 / 3.0, 1);
    EXPECT_FALSE(dialog.imgVorschau->pixmap().isNull());

    Select(dialog, emf);
    EXPECT_EQ(dialog.PreviewImage().size(), QSize(196, 98));
    EXPECT_EQ(dialog.PreviewImage().pixel(98, 49), qRgb(0, 0, 255));

    Select(dialog, broken);
    EXPECT_TRUE(dialog.PreviewImage().isNull());
    EXPECT_TRUE(dialog.imgVorschau->pixmap().isNull());
}

TEST(PicturePreview, RefusesWhatLoadingRefuses)
{
    QTemporaryDir dir;
    // A PNG header claiming 70000 x 70000 pixels: refused before decoding.
    QByteArray png = QByteArray::fromHex("89504e470d0a1a0a0000000d49484452000111700001117008060000001f15c489");
    EXPECT_TRUE(PicturePreview(Write(dir, "riesig.png", png), QSize(100, 100)).isNull());
    EXPECT_TRUE(PicturePreview(dir.path(), QSize(100, 100)).isNull()); // a folder
    // Small pictures are not enlarged.
    EXPECT_EQ(PicturePreview(Write(dir, "klein.jpg", Jpeg(40, 30)), QSize(100, 100)).size(), QSize(40, 30));
}
