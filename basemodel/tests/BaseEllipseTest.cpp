/*
 * Tests CBBaseEllipse through TestEllipse, whose fit only installs the coefficients fitA, fitB and
 * fitK, marks the ellipse calculated and sets a standard deviation of 0.01. AddMeasuredPoint keeps
 * the points sorted by angle. Each change to the points drops the calculated state, and the tests
 * check which changes also clear the deviation. Further cases cover angular coverage, signed
 * distances from the fitted curve, built-in point sets, copying and a record round trip through
 * k4test::RecordFile.
 */
#include "ModelTexts.h"
#include "basemodel/CBBaseEllipse.h"
#include "basemodel/CBTranslator.h"
#include "tests/support/RecordFile.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <cmath>
#include <limits>
#include <vector>

namespace {

using k4test::kUndefined;

// The first detector plane is the ellipse plane; the "fit" takes the
// coefficients the test gives it.
class TestEllipse : public CBBaseEllipse {
public:
    using CBBaseEllipse::CBBaseEllipse;

    bool CalculateEllipse() override
    {
        // Measured points are ignored: the coefficients come straight from the fit fields, so a
        // test picks the curve by assigning them before calling this.
        InitABK(fitA, fitB, fitK);
        m_bCalculated = true;
        SetStandardDeviation(0.01);
        return true;
    }
    // Points are placed by their first-plane coordinates, so those alone decide the distances
    // tested below.
    double GetPointAbscissaValue(const CBMeasuredPoint& p) const override { return p.GetXAtFirstPlane(); }
    double GetPointOrdinateValue(const CBMeasuredPoint& p) const override { return p.GetYAtFirstPlane(); }

    std::complex<double> fitA { 2.0, 0.0 };
    std::complex<double> fitB { 0.0, 0.0 };
    std::complex<double> fitK { 1.0, 1.0 };
};

std::vector<double> Angles(const CBBaseEllipse& ellipse)
{
    std::vector<double> angles;
    for (uint i = 0; i < ellipse.GetMeasuredPoints().count(); ++i)
        angles.push_back(ellipse.GetMeasuredPoints()[i]->GetAngle());
    return angles;
}

void AddAt(CBBaseEllipse& ellipse, std::initializer_list<double> angles)
{
    // A null return means the angle was refused; the assert leaves only this helper, and the
    // calling test carries on.
    for (double angle : angles)
        ASSERT_NE(ellipse.AddMeasuredPoint(0, 0, 0, 0, angle), nullptr) << angle;
}

class BaseEllipseTest : public testing::Test {
protected:
    void SetUp() override { UseModelTexts(); }
};

} // namespace

TEST_F(BaseEllipseTest, NewEllipse)
{
    TestEllipse ellipse;
    EXPECT_FALSE(ellipse.IsCalculated());
    EXPECT_EQ(ellipse.GetStandardDeviation(), kUndefined);
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_TRUE(ellipse.IsModified());
    EXPECT_EQ(ellipse.GetClassID(), 347000);
    EXPECT_EQ(ellipse.GetRotateAngle(true), 0.0);
    EXPECT_EQ(ellipse.GetPieceOfCake(true), 0.0);
    // Without a fit there is no curve to evaluate, so the ordinate is undefined.
    EXPECT_EQ(ellipse.GetYFromEllipse(1.0), kUndefined);
    EXPECT_EQ(CBBaseEllipse::ANGLE_9_O_CLOCK, -1.570796326795);
    EXPECT_EQ(CBBaseEllipse::ELLI_MINRESOLUTION, std::pow(10.0, -13));
}

TEST_F(BaseEllipseTest, PointsStaySortedByAngle)
{
    TestEllipse ellipse;
    AddAt(ellipse, { 90, 10, 350 });
    EXPECT_EQ(Angles(ellipse), (std::vector<double> { 10, 90, 350 }));
    // Added out of order, the points come back ascending; rotate is 360 less the widest gap, 90 to
    // 350, giving 100.
    EXPECT_DOUBLE_EQ(ellipse.GetRotateAngle(true), 100.0);

    // An equal angle goes in front of the existing one; -90 becomes 270.
    CBMeasuredPoint* twin = ellipse.AddMeasuredPoint(7, 0, 0, 0, 90);
    CBMeasuredPoint* negative = ellipse.AddMeasuredPoint(0, 0, 0, 0, -90);
    ASSERT_TRUE(twin && negative);
    // Index 1 is where the existing 90 stood, so a newcomer goes first among equal angles.
    EXPECT_EQ(ellipse.GetMeasuredPointAt(1), twin);
    // The negative angle is wrapped into 0..360 on insertion.
    EXPECT_EQ(negative->GetAngle(), 270.0);
    EXPECT_EQ(Angles(ellipse), (std::vector<double> { 10, 90, 90, 270, 350 }));
}

TEST_F(BaseEllipseTest, CoverageTable)
{
    struct Case {
        std::vector<double> angles;
        double rotate;
        double cake;
    };
    // The expected values fit this rule: rotate is 360 less the widest gap between neighbouring
    // angles (0 for one point), and cake is the union of 10-degree sectors centred on the points.
    // For 2 and 358 the gaps are 4 and 356, giving 4, and the sectors -3..7 and -7..3 merge into
    // -7..7, giving 14.
    const Case cases[] = {
        { { 0, 90, 180, 270 }, 270, 40 },
        { { 0, 5 }, 5, 15 },
        { { 2, 358 }, 4, 14 },
        { { 45 }, 0, 10 },
        { { 10, 90, 350 }, 100, 30 },
    };
    for (const Case& c : cases) {
        TestEllipse ellipse;
        for (double angle : c.angles)
            ellipse.AddMeasuredPoint(0, 0, 0, 0, angle);
        EXPECT_DOUBLE_EQ(ellipse.GetRotateAngle(true), c.rotate) << c.angles.front();
        EXPECT_DOUBLE_EQ(ellipse.GetPieceOfCake(true), c.cake) << c.angles.front();
    }
}

TEST_F(BaseEllipseTest, DisabledPointsAreNotCounted)
{
    TestEllipse ellipse;
    AddAt(ellipse, { 0, 90, 180, 270 });
    ellipse.ToggleMeasuredPoint(3);
    // Index 3 (angle 270) is disabled, while 4 and -1 are out of range and ignored.
    ellipse.ToggleMeasuredPoint(4); // no such point
    ellipse.ToggleMeasuredPoint(-1);
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 4);
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(false), 3);
    // Without 270 the enabled angles 0, 90 and 180 span 180 and give three sectors, 30; passing
    // true counts the disabled point again, giving 270.
    EXPECT_DOUBLE_EQ(ellipse.GetRotateAngle(false), 180.0);
    EXPECT_DOUBLE_EQ(ellipse.GetPieceOfCake(false), 30.0);
    EXPECT_DOUBLE_EQ(ellipse.GetRotateAngle(true), 270.0);
    ellipse.ToggleMeasuredPoint(3);
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(false), 4);
}

TEST_F(BaseEllipseTest, RefusedAnglesInvalidateAndRecordTheError)
{
    TestEllipse ellipse;
    AddAt(ellipse, { 10 });
    ellipse.CalculateEllipse();
    ASSERT_TRUE(ellipse.IsCalculated());
    int invalidated = 0;
    QObject invalidatedContext; // gone before the count, unlike the ellipse
    QObject::connect(
        &ellipse, &CBBaseEllipse::signalCalculateInvalidated, &invalidatedContext, [&] { ++invalidated; });
    for (double angle :
        { kUndefined, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() }) {
        EXPECT_EQ(ellipse.AddMeasuredPoint(1, 2, 3, 4, angle), nullptr);
        EXPECT_EQ(ellipse.GetLastError(true), 332002);
    }
    EXPECT_FALSE(ellipse.IsCalculated());
    EXPECT_EQ(ellipse.GetStandardDeviation(), kUndefined);
    // Each refused angle invalidates again, even when the ellipse is already invalid, so the
    // signal fires once per attempt; the deviation is cleared and no point is added.
    EXPECT_EQ(invalidated, 3);
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 1);
    // The refusal is also filed in the translator history under the method name.
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetMethodName(), "AddMeasuredPoint");
}

TEST_F(BaseEllipseTest, DeletingPoints)
{
    TestEllipse ellipse;
    AddAt(ellipse, { 10, 20, 30 });
    ellipse.CalculateEllipse();
    // Deleting by index drops the calculated state but keeps the deviation, unlike deleting by
    // pointer below.
    EXPECT_TRUE(ellipse.DeleteMeasuredPoint(0L));
    EXPECT_FALSE(ellipse.IsCalculated());
    EXPECT_EQ(ellipse.GetStandardDeviation(), 0.01); // kept by index

    CBMeasuredPoint* point = ellipse.GetMeasuredPointAt(0);
    EXPECT_EQ(point->GetAngle(), 20);
    EXPECT_TRUE(ellipse.DeleteMeasuredPoint(point));
    EXPECT_EQ(ellipse.GetStandardDeviation(), kUndefined); // by pointer it goes
    EXPECT_EQ(Angles(ellipse), (std::vector<double> { 30 }));

    CBMeasuredPoint stranger;
    // A point the ellipse does not hold, a null pointer and indexes outside 0..count-1 are all
    // refused with false.
    EXPECT_FALSE(ellipse.DeleteMeasuredPoint(&stranger));
    EXPECT_FALSE(ellipse.DeleteMeasuredPoint(static_cast<const CBMeasuredPoint*>(nullptr)));
    EXPECT_FALSE(ellipse.DeleteMeasuredPoint(5L));
    EXPECT_FALSE(ellipse.DeleteMeasuredPoint(-1L));
    EXPECT_EQ(ellipse.GetMeasuredPointAt(1), nullptr);
    EXPECT_EQ(ellipse.GetMeasuredPointAt(-1), nullptr);
}

TEST_F(BaseEllipseTest, CoefficientsOnlyWhileCalculated)
{
    TestEllipse ellipse;
    ellipse.InitABK({ 1, 2 }, { 3, 4 }, { 5, 6 });
    std::complex<double> a, b, k;
    ellipse.GetABK(a, b, k);
    // Coefficients set while uncalculated read back as zero, and setting them does not mark the
    // ellipse calculated.
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(k, 0.0);
    EXPECT_FALSE(ellipse.IsCalculated());

    ellipse.CalculateEllipse();
    ellipse.GetABK(a, b, k);
    EXPECT_EQ(a, ellipse.fitA);
    EXPECT_EQ(k, ellipse.fitK);
    // Invalidating hides the coefficients again.
    ellipse.InvalidateCalculated();
    ellipse.GetABK(a, b, k);
    EXPECT_EQ(a, 0.0);
}

TEST_F(BaseEllipseTest, DistanceFromTheEllipse)
{
    TestEllipse ellipse; // circle of radius 2 around (1, 1)
    const CBMeasuredPoint on(3, 1, 0, 0, 0);
    // Before a fit the distance is undefined.
    EXPECT_EQ(ellipse.GetPointDistanceFromEllipse(on), kUndefined);
    ellipse.CalculateEllipse();
    EXPECT_NEAR(ellipse.GetPointDistanceFromEllipse(on), 0.0, 1e-12);
    // The distance is signed: (1, 4) lies 3 from the centre, 1 outside, and (1, 1.5) lies 0.5 from
    // it, 1.5 inside.
    EXPECT_NEAR(ellipse.GetPointDistanceFromEllipse(CBMeasuredPoint(1, 4, 0, 0, 90)), 1.0, 1e-12);
    EXPECT_NEAR(ellipse.GetPointDistanceFromEllipse(CBMeasuredPoint(1, 1.5, 0, 0, 90)), -1.5, 1e-12);

    // A real ellipse: a + b gives the axis at t = 0, a - b at 90 degrees.
    ellipse.fitA = { 2.0, 0.0 };
    ellipse.fitB = { 1.0, 0.0 };
    ellipse.fitK = { 0.0, 0.0 };
    ellipse.CalculateEllipse();
    // The points fit GetEllipsePoint(t) = K + A e^(it) + B e^(-it): at t = 0 that gives 2 + 1 = 3,
    // at t = pi/2 it gives 2i - i = i.
    EXPECT_NEAR(std::abs(ellipse.GetEllipsePoint(0.0) - std::complex<double>(3, 0)), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(ellipse.GetEllipsePoint(M_PI / 2) - std::complex<double>(0, 1)), 0.0, 1e-12);
    EXPECT_NEAR(ellipse.GetPointDistanceFromEllipse(CBMeasuredPoint(0, 1, 0, 0, 90)), 0.0, 1e-12);
}

TEST_F(BaseEllipseTest, TestPointSets)
{
    TestEllipse ellipse;
    ellipse.GenerateTestPoints(CBBaseEllipse::TEST_POINTS_SENSOR);
    // Each generated set replaces the previous points; the sensor set brings five angles and its
    // own plane values.
    EXPECT_EQ(Angles(ellipse), (std::vector<double> { 76, 178, 239, 261, 359 }));
    EXPECT_DOUBLE_EQ(ellipse.GetMeasuredPointAt(0)->GetYAtSecondPlane(), -0.421);

    ellipse.GenerateTestPoints(CBBaseEllipse::TEST_POINTS_SAMPLE_DATA);
    ASSERT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 8);
    // The sample angle 0.798983 arrives in degrees after insertion.
    EXPECT_DOUBLE_EQ(ellipse.GetMeasuredPointAt(0)->GetAngle(), 0.798983 * 180.0 / M_PI);
    EXPECT_DOUBLE_EQ(ellipse.GetMeasuredPointAt(7)->GetXAtFirstPlane(), 0.482);
    EXPECT_DOUBLE_EQ(SAMPLE_DATA[3][1], 3.236);

    ellipse.GenerateTestPoints(CBBaseEllipse::TEST_POINTS_VERTICAL);
    EXPECT_EQ(ellipse.GetMeasuredPointAt(2)->GetYAtSecondPlane(), -5);
    ellipse.GenerateTestPoints(CBBaseEllipse::ETestPoints(7));
    // An unknown set clears the points and adds none.
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 0);
}

TEST_F(BaseEllipseTest, CopiesAndAssignment)
{
    TestEllipse source;
    AddAt(source, { 30, 60 });
    source.ToggleMeasuredPoint(1);
    source.CalculateEllipse();

    // The pointer constructor copies the points as new objects, with their enabled flags, the
    // calculated state and the deviation.
    TestEllipse copy(&source);
    EXPECT_TRUE(copy.IsCalculated());
    EXPECT_EQ(copy.GetStandardDeviation(), 0.01);
    EXPECT_EQ(Angles(copy), (std::vector<double> { 30, 60 }));
    EXPECT_FALSE(copy.GetMeasuredPointAt(1)->IsEnabled());
    EXPECT_NE(copy.GetMeasuredPointAt(0), source.GetMeasuredPointAt(0));

    TestEllipse target;
    AddAt(target, { 1, 2, 3 });
    target.ClearState(false);
    // Assignment marks the target modified even after its state was cleared, and takes over the
    // calculated state.
    target = source;
    EXPECT_TRUE(target.IsModified());
    EXPECT_TRUE(target.IsCalculated());
    EXPECT_EQ(Angles(target), (std::vector<double> { 30, 60 }));

    TestEllipse list;
    // Copying only the list leaves the target uncalculated but keeps the disabled flag, so one
    // point counts as enabled.
    EXPECT_TRUE(list.CopyListOfMeasuredPoints(source));
    EXPECT_FALSE(list.IsCalculated());
    EXPECT_EQ(list.GetNumberOfMeasuredPoints(false), 1);

    // Restart drops all points and the deviation.
    list.Restart();
    EXPECT_EQ(list.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_EQ(list.GetStandardDeviation(), kUndefined);
}

TEST_F(BaseEllipseTest, RecordRoundTrip)
{
    TestEllipse ellipse;
    AddAt(ellipse, { 200, 20 });
    ellipse.ToggleMeasuredPoint(0);
    ellipse.fitA = { 0.5, -0.25 };
    ellipse.CalculateEllipse();

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(ellipse.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    // Bytes 4 to 7 hold the class id 347000.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00054b78"));
    EXPECT_EQ(bytes.mid(12, 1), QByteArray(1, '\1')); // calculated
    // After the calculated byte come 8 and then 48 bytes before the four-byte point count.
    EXPECT_EQ(bytes.mid(13 + 8 + 48, 4), QByteArray::fromHex("00000002")); // point count
    // Each point takes 53 bytes.
    EXPECT_EQ(bytes.size(), 12 + 1 + 8 + 48 + 4 + 2 * 53);

    TestEllipse read;
    // The point already present must be replaced by loading, not kept.
    AddAt(read, { 5 });
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_TRUE(read.IsCalculated());
    EXPECT_EQ(read.GetStandardDeviation(), 0.01);
    // Loaded points come back in order and keep their enabled flags.
    EXPECT_EQ(Angles(read), (std::vector<double> { 20, 200 }));
    EXPECT_FALSE(read.GetMeasuredPointAt(0)->IsEnabled());
    std::complex<double> a, b, k;
    read.GetABK(a, b, k);
    EXPECT_EQ(a, std::complex<double>(0.5, -0.25));
    // K is the fit default 1 + i, because only A was changed before the fit.
    EXPECT_EQ(k, std::complex<double>(1.0, 1.0));
}

TEST_F(BaseEllipseTest, DamagedPointCountStops)
{
    TestEllipse ellipse;
    AddAt(ellipse, { 20 });
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { ellipse.Serialize(a); }), 0);
    QByteArray bytes = file.Bytes();
    // The point count sits at offset 12 + 1 + 8 + 48 and is raised to 0x7FFFFFFF.
    bytes.replace(12 + 1 + 8 + 48, 4, QByteArray::fromHex("7fffffff"));
    file.SetBytes(bytes);
    TestEllipse read;
    file.Load([&](CBArchive& a) { read.Serialize(a); });
    // Loading stops when the record runs out, so only the one stored point appears.
    EXPECT_EQ(Angles(read), (std::vector<double> { 20 }));
}
