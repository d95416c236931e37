/*
 * Tests CBCardanRotatingPlaneMeasurement, which takes points measured while the sensor turns with
 * the shaft and fits a circle to them. Its angle result is the centre of that circle, and the
 * spread of the radii is reported as its deviation. Helpers build points from a known centre and
 * radius, rotate them by the sensor angle and scale them by the sensor constant, so the fit must
 * return the known centre. The fixture sets the measurement texts and the sensor constant before
 * each test. The tests cover the fit, its failure codes, the search for the farthest point, the
 * quality ratings, copying and recording.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"
#include "tests/support/RecordFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Every failing calculation writes this value into its outputs, as the failure tests expect.
const double kRotatingTestU = -999.666;
const double kRotatingTestConstant = 100.0;
// The circle the helpers place points on; each fit must return this centre.
const double kRotatingTestCentreU = 0.002;
const double kRotatingTestCentreV = -0.001;
const double kRotatingTestRadius = 0.0005;

// Adds a point whose angle point lies at the given angle (degrees) on a
// circle round the test centre, radius times the factor. The sensor turns
// with the shaft: its angle is the circle angle plus the offset, and the
// first-plane position turned by it gives back the angle point.
CBCardanPoint* RotatingTestAdd(CBCardanRotatingPlaneMeasurement& m, double degrees, double factor = 1.0,
    double laserAngle = 0.0, double sensorOffset = 15.0)
{
    const double t = degrees * M_PI / 180.0;
    const double u = kRotatingTestCentreU + factor * kRotatingTestRadius * std::cos(t);
    const double v = kRotatingTestCentreV + factor * kRotatingTestRadius * std::sin(t);
    // Example: 0° with the default offset gives a sensor angle of 15°, and the angle point before
    // rotation is (0.0025, −0.001).
    const double sensorDegrees = degrees + sensorOffset;
    const double a = sensorDegrees * M_PI / 180.0;
    // (x1 - x2, y1 - y2) = k · R(a) (u, v); the second plane takes a share.
    const double dx = kRotatingTestConstant * (u * std::cos(a) - v * std::sin(a));
    const double dy = kRotatingTestConstant * (u * std::sin(a) + v * std::cos(a));
    // The second plane reads (0.25, −0.5) and the first plane reads that much more, so only the
    // difference carries the rotated point.
    return m.AddMeasuredPoint(dx + 0.25, dy - 0.5, 0.25, -0.5, sensorDegrees, laserAngle);
}

// Adds one point per angle and uses the circle angle as the laser angle too, so the laser arc
// matches the spread of the points.
void RotatingTestCircle(CBCardanRotatingPlaneMeasurement& m, const std::vector<double>& degrees)
{
    for (double d : degrees)
        ASSERT_NE(RotatingTestAdd(m, d, 1.0, d), nullptr);
}

} // namespace

class RotatingPlaneMeasurementTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // The fit needs this constant; without it the calculation fails with 377000, as
        // CalculationsReportWhatIsMissing shows.
        m_Measurement.SetSensorConstant(kRotatingTestConstant);
    }

    CBCardanRotatingPlaneMeasurement m_Measurement;
};

TEST_F(RotatingPlaneMeasurementTest, PointsOnOneCircleGiveItsCentre)
{
    // Class ID 377000, the rotating-plane type and measurement mode 8 identify this measurement.
    EXPECT_EQ(m_Measurement.GetClassID(), 377000);
    EXPECT_EQ(m_Measurement.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE);
    EXPECT_EQ(m_Measurement.GetMeasurementMode(), 8);

    // Three, four and six points at uneven spacing, so the fit cannot rely on symmetry.
    const std::vector<std::vector<double>> sets
        = { { 10.0, 100.0, 230.0 }, { 0.0, 70.0, 160.0, 300.0 }, { 5.0, 25.0, 50.0, 80.0, 120.0, 200.0 } };
    for (const auto& set : sets) {
        CBCardanRotatingPlaneMeasurement m;
        m.SetSensorConstant(kRotatingTestConstant);
        RotatingTestCircle(m, set);
        double first = 0.0;
        double second = 0.0;
        double deviation = 0.0;
        ASSERT_TRUE(m.GetAngleAndStandardDeviation(first, second, deviation)) << set.size();
        EXPECT_NEAR(first, kRotatingTestCentreU, 1e-12) << set.size();
        EXPECT_NEAR(second, kRotatingTestCentreV, 1e-12) << set.size();
        // Three points fix a circle exactly, so their deviation is exactly 0; with more points
        // only rounding noise is left.
        if (set.size() == 3)
            EXPECT_EQ(deviation, 0.0);
        else
            EXPECT_NEAR(deviation, 0.0, 1e-12);
        double angle = 0.0;
        // DIRECTION_Y selects the second coordinate of the fitted centre.
        ASSERT_TRUE(m.GetAngle(angle, DIRECTION_Y));
        EXPECT_NEAR(angle, kRotatingTestCentreV, 1e-12);
        EXPECT_NEAR(m.GetStandardDeviation(), 0.0, 1e-12);
    }
}

TEST_F(RotatingPlaneMeasurementTest, DeviationIsTheSpreadOfTheScaledRadii)
{
    // Radii scaled by 1.0, 1.2, 0.9, 1.0 and 1.1 at 72° steps, so the radii really differ.
    const double factors[] = { 1.0, 1.2, 0.9, 1.0, 1.1 };
    const double degrees[] = { 0.0, 72.0, 144.0, 216.0, 288.0 };
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(RotatingTestAdd(m_Measurement, degrees[i], factors[i]), nullptr);
    double first = 0.0;
    double second = 0.0;
    double deviation = 0.0;
    ASSERT_TRUE(m_Measurement.GetAngleAndStandardDeviation(first, second, deviation));

    // The radii in thousandths round the fitted centre.
    std::vector<double> radii;
    double mean = 0.0;
    for (int i = 0; i < 5; ++i) {
        const double t = degrees[i] * M_PI / 180.0;
        const double du
            = 1000.0 * (kRotatingTestCentreU + factors[i] * kRotatingTestRadius * std::cos(t) - first);
        const double dv
            = 1000.0 * (kRotatingTestCentreV + factors[i] * kRotatingTestRadius * std::sin(t) - second);
        radii.push_back(std::hypot(du, dv));
        mean += radii.back() / 5.0;
    }
    double expected = 0.0;
    for (double r : radii)
        expected += (r - mean) * (r - mean);
    // Sum of squared differences from the mean, divided by n − 1 = 4, with radii in thousandths:
    // this is the number the class reports as deviation.
    expected /= 4.0;
    EXPECT_GT(deviation, 0.0);
    EXPECT_NEAR(deviation, expected, 1e-12);
    // GetStandardDeviation returns the same number as the combined call.
    EXPECT_NEAR(m_Measurement.GetStandardDeviation(), expected, 1e-12);
}

TEST_F(RotatingPlaneMeasurementTest, CalculationsReportWhatIsMissing)
{
    double first = 0.0;
    double second = 0.0;
    double deviation = 0.0;
    // On each failure the outputs, the stored deviation and the max-deviation index all read as
    // undefined, and GetLastError(true) returns the code of the cause.
    auto expectFails = [&](CBCardanRotatingPlaneMeasurement& m, long message, const char* name) {
        EXPECT_FALSE(m.GetAngleAndStandardDeviation(first, second, deviation)) << name;
        EXPECT_EQ(first, kRotatingTestU) << name;
        EXPECT_EQ(second, kRotatingTestU) << name;
        EXPECT_EQ(deviation, kRotatingTestU) << name;
        EXPECT_EQ(m.GetLastError(true), message) << name;
        EXPECT_EQ(m.GetStandardDeviation(), kRotatingTestU) << name;
        EXPECT_EQ(m.GetMaxDeviationPointIndex(), -1) << name;
    };

    CBCardanRotatingPlaneMeasurement noConstant;
    RotatingTestCircle(noConstant, { 0.0, 90.0, 180.0, 270.0 });
    // Without a sensor constant the result is 377000, and CalculateAnglePointList also empties the
    // caller's list instead of leaving the old entry.
    expectFails(noConstant, 377000, "no constant");
    Q3ValueVector<CBCardanRotatingPlaneMeasurement::sAnglePoint> points;
    points.append({ 1.0, 1.0 });
    EXPECT_FALSE(noConstant.CalculateAnglePointList(points));
    EXPECT_TRUE(points.isEmpty());

    // Two enabled points are too few, whatever else the list holds.
    CBCardanRotatingPlaneMeasurement two;
    two.SetSensorConstant(kRotatingTestConstant);
    RotatingTestCircle(two, { 0.0, 90.0, 180.0 });
    // Disabling the third point leaves two enabled, which gives 377001.
    two.GetMeasuredPointAt(2)->SetEnabled(false);
    expectFails(two, 377001, "two points");

    // Identical points have no circle: the normal equations are singular.
    CBCardanRotatingPlaneMeasurement same;
    same.SetSensorConstant(kRotatingTestConstant);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(same.AddMeasuredPoint(0.3, 0.1, 0.2, 0.0, 40.0, 40.0), nullptr);
    // Four equal readings at one angle give 377006.
    expectFails(same, 377006, "identical points");

    // A disabled point still has to be complete.
    CBCardanRotatingPlaneMeasurement incomplete;
    incomplete.SetSensorConstant(kRotatingTestConstant);
    RotatingTestCircle(incomplete, { 0.0, 90.0, 180.0, 270.0 });
    // Each step makes a different field of point 1 undefined, although the point is disabled: the
    // laser angle gives 377005, the sensor angle 377004 and a position 377003.
    incomplete.GetCardanPointAt(1)->SetMeasuredPoint(0.1, 0.1, 0.1, 0.1, 90.0, kRotatingTestU);
    incomplete.GetMeasuredPointAt(1)->SetEnabled(false);
    expectFails(incomplete, 377005, "laser angle");
    incomplete.GetCardanPointAt(1)->SetMeasuredPoint(0.1, 0.1, 0.1, 0.1, kRotatingTestU, 10.0);
    expectFails(incomplete, 377004, "angle");
    incomplete.GetCardanPointAt(1)->SetMeasuredPoint(0.1, kRotatingTestU, 0.1, 0.1, 10.0, 10.0);
    expectFails(incomplete, 377003, "position");
    // CheckCardanPoint rejects a null point.
    EXPECT_FALSE(incomplete.CheckCardanPoint(nullptr));

    // The lower-level steps check their own input.
    CBCardanRotatingPlaneMeasurement::sAnglePoint centre { 0.0, 0.0 };
    points.clear();
    points.append({ 0.1, 0.2 });
    points.append({ 0.3, 0.1 });
    // Two points are too few for the fit (377001) and for the deviation (377007). The failed fit
    // also leaves the centre's first coordinate undefined.
    EXPECT_FALSE(m_Measurement.CalculateAngleResult(centre, points));
    EXPECT_EQ(centre.first, kRotatingTestU);
    EXPECT_EQ(m_Measurement.GetLastError(true), 377001);
    EXPECT_FALSE(m_Measurement.CalculateStandardDeviation(deviation, centre, points));
    EXPECT_EQ(m_Measurement.GetLastError(true), 377007);
    // There are three points now, but the centre still holds the undefined value: the result is
    // 377008 and the deviation is undefined.
    points.append({ 0.2, 0.4 });
    EXPECT_FALSE(m_Measurement.CalculateStandardDeviation(deviation, centre, points));
    EXPECT_EQ(deviation, kRotatingTestU);
    EXPECT_EQ(m_Measurement.GetLastError(true), 377008);
}

TEST_F(RotatingPlaneMeasurementTest, MaximumDeviationIsMappedToTheFullList)
{
    // Radii round a given centre: the farthest from their mean wins, the
    // later one of equal deviations.
    using AnglePoint = CBCardanRotatingPlaneMeasurement::sAnglePoint;
    const AnglePoint origin { 0.0, 0.0 };
    Q3ValueVector<AnglePoint> points;
    // Radii 0.001, 0.001, 0.003, 0.001 and 0.001 have mean 0.0014, so index 2 is 0.0016 away and
    // the others are 0.0004 away.
    for (double r : { 0.001, -0.001, 0.003, 0.001 })
        points.append({ r, 0.0 });
    points.append({ 0.0, 0.001 });
    EXPECT_EQ(m_Measurement.FindMaxDeviationPoint(origin, points), 2);
    points.clear();
    // Radii 0.001, 0.002, 0.001 and 0 have mean 0.001, so indices 1 and 3 tie at 0.001 and the
    // later one wins.
    for (double r : { 0.001, 0.002, 0.001, 0.0 })
        points.append({ 0.0, r });
    EXPECT_EQ(m_Measurement.FindMaxDeviationPoint(origin, points), 3);
    const AnglePoint undefinedCentre { kRotatingTestU, 0.0 };
    // An undefined centre gives −1.
    EXPECT_EQ(m_Measurement.FindMaxDeviationPoint(undefinedCentre, points), -1);
    points.removeLast();
    // Three points give −1.
    EXPECT_EQ(m_Measurement.FindMaxDeviationPoint(origin, points), -1);

    // Disabled points are skipped when the index goes back to the list: the
    // point off the circle is enabled point 7 and list point 9.
    ASSERT_NE(RotatingTestAdd(m_Measurement, 33.0, 4.0), nullptr);
    m_Measurement.GetMeasuredPointAt(0)->SetEnabled(false);
    for (double d : { 0.0, 45.0, 90.0, 135.0 })
        ASSERT_NE(RotatingTestAdd(m_Measurement, d), nullptr);
    ASSERT_NE(RotatingTestAdd(m_Measurement, 160.0, 0.2), nullptr);
    m_Measurement.GetMeasuredPointAt(5)->SetEnabled(false);
    for (double d : { 180.0, 225.0, 270.0 })
        ASSERT_NE(RotatingTestAdd(m_Measurement, d), nullptr);
    ASSERT_NE(RotatingTestAdd(m_Measurement, 315.0, 1.4), nullptr);
    // The enabled points are 1–4 and 6–9, so the enabled index 7 is list point 9. The disabled ×4
    // and ×0.2 points would otherwise lie farthest from the circle.
    EXPECT_EQ(m_Measurement.GetMaxDeviationPointIndex(), 9);

    // Three enabled points leave nothing to compare.
    CBCardanRotatingPlaneMeasurement three;
    three.SetSensorConstant(kRotatingTestConstant);
    RotatingTestCircle(three, { 0.0, 90.0, 180.0 });
    EXPECT_EQ(three.GetMaxDeviationPointIndex(), -1);
}

TEST_F(RotatingPlaneMeasurementTest, QualityFromEnabledPointsAndTheLaserArc)
{
    struct Case {
        std::vector<double> laserAngles;
        int disabled;
        double arc;
        int arcQuality;
        int pointsQuality;
        int reliability;
    };
    // Each case gives laser angles, the number of trailing points disabled, then the expected arc,
    // arc quality, points quality and reliability. The arc spans enabled points only, so 0–60°
    // with one disabled gives 50. In these cases arc quality is 0 at 10° and 50°, 1 at 60° and 2
    // from 70°. Points quality is 0 for four or fewer enabled points, 1 for five and 2 for six or
    // more.
    const Case cases[] = {
        { { 0.0, 90.0, 180.0, 270.0 }, 0, 270.0, 2, 0, 2 },
        { { 0.0, 10.0 }, 0, 10.0, 0, 0, 1 },
        { { 0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0 }, 1, 50.0, 0, 2, 2 },
        { { 0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0 }, 0, 60.0, 1, 2, 2 },
        { { 0.0, 14.0, 28.0, 42.0, 56.0, 70.0 }, 0, 70.0, 2, 2, 3 },
        { { 0.0, 50.0, 100.0, 150.0, 200.0 }, 0, 200.0, 2, 1, 2 },
        { { 0.0, 50.0, 100.0, 150.0, 200.0, 250.0 }, 1, 200.0, 2, 1, 2 },
    };
    for (const Case& c : cases) {
        CBCardanRotatingPlaneMeasurement m;
        // No sensor constant is set, since the quality figures use only the laser angles and the
        // count of enabled points.
        for (double laser : c.laserAngles)
            ASSERT_NE(m.AddMeasuredPoint(0.1, 0.2, 0.0, 0.0, 0.0, laser), nullptr);
        // The last points are the disabled ones.
        for (int i = 0; i < c.disabled; ++i)
            m.GetMeasuredPointAt(long(c.laserAngles.size()) - 1 - i)->SetEnabled(false);
        const QString label = QString("%1 points, %2 disabled").arg(c.laserAngles.size()).arg(c.disabled);
        EXPECT_DOUBLE_EQ(m.GetRotateLaserAngle(false), c.arc) << label.toStdString();
        EXPECT_EQ(m.GetRotateAngleQuality(false), c.arcQuality) << label.toStdString();
        EXPECT_EQ(m.GetNumberOfMeasuredPointsQuality(), c.pointsQuality) << label.toStdString();
        EXPECT_EQ(m.GetReliability(), c.reliability) << label.toStdString();
        // The sensor angles are all 0 and do not count.
        EXPECT_EQ(m.GetRotateAngle(true), 0.0);
    }
}

TEST_F(RotatingPlaneMeasurementTest, CopiesAndRecordsGiveTheSameResult)
{
    RotatingTestCircle(m_Measurement, { 0.0, 70.0, 160.0, 300.0 });
    // One point is disabled, so the copy and the record must carry the enabled flag as well.
    m_Measurement.GetMeasuredPointAt(2)->SetEnabled(false);
    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(m_Measurement.GetAngle(first, second));

    // Copies from a pointer with both other arguments null; the copy keeps mode 8 and gives
    // exactly the same angle.
    CBCardanRotatingPlaneMeasurement copy(&m_Measurement, nullptr, nullptr);
    EXPECT_EQ(copy.GetMeasurementMode(), 8);
    double copyFirst = 0.0;
    double copySecond = 0.0;
    ASSERT_TRUE(copy.GetAngle(copyFirst, copySecond));
    EXPECT_EQ(copyFirst, first);
    EXPECT_EQ(copySecond, second);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(m_Measurement.Serialize(archive)); }), 0);
    CBCardanRotatingPlaneMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetSensorConstant(), kRotatingTestConstant);
    // GetNumberOfMeasuredPoints(true) counts the disabled point too, giving four.
    EXPECT_EQ(read.GetNumberOfMeasuredPoints(true), 4);
    EXPECT_FALSE(read.GetMeasuredPointAt(2)->IsEnabled());
    ASSERT_TRUE(read.GetAngle(copyFirst, copySecond));
    EXPECT_EQ(copyFirst, first);
    EXPECT_EQ(copySecond, second);
}
