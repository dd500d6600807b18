#include <gtest/gtest.h>

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

#include "support/FakeUiServices.h"
#include "figures/FillData.h"
#include "platform/MemoryStream.h"
#include "platform/RecordingCanvas.h"
#include "shapes/AutoShape.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

float SingleAt(const QByteArray& bytes, int offset)
{
    const auto bits = qFromLittleEndian<std::uint32_t>(bytes.constData() + offset);
    float v;
    std::memcpy(&v, &bits, 4);
    return v;
}

void SetSingleAt(QByteArray& bytes, int offset, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    qToLittleEndian(bits, bytes.data() + offset);
}

std::unique_ptr<TAbstractPolygonShape> Ellipse(int cx, int cy, int w, int h, float a1, float a2, float angle = 0)
{
    auto shape = std::make_unique<TEllipseShape>();
    shape->SetGeometry(cx, cy, w, h, angle);
    THotTrackItem item = shape->HotTrackItem(0);
    item.YValue = a1;
    shape->SetHotTrackItem(0, item);
    item.YValue = a2;
    shape->SetHotTrackItem(1, item);
    return shape;
}

TRect PointBox(const std::vector<TPoint>& points)
{
    TRect r{points[0].X, points[0].Y, points[0].X, points[0].Y};
    for (const TPoint& p : points) {
        r.Left = std::min(r.Left, p.X);
        r.Top = std::min(r.Top, p.Y);
        r.Right = std::max(r.Right, p.X);
        r.Bottom = std::max(r.Bottom, p.Y);
    }
    return r;
}

// A polygon shape whose outline is whatever the test puts in.
class TFixedShape : public TAbstractPolygonShape {
public:
    QString ClassName() const override { return QStringLiteral("TFixedShape"); }
    std::vector<TPoint> Outline;
    int Builds = 0;

protected:
    void BuildOutline() override
    {
        ++Builds;
        FPoints = Outline;
        TAbstractPolygonShape::BuildOutline();
    }
};

} // namespace

TEST(HotTrackBlock, FileLayoutRoundTrips)
{
    THotTrackBlock block;
    block.Count = 2;
    block.Items[0] = {hkCartesian, 0.25f, -0.5f, 0.45f, -0.25f, -0.5f, -0.05f};
    block.Items[1] = {hkPolar, 0.3f, 0.03f, 0.47f, 180.0f, 0.0f, 360.0f};
    const QByteArray bytes = block.ToBytes();
    ASSERT_EQ(bytes.size(), 228);
    EXPECT_EQ(qFromLittleEndian<std::int32_t>(bytes.constData()), 2);
    EXPECT_EQ(bytes[4], 0);
    EXPECT_EQ(bytes[4 + 28], 1);
    EXPECT_EQ(QByteArray(bytes.constData() + 5 + 28, 3), QByteArray(3, '\0')); // padding
    EXPECT_FLOAT_EQ(SingleAt(bytes, 8), 0.25f);
    EXPECT_FLOAT_EQ(SingleAt(bytes, 28), -0.05f); // YMax of item 0
    EXPECT_FLOAT_EQ(SingleAt(bytes, 20 + 28), 180.0f);

    TMemoryStream s;
    block.Write(s);
    s.SetPosition(0);
    THotTrackBlock back;
    back.Read(s);
    EXPECT_EQ(back, block);
    EXPECT_EQ(s.Remaining(), 0);

    // Padding is ignored on reading.
    QByteArray dirty = bytes;
    dirty[5] = char(0x7f);
    EXPECT_EQ(THotTrackBlock::FromBytes(dirty), block);
}

TEST(HotTrackBlock, ShortInputIsAReadError)
{
    TMemoryStream s(QByteArray(227, '\0'));
    THotTrackBlock block;
    EXPECT_THROW(block.Read(s), EReadError);
    EXPECT_THROW(THotTrackBlock::FromBytes(QByteArray(229, '\0')), EReadError);
}

TEST(HotTrackBlock, CountFromFileIsClampedToEightItems)
{
    const struct {
        std::int32_t stored, expected;
    } cases[] = {{-1, 0}, {std::numeric_limits<std::int32_t>::min(), 0}, {0, 0}, {8, 8}, {9, 8},
                 {std::numeric_limits<std::int32_t>::max(), 8}};
    for (const auto& c : cases) {
        QByteArray bytes(228, '\0');
        qToLittleEndian(c.stored, bytes.data());
        EXPECT_EQ(THotTrackBlock::FromBytes(bytes).Count, c.expected) << c.stored;
    }
}

TEST(HotTrackBlock, ValuesFromFileAreFiniteAndWithinTheirRange)
{
    const struct {
        THotTrackItem in;
        float value, lo, hi; // expected X axis after sanitizing
    } cases[] = {
        {{0, 0.7f, -0.5f, 0.5f}, 0.5f, -0.5f, 0.5f},               // above the range
        {{0, -3.0f, -0.5f, 0.5f}, -0.5f, -0.5f, 0.5f},             // below it
        {{0, kNaN, -0.5f, 0.5f}, -0.5f, -0.5f, 0.5f},              // NaN takes Min
        {{0, kInf, 0.0f, 360.0f}, 360.0f, 0.0f, 360.0f},           // infinities end on a bound
        {{0, -kInf, 0.0f, 360.0f}, 0.0f, 0.0f, 360.0f},            //
        {{0, 0.2f, 0.5f, -0.5f}, 0.2f, -0.5f, 0.5f},               // swapped bounds
        {{0, 10.0f, kNaN, 0.5f}, 0.5f, 0.5f, 0.5f},                // a lost bound takes the other
        {{0, 10.0f, kNaN, kInf}, 0.0f, 0.0f, 0.0f},                // both lost: 0
        {{0, 3e30f, -kInf, 3e30f}, 1e6f, 1e6f, 1e6f},              // huge bounds are capped
        {{0, -3e30f, -3e30f, 3e30f}, -1e6f, -1e6f, 1e6f},
    };
    for (const auto& c : cases) {
        QByteArray bytes(228, '\0');
        qToLittleEndian<std::int32_t>(1, bytes.data());
        SetSingleAt(bytes, 8, c.in.XValue);
        SetSingleAt(bytes, 12, c.in.XMin);
        SetSingleAt(bytes, 16, c.in.XMax);
        // The same on the Y axis of the last (unused) item: every item is made safe.
        SetSingleAt(bytes, 20 + 7 * 28, c.in.XValue);
        SetSingleAt(bytes, 24 + 7 * 28, c.in.XMin);
        SetSingleAt(bytes, 28 + 7 * 28, c.in.XMax);
        const THotTrackBlock b = THotTrackBlock::FromBytes(bytes);
        SCOPED_TRACE(testing::Message() << c.in.XValue << " in " << c.in.XMin << ".." << c.in.XMax);
        EXPECT_EQ(b.Items[0].XValue, c.value);
        EXPECT_EQ(b.Items[0].XMin, c.lo);
        EXPECT_EQ(b.Items[0].XMax, c.hi);
        EXPECT_EQ(b.Items[7].YValue, c.value);
        EXPECT_EQ(b.Items[7].YMin, c.lo);
        EXPECT_EQ(b.Items[7].YMax, c.hi);
    }
}

TEST(AutoShapeFactory, LooksUpNamesIgnoringCase)
{
    TFakeUiServices::Instance().Clear();
    auto& factory = TAutoShapeFactory::Instance();
    for (const char* name : {"TEllipseShape", "tellipseshape", "TELLIPSESHAPE"}) {
        auto shape = factory.CreateShape(QString::fromLatin1(name));
        ASSERT_NE(dynamic_cast<TEllipseShape*>(shape.get()), nullptr) << name;
        EXPECT_EQ(shape->ClassName(), "TEllipseShape");
    }
    EXPECT_NE(dynamic_cast<TDefaultShape*>(CreateAutoShape("tdefaultshape").get()), nullptr);
    EXPECT_TRUE(TFakeUiServices::Instance().Messages.isEmpty());
}

TEST(AutoShapeFactory, UnknownNameGivesRectangleWithMessage)
{
    TFakeUiServices::Instance().Clear();
    auto shape = TAutoShapeFactory::Instance().CreateShape("TNoSuchShape");
    ASSERT_NE(dynamic_cast<TDefaultShape*>(shape.get()), nullptr);
    EXPECT_EQ(TFakeUiServices::Instance().Messages, QStringList{"AutoShape ist nicht registriert: TNoSuchShape"});
}

TEST(AutoShapeFactory, DuplicateRegistrationKeepsTheFirst)
{
    TFakeUiServices::Instance().Clear();
    TAutoShapeFactory factory;
    factory.Register<TEllipseShape>("TEllipseShape");
    factory.Register<TDefaultShape>("TELLIPSESHAPE");
    EXPECT_EQ(TFakeUiServices::Instance().Messages, QStringList{"Doppelter ShapeName registriert: <TELLIPSESHAPE>"});
    EXPECT_NE(dynamic_cast<TEllipseShape*>(factory.CreateShape("TEllipseShape").get()), nullptr);
    EXPECT_EQ(factory.ClassNames(), QStringList{"TEllipseShape"});
}

TEST(AutoShape, SettersMarkDirtyOnlyOnChange)
{
    TFixedShape shape;
    shape.Outline = {{0, 0}, {10, 0}};
    shape.SetGeometry(50, 60, 100, 80, 30);
    EXPECT_EQ(shape.Points().size(), 2u);
    EXPECT_FALSE(shape.Dirty());
    shape.SetGeometry(50, 60, 100, 80, 30);
    EXPECT_FALSE(shape.Dirty());
    EXPECT_EQ(shape.Builds, 1);

    shape.SetWidth(101);
    EXPECT_TRUE(shape.Dirty());
    shape.Points();
    shape.SetAngle(kNaN); // not a usable angle: taken as 0
    EXPECT_EQ(shape.Angle(), 0.0f);
    shape.Points();
    shape.SetHotTrack(shape.HotTrack()); // parameters always rebuild
    EXPECT_TRUE(shape.Dirty());
    shape.Points();
    EXPECT_EQ(shape.Builds, 4);

    int changes = 0;
    shape.Changed();
    shape.OnChange = [&] { ++changes; };
    shape.Changed();
    EXPECT_EQ(changes, 1);
}

TEST(AutoShape, HotTrackItemsAreCheckedOnTheWayIn)
{
    TEllipseShape shape;
    ASSERT_EQ(shape.HotTrackCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(shape.HotTrackItem(i), (THotTrackItem{hkPolar, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 360.0f}));
    shape.Points();
    shape.SetHotTrackItem(8, THotTrackItem{hkPolar, 1, 1, 1, 1, 1, 1}); // no such item
    shape.SetHotTrackItem(-1, THotTrackItem{hkPolar, 1, 1, 1, 1, 1, 1});
    EXPECT_FALSE(shape.Dirty());
    shape.SetHotTrackItem(1, THotTrackItem{hkPolar, 0.9f, 0.5f, 0.5f, 400.0f, 0.0f, 360.0f});
    EXPECT_TRUE(shape.Dirty());
    EXPECT_EQ(shape.HotTrackItem(1), (THotTrackItem{hkPolar, 0.5f, 0.5f, 0.5f, 360.0f, 0.0f, 360.0f}));

    // A kind-0 item whose X range is fixed only ever changes in Y.
    TFixedShape fixed;
    fixed.SetHotTrackItem(0, THotTrackItem{hkCartesian, 0.3f, 0.5f, 0.5f, 0.1f, -0.5f, 0.5f});
    EXPECT_EQ(fixed.HotTrackItem(0).XValue, 0.5f);
    EXPECT_EQ(fixed.HotTrackItem(0).YValue, 0.1f);
}

TEST(AutoShape, GeometryHelpers)
{
    TFixedShape shape;
    shape.SetGeometry(100, 50, 41, 20, 90);
    EXPECT_DOUBLE_EQ(shape.Left(), 79.5);
    EXPECT_DOUBLE_EQ(shape.Right(), 120.5);
    EXPECT_DOUBLE_EQ(shape.Top(), 40.0);
    // 90 degrees turns clockwise on the device: right of the centre goes below it.
    EXPECT_EQ(shape.RotatePoint({110, 50}), (TPoint{100, 60}));
    EXPECT_EQ(shape.RotatePoint({100, 40}), (TPoint{110, 50}));
    shape.SetAngle(0);
    EXPECT_EQ(shape.RotatePoint({110, 43}), (TPoint{110, 43}));
    EXPECT_EQ(shape.EllipsePoint(0, 0.5), (TPoint{120, 50})); // 120.5 halves to even
    EXPECT_EQ(shape.EllipsePoint(90, 0.5), (TPoint{100, 60}));
    EXPECT_DOUBLE_EQ(TAbstractAutoShape::Clamp(5, 0, 1), 1);
    EXPECT_DOUBLE_EQ(TAbstractAutoShape::Clamp(-5, 0, 1), 0);
}

TEST(DefaultShape, RectangleOutlineBoundsAndHits)
{
    TDefaultShape shape;
    shape.SetGeometry(50, 40, 60, 20, 0);
    const std::vector<TPoint> expected{{20, 30}, {80, 30}, {80, 50}, {20, 50}, {20, 30}};
    EXPECT_EQ(shape.Points(), expected);
    EXPECT_EQ(shape.GetBounds(), (TRect{20, 30, 81, 51}));
    EXPECT_EQ(shape.GetUpdateRect(), shape.GetBounds());

    const struct {
        int x, y;
        bool inside, outline;
    } hits[] = {{50, 40, true, false}, {21, 40, true, true}, {18, 40, false, true}, {50, 53, false, false},
                {79, 49, true, true},  {100, 40, false, false}};
    for (const auto& h : hits) {
        EXPECT_EQ(shape.HitTest(h.x, h.y, 3, false), h.inside) << h.x << "," << h.y;
        EXPECT_EQ(shape.HitTest(h.x, h.y, 3, true), h.outline) << h.x << "," << h.y;
    }

    shape.SetAngle(90); // turned about the centre: 20 wide, 60 high
    EXPECT_EQ(shape.GetBounds(), (TRect{40, 10, 61, 71}));

    TRect invalid{};
    shape.Invalidate([&](const TRect& r) { invalid = r; });
    EXPECT_EQ(invalid, shape.GetBounds());
}

TEST(AutoShape, BaseAndEmptyOutlinesDrawAndHitNothing)
{
    TFixedShape shape;
    shape.SetGeometry(10, 20, 30, 40, 0);
    EXPECT_EQ(shape.GetBounds(), (TRect{10, 20, 10, 20})); // empty, at the centre
    TFillData fill;
    fill.SetKind(fkSolid);
    TRecordingCanvas canvas;
    for (const auto& outline : {std::vector<TPoint>{}, std::vector<TPoint>{{5, 5}}}) {
        shape.Outline = outline;
        shape.SetHotTrack({});
        shape.Draw(canvas, &fill);
        shape.DrawOutline(canvas);
    }
    EXPECT_TRUE(canvas.Log().isEmpty());
    shape.Outline = {};
    shape.SetHotTrack({});
    EXPECT_FALSE(shape.HitTest(10, 20, 5, false));
    EXPECT_FALSE(shape.HitTest(10, 20, 5, true));
}

TEST(AutoShape, DrawFillsThenOutlines)
{
    TDefaultShape shape;
    shape.SetGeometry(50, 40, 60, 20, 0);
    TFillData fill;
    fill.SetKind(fkSolid);
    fill.SetColor(0x0000FF);
    TRecordingCanvas canvas;
    shape.Draw(canvas, &fill);
    ASSERT_EQ(canvas.Calls().size(), 2u);
    EXPECT_EQ(canvas.Calls()[0].Name, "Polygon");
    EXPECT_EQ(canvas.Calls()[0].Brush.Color, TColor(0x0000FF));
    EXPECT_EQ(canvas.Calls()[1].Name, "Polyline");
    EXPECT_EQ(canvas.Calls()[1].Args, (std::vector<int>{20, 30, 80, 30, 80, 50, 20, 50, 20, 30}));

    canvas.Clear();
    shape.Draw(canvas, nullptr); // no fill: only the outline
    ASSERT_EQ(canvas.Calls().size(), 1u);
    EXPECT_EQ(canvas.Calls()[0].Name, "Polyline");
}

TEST(EllipseShape, BothAnglesEqualGiveTheFullEllipse)
{
    auto shape = Ellipse(100, 100, 80, 40, 0, 0);
    const auto& p = shape->Points();
    ASSERT_GT(p.size(), 16u);
    EXPECT_EQ(p.front(), (TPoint{60, 100}));
    EXPECT_EQ(p.back(), p.front());
    EXPECT_EQ(PointBox(p), (TRect{60, 80, 140, 120}));
    for (const TPoint& q : p) {
        const double u = (q.X - 100) / 40.0, v = (q.Y - 100) / 20.0;
        EXPECT_NEAR(u * u + v * v, 1.0, 0.06) << q.X << "," << q.Y;
    }
    EXPECT_TRUE(shape->HitTest(100, 100, 2, false));
    EXPECT_FALSE(shape->HitTest(65, 84, 2, false)); // outside, near the box corner
    EXPECT_TRUE(shape->HitTest(140, 100, 2, true));

    // Less than a degree apart still counts as equal.
    EXPECT_EQ(Ellipse(100, 100, 80, 40, 10, 10.9f)->Points(), p);
}

TEST(EllipseShape, ZeroToNinetyIsTheLowerRightQuarter)
{
    auto shape = Ellipse(100, 100, 80, 40, 0, 90);
    const auto& p = shape->Points();
    EXPECT_EQ(p.front(), (TPoint{100, 100}));
    EXPECT_EQ(p[1], (TPoint{140, 100}));
    EXPECT_EQ(p.back(), (TPoint{100, 100}));
    EXPECT_EQ(p[p.size() - 2], (TPoint{100, 120}));
    EXPECT_EQ(PointBox(p), (TRect{100, 100, 140, 120}));
    EXPECT_TRUE(shape->HitTest(115, 105, 1, false));
    EXPECT_FALSE(shape->HitTest(85, 95, 1, false));

    // The end angle is raised by whole turns until it is not below the start.
    auto wrapped = Ellipse(100, 100, 80, 40, 270, 0); // top right quarter
    EXPECT_EQ(PointBox(wrapped->Points()), (TRect{100, 80, 140, 100}));

    // The shape's angle turns the slice about the centre: now the lower left quarter.
    auto turned = Ellipse(100, 100, 80, 80, 0, 90, 90);
    EXPECT_EQ(PointBox(turned->Points()), (TRect{60, 100, 100, 140}));
}

TEST(EllipseShape, HalfZoomHalvesTheOutlineNotTheParameters)
{
    auto full = Ellipse(200, 100, 160, 80, 30, 200);
    auto half = Ellipse(100, 50, 80, 40, 30, 200);
    const TRect a = full->GetBounds(), b = half->GetBounds();
    EXPECT_NEAR(b.Left, a.Left / 2.0, 1);
    EXPECT_NEAR(b.Top, a.Top / 2.0, 1);
    EXPECT_NEAR(b.Right, a.Right / 2.0, 1);
    EXPECT_NEAR(b.Bottom, a.Bottom / 2.0, 1);
    EXPECT_EQ(full->HotTrack(), half->HotTrack());
}

TEST(EllipseShape, HostileBlockFromAFileStillBuilds)
{
    // Angles as far apart as the ranges allow, in both orders, and garbage: building must
    // end and give finite device points.
    const float values[][2] = {{3e30f, -3e30f}, {-3e30f, 3e30f}, {kNaN, kInf}, {-kInf, 1.5f}};
    for (const auto& v : values) {
        QByteArray bytes(228, '\0');
        qToLittleEndian<std::int32_t>(2, bytes.data());
        for (int i = 0; i < 2; ++i) {
            const int at = 4 + 28 * i;
            bytes[at] = 1;
            SetSingleAt(bytes, at + 4, 0.5f);
            SetSingleAt(bytes, at + 8, 0.5f);
            SetSingleAt(bytes, at + 12, 0.5f);
            SetSingleAt(bytes, at + 16, v[i]);
            SetSingleAt(bytes, at + 20, -kInf);
            SetSingleAt(bytes, at + 24, kInf);
        }
        TMemoryStream s(bytes);
        THotTrackBlock block;
        block.Read(s);
        TEllipseShape shape;
        shape.SetGeometry(100, 100, 80, 40, 0);
        shape.SetHotTrack(block);
        const auto& p = shape.Points();
        ASSERT_FALSE(p.empty());
        EXPECT_LT(p.size(), 200000u);
        const TRect box = PointBox(p);
        EXPECT_GE(box.Left, 60);
        EXPECT_LE(box.Right, 140);
    }
}
