#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shapes/WATransformFactory.h"
#include "shapes/WordartTransforms.h"
#include "support/FakeUiServices.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct TMap {
    float X, Y;   // in the unit square
    float EX, EY; // where it must land
};

// A parameter set before mapping: item index, XValue, YValue (bounds as the class has them).
struct TParam {
    int Item;
    float X, Y;
};

struct TCase {
    const char* Name;
    std::vector<TParam> Params;
    std::vector<TMap> Maps;
};

// Expected values come from the curve definitions of each effect with its default
// parameters unless the case sets others. Resampled curves are checked at their ends and at
// symmetric points, where equal lengths fall on the same place as equal parameter steps.
const std::vector<TCase>& Cases()
{
    static const std::vector<TCase> cases = {
        {"TWordartTransform", {}, {{0, 0, 0, 0}, {0.3f, 0.7f, 0.3f, 0.7f}, {1, 1, 1, 1}}},
        {"TWAScherung", {}, {{0, 0, 0, 0}, {0.3f, 0.7f, 0.3f, 0.7f}, {1, 1, 1, 1}}},
        {"TWAScherung", {{0, 0.2f, 0.5f}}, {{0, 1, 0.4f, 1}, {1, 0, 0.6f, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}}},
        {"TWAScherung", {{0, -0.2f, 0.5f}}, {{0, 0, 0.4f, 0}, {1, 1, 0.6f, 1}, {1, 0, 1, 0}}},
        {"TWAAchteck", {}, {{0, 0, 0, 0.25f}, {0, 1, 0, 0.75f}, {0.5f, 0, 0.5f, 0}, {0.5f, 1, 0.5f, 1}, {1, 1, 1, 0.75f}}},
        {"TWADachOben", {}, {{0.25f, 0, 0.25f, 0.25f}, {0.5f, 0, 0.5f, 0}, {0, 0, 0, 0.5f}, {0, 0.5f, 0, 0.75f}, {0.25f, 1, 0.25f, 1}}},
        {"TWADachOben", {{0, -0.5f, -0.5f}}, {{0.25f, 0, 0.25f, 0}, {0.7f, 0.3f, 0.7f, 0.3f}}},
        {"TWADachUnten", {}, {{0, 1, 0, 0.5f}, {0.5f, 1, 0.5f, 1}, {0.25f, 1, 0.25f, 0.75f}, {0.3f, 0, 0.3f, 0}}},
        {"TWASchwalbenschwanzOben", {}, {{0, 0, 0, 0.25f}, {0.5f, 0, 0.5f, 0}, {0.5f, 1, 0.5f, 0.75f}, {1, 1, 1, 1}}},
        {"TWASchwalbenschwanzUnten", {}, {{0.5f, 0, 0.5f, 0.25f}, {0, 1, 0, 0.75f}, {0.5f, 1, 0.5f, 1}, {1, 0, 1, 0}}},
        // Radius 0.375: round the ellipse from its left end, over the top first.
        {"TWARingRechts", {}, {{0, 0, 0, 0.375f}, {0.25f, 0, 0.5f, 0}, {0.5f, 0, 1, 0.375f}, {0.75f, 0, 0.5f, 0.75f}, {1, 0, 0, 0.375f}, {0.25f, 1, 0.5f, 0.25f}, {0.5f, 0.5f, 1, 0.5f}}},
        {"TWARingLinks", {}, {{0, 0, 0, 0.375f}, {0.25f, 0, 0.5f, 0.75f}, {0.5f, 0, 1, 0.375f}, {0.75f, 0, 0.5f, 0}, {0.75f, 1, 0.5f, 0.25f}}},
        {"TWAKreisRingOben", {}, {{0, 0, 0, 0.5f}, {0.5f, 0, 0.5f, 0}, {1, 0, 1, 0.5f}, {0.5f, 1, 0.5f, 0.2f}, {0, 1, 0.2f, 0.5f}}},
        // From the right through the bottom to the left: the text hangs upside down.
        {"TWAKreisRingOben", {{0, 0.3f, 0}}, {{0, 0, 1, 0.5f}, {0.5f, 0, 0.5f, 1}, {1, 0, 0, 0.5f}}},
        // A whole turn is one turn, not none.
        {"TWAKreisRingOben", {{0, 0.3f, 360}}, {{0, 0, 1, 0.5f}, {0.5f, 0, 0.5f, 1}, {1, 0, 0, 0.5f}}},
        {"TWAKreisRingUnten", {}, {{0, 0, 0.2f, 0.5f}, {0.5f, 0, 0.5f, 0.8f}, {1, 1, 1, 0.5f}, {0.5f, 1, 0.5f, 1}, {0, 1, 0, 0.5f}}},
        // alpha = 90: its mirror image is 450, the full circle from the bottom round again.
        {"TWAKreisRingUnten", {{0, 0.3f, 90}}, {{0, 0, 0.5f, 0.8f}, {0.25f, 0, 0.8f, 0.5f}, {0.5f, 0, 0.5f, 0.2f}, {1, 0, 0.5f, 0.8f}}},
        {"TWAKrummNachOben", {}, {{0, 0, 0, 0.55f}, {1, 0, 1, 0}, {0, 1, 0, 0.78f}, {0.5f, 1, 0.5f, 1}, {1, 1, 1, 0.78f}}},
        {"TWAKrummNachUnten", {}, {{0, 0, 0, 0}, {1, 0, 1, 0.55f}, {0, 1, 0, 0.78f}, {0.5f, 1, 0.5f, 1}}},
        {"TWAZylinderVonUnten", {}, {{0, 0, 0, 0.25f}, {0.5f, 0, 0.5f, 0}, {1, 0, 1, 0.25f}, {0, 1, 0, 1}, {0.5f, 1, 0.5f, 0.75f}}},
        {"TWAZylinderVonOben", {}, {{0, 0, 0, 0}, {0.5f, 0, 0.5f, 0.25f}, {1, 0, 1, 0}, {0, 1, 0, 0.75f}, {0.5f, 1, 0.5f, 1}}},
        // Amplitude 0.15: one period between y = 0 and 0.3, the bottom 0.7 lower.
        {"TWASinusOben", {}, {{0, 0, 0, 0.15f}, {0.25f, 0, 0.25f, 0}, {0.5f, 0, 0.5f, 0.15f}, {0.75f, 0, 0.75f, 0.3f}, {1, 0, 1, 0.15f}, {0.25f, 1, 0.25f, 0.7f}}},
        {"TWASinusOben", {{1, 0.2f, 0.5f}}, {{0, 0, 0, 0.15f}, {1, 0, 0.6f, 0.15f}, {0, 1, 0.4f, 0.85f}, {1, 1, 1, 0.85f}}},
        {"TWASinusUnten", {}, {{0.25f, 0, 0.25f, 0.3f}, {0.75f, 0, 0.75f, 0}, {0.75f, 1, 0.75f, 0.7f}}},
        {"TWASinusDoppeltOben", {}, {{0.125f, 0, 0.125f, 0}, {0.375f, 0, 0.375f, 0.3f}, {0.625f, 0, 0.625f, 0}, {1, 1, 1, 0.85f}}},
        {"TWASinusDoppeltUnten", {}, {{0.125f, 0, 0.125f, 0.3f}, {0.375f, 0, 0.375f, 0}, {0.125f, 1, 0.125f, 1}}},
        {"TWAVergroessern", {}, {{0, 0, 0, 0.25f}, {0.5f, 0, 0.5f, 0}, {1, 0, 1, 0.25f}, {0, 1, 0, 0.75f}, {0.5f, 1, 0.5f, 1}, {1, 1, 1, 0.75f}}},
        {"TWAVerkleinern", {}, {{0, 0, 0, 0}, {0.5f, 0, 0.5f, 0.25f}, {0, 1, 0, 1}, {0.5f, 1, 0.5f, 0.75f}}},
        {"TWAVergroessernUnten", {}, {{0, 0, 0, 0}, {0.5f, 0, 0.5f, 0}, {0, 1, 0, 0.75f}, {0.5f, 1, 0.5f, 1}, {1, 1, 1, 0.75f}}},
        {"TWAVerkleinernUnten", {}, {{0.5f, 0, 0.5f, 0}, {0, 1, 0, 1}, {0.5f, 1, 0.5f, 0.75f}}},
        {"TWAVergroessernOben", {}, {{0, 0, 0, 0.25f}, {0.5f, 0, 0.5f, 0}, {0, 1, 0, 1}, {0.5f, 1, 0.5f, 1}}},
        {"TWAVerkleinernOben", {}, {{0, 0, 0, 0}, {0.5f, 0, 0.5f, 0.25f}, {0.5f, 1, 0.5f, 1}}},
        {"TWAAbnehmendRechts", {}, {{1, 0.5f, 1, 0.5f}, {1, 0, 1, 0.25f}, {0, 0, 0, 0}, {1, 1, 1, 0.75f}}},
        {"TWAAbnehmendLinks", {}, {{0, 0, 0, 0.25f}, {1, 0, 1, 0}, {0, 1, 0, 0.75f}, {1, 1, 1, 1}}},
        {"TWAAbnehmendOben", {}, {{0, 0, 0.25f, 0}, {1, 0, 0.75f, 0}, {0, 1, 0, 1}, {0.5f, 0.5f, 0.5f, 0.5f}}},
        {"TWAAbnehmendUnten", {}, {{0, 1, 0.25f, 1}, {1, 1, 0.75f, 1}, {0, 0, 0, 0}}},
        {"TWASchraegOben", {}, {{0, 0, 0, 0.25f}, {1, 0, 1, 0}, {1, 1, 1, 0.75f}, {0, 1, 0, 1}}},
        {"TWASchraegUnten", {}, {{1, 0, 1, 0.25f}, {0, 1, 0, 0.75f}, {0, 0, 0, 0}}},
        {"TWAUeberlappendOben", {}, {{0, 0, 0, 0.35f}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 1, 0.3f}}},
        {"TWAUeberlappendUnten", {}, {{1, 0, 1, 0.35f}, {0, 1, 0, 0.3f}, {1, 1, 1, 1}}},
    };
    return cases;
}

void SetValues(TWordartTransform& t, const TParam& p)
{
    THotTrackItem item = t.HotTrack().Items[std::size_t(p.Item)];
    item.XValue = p.X;
    item.YValue = p.Y;
    t.SetHotTrackItem(p.Item, item);
}

TEST(WordartTransform, EachEffectMapsItsCharacteristicPoints)
{
    for (const TCase& c : Cases()) {
        auto t = CreateWATransform(c.Name);
        ASSERT_EQ(t->ClassName(), QString(c.Name));
        for (const TParam& p : c.Params)
            SetValues(*t, p);
        for (const TMap& m : c.Maps) {
            float x = m.X, y = m.Y;
            t->Transform(x, y);
            EXPECT_NEAR(x, m.EX, 2e-3) << c.Name << " (" << m.X << ", " << m.Y << ")";
            EXPECT_NEAR(y, m.EY, 2e-3) << c.Name << " (" << m.X << ", " << m.Y << ")";
        }
    }
}

TEST(WordartTransform, EveryEffectHasACase)
{
    QStringList covered;
    for (const TCase& c : Cases())
        covered << c.Name;
    for (const QString& name : TWATransformFactory::Instance().ClassNames())
        EXPECT_TRUE(covered.contains(name)) << name.toStdString();
}

TEST(WordartTransform, ResampledCurvesHaveEqualSteps)
{
    // The arch's ends are steep and its middle flat: equal x steps cover equal lengths of
    // the resampled curve, not equal lengths of x.
    TWAZylinderVonUnten t;
    std::vector<TSinglePoint> top;
    for (int i = 0; i <= 36; ++i) {
        float x = i / 36.0f, y = 0;
        t.Transform(x, y);
        top.push_back({x, y});
    }
    const double first = std::hypot(top[1].X - top[0].X, top[1].Y - top[0].Y);
    for (std::size_t i = 1; i + 1 < top.size(); ++i)
        EXPECT_NEAR(std::hypot(top[i + 1].X - top[i].X, top[i + 1].Y - top[i].Y), first, 1e-3) << i;
}

TEST(WordartTransform, ParameterChangesRebuildTheCurves)
{
    TWAVergroessern cached;
    TWAAbnehmendRechts lines;
    float x = 0, y = 0;
    cached.Transform(x, y);
    EXPECT_FLOAT_EQ(y, 0.25f);
    EXPECT_FALSE(cached.Dirty());

    THotTrackItem item = cached.HotTrack().Items[0];
    item.YValue = -0.5f; // a = 0: flat
    cached.SetHotTrackItem(0, item);
    EXPECT_TRUE(cached.Dirty());
    x = 0, y = 0;
    cached.Transform(x, y);
    EXPECT_FLOAT_EQ(y, 0);

    THotTrackBlock block;
    lines.GetHotTrack(block);
    block.Items[0].YValue = 0; // a = 0.5: the right edge closes to a point
    lines.SetHotTrack(block);
    x = 1, y = 0;
    lines.Transform(x, y);
    EXPECT_FLOAT_EQ(y, 0.5f);

    // Values from outside are kept within the item's bounds.
    item.YValue = kNaN;
    cached.SetHotTrackItem(0, item);
    EXPECT_EQ(cached.HotTrack().Items[0].YValue, item.YMin);
    cached.SetHotTrackItem(8, item); // no such item: ignored
    cached.SetHotTrackItem(-1, item);
}

// Every effect at the ends of its parameter ranges, and with bounds a damaged file may
// carry, maps points in and somewhat outside the square to finite places.
TEST(WordartTransform, ExtremeParametersGiveFinitePoints)
{
    const float extremes[] = {-1.0e6f, -1, -0.5f, 0, 0.5f, 1, 1.0e6f};
    for (const QString& name : TWATransformFactory::Instance().ClassNames()) {
        for (int mode = 0; mode < 3; ++mode) {
            for (float v : extremes) {
                auto t = CreateWATransform(name);
                THotTrackBlock block;
                t->GetHotTrack(block);
                for (int i = 0; i < block.Count; ++i) {
                    THotTrackItem& item = block.Items[std::size_t(i)];
                    if (mode == 0) { // within the class's own bounds
                        item.XValue = item.XMin, item.YValue = item.YMax;
                    } else if (mode == 1) {
                        item.XValue = item.XMax, item.YValue = item.YMin;
                    } else { // bounds as wide as a file may set them
                        item.XMin = item.YMin = -kMaxHotTrackMagnitude;
                        item.XMax = item.YMax = kMaxHotTrackMagnitude;
                        item.XValue = item.YValue = v;
                    }
                }
                t->SetHotTrack(block);
                for (float px : {-0.25f, 0.0f, 0.3f, 1.0f, 1.25f})
                    for (float py : {-0.25f, 0.0f, 0.5f, 1.0f, 1.25f}) {
                        float x = px, y = py;
                        t->Transform(x, y);
                        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y))
                            << name.toStdString() << " mode " << mode << " value " << v << " at " << px << ", " << py;
                    }
            }
        }
    }
}

TEST(WordartTransform, PolylinePoint)
{
    const TSinglePoint line[] = {{0, 0}, {1, 0}, {1, 3}};
    // Ends exactly; each segment takes half the parameter whatever its length.
    EXPECT_EQ(PolylinePoint(line, 0), (TSinglePoint{0, 0}));
    EXPECT_EQ(PolylinePoint(line, 1), (TSinglePoint{1, 3}));
    EXPECT_EQ(PolylinePoint(line, 0.25), (TSinglePoint{0.5f, 0}));
    EXPECT_EQ(PolylinePoint(line, 0.5), (TSinglePoint{1, 0}));
    EXPECT_EQ(PolylinePoint(line, 0.75), (TSinglePoint{1, 1.5f}));
    // Outside the parameter range the end segments go on; the index never leaves the curve.
    EXPECT_EQ(PolylinePoint(line, -0.5), (TSinglePoint{-1, 0}));
    EXPECT_EQ(PolylinePoint(line, 1.5), (TSinglePoint{1, 6}));
    EXPECT_EQ(PolylinePoint(line, 1e30).X, 1);
    (void)PolylinePoint(line, std::numeric_limits<double>::quiet_NaN());
    const TSinglePoint single[] = {{2, 3}};
    EXPECT_EQ(PolylinePoint(single, 0.7), (TSinglePoint{2, 3}));
    EXPECT_EQ(PolylinePoint({}, 0.7), (TSinglePoint{0, 0}));
}

TEST(WordartTransform, ResamplePolyline)
{
    // A straight line into m pieces: m + 1 equally spaced points, the ends exact (the inner
    // ones a ten-thousandth early, from the start value that guards against rounding).
    const TSinglePoint line[] = {{0.1f, 0.2f}, {0.9f, 0.6f}};
    std::vector<TSinglePoint> q(11);
    ResamplePolyline(line, q);
    EXPECT_EQ(q.front(), line[0]);
    EXPECT_EQ(q.back(), line[1]);
    for (int i = 0; i <= 10; ++i) {
        EXPECT_NEAR(q[std::size_t(i)].X, 0.1 + 0.08 * i, 2e-4) << i;
        EXPECT_NEAR(q[std::size_t(i)].Y, 0.2 + 0.04 * i, 2e-4) << i;
    }

    // Uneven segments are shared out by length; a repeated point costs nothing.
    const TSinglePoint uneven[] = {{0, 0}, {0, 0}, {0.1f, 0}, {1, 0}};
    ResamplePolyline(uneven, q);
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(q[std::size_t(i)].X, 0.1 * i, 2e-4) << i;

    // Degenerate polylines: no length, a length far below the rounding guard, one point,
    // none, a single output point. Every output point is written, none outside the array
    // (the sanitizer watches the vector), and all are finite.
    const TSinglePoint still[] = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};
    const TSinglePoint tiny[] = {{0, 0}, {1e-7f, 0}, {2e-7f, 0}};
    const TSinglePoint one[] = {{0.3f, 0.4f}};
    const TSinglePoint huge[] = {{-3e38f, 0}, {3e38f, 0}}; // length overflows to infinity
    for (std::span<const TSinglePoint> p :
         {std::span<const TSinglePoint>(still), std::span<const TSinglePoint>(tiny),
          std::span<const TSinglePoint>(one), std::span<const TSinglePoint>(huge), std::span<const TSinglePoint>()}) {
        for (std::size_t size : {std::size_t(1), std::size_t(2), std::size_t(51)}) {
            std::vector<TSinglePoint> out(size, TSinglePoint{kNaN, kNaN});
            ResamplePolyline(p, out);
            for (const TSinglePoint& r : out)
                ASSERT_TRUE(std::isfinite(r.X) && std::isfinite(r.Y)) << p.size() << " into " << size;
            if (!p.empty()) {
                EXPECT_EQ(out.back(), p.back());
            }
        }
    }
    std::vector<TSinglePoint> out(5);
    ResamplePolyline(still, out);
    for (const TSinglePoint& r : out)
        EXPECT_EQ(r, still[0]);
    // Shorter than the start value: the points stay on the polyline.
    ResamplePolyline(tiny, out);
    EXPECT_EQ(out.front(), tiny[0]);
    EXPECT_EQ(out.back(), tiny[2]);
    for (const TSinglePoint& r : out)
        EXPECT_TRUE(r.X >= 0 && r.X <= 2e-7f && r.Y == 0) << r.X;
    ResamplePolyline(line, std::span<TSinglePoint>()); // nothing to write into
}

TEST(WATransformFactory, KnowsEveryEffectInItsOrder)
{
    const QStringList expected{
        "TWordartTransform",     "TWAScherung",          "TWAAchteck",          "TWADachOben",
        "TWADachUnten",          "TWASchwalbenschwanzOben", "TWASchwalbenschwanzUnten", "TWARingRechts",
        "TWARingLinks",          "TWAKreisRingOben",     "TWAKreisRingUnten",   "TWAKrummNachOben",
        "TWAKrummNachUnten",     "TWAZylinderVonUnten",  "TWAZylinderVonOben",  "TWASinusOben",
        "TWASinusUnten",         "TWASinusDoppeltOben",  "TWASinusDoppeltUnten", "TWAVergroessern",
        "TWAVerkleinern",        "TWAVergroessernUnten", "TWAVerkleinernUnten", "TWAVergroessernOben",
        "TWAVerkleinernOben",    "TWAAbnehmendRechts",   "TWAAbnehmendLinks",   "TWAAbnehmendOben",
        "TWAAbnehmendUnten",     "TWASchraegOben",       "TWASchraegUnten",     "TWAUeberlappendOben",
        "TWAUeberlappendUnten"};
    const TWATransformFactory& factory = TWATransformFactory::Instance();
    EXPECT_EQ(factory.ClassNames(), expected);
    for (const QString& name : expected) {
        EXPECT_TRUE(factory.IsRegistered(name.toLower()));
        auto t = factory.CreateTransform(name.toUpper());
        EXPECT_EQ(t->ClassName(), name);
        EXPECT_TRUE(t->Dirty());
        EXPECT_GE(t->HotTrack().Count, name == "TWordartTransform" ? 0 : 1);
    }
}

TEST(WATransformFactory, UnknownNamesGiveTheIdentitySilently)
{
    TFakeUiServices::Instance().Clear();
    const TWATransformFactory& factory = TWATransformFactory::Instance();
    EXPECT_FALSE(factory.IsRegistered("TWANoSuchEffect"));
    for (const QString& name : {QString("TWANoSuchEffect"), QString()}) {
        auto t = factory.CreateTransform(name);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->ClassName(), "TWordartTransform");
        EXPECT_EQ(t->HotTrack().Count, 0);
        float x = 0.3f, y = 0.6f;
        t->Transform(x, y);
        EXPECT_EQ(x, 0.3f);
        EXPECT_EQ(y, 0.6f);
    }
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
}

TEST(WATransformFactory, DuplicateRegistrationKeepsTheFirst)
{
    TFakeUiServices::Instance().Clear();
    TWATransformFactory factory;
    factory.Register<TWAScherung>("TWAScherung");
    factory.Register<TWAAchteck>("twascherung");
    EXPECT_EQ(TFakeUiServices::Instance().Messages,
              QStringList{"Doppelter WATransform Name registriert: <twascherung>"});
    EXPECT_EQ(factory.ClassNames(), (QStringList{"TWordartTransform", "TWAScherung"}));
    EXPECT_EQ(factory.CreateTransform("TWAScherung")->ClassName(), "TWAScherung");
}

} // namespace
