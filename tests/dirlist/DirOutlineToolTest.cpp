// The directory outline in the program: its tool on the drawing toolbar, double-click
// editing, and the command-line tool's info and render.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "DirListTestSupport.h"
#include "cli/CliTestSupport.h"
#include "dirlist/DirOutline.h"
#include "dirlist/dialogs/DlgDirOutline.h"
#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "editor/windows/ToolCodes.h"
#include "editorwindow/EditorWindowTestSupport.h"
#include "mainwindow/MainWindowTestSupport.h"
#include "support/ModalDialogs.h"

#include <QCheckBox>
#include <QSpinBox>

namespace {

// Each test here installs a tree-dialog handler whose lambda holds references to that test's
// locals, so TearDown removes it before the base fixture runs; otherwise a later test could call
// into dead references.
class DirOutlineToolTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        SetDirTreeDialogHandler(nullptr);
        MainWindowTest::TearDown();
    }
};

// Both dialog handlers are removed for the same reason: the lambdas capture locals of the test
// that set them.
class DirOutlineEditTest : public EditorWindowTest {
protected:
    void TearDown() override
    {
        SetDirTreeDialogHandler(nullptr);
        SetDirOutlineDialogHandler(nullptr);
        EditorWindowTest::TearDown();
    }
};

} // namespace

// The first drag is refused by the dialog and must add no figure; the second is accepted and must
// place one outline that carries the dialog's data.
TEST_F(DirOutlineToolTest, ToolActionOpensTheDialogFirstAndPlacesTheListing)
{
    TChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    QAction* action = Action("cmdDirOutline");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isVisible());
    int asked = 0;
    bool accept = false;
    // Counts each time the dialog is asked for, fills in the sample listing, and returns accept,
    // where false stands for cancelling the dialog.
    SetDirTreeDialogHandler([&](TKtTreeData& data, const TFont&) {
        ++asked;
        data = SampleTreeData();
        return accept;
    });

    // The tool is chosen again before each drag, because after a placement the window falls back
    // to the select tool (checked at the end).
    auto drag = [&] {
        Click("cmdDirOutline");
        EXPECT_EQ(child->Tool(), tcDirOutline);
        DragOnSurface(10, 10, 60, 40);
    };
    drag();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(child->Design().FigureCount(), 0); // cancelled: nothing made
    accept = true;
    drag();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(child->Design().FigureCount(), 1);
    auto* outline = dynamic_cast<TDirOutline2*>(child->Design().Figures(0));
    ASSERT_NE(outline, nullptr);
    // SampleTreeData holds 12 entries, so the figure has received the dialog's data unchanged.
    EXPECT_EQ(outline->TreeData().Items.size(), 12u);
    // The drag runs from x 10 to x 60, giving a width of about 50; the tolerance of just over one
    // unit allows for rounding between screen and document units.
    EXPECT_NEAR(outline->Width(), 50, 1.01);
    EXPECT_EQ(child->Tool(), tcSelect);
}

TEST_F(DirOutlineEditTest, DoubleClickEditsAsOneUndoStep)
{
    // The figure is centred at 40, 30, so the double-click at Px(40, 30) lands on it.
    auto f = MakeFigure<TDirOutline2>(&Child->Document());
    f->SetCenterX(40);
    f->SetCenterY(30);
    f->SetWidth(60);
    f->SetHeight(30);
    f->TreeData() = SampleTreeData();
    TDirOutline2* outline = f.get();
    Design().AddFigure(std::move(f), false);
    bool accept = false;
    int asked = 0;
    // The handler always switches to 3 columns; the figure may take that only when the dialog is
    // accepted.
    SetDirTreeDialogHandler([&](TKtTreeData& data, const TFont&) {
        ++asked;
        EXPECT_EQ(data.Items.size(), 12u); // the dialog starts from the figure's data
        data.SetColumns(3);
        return accept;
    });
    const QPoint p = Px(40, 30);
    // Press, release, double-click, release is the order in which Qt delivers a real double click.
    auto doubleClick = [&] {
        Press(p);
        Release(p);
        SendMouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        Release(p);
    };
    doubleClick();
    EXPECT_EQ(asked, 1);
    // A refused dialog leaves the figure's data as it was.
    EXPECT_EQ(outline->TreeData().Columns(), 1);
    accept = true;
    doubleClick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(outline->TreeData().Columns(), 3);
    // A single Undo brings back 1 column, so the whole edit was recorded as one step.
    Child->Undo();
    EXPECT_EQ(outline->TreeData().Columns(), 1);
}

TEST_F(DirOutlineEditTest, OlderFigureOpensItsLayoutDialog)
{
    // The older figure type has its own layout dialog, TDlgDirOutline, instead of the tree dialog.
    auto f = MakeFigure<TDirOutline>(&Child->Document());
    f->SetCenterX(40);
    f->SetCenterY(30);
    f->SetWidth(60);
    f->SetHeight(30);
    TKtOutlData d;
    d.Path = QStringLiteral("C:\\Daten");
    f->Dirs().Add(d);
    TDirOutline* outline = f.get();
    Design().AddFigure(std::move(f), false);
    InstallDirOutlineDialog();
    const QPoint p = Px(40, 30);
    auto doubleClick = [&] {
        Press(p);
        Release(p);
        SendMouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        Release(p);
    };
    // First pass: the dialog opens with the figure's settings, its widgets are changed, then it is
    // cancelled, so nothing may reach the figure.
    WhenModalShows<TDlgDirOutline>([](TDlgDirOutline& dialog) {
        EXPECT_TRUE(dialog.cbLinien->isChecked());
        EXPECT_EQ(dialog.seSpalten->value(), 1);
        dialog.cbLinien->click();
        dialog.seSpalten->setValue(5); // held to 3
        QTest::mouseClick(dialog.btnCancel, Qt::LeftButton);
    });
    doubleClick();
    EXPECT_TRUE(outline->FPrintLines);
    // Second pass: lines and folders are switched off and 5 columns are asked for, then OK;
    // FPrintPlus is not touched and must stay on.
    WhenModalShows<TDlgDirOutline>([](TDlgDirOutline& dialog) {
        dialog.cbLinien->click();
        dialog.cbOrdner->click();
        dialog.seSpalten->setValue(5);
        QTest::mouseClick(dialog.btnOK, Qt::LeftButton);
    });
    doubleClick();
    EXPECT_FALSE(outline->FPrintLines);
    EXPECT_FALSE(outline->FPrintFolders);
    EXPECT_TRUE(outline->FPrintPlus);
    EXPECT_EQ(outline->Columns(), 3);
    // One Undo restores both the lines switch and the column count.
    Child->Undo();
    EXPECT_TRUE(outline->FPrintLines);
    EXPECT_EQ(outline->Columns(), 1);
}

TEST(DirOutlineCli, InfoDescribesAndRenderDrawsIt)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    doc.Sheet().SetLabelWidth(120);
    doc.Sheet().SetLabelHeight(60);
    TEinzelEtikett& design = doc.Design(0);
    // The document is built without an editor, so undo recording is switched off while the figure
    // is added.
    design.SetUndoSuspended(true);
    auto f = MakeFigure<TDirOutline2>(&doc);
    f->SetCenterX(60);
    f->SetCenterY(30);
    f->SetWidth(110);
    f->SetHeight(50);
    f->TreeData() = SampleTreeData();
    design.AddFigure(std::move(f), false);
    const QString file = dir.filePath("listing.lab");
    ASSERT_TRUE(TEtikettFiler(&doc).SaveToFile(file));

    const TCliRun info = RunCli({"info", file});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    // Reads the first figure of the first design from the JSON that info prints.
    const QJsonObject figure =
        QJsonDocument::fromJson(info.out).object()["designs"].toArray()[0].toObject()["figures"].toArray()[0].toObject();
    EXPECT_EQ(figure["class"].toString(), "TDirOutline2");
    EXPECT_EQ(figure["code"].toInt(), 20);
    EXPECT_EQ(figure["entries"].toInt(), 12);
    EXPECT_EQ(figure["root"].toString(), "CD-ROM");

    const QString png = dir.filePath("listing.png");
    const TCliRun render = RunCli({"render", file, "--dpi", "150", "-o", png});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    // Counts pixels with a grey value below 100; more than 1000 means the listing was actually
    // drawn, not just an empty label.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 1000);
}
