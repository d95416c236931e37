/*
 * Checks CBGyrentaMeasurement and CBKantroMeasurement against points taken from a known ellipse,
 * so angles, offsets and results can be predicted exactly. The helpers feed each measurement
 * points of z = K + A·e^{it} + B·e^{−it} at chosen degrees; the ellipse is fitted on demand, its
 * angles are divided by the sensor constant, and offsets are carried over the sensor distance plus
 * a sensor-type offset. Tests cover fitting on demand, the laser-position sign, refusals,
 * reliability and quality grades, copies and the record layout; Kantro fits the ellipse but never
 * yields a result.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBGyrentaMeasurement.h"
#include "shaftmodel/measurements/CBKantroMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using GyrentaComplex = std::complex<double>;

// The ellipse of the points: angles Im(a − b) and −Re(a + b), offsets
// Re(a − b) and Im(a + b), before the sensor constant.
const GyrentaComplex kGyrentaTestA(0.3, -0.2);
const GyrentaComplex kGyrentaTestB(0.1, 0.05);
// K only moves the ellipse's centre and enters none of the expected values.
const GyrentaComplex kGyrentaTestK(1.5, -0.7);
const double kGyrentaTestConstant = 100.0;
// With A = 0.3 − 0.2i and B = 0.1 + 0.05i, Im(A − B) = −0.25 and −Re(A + B) = −0.4, divided by 100
// to −0.0025 and −0.004; the offsets Re(A − B) = 0.2 and Im(A + B) = −0.15 are not divided.
const double kGyrentaTestAngleX = -0.25 / kGyrentaTestConstant;
const double kGyrentaTestAngleY = -0.4 / kGyrentaTestConstant;
const double kGyrentaTestOffsetX = 0.2;
const double kGyrentaTestOffsetY = -0.15;

void GyrentaTestAddCurve(CBEllipseMeasurement& m, const std::vector<double>& angles)
{
    for (double degrees : angles) {
        // Degrees become radians for the curve but go to AddMeasuredPoint unconverted as the
        // point's angle.
        const double t = degrees * M_PI / 180.0;
        const GyrentaComplex z = kGyrentaTestK + kGyrentaTestA * std::exp(GyrentaComplex(0, t))
            + kGyrentaTestB * std::exp(GyrentaComplex(0, -t));
        // The second value passed is Im z and the fourth Re z + Im z; ASSERT_NE returns only from
        // this helper, so a refused point stops further points while the test carries on.
        ASSERT_NE(m.AddMeasuredPoint(0, z.imag(), 0, z.real() + z.imag(), degrees), nullptr);
    }
}

// A measurement of a perfect ellipse, ready for results.
void GyrentaTestPrepare(CBEllipseMeasurement& m, double distance = 200.0)
{
    // Six points from 10 to 200 degrees span 190 degrees of rotation.
    GyrentaTestAddCurve(m, { 10, 40, 80, 130, 170, 200 });
    m.GetEllipse().SetSensorConstant(kGyrentaTestConstant);
    m.SetDistanceFromSensorToCoupling(distance, QString::number(distance));
}

// n points spread evenly over a rotation of the given degrees.
void GyrentaTestSpread(CBEllipseMeasurement& m, int count, double rotation)
{
    std::vector<double> angles;
    for (int i = 0; i < count; ++i)
        angles.push_back(count == 1 ? 0.0 : rotation * i / (count - 1));
    GyrentaTestAddCurve(m, angles);
}

} // namespace

// Every test in this file uses this fixture, which loads the measurement texts first.
class GyrentaMeasurementTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }
};

TEST_F(GyrentaMeasurementTest, IdentityAndSensorDistanceOffset)
{
    CBGyrentaMeasurement m;
    EXPECT_EQ(m.GetClassID(), 331000);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_GYRENTA);
    EXPECT_TRUE(m.IsEllipseMeasurement());
    EXPECT_EQ(CBGyrentaMeasurement::SENSOR_DISTANCE_OFFSET, 18.48);
    // Sensor types 0, 1 and 6 add 18.48 mm to the sensor distance; type 4 adds none.
    const std::pair<int, double> offsets[] = { { 0, 18.48 }, { 1, 18.48 }, { 4, 0.0 }, { 6, 18.48 } };
    for (auto c : offsets) {
        m.SetSensorType(CJXKorvathenSensor::ESensorType(c.first));
        EXPECT_EQ(m.GetSensorDistanceOffset(), c.second) << c.first;
    }

    // A sensor constant of 0 is stored as 1.0 instead.
    m.SetSensorConstant(0);
    EXPECT_EQ(m.GetEllipse().GetSensorConstant(), 1.0);
    m.SetSensorConstant(7.5);
    EXPECT_EQ(m.GetEllipse().GetSensorConstant(), 7.5);
}

TEST_F(GyrentaMeasurementTest, AnglesFitOnDemandAndFollowTheLaserPosition)
{
    CBGyrentaMeasurement m;
    GyrentaTestPrepare(m);
    // The ellipse is fitted on the first GetAngle call, not when the points are added.
    ASSERT_FALSE(m.GetEllipse().IsCalculated());
    double angle = 1.0;
    EXPECT_TRUE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_TRUE(m.GetEllipse().IsCalculated());
    EXPECT_NEAR(angle, kGyrentaTestAngleX, 1e-12);
    EXPECT_TRUE(m.GetAngle(angle, DIRECTION_Y));
    EXPECT_NEAR(angle, kGyrentaTestAngleY, 1e-12);

    m.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    EXPECT_TRUE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_NEAR(angle, -kGyrentaTestAngleX, 1e-12);
    EXPECT_TRUE(m.GetAngle(angle, DIRECTION_Y));
    EXPECT_NEAR(angle, -kGyrentaTestAngleY, 1e-12);

    // An undefined sensor constant leaves the angle undefined.
    m.SetSensorConstant(k4test::kUndefined);
    // Here the failed GetAngle writes the undefined value into its output, unlike the failures in
    // the next test, which write 0.
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_EQ(angle, k4test::kUndefined);
}

TEST_F(GyrentaMeasurementTest, ResultsNeedAFitAndTheDistance)
{
    CBGyrentaMeasurement few;
    // Two points are too few for the fit: GetAngle writes 0 and GetResult zeroes both results.
    GyrentaTestAddCurve(few, { 0, 90 });
    few.SetDistanceFromSensorToCoupling(100, "100");
    double value = 5.0;
    EXPECT_FALSE(few.GetAngle(value, DIRECTION_X));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(few.GetLastError(true), 342000);
    SCouplingResult first { 1, 1 };
    SCouplingResult second { 1, 1 };
    EXPECT_FALSE(few.GetResult(first, second));
    EXPECT_EQ(first.offset, 0.0);
    EXPECT_EQ(second.angle, 0.0);

    CBGyrentaMeasurement noDistance;
    // Four points fit, but without a sensor-to-coupling distance the check fails with 316000 and
    // translator history entry 0 records Check with 300006.
    GyrentaTestAddCurve(noDistance, { 0, 90, 180, 270 });
    value = 5.0;
    EXPECT_FALSE(noDistance.GetAngle(value, DIRECTION_Y));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(noDistance.GetLastError(true), 316000);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetMethodName(), "Check");
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetNumber(), 300006);
}

TEST_F(GyrentaMeasurementTest, ResultExtrapolatesOverTheDistance)
{
    struct Case {
        int sensorType;
        int laserPosition;
        double distance;
    };
    const Case cases[] = { { 1, 0, 200.0 }, { 4, 0, 200.0 }, { 1, 1, 350.0 }, { 0, 1, 0.0 } };
    for (const Case& c : cases) {
        CBGyrentaMeasurement m;
        GyrentaTestPrepare(m, c.distance);
        m.SetSensorType(CJXKorvathenSensor::ESensorType(c.sensorType));
        m.SetLaserPosition(CBSensorBaseMeasurement::ELaserPosition(c.laserPosition));
        // E.g. 200 mm with sensor type 1 gives a lever of 218.48, so the X offset is 0.2 +
        // (−0.0025)(218.48) ≈ −0.3462.
        const double lever = c.distance + (c.sensorType == 4 ? 0.0 : 18.48);
        SCouplingResult first { 0, 0 };
        SCouplingResult second { 0, 0 };
        // GetResult needs no coupling and extrapolates linearly, offset + angle × lever; with
        // distance 0 the lever is just 18.48.
        ASSERT_TRUE(m.GetResult(first, second)) << c.sensorType;
        // No sign for the laser position here.
        EXPECT_NEAR(first.angle, kGyrentaTestAngleX, 1e-12) << c.sensorType;
        EXPECT_NEAR(second.angle, kGyrentaTestAngleY, 1e-12) << c.sensorType;
        EXPECT_NEAR(first.offset, kGyrentaTestOffsetX + kGyrentaTestAngleX * lever, 1e-10) << c.sensorType;
        EXPECT_NEAR(second.offset, kGyrentaTestOffsetY + kGyrentaTestAngleY * lever, 1e-10) << c.sensorType;
    }
}

TEST_F(GyrentaMeasurementTest, OffsetAtTheCouplingByItsTypeAndLength)
{
    using GyrentaCB = CBBaseCoupling;
    struct Case {
        GyrentaCB::ECouplingType type;
        double length; // 0: none entered
        int sensorType;
        int laserPosition;
        double distance;
    };
    const Case cases[] = {
        { GyrentaCB::CT_SHORT_FLEX, 0.0, 1, 0, 200.0 },
        { GyrentaCB::CT_SHORT_FLEX, 0.0, 4, 0, 200.0 },
        { GyrentaCB::CT_SINGLE_PLAIN, 0.0, 1, 1, 350.0 },
        { GyrentaCB::CT_SINGLE_PLAIN, 400.0, 4, 1, 0.0 },
        { GyrentaCB::CT_SPACER, 500.0, 1, 0, 200.0 },
        { GyrentaCB::CT_CARDAN, 800.0, 4, 1, 350.0 },
    };
    for (const Case& c : cases) {
        CBCoupling coupling;
        coupling.SetCouplingType(c.type);
        if (c.length > 0.0)
            coupling.SetCouplingLength(c.length, QString::number(c.length));
        CBGyrentaMeasurement m;
        GyrentaTestPrepare(m, c.distance);
        m.SetSensorType(CJXKorvathenSensor::ESensorType(c.sensorType));
        m.SetLaserPosition(CBSensorBaseMeasurement::ELaserPosition(c.laserPosition));
        m.SetCoupling(&coupling);

        const double lever = c.distance + (c.sensorType == 4 ? 0.0 : 18.48);
        const std::pair<EDirection, std::pair<double, double>> directions[] = {
            { DIRECTION_X, { kGyrentaTestOffsetX, kGyrentaTestAngleX } },
            { DIRECTION_Y, { kGyrentaTestOffsetY, kGyrentaTestAngleY } },
        };
        for (const auto& d : directions) {
            const double o = d.second.first;
            const double a = d.second.second;
            // Short flex and single plain take the offset at the lever, rotated by the angle: in
            // the first case in X, 0.2·cos(−0.0025) + 218.48·sin(−0.0025) ≈ −0.3462.
            double expected = o * std::cos(a) + lever * std::sin(a);
            if (c.type == GyrentaCB::CT_SPACER || c.type == GyrentaCB::CT_CARDAN) {
                // The shaft line through the sensor's point, folded at both
                // ends of the intermediate piece.
                const double beta = std::asin((-o / std::tan(a) - lever) * std::sin(a) / c.length);
                expected = (std::tan(a - beta) - std::tan(beta)) * c.length / 2.0;
            }
            double offset = 0.0;
            ASSERT_TRUE(m.GetOffset(offset, d.first)) << c.type << " " << c.sensorType;
            // The laser position turns the angle round, never the offset.
            EXPECT_NEAR(offset, expected, 1e-10) << c.type << " " << c.sensorType << " " << c.laserPosition;
            double angle = 0.0;
            ASSERT_TRUE(m.GetAngle(angle, d.first));
            EXPECT_NEAR(angle, c.laserPosition == 1 ? -a : a, 1e-12);
        }
    }
}

TEST_F(GyrentaMeasurementTest, OffsetRefusedWithoutCouplingOrUsableLength)
{
    CBGyrentaMeasurement loose;
    GyrentaTestPrepare(loose);
    double offset = 5.0;
    // With no coupling GetOffset fails, writes 0 and sets no error number.
    EXPECT_FALSE(loose.GetOffset(offset, DIRECTION_X));
    EXPECT_EQ(offset, 0.0);
    EXPECT_EQ(loose.GetLastError(false), 0);

    // Without a length the offset at a cardan or spacer centre is unknown:
    // refused, so the coupling never averages an undefined offset.
    for (CBBaseCoupling::ECouplingType type : { CBBaseCoupling::CT_CARDAN, CBBaseCoupling::CT_SPACER }) {
        CBCoupling coupling;
        coupling.SetCouplingType(type);
        CBGyrentaMeasurement m;
        GyrentaTestPrepare(m);
        m.SetCoupling(&coupling);
        offset = 5.0;
        EXPECT_FALSE(m.GetOffset(offset, DIRECTION_Y)) << type;
        EXPECT_EQ(offset, k4test::kUndefined) << type;
        EXPECT_EQ(m.GetLastError(false), 0);
        // Entering a length on the coupling afterwards is enough for the same measurement to
        // answer.
        coupling.SetCouplingLength(500.0, "500");
        EXPECT_TRUE(m.GetOffset(offset, DIRECTION_Y)) << type;
        EXPECT_NE(offset, k4test::kUndefined);
    }

    // A failed check refuses before the coupling is asked.
    CBCoupling coupling;
    CBGyrentaMeasurement noDistance;
    GyrentaTestAddCurve(noDistance, { 0, 90, 180, 270 });
    noDistance.SetCoupling(&coupling);
    offset = 5.0;
    EXPECT_FALSE(noDistance.GetOffset(offset, DIRECTION_X));
    EXPECT_EQ(offset, 0.0);
    EXPECT_EQ(noDistance.GetLastError(true), 316000);
}

TEST_F(GyrentaMeasurementTest, ReliabilityByPointsAndRotation)
{
    struct Case {
        int mode;
        int points;
        double rotation;
        int reliability;
    };
    // Rows are mode, points, rotation in degrees and expected reliability. Count and rotation both
    // count: in mode 0, five points over 60 degrees rate 2 but over 61 rate 3, and in mode 1 six
    // points rise from 1 to 2 between 10 and 20 degrees.
    const Case cases[] = {
        { 1, 2, 90, 1 },
        { 1, 4, 90, 3 },
        { 3, 4, 90, 2 },
        { 1, 6, 8, 1 },
        { 1, 6, 10, 1 },
        { 1, 6, 20, 2 },
        { 1, 3, 60, 2 },
        { 2, 4, 120, 3 },
        { 6, 3, 120, 2 },
        { 0, 5, 60, 2 },
        { 0, 5, 61, 3 },
        { 0, 5, 8, 2 },
    };
    for (const Case& c : cases) {
        CBGyrentaMeasurement m;
        m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(c.mode));
        GyrentaTestSpread(m, c.points, c.rotation);
        EXPECT_EQ(m.GetReliability(), c.reliability) << c.mode << " " << c.points << " " << c.rotation;
    }

    // Disabled points do not count.
    CBGyrentaMeasurement m;
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    GyrentaTestSpread(m, 3, 90);
    // Toggling point 0 off leaves two active points, which rate 1 like the two-point row above.
    m.GetEllipse().ToggleMeasuredPoint(0);
    EXPECT_EQ(m.GetReliability(), 1);
}

TEST_F(GyrentaMeasurementTest, QualityScoreOfRotationAndPoints)
{
    struct Case {
        int points;
        double rotation;
        double value;
        int quality;
    };
    // Rows are points, rotation, score value and grade; in these rows the values 0, 0.5, 0.75 and
    // 1.0 map to grades 0 to 3, e.g. five points over 72 degrees score 1.0, over 65 score 0.75 and
    // over 50 score nothing.
    const Case cases[] = {
        { 5, 72, 1.0, 3 },
        { 5, 65, 0.75, 2 },
        { 3, 65, 0.5, 1 },
        { 5, 50, 0.0, 0 },
        { 2, 90, 0.0, 0 },
        { 4, 80, 0.75, 2 },
        { 3, 70, 0.75, 2 },
        { 5, 79.9, 1.0, 3 },
    };
    for (const Case& c : cases) {
        CBGyrentaMeasurement m;
        GyrentaTestSpread(m, c.points, c.rotation);
        EXPECT_EQ(m.GetQualityValue(0x1000), c.value) << c.points << " " << c.rotation;
        EXPECT_EQ(m.GetQuality(0x1000), c.quality) << c.points << " " << c.rotation;
        // Other aspects that carry the score bit are not rated.
        EXPECT_EQ(m.GetQualityValue(0x1002), 0.0);
        EXPECT_EQ(m.GetQuality(0x1001), 0);
    }

    // Without the score bit the ellipse measurement's rule holds.
    CBGyrentaMeasurement m;
    GyrentaTestSpread(m, 4, 90);
    // In both checks of this rule the value is the active point count over 20000: four points
    // here, six in the Kantro test.
    EXPECT_DOUBLE_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_MEASURED_POINTS), 4.0 / 20000.0);
    EXPECT_EQ(m.GetQuality(CBQuality::QUALITY_ASPECT_ALL), CBQuality::QUALITY_INSUFFICIENT);
}

TEST_F(GyrentaMeasurementTest, CopiesAndRecord)
{
    CBGyrentaMeasurement stored;
    GyrentaTestPrepare(stored);
    // This sensor type gets no sensor distance offset, and the copies below must report 0 for it
    // and keep mode 2.
    stored.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    stored.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));

    CBGyrentaMeasurement copy(&stored);
    CBGyrentaMeasurement assigned;
    assigned = stored;
    SCouplingResult expectedFirst { 0, 0 };
    SCouplingResult expectedSecond { 0, 0 };
    // The original's results are what the copy, the assignment and the read-back record must
    // match.
    ASSERT_TRUE(stored.GetResult(expectedFirst, expectedSecond));

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00050cf8")); // 331000
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("000537f0")); // 342000 nested
    // Bytes 12 to 15 hold, big-endian, the count of bytes after byte 11, the record size minus 12.
    EXPECT_EQ(bytes.mid(12, 4).toHex().toUInt(nullptr, 16), uint(bytes.size() - 12));
    CBGyrentaMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);

    for (CBGyrentaMeasurement* m : { &copy, &assigned, &read }) {
        SCouplingResult first { 0, 0 };
        SCouplingResult second { 0, 0 };
        ASSERT_TRUE(m->GetResult(first, second));
        EXPECT_DOUBLE_EQ(first.offset, expectedFirst.offset);
        EXPECT_DOUBLE_EQ(second.angle, expectedSecond.angle);
        EXPECT_EQ(m->GetSensorDistanceOffset(), 0.0);
        EXPECT_EQ(m->GetMeasurementMode(), 2);
    }

    // A Kantro record is no Gyrenta record.
    CBKantroMeasurement kantro;
    // A Kantro record loaded into a Gyrenta measurement must fail: Serialize returns false and
    // Load a nonzero status.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(kantro.Serialize(a)); }), 0);
    CBGyrentaMeasurement refused;
    EXPECT_NE(file.Load([&](CBArchive& a) { EXPECT_FALSE(refused.Serialize(a)); }), 0);
}

TEST_F(GyrentaMeasurementTest, KantroNeverHasAResult)
{
    CBKantroMeasurement m;
    EXPECT_EQ(m.GetClassID(), 335000);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_KANTRO);
    GyrentaTestPrepare(m);
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(1));
    // Recalculate fits the ellipse for Kantro too, so the refusals below do not come from a
    // missing fit.
    ASSERT_TRUE(m.Recalculate(false));
    ASSERT_TRUE(m.GetEllipse().IsCalculated());

    double value = 3.0;
    // Every result accessor returns false and zeroes its outputs, even with a fit and a distance.
    EXPECT_FALSE(m.GetAngle(value, DIRECTION_X));
    EXPECT_EQ(value, 0.0);
    value = 3.0;
    EXPECT_FALSE(m.GetOffset(value, DIRECTION_Y));
    EXPECT_EQ(value, 0.0);
    SCouplingResult first { 1, 1 };
    SCouplingResult second { 1, 1 };
    EXPECT_FALSE(m.GetResult(first, second));
    EXPECT_EQ(first.offset, 0.0);
    EXPECT_EQ(first.angle, 0.0);
    EXPECT_EQ(second.offset, 0.0);
    EXPECT_EQ(second.angle, 0.0);
    // Check fails for Kantro without setting an error number, and reliability stays 0.
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetLastError(false), 0);
    EXPECT_EQ(m.GetReliability(), 0);
    // Quality by the ellipse measurement's rule: six points in mode 1.
    EXPECT_DOUBLE_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_MEASURED_POINTS), 6.0 / 20000.0);
    // The score bit rated in the Gyrenta quality test is not rated here: the grade stays
    // insufficient.
    EXPECT_EQ(m.GetQuality(0x1000), CBQuality::QUALITY_INSUFFICIENT);

    CBKantroMeasurement copy(&m);
    CBKantroMeasurement assigned;
    assigned = m;
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(m.Serialize(a)); }), 0);
    EXPECT_EQ(file.Bytes().mid(4, 4), QByteArray::fromHex("00051c98")); // 335000
    // Offset 16 holds the same nested value as the Gyrenta record, so the two records differ in
    // the identifier at offset 4.
    EXPECT_EQ(file.Bytes().mid(16, 4), QByteArray::fromHex("000537f0"));
    CBKantroMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    // Copy, assignment and the read record must keep the six points, the constant 100, the
    // distance 200 and mode 1.
    for (const CBKantroMeasurement* k : { &copy, &assigned, &read }) {
        EXPECT_EQ(k->GetNumberOfMeasuredPoints(true), 6);
        EXPECT_EQ(k->GetEllipse().GetSensorConstant(), kGyrentaTestConstant);
        EXPECT_EQ(k->GetDistanceFromSensorToCoupling().GetValue(), 200.0);
        EXPECT_EQ(k->GetMeasurementMode(), 1);
    }
}
