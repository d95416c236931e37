/*
 * Tests the Cardan measurement classes: the base `CBCardanMeasurement` and its half-turn subclass
 * `CBCardanDeg180Measurement`. They check how points are taken in or refused, how angles are
 * normalised, and how the rotate arc is found. They also check how the half-turn method turns two
 * opposite points into an angle pair, and how reliability and quality are graded. Copies,
 * assignment and archive records must carry points, the constant and the limit. Each test installs
 * the measurement texts first, so that refusals can be looked up in the translator history.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"
#include "shaftmodel/measurements/CBCardanMeasurement.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The value the measurement gives back for an unset sensor constant and writes to angle outputs it
// cannot form; the refusal table also feeds it in as a point value that must be turned away.
const double kCardanTestU = -999.666;

// Two points half a turn apart: first-plane minus second-plane differences
// (0.8, 0.4) and (-0.2, -0.4), so with the constant 100 the half differences
// are u = 0.005 and v = 0.004.
void CardanTestOppositePoints(CBCardanMeasurement& m, double secondAngle, double firstAngle = 10.0)
{
    // `ASSERT_NE` inside a void helper only returns from the helper, so the calling test keeps
    // running after a refused point.
    ASSERT_NE(m.AddMeasuredPoint(1.0, 0.5, 0.2, 0.1, firstAngle, 0.0), nullptr);
    ASSERT_NE(m.AddMeasuredPoint(0.4, -0.1, 0.6, 0.3, secondAngle, 0.0), nullptr);
}

} // namespace

class CardanMeasurementTest : public testing::Test {
protected:
    // Runs before every test, so each one reads the same texts when it checks error numbers.
    void SetUp() override { UseMeasurementTexts(); }
};

TEST_F(CardanMeasurementTest, PointsAreCheckedAndTheirAnglesNormalised)
{
    CBCardanMeasurement m;
    EXPECT_EQ(m.GetClassID(), 375000);
    EXPECT_EQ(m.GetSensorConstant(), kCardanTestU);
    QSignalSpy modified(&m, &CBObject::signalModified);
    // The arguments are taken in this order: first-plane X and Y, second-plane X and Y, rotation
    // angle, laser angle. Both angles are wrapped into 0..360, so -30 becomes 330 and 725 becomes
    // 5.
    CBCardanPoint* point = m.AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, -30.0, 725.0);
    ASSERT_NE(point, nullptr);
    // One accepted point emits exactly one modified signal; the refused points below must add
    // none.
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(point->GetMeasuredPoint().GetAngle(), 330.0);
    EXPECT_EQ(point->GetLaserAngle(), 5.0);
    EXPECT_EQ(point->GetMeasuredPoint().GetYAtSecondPlane(), 0.4);
    EXPECT_EQ(m.GetCardanPointAt(0), point);
    EXPECT_EQ(m.GetMeasuredPointAt(0), &point->GetMeasuredPoint());
    EXPECT_EQ(m.GetCardanPointAt(1), nullptr);
    EXPECT_EQ(m.GetMeasuredPointAt(-1), nullptr);

    struct Case {
        double x1, y2, angle, laserAngle;
        long message;
    };
    // The order of the checks shows through the expected numbers. An undefined plane value is
    // reported before an undefined angle, even when both are set. An undefined rotation angle is
    // reported before an undefined laser angle.
    const Case refused[] = {
        { kCardanTestU, 0.0, 0.0, 0.0, 375001 },
        { 0.0, kCardanTestU, kCardanTestU, 0.0, 375001 },
        { 0.0, 0.0, kCardanTestU, kCardanTestU, 375002 },
        { 0.0, 0.0, 0.0, kCardanTestU, 375003 },
        // Angles that are no finite number are as unknown.
        { 0.0, 0.0, INFINITY, 0.0, 375002 },
        { 0.0, 0.0, 0.0, -INFINITY, 375003 },
        { 0.0, 0.0, 0.0, NAN, 375003 },
    };
    for (const Case& c : refused) {
        EXPECT_EQ(m.AddMeasuredPoint(c.x1, 0.0, 0.0, c.y2, c.angle, c.laserAngle), nullptr);
        EXPECT_EQ(m.GetLastError(true), c.message);
        // Every refusal also leaves the same entry at the head of the translator history, whatever
        // the point-specific number is.
        EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetNumber(), 300003);
    }
    // With `true` all points are counted, so the count stays 1 after seven refusals.
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 1);
    EXPECT_EQ(modified.count(), 1);

    // Enabled points only, unless all are asked for or none is held.
    ASSERT_NE(m.AddMeasuredPoint(0.0, 0.0, 0.0, 0.0, 90.0, 90.0), nullptr);
    // Disabling through the returned measured point changes what the measurement counts, so the
    // point is held by reference, not copied.
    point->GetMeasuredPoint().SetEnabled(false);
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(false), 1);
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 2);

    // Index 2 is past the two held points, so nothing is removed. Deleting index 0 then shifts the
    // 90-degree point down to index 0.
    EXPECT_FALSE(m.DeleteMeasuredPointAt(2));
    EXPECT_TRUE(m.DeleteMeasuredPointAt(0));
    EXPECT_EQ(m.GetCardanPointAt(0)->GetMeasuredPoint().GetAngle(), 90.0);

    // Clearing the data keeps the sensor constant.
    m.SetSensorConstant(80.0);
    m.ClearMeasurementData();
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(false), 0);
    EXPECT_EQ(m.GetSensorConstant(), 80.0);
}

TEST_F(CardanMeasurementTest, BaseHasNoAnglesAndAlwaysOffsetZero)
{
    CBCardanMeasurement m;
    double first = 0.0;
    double second = 0.0;
    // The base class has no method to form an angle, so both outputs are overwritten with the
    // undefined value and the call fails.
    EXPECT_FALSE(m.GetAngle(first, second));
    EXPECT_EQ(first, kCardanTestU);
    EXPECT_EQ(second, kCardanTestU);
    double angle = 0.0;
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_Y));
    EXPECT_EQ(angle, kCardanTestU);
    double offset = 5.0;
    // Both classes give a zero offset and report success, so 5.0 must be overwritten.
    EXPECT_TRUE(m.GetOffset(offset, DIRECTION_X));
    EXPECT_EQ(offset, 0.0);
    CBCardanDeg180Measurement deg180;
    offset = 5.0;
    EXPECT_TRUE(deg180.GetOffset(offset, DIRECTION_Y));
    EXPECT_EQ(offset, 0.0);
    EXPECT_EQ(m.GetNumberOfMeasuredPointsQuality(), CBBaseMeasurement::QUALITY_INSUFFICIENT);
    EXPECT_EQ(m.GetRotateAngleQuality(300.0), CBBaseMeasurement::QUALITY_INSUFFICIENT);
}

TEST_F(CardanMeasurementTest, RotateAngleIsTheSmallestArcOverThePoints)
{
    struct Case {
        std::vector<double> angles;
        double rotate;
    };
    // The rotate angle is 360 minus the largest gap between neighbouring sorted angles. For 0,
    // 120, 240 every gap is 120, giving 240. For 20, 100, 200 the gaps are 80, 100 and 180, the
    // last across 360, giving 180. For 350 and 10 the largest gap is 340, giving 20.
    const Case cases[] = {
        { {}, 0.0 },
        { { 45.0 }, 0.0 },
        { { 350.0, 10.0 }, 20.0 },
        { { 0.0, 120.0, 240.0 }, 240.0 },
        { { 200.0, 20.0, 100.0 }, 180.0 },
        { { 30.0, 30.0 }, 0.0 },
    };
    for (const Case& c : cases) {
        CBCardanMeasurement m;
        for (double angle : c.angles)
            ASSERT_NE(m.AddMeasuredPoint(0, 0, 0, 0, angle, 0), nullptr);
        // The size is streamed so that a failing case can be told apart.
        EXPECT_DOUBLE_EQ(m.GetRotateAngle(true), c.rotate) << c.angles.size();
    }

    // A disabled point leaves the enabled arc only.
    CBCardanMeasurement m;
    for (double angle : { 0.0, 120.0, 240.0 })
        ASSERT_NE(m.AddMeasuredPoint(0, 0, 0, 0, angle, 0), nullptr);
    // With 240 disabled, only 0 and 120 remain, whose arc is 120. Passing `true` counts the
    // disabled point again.
    m.GetMeasuredPointAt(2)->SetEnabled(false);
    EXPECT_DOUBLE_EQ(m.GetRotateAngle(false), 120.0);
    EXPECT_DOUBLE_EQ(m.GetRotateAngle(true), 240.0);
}

TEST_F(CardanMeasurementTest, HalfTurnMethodGivesTheAnglePair)
{
    CBCardanDeg180Measurement m;
    EXPECT_EQ(m.GetClassID(), 376000);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180);
    EXPECT_EQ(m.GetMeasurementMode(), 7);
    m.SetSensorConstant(100.0);
    // With the points at 0 and 180 no turning applies, so the pair equals the half differences
    // from the helper's comment.
    CardanTestOppositePoints(m, 180.0, 0.0);
    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(m.GetAngle(first, second));
    EXPECT_DOUBLE_EQ(first, 0.005);
    EXPECT_DOUBLE_EQ(second, 0.004);

    // The second point's angle turns the pair: at 190 degrees by -10.
    CBCardanDeg180Measurement turned;
    turned.SetSensorConstant(100.0);
    CardanTestOppositePoints(turned, 190.0);
    // The pair is turned by a plain 2-D rotation through phi, so each output mixes both half
    // differences.
    const double phi = -10.0 * M_PI / 180.0;
    ASSERT_TRUE(turned.GetAngle(first, second));
    EXPECT_DOUBLE_EQ(first, 0.005 * std::cos(phi) - 0.004 * std::sin(phi));
    EXPECT_DOUBLE_EQ(second, 0.005 * std::sin(phi) + 0.004 * std::cos(phi));
    double angle = 0.0;
    ASSERT_TRUE(turned.GetAngle(angle, DIRECTION_Y));
    EXPECT_DOUBLE_EQ(angle, second);

    // A third point is refused; the two stay.
    EXPECT_EQ(turned.AddMeasuredPoint(0, 0, 0, 0, 90, 0), nullptr);
    EXPECT_EQ(turned.GetLastError(true), 376000);
    EXPECT_EQ(turned.GetNumberOfMeasuredPoints(true), 2);
}

TEST_F(CardanMeasurementTest, HalfTurnMethodReportsWhatIsMissing)
{
    struct Case {
        const char* name;
        int points;
        double constant;
        bool undefinedPosition;
        long message;
    };
    // Two points with an undefined or zero constant are reported alike. The single-direction
    // `GetAngle` fails in every case as the pair does.
    const Case cases[] = {
        { "no points", 0, 100.0, false, 376000 },
        { "one point", 1, 100.0, false, 376000 },
        { "no constant", 2, kCardanTestU, false, 376001 },
        { "zero constant", 2, 0.0, false, 376001 },
        { "undefined position", 2, 100.0, true, 376003 },
    };
    for (const Case& c : cases) {
        CBCardanDeg180Measurement m;
        m.SetSensorConstant(c.constant);
        for (int i = 0; i < c.points; ++i)
            ASSERT_NE(m.AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 10.0 + 180.0 * i, 0.0), nullptr);
        if (c.undefinedPosition)
            m.GetMeasuredPointAt(1)->SetYAtSecondPlane(kCardanTestU);
        double first = 0.0;
        double second = 0.0;
        EXPECT_FALSE(m.GetAngle(first, second)) << c.name;
        EXPECT_EQ(first, kCardanTestU) << c.name;
        EXPECT_EQ(second, kCardanTestU) << c.name;
        EXPECT_EQ(m.GetLastError(true), c.message) << c.name;
        double angle = 0.0;
        EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X)) << c.name;
        EXPECT_EQ(angle, kCardanTestU) << c.name;
    }
}

TEST_F(CardanMeasurementTest, HalfTurnReliabilityAndQuality)
{
    struct Case {
        int points;
        double constant;
        double secondAngle;
        int reliability;
    };
    // With the first point at 10 and the default limit of 5, reliability is 3 when the separation
    // is within 5 of 180. At 194 and 185 it is off by 4 and 5, and the limit is inclusive. At 196,
    // 184 and 170 it is off by 6, 6 and 20, giving 2. A missing or zero constant, or a single
    // point, gives 1.
    const Case cases[] = {
        { 2, 100.0, 190.0, 3 },
        { 2, 100.0, 196.0, 2 },
        { 2, 100.0, 194.0, 3 },
        { 2, 100.0, 185.0, 3 },
        { 2, 100.0, 184.0, 2 },
        { 2, 100.0, 170.0, 2 },
        { 2, kCardanTestU, 190.0, 1 },
        { 2, 0.0, 190.0, 1 },
        { 1, 100.0, 190.0, 1 },
    };
    for (const Case& c : cases) {
        CBCardanDeg180Measurement m;
        m.SetSensorConstant(c.constant);
        ASSERT_NE(m.AddMeasuredPoint(0, 0, 0, 0, 10.0, 0), nullptr);
        if (c.points == 2) {
            ASSERT_NE(m.AddMeasuredPoint(0, 0, 0, 0, c.secondAngle, 0), nullptr);
        }
        EXPECT_EQ(m.GetReliability(), c.reliability) << c.secondAngle << " " << c.constant;
        // Point-count quality is 2 with both points and 0 with one.
        EXPECT_EQ(m.GetNumberOfMeasuredPointsQuality(), c.points == 2 ? 2 : 0);
    }

    CBCardanDeg180Measurement m;
    EXPECT_EQ(m.GetOppositePointAngleLimit(), 5.0);
    QSignalSpy modified(&m, &CBObject::signalModified);
    // A negative limit is refused: the value stays and no signal is emitted. 355 is accepted, so
    // only one signal is counted.
    m.SetOppositePointAngleLimit(-5.0);
    m.SetOppositePointAngleLimit(355.0);
    EXPECT_EQ(m.GetOppositePointAngleLimit(), 355.0);
    EXPECT_EQ(modified.count(), 1);

    // Arc quality has steps at 120 and 90, both inclusive: 120 and above give 2, 90 up to below
    // 120 give 1, below 90 give 0.
    const std::pair<double, int> arcs[]
        = { { 130.0, 2 }, { 120.0, 2 }, { 119.9, 1 }, { 90.0, 1 }, { 89.0, 0 } };
    for (auto arc : arcs)
        EXPECT_EQ(m.GetRotateAngleQuality(arc.first), arc.second) << arc.first;
    m.SetSensorConstant(1.0);
    // Points at 10 and 100 span a 90-degree arc, which the steps above grade 1.
    CardanTestOppositePoints(m, 100.0);
    EXPECT_EQ(m.GetRotateAngleQuality(true), 1);
}

TEST_F(CardanMeasurementTest, CopiesAndRecordsHoldPointsConstantAndLimit)
{
    CBCardanDeg180Measurement m;
    m.SetSensorConstant(120.0);
    m.SetOppositePointAngleLimit(8.0);
    m.SetDistanceFromSensorToCoupling(150.0, "150");
    CardanTestOppositePoints(m, 185.0);
    m.GetMeasuredPointAt(0)->SetEnabled(false);
    ASSERT_NE(m.GetCardanPointAt(1), nullptr);

    auto expectSame = [](CBCardanDeg180Measurement& r) {
        EXPECT_EQ(r.GetSensorConstant(), 120.0);
        EXPECT_EQ(r.GetOppositePointAngleLimit(), 8.0);
        EXPECT_EQ(r.GetMeasurementMode(), 7);
        EXPECT_EQ(r.GetDistanceFromSensorToCoupling().GetValue(), 150.0);
        ASSERT_EQ(r.GetNumberOfMeasuredPoints(true), 2);
        EXPECT_FALSE(r.GetMeasuredPointAt(0)->IsEnabled());
        EXPECT_EQ(r.GetMeasuredPointAt(0)->GetXAtFirstPlane(), 1.0);
        EXPECT_EQ(r.GetMeasuredPointAt(1)->GetAngle(), 185.0);
        EXPECT_EQ(r.GetMeasuredPointAt(1)->GetYAtSecondPlane(), 0.3);
        EXPECT_EQ(r.GetCardanPointAt(1)->GetLaserAngle(), 0.0);
    };
    // The copy must match field by field, including the disabled flag and the laser angle.
    CBCardanDeg180Measurement copy(&m, nullptr, nullptr);
    expectSame(copy);
    // Deep copies: the original's points stay its own.
    m.GetMeasuredPointAt(1)->SetXAtFirstPlane(9.0);
    EXPECT_EQ(copy.GetMeasuredPointAt(1)->GetXAtFirstPlane(), 0.4);
    // Restores the original's value so that the assignment below is checked against the same
    // expectations.
    m.GetMeasuredPointAt(1)->SetXAtFirstPlane(0.4);
    CBCardanDeg180Measurement assigned;
    assigned = m;
    expectSame(assigned);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(m.Serialize(archive)); }), 0);
    CBCardanDeg180Measurement read;
    // The point added first must be gone after loading, since exactly two points are expected;
    // loading replaces the held points rather than appending to them.
    ASSERT_NE(read.AddMeasuredPoint(0, 0, 0, 0, 0, 0), nullptr);
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    expectSame(read);

    // A record of another class is refused.
    CBCardanMeasurement other;
    bool ok = true;
    // `ok` starts true, so `false` proves that `Serialize` ran and failed, not that it was
    // skipped.
    EXPECT_NE(file.Load([&](CBArchive& archive) { ok = other.Serialize(archive); }), 0);
    EXPECT_FALSE(ok);
}

TEST_F(CardanMeasurementTest, PointRecordAndListStandAlone)
{
    CBCardanPointList list;
    // 370 is wrapped to 10. The point made from `nullptr` takes laser angle 0 and starts enabled.
    list.Append(new CBCardanPoint(0.1, 0.2, 0.3, 0.4, 370.0, 45.5));
    list.Append(new CBCardanPoint(nullptr));
    EXPECT_EQ(list.GetAt(0u)->GetMeasuredPoint().GetAngle(), 10.0);
    EXPECT_EQ(list.GetAt(1u)->GetLaserAngle(), 0.0);
    EXPECT_TRUE(list.GetAt(1u)->GetMeasuredPoint().IsEnabled());
    CBCardanPoint copy(*list.GetAt(0u));
    EXPECT_EQ(copy.GetLaserAngle(), 45.5);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(list.Serialize(archive)); }), 0);
    CBCardanPointList read;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    // Both points come back, including the default one, in their stored order.
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetAt(0u)->GetMeasuredPoint().GetXAtSecondPlane(), 0.3);
    EXPECT_EQ(read.GetAt(0u)->GetLaserAngle(), 45.5);

    // Nothing is read once the archive is in error.
    CBCardanPoint untouched(1, 2, 3, 4, 5, 6);
    ASSERT_NE(file.Load([&](CBArchive& archive) {
        archive.SetLastError(CBArchive::ERROR_READ);
        EXPECT_FALSE(untouched.Serialize(archive));
    }),
        0);
    EXPECT_EQ(untouched.GetLaserAngle(), 6.0);
}
