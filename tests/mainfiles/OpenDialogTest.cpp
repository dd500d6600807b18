// The open dialog's thumbnail pane.

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileSystemModel>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "document/Etifiler.h"
#include "document/TEinzelEtikett.h"
#include "document/TLabelDocument.h"
#include "document/dialogs/LabelFileDialogs.h"
#include "figures/Ellipse.h"
#include "figures/FigureFactory.h"
#include "figures/FigureGroup.h"
#include "figures/Rechteck.h"
#include "support/FakeUiServices.h"

namespace {
// One 40 x 60 mm label with a black rectangle over most of it.
QString WriteLabelFile(const QString& path)
{
    // The black rectangle of 30 by 40 mm is centred on the 40 by 60 mm label, so the centre of a
    // preview must be dark while its corners stay white.
    TLabelDocument doc;
    doc.Sheet().SetLabelWidth(40);
    doc.Sheet().SetLabelHeight(60);
    doc.Sheet().SetColumns(1);
    doc.Sheet().SetRows(1);
    auto rect = MakeFigure<TRechteck>(&doc);
    rect->SetCenterX(20);
    rect->SetCenterY(30);
    rect->SetWidth(30);
    rect->SetHeight(40);
    rect->SetFillColor(RGB(0, 0, 0));
    rect->SetPenColor(RGB(0, 0, 0));
    doc.Design(0).AddFigure(std::move(rect), false);
    EXPECT_TRUE(TEtikettFiler(&doc).SaveToFile(path));
    return path;
}

QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

bool DarkAt(const QImage& image, int x, int y)
{
    // Dark means a grey value below 64 out of 255.
    return qGray(image.pixel(x, y)) < 64;
}
} // namespace

class OpenLabelDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FLabel = WriteLabelFile(FDir.filePath("Etikett.lab"));
        // 3000 bytes that are not a label file, to check that a foreign file gives no preview.
        FGarbage = WriteFile(FDir.filePath("kaputt.lab"), QByteArray(3000, '\x7f'));
        FDialog.setDirectory(FDir.path());
    }

    // Makes the file current in the dialog's own list, as a click does.
    void Select(const QString& path)
    {
        // The dialog's own file list is used, so the change of current file reaches the preview as
        // a user's click does.
        auto* view = FDialog.findChild<QAbstractItemView*>("listView");
        ASSERT_NE(view, nullptr);
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        ASSERT_NE(model, nullptr);
        const QModelIndex index = model->index(path);
        ASSERT_TRUE(index.isValid());
        view->setCurrentIndex(index);
    }

    QTemporaryDir FDir;
    QString FLabel, FGarbage;
    TOpenLabelDialog FDialog;
};

// The preview has a fixed size; pixels 2 px in from the corners are pure white.
TEST_F(OpenLabelDialog, LabelFileShowsItsFirstDesignCentredOnWhite)
{
    Select(FLabel);
    const QImage image = FDialog.PreviewImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(TOpenLabelDialog::kPreviewWidth, TOpenLabelDialog::kPreviewHeight));
    EXPECT_TRUE(DarkAt(image, image.width() / 2, image.height() / 2));
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(image.width() - 3, image.height() - 3), qRgb(255, 255, 255));
    EXPECT_FALSE(FDialog.imgVorschau->pixmap().isNull());
}

TEST_F(OpenLabelDialog, ForeignFileOrSwitchedOffPreviewShowsNothing)
{
    Select(FLabel);
    ASSERT_FALSE(FDialog.PreviewImage().isNull());
    // Selecting the foreign file clears both the image and the pane's pixmap.
    Select(FGarbage);
    EXPECT_TRUE(FDialog.PreviewImage().isNull());
    EXPECT_TRUE(FDialog.imgVorschau->pixmap().isNull());

    Select(FLabel);
    FDialog.chkVorschau->click();
    EXPECT_FALSE(FDialog.PreviewEnabled());
    EXPECT_TRUE(FDialog.PreviewImage().isNull());
    // Checking the box again builds the preview of the current file without selecting it again.
    FDialog.chkVorschau->click();
    EXPECT_FALSE(FDialog.PreviewImage().isNull());
}

// A group holding a figure the program does not know: the pane shows what came before it,
// and no message box interrupts browsing.
TEST_F(OpenLabelDialog, GroupWithAnUnknownMemberPreviewsSilently)
{
    TLabelDocument doc;
    doc.Sheet().SetLabelWidth(40);
    doc.Sheet().SetLabelHeight(60);
    doc.Sheet().SetColumns(1);
    doc.Sheet().SetRows(1);
    auto group = MakeFigure<TFigureGroup>(&doc);
    auto rect = MakeFigure<TRechteck>(&doc);
    rect->SetCenterX(20);
    rect->SetCenterY(30);
    rect->SetWidth(30);
    rect->SetHeight(40);
    rect->SetFillColor(RGB(0, 0, 0));
    group->AddMember(std::move(rect));
    group->AddMember(MakeFigure<TEllipse>(&doc));
    doc.Design(0).AddFigure(std::move(group), false);
    const QString path = FDir.filePath("Gruppe.lab");
    ASSERT_TRUE(TEtikettFiler(&doc).SaveToFile(path));

    auto& ui = TFakeUiServices::Instance();
    // Cleared so that only errors and messages raised by this selection count.
    ui.Clear();
    TFigureFactory& factory = TFigureFactory::Instance();
    // Without its ellipse entry, the factory cannot load the group's second member. The entry is
    // registered again right after Select, because the factory is one shared instance and later
    // code needs it whole.
    factory.Unregister(fcEllipse);
    Select(path);
    factory.Register<TEllipse>(fcEllipse);
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(u'\n').toStdString();
    EXPECT_TRUE(ui.Messages.isEmpty());
    const QImage image = FDialog.PreviewImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(DarkAt(image, image.width() / 2, image.height() / 2));
}
