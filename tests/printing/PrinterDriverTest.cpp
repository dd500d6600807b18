#include <QLocale>
#include <QPageLayout>
#include <QPrinter>
#include <gtest/gtest.h>
#include <algorithm>
#include <limits>
#include <stdexcept>

#include "printing/PrinterDriver.h"

namespace {

// A driver with a fixed paper list that logs what it was asked to select.
class TFakeDriver : public TPrinterDriver {
public:
    std::vector<TPaperInfo> List;
    bool TakesCustom = true;
    bool Throws = false;
    QString Current = QStringLiteral("Letter");
    QStringList Asked;

    std::vector<TPaperInfo> Papers() const override
    {
        if (Throws)
            throw std::runtime_error("driver gone");
        return List;
    }
    bool SelectPaper(const TPaperInfo& paper) override
    {
        Asked << paper.Name;
        Current = paper.Name;
        return true;
    }
    bool SelectCustomPaper(const QString& name, int width, int length) override
    {
        Asked << QStringLiteral("custom %1 %2x%3").arg(name).arg(width).arg(length);
        if (TakesCustom)
            Current = name;
        return TakesCustom;
    }
};

TPaperInfo Paper(const char* name, int width, int length, int number)
{
    return TPaperInfo{QString::fromLatin1(name), width, length, number, {}};
}

class GermanLocale : public ::testing::Test {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void TearDown() override { QLocale::setDefault(QLocale::c()); }
};

} // namespace

using PaperMatching = GermanLocale;

TEST_F(PaperMatching, TakesTheFirstPaperWithinTwoMillimetresElseAUserDefinedOne)
{
    struct {
        double width, height;
        const char* expected;
    } cases[] = {
        {210, 297, "A4"},
        {211.9, 298.9, "A4"},               // 1.9 mm off on both sides still matches
        {212.0, 297, "custom QD 212,00 x 297,00 2120x2970"}, // 2.0 mm does not
        {210, 295.0, "custom QD 210,00 x 295,00 2100x2950"},
        {100, 150, "custom QD 100,00 x 150,00 1000x1500"},
        {215.9, 279.4, "Letter"},
        {148.5, 210, "A5"},                 // the first of two that fit
        {1500, 150, "custom QD 1500,00 x 150,00 15000x1500"}, // no group separator
    };
    for (const auto& c : cases) {
        TFakeDriver driver;
        driver.List = {Paper("Letter", 2159, 2794, 1), Paper("A4", 2100, 2970, 9), Paper("A5", 1480, 2100, 11),
                       Paper("A5 Extra", 1490, 2100, 64)};
        SetPaperSize(driver, c.width, c.height);
        ASSERT_EQ(driver.Asked.size(), 1) << c.width << " x " << c.height;
        EXPECT_EQ(driver.Asked.first(), QString::fromLatin1(c.expected)) << c.width << " x " << c.height;
    }
}

TEST_F(PaperMatching, FallsBackToA4OnceThenKeepsThePaper)
{
    // No custom sizes and no A4: one try for the sheet, one for A4, then the paper stays.
    TFakeDriver stubborn;
    stubborn.TakesCustom = false;
    stubborn.List = {Paper("Letter", 2159, 2794, 1)};
    SetPaperSize(stubborn, 100, 150);
    EXPECT_EQ(stubborn.Asked,
              (QStringList{"custom QD 100,00 x 150,00 1000x1500", "custom QD 210,00 x 297,00 2100x2970"}));
    EXPECT_EQ(stubborn.Current, "Letter");

    // No custom sizes but A4 on offer: A4 is taken.
    TFakeDriver withA4;
    withA4.TakesCustom = false;
    withA4.List = {Paper("Letter", 2159, 2794, 1), Paper("A4", 2100, 2970, 9)};
    SetPaperSize(withA4, 100, 150);
    EXPECT_EQ(withA4.Current, "A4");

    // Nonsense sizes end the same way.
    TFakeDriver empty;
    empty.TakesCustom = false;
    SetPaperSize(empty, -5, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(empty.Asked.size(), 2);

    // A driver that fails outright leaves the caller unharmed.
    TFakeDriver broken;
    broken.Throws = true;
    EXPECT_NO_THROW(SetPaperSize(broken, 210, 297));
}

TEST_F(PaperMatching, PdfPrinterTakesStandardAndUserDefinedSizes)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageOrientation(QPageLayout::Landscape);
    TQPrinterDriver driver(printer, true);

    const auto papers = driver.Papers();
    const auto a4 = std::find_if(papers.begin(), papers.end(), [](const TPaperInfo& p) { return p.Name == "A4"; });
    ASSERT_NE(a4, papers.end());
    EXPECT_EQ(a4->Width, 2100);
    EXPECT_EQ(a4->Length, 2970);
    EXPECT_EQ(a4->PaperNumber, 9);

    SetPaperSize(driver, 210, 297);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    SetPaperSize(driver, 100, 150);
    const QPageSize custom = printer.pageLayout().pageSize();
    EXPECT_EQ(custom.name(), "QD 100,00 x 150,00");
    EXPECT_EQ(custom.size(QPageSize::Millimeter), QSizeF(100, 150));
    // The paper changes, the orientation does not.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
}
