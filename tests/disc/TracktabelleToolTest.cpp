// The track table in the program: its tool on the drawing toolbar, double-click editing,
// and the command-line tool's info and render.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "cli/CliTestSupport.h"
#include "disc/Tracktabelle.h"
#include "document/Etifiler.h"
#include "document/TEtikett.h"
#include "editor/windows/ToolCodes.h"
#include "editorwindow/EditorWindowTestSupport.h"
#include "mainwindow/MainWindowTestSupport.h"

namespace {

TKtTrackTabelleData ThreeTracks()
{
    TKtTrackTabelleData d;
    d.Add(QStringLiteral("Eins"), QStringLiteral("3:20"));
    d.Add(QStringLiteral("Zwei"), QStringLiteral("3:20"));
    d.Add(QStringLiteral("Drei"), QStringLiteral("4:20"));
    return d;
}

class TracktabelleToolTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        SetTrackTableDialogHandler(nullptr);
        MainWindowTest::TearDown();
    }
};

class TracktabelleEditTest : public EditorWindowTest {
protected:
    void TearDown() override
    {
        SetTrackTableDialogHandler(nullptr);
        EditorWindowTest::TearDown();
    }
};

} // namespace

TEST_F(TracktabelleToolTest, ToolActionOpensTheDialogFirstAndPlacesTheTable)
{
    TChild* child = NewDocument();
    ASSERT_NE(child, nullptr);
    QAction* action = Action("cmdTrackliste");
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(action->isVisible());
    int asked = 0;
    bool accept = false;
    SetTrackTableDialogHandler([&](TKtTrackTabelleData& data) {
        ++asked;
        data = ThreeTracks();
        return accept;
    });

    auto drag = [&] {
        Click("cmdTrackliste");
        EXPECT_EQ(child->Tool(), tcTrackTable);
        DragOnSurface(10, 10, 60, 40);
    };
    drag();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(child->Design().FigureCount(), 0); // cancelled: nothing made
    accept = true;
    drag();
    EXPECT_EQ(asked, 2);
    ASSERT_EQ(child->Design().FigureCount(), 1);
    auto* table = dynamic_cast<TTracktabelle*>(child->Design().Figures(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->TrackData().Count(), 3);
    EXPECT_NEAR(table->Width(), 50, 1.01);
    EXPECT_EQ(child->Tool(), tcSelect);
}

TEST_F(TracktabelleEditTest, DoubleClickEditsAsOneUndoStep)
{
    auto f = MakeFigure<TTracktabelle>(&Child->Document());
    f->SetCenterX(40);
    f->SetCenterY(30);
    f->SetWidth(60);
    f->SetHeight(30);
    f->TrackData() = ThreeTracks();
    TTracktabelle* table = f.get();
    Design().AddFigure(std::move(f), false);
    bool accept = false;
    int asked = 0;
    SetTrackTableDialogHandler([&](TKtTrackTabelleData& data) {
        ++asked;
        EXPECT_EQ(data.Count(), 3); // the dialog starts from the figure's data
        data.Add(QStringLiteral("Vier"), QString());
        return accept;
    });
    const QPoint p = Px(40, 30);
    auto doubleClick = [&] {
        Press(p);
        Release(p);
        SendMouse(QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton, {});
        Release(p);
    };
    doubleClick();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(table->TrackData().Count(), 3);
    accept = true;
    doubleClick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(table->TrackData().Count(), 4);
    Child->Undo();
    EXPECT_EQ(table->TrackData().Count(), 3);
}

TEST(TracktabelleCli, InfoDescribesAndRenderDrawsIt)
{
    QTemporaryDir dir;
    TLabelDocument doc;
    doc.Sheet().SetLabelWidth(120);
    doc.Sheet().SetLabelHeight(60);
    TEinzelEtikett& design = doc.Design(0);
    design.SetUndoSuspended(true);
    auto f = MakeFigure<TTracktabelle>(&doc);
    f->SetCenterX(60);
    f->SetCenterY(30);
    f->SetWidth(110);
    f->SetHeight(50);
    f->SetPenColor(clBlack);
    f->TrackData() = ThreeTracks();
    design.AddFigure(std::move(f), false);
    const QString file = dir.filePath("tracks.lab");
    ASSERT_TRUE(TEtikettFiler(&doc).SaveToFile(file));

    const TCliRun info = RunCli({"info", file});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    const QJsonObject figure =
        QJsonDocument::fromJson(info.out).object()["designs"].toArray()[0].toObject()["figures"].toArray()[0].toObject();
    EXPECT_EQ(figure["class"].toString(), "TTracktabelle");
    EXPECT_EQ(figure["code"].toInt(), 22);
    ASSERT_EQ(figure["tracks"].toArray().size(), 3);
    EXPECT_EQ(figure["tracks"].toArray()[2].toObject()["duration"].toString(), "4:20");

    const QString png = dir.filePath("tracks.png");
    const TCliRun render = RunCli({"render", file, "--dpi", "150", "-o", png});
    ASSERT_EQ(render.exitCode, 0) << render.err.constData();
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(dark, 1000);
}
