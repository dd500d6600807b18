#include <gtest/gtest.h>

#include <QByteArray>
#include <cstring>

#include "document/uStreamHelp.h"
#include "shapes/TKontur.h"

namespace {

TKonturList SampleList()
{
    TKonturList list;
    TKontur& a = list.Add();
    a.MoveTo(1, 2);
    a.LineTo(5, 2);
    a.QuadTo(9, -3, 5, 6);
    a.CubicTo(4, 7, -2, 8, 1, 2);
    list.Add(); // empty
    TKontur& c = list.Add();
    c.MoveTo(20, 20);
    c.LineTo(21, 22);
    return list;
}

TEST(Kontur, BoundsIncludeControlPoints)
{
    const TKonturList list = SampleList();
    EXPECT_EQ(list.Contour(0).Bounds(), (TSingleRect{-2, -3, 9, 8}));
    EXPECT_EQ(list.Contour(1).Bounds(), (TSingleRect{}));
    // The empty contour does not pull the union towards (0, 0).
    EXPECT_EQ(list.Bounds(), (TSingleRect{-2, -3, 21, 22}));
    EXPECT_EQ(TKonturList().Bounds(), (TSingleRect{}));
}

TEST(Kontur, NormalizeMapsOntoTheUnitSquare)
{
    TKonturList list = SampleList();
    list.Normalize();
    EXPECT_EQ(list.Bounds(), (TSingleRect{0, 0, 1, 1}));
    const TStroke& quad = list.Contour(0).Stroke(2);
    EXPECT_FLOAT_EQ(quad.FX1, 11.0f / 23);
    EXPECT_FLOAT_EQ(quad.FY1, 0);
    EXPECT_FLOAT_EQ(quad.FX2, 7.0f / 23);
    EXPECT_FLOAT_EQ(quad.FY2, 9.0f / 25);

    // A single horizontal line: height 0 counts as 1, so y stays at 0.
    TKonturList flat;
    TKontur& k = flat.Add();
    k.MoveTo(2, 5);
    k.LineTo(6, 5);
    flat.Normalize();
    EXPECT_EQ(flat.Contour(0).Stroke(0).Point(0), (TSinglePoint{0, 0}));
    EXPECT_EQ(flat.Contour(0).Stroke(1).Point(0), (TSinglePoint{1, 0}));
}

TEST(Kontur, ListEditing)
{
    TKonturList list = SampleList();
    TKonturList copy;
    copy.Assign(list);
    list.Contour(0).Stroke(0).FX1 = 99;
    EXPECT_EQ(copy.Contour(0).Stroke(0).FX1, 1); // a deep copy
    list.Delete(1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Contour(1).Stroke(0).FX1, 20);
    list.DeleteLast();
    EXPECT_EQ(list.Count(), 1);
    EXPECT_THROW(list.Delete(5), std::out_of_range);
    list.Clear();
    list.DeleteLast();
    EXPECT_EQ(list.Count(), 0);
}

TEST(Kontur, StreamLayoutAndRoundTrip)
{
    TKonturList list;
    TKontur& k = list.Add();
    k.QuadTo(1.5f, -2, 3, 4);
    TMemoryStream s;
    list.SaveToStream(s);
    QByteArray expected;
    auto putInt = [&](std::int32_t v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
    auto putSingle = [&](float v) { expected.append(reinterpret_cast<const char*>(&v), 4); };
    putInt(1); // contours
    putInt(1); // strokes
    putInt(2); // kind
    for (float v : {1.5f, -2.0f, 3.0f, 4.0f, 0.0f, 0.0f})
        putSingle(v);
    EXPECT_EQ(s.Data(), expected);

    const TKonturList sample = SampleList();
    TMemoryStream full;
    sample.SaveToStream(full);
    full.SetPosition(0);
    TKonturList loaded = SampleList(); // loading replaces what was there
    loaded.LoadFromStream(full);
    EXPECT_EQ(full.Remaining(), 0);
    ASSERT_EQ(loaded.Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded.Contour(i).Strokes(), sample.Contour(i).Strokes());
}

// Damaged streams end in EReadError with an empty list, never in a huge allocation.
TEST(Kontur, DamagedStreamsAreRejected)
{
    auto stroke = [](std::int32_t kind) {
        TMemoryStream s;
        StreamWriteInt(s, kind);
        for (int i = 0; i < 6; ++i)
            StreamWriteSingle(s, 1.0f);
        return s.Data();
    };
    auto ints = [](std::initializer_list<std::int32_t> values) {
        TMemoryStream s;
        for (std::int32_t v : values)
            StreamWriteInt(s, v);
        return s.Data();
    };
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"negative contour count", ints({-1})},
        {"huge contour count", ints({0x7FFFFFFF, 0, 0})},
        {"more contours than bytes", ints({3, 0, 0})},
        {"huge stroke count", ints({1, 0x40000000}) + stroke(1)},
        {"negative stroke count", ints({1, -5})},
        {"unknown kind", ints({1, 1}) + stroke(4)},
        {"negative kind", ints({1, 1}) + stroke(-1)},
        {"truncated stroke", ints({1, 1}) + stroke(1).left(20)},
        {"second contour damaged", ints({2, 1}) + stroke(0) + ints({2}) + stroke(1)},
    };
    for (const Case& c : cases) {
        TMemoryStream s(c.bytes);
        TKonturList list = SampleList();
        EXPECT_THROW(list.LoadFromStream(s), EReadError) << c.name;
        EXPECT_EQ(list.Count(), 0) << c.name;
    }

    TMemoryStream single(ints({2}) + stroke(3) + stroke(7));
    TKontur contour;
    contour.MoveTo(1, 1);
    EXPECT_THROW(contour.LoadFromStream(single), EReadError);
    EXPECT_EQ(contour.Count(), 0);
}

} // namespace
