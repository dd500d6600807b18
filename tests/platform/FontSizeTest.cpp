#include <gtest/gtest.h>

#include <limits>

#include "platform/Canvas.h"

// Point sizes come from files as any 32-bit number; each must come back as the size the
// font keeps, and keep coming back the same (a saved file reads as it was written).
TEST(FontSize, EverySizeComesBackAndStaysTheSame)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    for (int ppi : {96, 72, 300, 600}) {
        for (int points : {12, 13, 1, 0, -7, 1000000, 1610612735, 1610612736, kMax, kMin}) {
            SCOPED_TRACE(testing::Message() << ppi << " ppi, " << points << " pt");
            TFont font;
            font.PixelsPerInch = ppi;
            font.SetSize(points);
            const int kept = font.Size();
            if (points > -1000000 && points < 1000000)
                EXPECT_EQ(kept, points);
            TFont again;
            again.PixelsPerInch = ppi;
            again.SetSize(kept);
            EXPECT_EQ(again.Size(), kept);
            EXPECT_EQ(again.Height, font.Height);
        }
    }
}
