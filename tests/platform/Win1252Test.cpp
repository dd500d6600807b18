#include <gtest/gtest.h>

#include "platform/Win1252.h"

TEST(Win1252, RoundTripsEveryByte)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(ToWin1252(FromWin1252(all)), all);
}

TEST(Win1252, MapsTheHighRangeAndUmlauts)
{
    EXPECT_EQ(FromWin1252(QByteArray("\x80\xE4\xDF\x9C")), QString::fromUtf8("€äßœ"));
    EXPECT_EQ(ToWin1252(QString::fromUtf8("Größe €")), QByteArray("Gr\xF6\xDF" "e \x80"));
    EXPECT_EQ(ToWin1252(QString::fromUtf8("Ω")), QByteArray("?"));
}
