#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "FigureTestSupport.h"
#include "figures/dialogs/DlgPosition.h"

namespace {

// Replaces an edit's text by typing, then leaves it with Return (on a dialog that is not
// shown, so Return does not also confirm it).
void Type(QLineEdit* edit, const QString& text)
{
    edit->clear();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Runs the script on the modal dialog once it is up.
void WhenDialogShows(std::function<void(TDlgPosition&)> script)
{
    QTimer::singleShot(0, [script] {
        auto* dialog = qobject_cast<TDlgPosition*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        script(*dialog);
    });
}

class DlgPositionTest : public ::testing::Test {
protected:
    void SetUp() override { FDialog.setLocale(QLocale::c()); }
    void TearDown() override { SetPositionDialogHandler(nullptr); }
    TDlgPosition FDialog;
};

TEST_F(DlgPositionTest, ModeChoosesTheParts)
{
    struct Case {
        int mode;
        bool centre, size, angle;
    } cases[] = {
        {pmCentre | pmSize | pmAngle, true, true, true},
        {pmCentre | pmFixedRatio | pmAngle, true, true, true},
        {pmCentre | pmFixedRatio, true, true, false},
        {pmSize, false, true, false},
    };
    for (const Case& c : cases) {
        FDialog.SetMode(c.mode);
        EXPECT_EQ(FDialog.findChild<QGroupBox*>("gbPosition")->isVisibleTo(&FDialog), c.centre) << c.mode;
        EXPECT_EQ(FDialog.findChild<QGroupBox*>("gbSize")->isVisibleTo(&FDialog), c.size) << c.mode;
        EXPECT_EQ(FDialog.findChild<QGroupBox*>("gbWinkel")->isVisibleTo(&FDialog), c.angle) << c.mode;
        EXPECT_EQ(FDialog.gbWinkel->isEnabled(), c.angle) << c.mode;
    }
    EXPECT_EQ(FDialog.gbPosition->title(), QStringLiteral("Mitte des Elements"));
    EXPECT_EQ(FDialog.gbSize->title(), QStringLiteral("Breite und Höhe"));
}

TEST_F(DlgPositionTest, EditsShowValuesRoundedToOneDecimal)
{
    FDialog.SetValues({12.34, 5.06, 20, 0.04, 359.96});
    EXPECT_EQ(FDialog.findChild<QLineEdit*>("edHori")->text(), "12.3");
    EXPECT_EQ(FDialog.findChild<QLineEdit*>("edVert")->text(), "5.1");
    EXPECT_EQ(FDialog.findChild<QLineEdit*>("edWidth")->text(), "20");
    EXPECT_EQ(FDialog.findChild<QLineEdit*>("edHeight")->text(), "0");
    EXPECT_EQ(FDialog.findChild<QLineEdit*>("edWinkel")->text(), "360");

    FDialog.setLocale(QLocale(QLocale::German, QLocale::Germany));
    FDialog.SetValues({-1234.56, 0, 0, 0, 0});
    EXPECT_EQ(FDialog.edHori->text(), "-1234,6");
    Type(FDialog.edWidth, "25,5");
    EXPECT_DOUBLE_EQ(FDialog.Values().Width, 25.5);
}

TEST_F(DlgPositionTest, FixedRatioCarriesOneSizeToTheOther)
{
    FDialog.SetMode(pmCentre | pmFixedRatio | pmAngle);
    FDialog.SetValues({0, 0, 40, 20, 0});
    Type(FDialog.edWidth, "30");
    EXPECT_EQ(FDialog.edHeight->text(), "15");
    Type(FDialog.edHeight, "7.777");
    EXPECT_EQ(FDialog.edWidth->text(), "15.55"); // 15.554 to two decimals

    // Without a height the ratio is huge: any width gives no height.
    FDialog.SetValues({0, 0, 30, 0, 0});
    Type(FDialog.edWidth, "50");
    EXPECT_EQ(FDialog.edHeight->text(), "0");

    // Free size: the other edit stays.
    FDialog.SetMode(pmCentre | pmSize | pmAngle);
    FDialog.SetValues({0, 0, 40, 20, 0});
    Type(FDialog.edWidth, "30");
    EXPECT_EQ(FDialog.edHeight->text(), "20");
}

TEST_F(DlgPositionTest, ValuesComeFromTheShownEditsOnly)
{
    FDialog.SetMode(pmCentre | pmFixedRatio);
    FDialog.SetValues({1, 2, 3, 4, 5});
    Type(FDialog.edVert, "7.5");
    QTest::keyClicks(FDialog.edHori, "x"); // letters are not taken
    EXPECT_EQ(FDialog.edHori->text(), "1");
    FDialog.edWidth->setText(QStringLiteral("abc"));
    FDialog.edWinkel->setText(QStringLiteral("90"));
    const TPositionValues v = FDialog.Values();
    EXPECT_EQ(v.CenterX, 1);
    EXPECT_EQ(v.CenterY, 7.5);
    EXPECT_EQ(v.Width, 3);  // no number: the value it had
    EXPECT_EQ(v.Angle, 5);  // not shown in this mode
    EXPECT_EQ(v.Height, 4);
}

TEST_F(DlgPositionTest, ExecuteReturnsTheConfirmedValues)
{
    TPositionValues values{10, 20, 30, 40, 50};
    WhenDialogShows([](TDlgPosition& d) {
        d.setLocale(QLocale::c());
        d.edHori->clear();
        QTest::keyClicks(d.edHori, "11");
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(TDlgPosition::Execute(pmCentre | pmSize | pmAngle, values));
    EXPECT_EQ(values.CenterX, 11);
    EXPECT_EQ(values.CenterY, 20);

    WhenDialogShows([](TDlgPosition& d) {
        d.edHori->setText(QStringLiteral("99"));
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(TDlgPosition::Execute(pmCentre | pmSize | pmAngle, values));
    EXPECT_EQ(values.CenterX, 11);
}

TEST_F(DlgPositionTest, FigureEditPositionOpensTheDialog)
{
    InstallPositionDialog();
    TFakeFigureDocument doc;
    auto figure = MakeFigure<TTestFigure>(&doc);
    figure->SetCenterX(10);
    figure->SetWidth(12.34);
    WhenDialogShows([](TDlgPosition& d) {
        d.setLocale(QLocale::c());
        EXPECT_EQ(d.Mode(), pmCentre | pmSize | pmAngle);
        EXPECT_EQ(d.edWidth->text(), "12.3");
        d.edWidth->clear();
        QTest::keyClicks(d.edWidth, "5000");
        d.edWinkel->clear();
        QTest::keyClicks(d.edWinkel, "-90");
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
    });
    EXPECT_TRUE(figure->EditPosition());
    EXPECT_EQ(figure->Width(), 1000); // the base's limit
    EXPECT_EQ(figure->Angle(), 270);
    EXPECT_EQ(figure->CenterX(), 10);
    EXPECT_TRUE(figure->Selected());
}

} // namespace
