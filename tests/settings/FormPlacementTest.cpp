#include <climits>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "settings/FormBounds.h"
#include "settings/KtRegIniFile.h"
#include "settings/dialogs/FormPlacement.h"

namespace {

TEST(FormBoundsTest, StoredBoundsAreFittedOntoTheScreen)
{
    const TRect screen{0, 0, 1024, 768};
    struct Case {
        TFormBounds stored;
        TFormBounds expected;
        TRect area;
    };
    const Case cases[] = {
        {{10, 20, 300, 200}, {10, 20, 300, 200}, screen},          // fits
        {{0, 0, 2000, 200}, {0, 0, 1024, 200}, screen},            // too wide
        {{0, 0, 300, 1000}, {0, 0, 300, 768}, screen},             // too tall
        {{900, 0, 300, 200}, {724, 0, 300, 200}, screen},          // past the right edge
        {{0, 700, 300, 200}, {0, 568, 300, 200}, screen},          // past the bottom edge
        {{724, 568, 300, 200}, {724, 568, 300, 200}, screen},      // ends exactly at the edges
        {{500, 600, 2000, 900}, {0, 0, 1024, 768}, screen},        // too large and past the edges
        {{-50, -20, 300, 200}, {0, 0, 300, 200}, screen},          // negative position
        {{2000, 2000, 300, 200}, {1748, 598, 300, 200}, TRect{1024, 30, 2048, 798}},
        {{100, 0, 300, 200}, {1024, 30, 300, 200}, TRect{1024, 30, 2048, 798}}, // second screen, below a panel
        {{INT_MAX, INT_MIN, INT_MAX, 5}, {0, 0, 1024, 5}, screen}, // edited by hand
        {{10, 10, -5, 200}, {10, 10, 0, 200}, screen},
    };
    for (const Case& c : cases) {
        const TFormBounds b = ClampFormBounds(c.stored, c.area);
        EXPECT_EQ(b, c.expected) << c.stored.Left << "," << c.stored.Top << " " << c.stored.Width << "x"
                                 << c.stored.Height << " -> " << b.Left << "," << b.Top << " " << b.Width
                                 << "x" << b.Height;
    }
}

class FormPlacementTest : public ::testing::Test {
protected:
    QRect Available() const { return FForm.screen()->availableGeometry(); }
    QTemporaryDir FDir;
    TKtRegIniFile FStore{FDir.filePath("placement.ini")};
    QWidget FForm;
};

TEST_F(FormPlacementTest, SavesStateAndBoundsOfANormalWindow)
{
    FForm.setGeometry(10, 20, 300, 200);
    SaveFormPlacement(&FForm, "MDIFrame", FStore);
    EXPECT_EQ(FStore.ReadInteger("MDIFrame", "WindowState", -1), 0);
    EXPECT_EQ(FStore.ReadInteger("MDIFrame", "Left", -1), 10);
    EXPECT_EQ(FStore.ReadInteger("MDIFrame", "Top", -1), 20);
    EXPECT_EQ(FStore.ReadInteger("MDIFrame", "Width", -1), 300);
    EXPECT_EQ(FStore.ReadInteger("MDIFrame", "Height", -1), 200);

    FForm.setWindowState(Qt::WindowMinimized);
    SaveFormPlacement(&FForm, "MDIFrame", FStore);
    EXPECT_EQ(FStore.ReadInteger("MDIFrame", "WindowState", -1), 1);
}

TEST_F(FormPlacementTest, AMaximisedWindowSavesOnlyItsState)
{
    FForm.setWindowState(Qt::WindowMaximized);
    SaveFormPlacement(&FForm, "DlgSelGrafik", FStore);
    QStringList names;
    FStore.ReadSection("DlgSelGrafik", names);
    EXPECT_EQ(names, QStringList{"WindowState"});
    EXPECT_EQ(FStore.ReadInteger("DlgSelGrafik", "WindowState", -1), 2);
}

TEST_F(FormPlacementTest, RestoreFitsTheBoundsOntoTheScreen)
{
    const QRect a = Available();
    FStore.WriteInteger("MDIFrame", "WindowState", 0);
    FStore.WriteInteger("MDIFrame", "Left", a.left() + 40);
    FStore.WriteInteger("MDIFrame", "Top", a.top() + 30);
    FStore.WriteInteger("MDIFrame", "Width", a.width() + 100);
    FStore.WriteInteger("MDIFrame", "Height", 200);
    FForm.setWindowState(Qt::WindowMaximized);
    RestoreFormPlacement(&FForm, "MDIFrame", FStore);
    EXPECT_EQ(FForm.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), Qt::WindowStates());
    EXPECT_EQ(FForm.geometry(), QRect(a.left(), a.top() + 30, a.width(), 200));
}

TEST_F(FormPlacementTest, RestoreOfAMaximisedWindowKeepsTheBounds)
{
    FForm.setGeometry(10, 20, 300, 200);
    FStore.WriteInteger("MDIFrame", "WindowState", 2);
    FStore.WriteInteger("MDIFrame", "Width", 100);
    RestoreFormPlacement(&FForm, "MDIFrame", FStore);
    EXPECT_TRUE(FForm.windowState() & Qt::WindowMaximized);
    FForm.setWindowState(Qt::WindowNoState);
    EXPECT_EQ(FForm.geometry().width(), 300);
}

TEST_F(FormPlacementTest, NothingStoredKeepsStateAndBounds)
{
    const QRect a = Available();
    const QRect g(a.left() + 10, a.top() + 20, 300, 200);
    FForm.setGeometry(g);
    RestoreFormPlacement(&FForm, "Missing", FStore);
    EXPECT_EQ(FForm.windowState(), Qt::WindowStates());
    EXPECT_EQ(FForm.geometry(), g);
}

} // namespace
