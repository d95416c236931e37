/*
 * Checks CBBrixelMeasurement with Google Test, starting with its defaults and its modified signal.
 * It then covers how the measurement turns the sensor coefficients A and B, or failing those the
 * fit of its own ellipse, into angles and offsets. Later tests cover the arc and quality of its
 * rotation angles, the extended-range sums, and how copies and archive records carry its fields.
 * The helpers load either four coefficients or seven ellipse points, and the constants after them
 * are the angles and offsets that fit must give. kBrixelTestU marks a value as unset: tests write
 * it to mark a field as absent and expect it back from getters that fail.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

// It equals the default standard deviation, so that field starts unset.
const double kBrixelTestU = -999.666;

// Sensor coefficients A = (1.0, 0.4) and B = (0.6, -0.2); with dL = 280 and
// the ellipse constant 20 the angles are 1.6 / 300 and 0.6 / 300.
void BrixelTestCoefficients(CBBrixelMeasurement& m)
{
    // The numerators of the two angles match 1.0 + 0.6 and 0.4 − (−0.2).
    m.SetARealPart(1.0);
    m.SetAImaginaryPart(0.4);
    m.SetBRealPart(0.6);
    m.SetBImaginaryPart(-0.2);
}

// Points of the ellipse k + a·e^it + b·e^-it on the measurement's own
// ellipse; its fit gives the angles Im(a − b) / constant and
// −Re(a + b) / constant and the offsets Re(a − b) and Im(a + b).
void BrixelTestEllipsePoints(CBBrixelMeasurement& m)
{
    // k only adds a constant to every point, moving the centre of the ellipse without changing its
    // shape.
    const std::complex<double> a(0.3, -0.2);
    const std::complex<double> b(0.1, 0.05);
    const std::complex<double> k(1.5, -0.7);
    // These are seven readings between 10 and 250 degrees, less than a full turn.
    for (double degrees : { 10.0, 40.0, 80.0, 130.0, 170.0, 200.0, 250.0 }) {
        const double t = degrees * M_PI / 180.0;
        const std::complex<double> z
            = k + a * std::exp(std::complex<double>(0, t)) + b * std::exp(std::complex<double>(0, -t));
        // Each reading passes Im z as the second argument and Re z + Im z as the fourth; a null
        // return fails the test at once.
        ASSERT_NE(m.GetEllipse().AddMeasuredPoint(0, z.imag(), 0, z.real() + z.imag(), degrees), nullptr);
    }
    m.GetEllipse().SetSensorConstant(100.0);
}

// a − b = 0.2 − 0.25i and a + b = 0.4 − 0.15i, so over the sensor constant 100 the fit gives
// angles −0.25/100 and −0.4/100 and offsets 0.2 and −0.15.
const double kBrixelTestEllipseAngleX = -0.25 / 100.0;
const double kBrixelTestEllipseAngleY = -0.4 / 100.0;
const double kBrixelTestEllipseOffsetX = 0.2;
const double kBrixelTestEllipseOffsetY = -0.15;

} // namespace

class BrixelMeasurementTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }
};

TEST_F(BrixelMeasurementTest, DefaultsAndSettersThatSignalOnlyChanges)
{
    CBBrixelMeasurement m;
    EXPECT_EQ(m.GetClassID(), 358000);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL);
    EXPECT_TRUE(m.IsSensorBasedMeasurement());
    EXPECT_FALSE(m.IsEllipseMeasurement());
    EXPECT_EQ(m.GetEllipseConstant(), 20.0);
    EXPECT_EQ(m.GetAuxiliaryConstant(), 1.98);
    EXPECT_EQ(m.GetDetectorOffset(), 6.4);
    EXPECT_EQ(m.GetStandardDeviation(), kBrixelTestU);
    EXPECT_EQ(m.GetSensorDistanceOffset(), 18.48);
    EXPECT_EQ(m.GetSpacerLength(), 0.0);

    // The setters emit only when the value changes. The repeated calls therefore add nothing, and
    // setting the ellipse point count to 0 adds nothing either, leaving 2.
    QSignalSpy modified(&m, &CBObject::signalModified);
    m.SetARealPart(0.5);
    m.SetARealPart(0.5);
    m.SetSpacerLength(40.0);
    m.SetSpacerLength(40.0);
    m.SetNumberOfEllipsePoints(0);
    EXPECT_EQ(modified.count(), 2);
    // The ellipse's changes are the measurement's.
    m.GetEllipse().AddMeasuredPoint(0, 0, 0, 0, 10.0);
    EXPECT_GT(modified.count(), 2);

    // Cleared data keep the spacer length and the ellipse's sensor constant.
    m.GetEllipse().SetSensorConstant(55.0);
    m.SetEllipseConstant(3.0);
    m.AddMeasuredPoint(10.0);
    m.AddExtendPoint(1.0, 2.0);
    // ClearMeasurementData resets A, brings the ellipse constant from 3 back to its default of 20,
    // and empties the angles, the extend points and the ellipse's points.
    m.ClearMeasurementData();
    EXPECT_EQ(m.GetARealPart(), 0.0);
    EXPECT_EQ(m.GetEllipseConstant(), 20.0);
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_TRUE(m.GetRotationAngles().isEmpty());
    EXPECT_EQ(m.GetNumberOfExtendPoints(), 0);
    EXPECT_EQ(m.GetEllipse().GetNumberOfMeasuredPoints(true), 0);
    EXPECT_EQ(m.GetEllipse().GetSensorConstant(), 55.0);
    EXPECT_EQ(m.GetSpacerLength(), 40.0);
}

TEST_F(BrixelMeasurementTest, AngleAndOffsetFromTheSensorCoefficients)
{
    CBBrixelMeasurement m;
    BrixelTestCoefficients(m);
    m.SetDistanceFromSensorToLaser(280.0, "280");
    m.SetDistanceFromSensorToCoupling(100.0, "100");
    m.SetSpacerLength(40.0);
    double angle = 0.0;
    double offset = 0.0;
    // Both angles divide by dL + 20 = 300.
    ASSERT_TRUE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_DOUBLE_EQ(angle, 1.6 / 300.0);
    ASSERT_TRUE(m.GetAngle(angle, DIRECTION_Y));
    EXPECT_DOUBLE_EQ(angle, 0.6 / 300.0);

    // Lever 280 - 100 - 6.4 + 20.
    const double lever = 193.6;
    // Each offset is angle × lever less a term from the coefficients: 1.6/300 × 193.6 − 0.4 ≈
    // 0.6325 for X and 0.002 × 193.6 − 0.2 = 0.1872 for Y. The spacer length of 40 does not enter
    // the lever.
    ASSERT_TRUE(m.GetOffset(offset, DIRECTION_X));
    EXPECT_DOUBLE_EQ(offset, 1.6 / 300.0 * lever - 0.4);
    ASSERT_TRUE(m.GetOffset(offset, DIRECTION_Y));
    EXPECT_DOUBLE_EQ(offset, 0.6 / 300.0 * lever - 0.2);

    SCouplingResult horizontal {};
    SCouplingResult vertical {};
    // GetResult fills horizontal from direction X and vertical from direction Y, with the same
    // values that GetAngle and GetOffset give.
    ASSERT_TRUE(m.GetResult(horizontal, vertical));
    EXPECT_DOUBLE_EQ(horizontal.angle, 1.6 / 300.0);
    EXPECT_DOUBLE_EQ(horizontal.offset, 1.6 / 300.0 * lever - 0.4);
    EXPECT_DOUBLE_EQ(vertical.offset, 0.6 / 300.0 * lever - 0.2);

    // Without the sensor-to-coupling distance the lever is 50, whatever the
    // spacer and the detector offset.
    m.GetDistanceFromSensorToCoupling().SetUndefined();
    m.SetDetectorOffset(9.0);
    ASSERT_TRUE(m.GetOffset(offset, DIRECTION_X));
    // 1.6/300 × 50 − 0.4 ≈ −0.1333.
    EXPECT_DOUBLE_EQ(offset, 1.6 / 300.0 * 50.0 - 0.4);

    // dL + C = 0 gives no angle and so no offset.
    m.SetDistanceFromSensorToLaser(-20.0, "-20");
    // Failing getters overwrite their output with kBrixelTestU instead of leaving the earlier
    // result.
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_EQ(angle, kBrixelTestU);
    EXPECT_FALSE(m.GetOffset(offset, DIRECTION_X));
    EXPECT_EQ(offset, kBrixelTestU);

    // An unknown sensor-to-laser distance is no number to compute with.
    m.GetDistanceFromSensorToLaser().SetUndefined();
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_EQ(angle, kBrixelTestU);
    EXPECT_FALSE(m.GetOffset(offset, DIRECTION_Y));
    EXPECT_EQ(offset, kBrixelTestU);
    EXPECT_FALSE(m.GetResult(horizontal, vertical));

    // Any other direction has no result.
    m.SetDistanceFromSensorToLaser(280.0, "280");
    // EDirection(2) is neither X nor Y.
    EXPECT_FALSE(m.GetAngle(angle, EDirection(2)));
    EXPECT_EQ(angle, kBrixelTestU);
}

TEST_F(BrixelMeasurementTest, MissingCoefficientsFallBackToTheOwnEllipse)
{
    CBCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    CBBrixelMeasurement m;
    m.SetCoupling(&coupling);
    BrixelTestCoefficients(m);
    // With B's imaginary part unset the coefficients are incomplete, so the measurement turns to
    // its own ellipse, which has no points yet.
    m.SetBImaginaryPart(kBrixelTestU);
    m.SetDistanceFromSensorToLaser(280.0, "280");
    double angle = 0.0;
    double offset = 0.0;
    // Neither coefficients nor points.
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_EQ(angle, kBrixelTestU);
    EXPECT_FALSE(m.GetOffset(offset, DIRECTION_X));
    EXPECT_EQ(offset, kBrixelTestU);

    BrixelTestEllipsePoints(m);
    // The check wants the sensor-to-coupling distance.
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X));
    // GetLastError(true) finds the error the failed check left behind.
    EXPECT_NE(m.GetLastError(true), 0);
    m.SetDistanceFromSensorToCoupling(200.0, "200");
    // With dC = 200 the fit gives the constants computed for the helper's points.
    ASSERT_TRUE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_NEAR(angle, kBrixelTestEllipseAngleX, 1e-12);
    ASSERT_TRUE(m.GetAngle(angle, DIRECTION_Y));
    EXPECT_NEAR(angle, kBrixelTestEllipseAngleY, 1e-12);
    ASSERT_TRUE(m.GetOffset(offset, DIRECTION_X));
    // The offset at the coupling is the fitted X offset run through the coupling calculation for a
    // short flex coupling. It uses a distance of 218.48, which is 200 plus the default sensor
    // distance offset of 18.48.
    EXPECT_NEAR(offset,
        CBBaseCoupling::CalculateMeasuredOffsetToCoupling(kBrixelTestEllipseOffsetX, kBrixelTestEllipseAngleX,
            218.48, coupling.GetCouplingLength().GetValue(), CBBaseCoupling::CT_SHORT_FLEX),
        1e-12);

    // With points the result always comes from the ellipse, carried over
    // the sensor distance offset and dC.
    BrixelTestCoefficients(m);
    SCouplingResult horizontal {};
    SCouplingResult vertical {};
    ASSERT_TRUE(m.GetResult(horizontal, vertical));
    EXPECT_NEAR(horizontal.angle, kBrixelTestEllipseAngleX, 1e-12);
    EXPECT_NEAR(horizontal.offset, kBrixelTestEllipseOffsetX + kBrixelTestEllipseAngleX * 218.48, 1e-12);
    EXPECT_NEAR(vertical.offset, kBrixelTestEllipseOffsetY + kBrixelTestEllipseAngleY * 218.48, 1e-12);

    // A reversed laser turns the ellipse angle round; the result records keep
    // the ellipse's sign.
    m.SetARealPart(kBrixelTestU);
    m.SetLaserPosition(CBSensorBaseMeasurement::LASER_POSITION_REVERSED);
    ASSERT_TRUE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_NEAR(angle, -kBrixelTestEllipseAngleX, 1e-12);
    ASSERT_TRUE(m.GetResult(horizontal, vertical));
    EXPECT_NEAR(horizontal.angle, kBrixelTestEllipseAngleX, 1e-12);

    // Without a coupling the offset at the coupling is unknown.
    m.SetCoupling(nullptr);
    EXPECT_FALSE(m.GetOffset(offset, DIRECTION_X));
    EXPECT_EQ(offset, kBrixelTestU);
}

TEST_F(BrixelMeasurementTest, EllipseThatCannotBeCalculatedIsReported)
{
    CBBrixelMeasurement m;
    // Unsetting A's real part sends GetAngle to the ellipse, which here ends up holding a single
    // point.
    m.SetARealPart(kBrixelTestU);
    m.SetDistanceFromSensorToCoupling(200.0, "200");
    // One point is no ellipse.
    ASSERT_NE(m.GetEllipse().AddMeasuredPoint(0, 0.1, 0, 0.2, 10.0), nullptr);
    double angle = 0.0;
    EXPECT_FALSE(m.GetAngle(angle, DIRECTION_X));
    EXPECT_EQ(angle, kBrixelTestU);
    // The failure is recorded as 342000 on the measurement and in the recursive lookup;
    // ClearError(true) clears the recursive one.
    EXPECT_EQ(m.GetRecursiveError(false), 342000);
    EXPECT_EQ(m.GetLastError(false), 342000);
    m.ClearError(true);
    EXPECT_EQ(m.GetRecursiveError(false), 0);
}

TEST_F(BrixelMeasurementTest, SweptArcAndQuality)
{
    // Each case lists the angles in the order they are added, the measurement mode, and the
    // expected start, end, swept angle and quality with no recent angles left out.
    struct Case {
        std::vector<double> angles;
        int mode;
        double start;
        double end;
        double rotate;
        int quality;
    };
    // Readings 350, 10, 30 cross 0 and sweep 40 degrees from 350 to 30 in either order. Quality
    // depends on the mode as well as the spacing: 0, 30, 65 rates 1 in mode 2 but 0 in mode 1. In
    // mode 0, five angles up to 72 rate 2, while the same start ending at 59 rates 0.
    const Case cases[] = {
        { {}, 0, 0.0, 0.0, 0.0, 0 },
        { { 125.0 }, 0, 125.0, 125.0, 0.0, 0 },
        { { 350.0, 10.0, 30.0 }, 0, 350.0, 30.0, 40.0, 0 },
        // Turning backwards extends the arc at its start.
        { { 30.0, 10.0, 350.0 }, 0, 350.0, 30.0, 40.0, 0 },
        { { 0.0, 30.0, 65.0 }, 2, 0.0, 65.0, 65.0, 1 },
        { { 0.0, 20.0, 40.0, 65.0 }, 1, 0.0, 65.0, 65.0, 1 },
        { { 0.0, 30.0, 65.0 }, 1, 0.0, 65.0, 65.0, 0 },
        { { 0.0, 20.0, 50.0, 72.0 }, 6, 0.0, 72.0, 72.0, 2 },
        { { 0.0, 20.0, 50.0, 72.0 }, 4, 0.0, 72.0, 72.0, 1 },
        { { 0.0, 20.0, 50.0, 72.0 }, 0, 0.0, 72.0, 72.0, 1 },
        { { 0.0, 20.0, 40.0, 50.0, 72.0 }, 0, 0.0, 72.0, 72.0, 2 },
        { { 0.0, 20.0, 40.0, 50.0, 59.0 }, 0, 0.0, 59.0, 59.0, 0 },
    };
    for (const Case& c : cases) {
        CBBrixelMeasurement m;
        m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(c.mode));
        for (double angle : c.angles)
            m.AddMeasuredPoint(angle);
        const QString label = QString("mode %1, %2 angles").arg(c.mode).arg(c.angles.size());
        EXPECT_DOUBLE_EQ(m.GetRotateStartAngle(0), c.start) << label.toStdString();
        EXPECT_DOUBLE_EQ(m.GetRotateEndAngle(0), c.end) << label.toStdString();
        EXPECT_DOUBLE_EQ(m.GetRotateAngle(0), c.rotate) << label.toStdString();
        EXPECT_EQ(m.GetQuality(0), c.quality) << label.toStdString();
        // Every added angle counts as a measured point.
        EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), long(c.angles.size()));
    }

    // The most recent angles can be left out.
    CBBrixelMeasurement m;
    for (double angle : { 350.0, 10.0, 30.0 })
        m.AddMeasuredPoint(angle);
    // Leaving out the last angle, 30, shrinks the arc to 350..10, which is 20 degrees.
    EXPECT_DOUBLE_EQ(m.GetRotateAngle(1), 20.0);
    double start = 0.0;
    double end = 0.0;
    // Leaving out all three angles leaves no arc, so both outputs are set to kBrixelTestU.
    m.CalculateStartEndAngle(start, end, 3);
    EXPECT_EQ(start, kBrixelTestU);
    EXPECT_EQ(end, kBrixelTestU);
    // 350, 10, 30 climbs across 0, so the direction is increasing.
    EXPECT_EQ(m.CalculateMeasurementDirection(), CBBaseMeasurement::MEASUREMENT_DIRECTION_INCREASING);

    // Removing the angles keeps their count; a count of 0 falls back to the
    // sensor's ellipse points; without angles the stored direction counts.
    m.RemoveMeasuredPoints();
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 3);
    // The angle list is now empty, so the swept angle is 0 while the stored count stays at 3.
    EXPECT_EQ(m.GetRotateAngle(0), 0.0);
    m.SetNumberOfEllipsePoints(12);
    m.SetNumberOfMeasuredPoints(0);
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(false), 12);
    m.SetMeasurementDirection(CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
    EXPECT_EQ(m.CalculateMeasurementDirection(), CBBaseMeasurement::MEASUREMENT_DIRECTION_DECREASING);
}

TEST_F(BrixelMeasurementTest, ExtendedRangeSums)
{
    CBBrixelMeasurement m;
    QSignalSpy modified(&m, &CBObject::signalModified);
    // An extend point with any unset value is dropped without counting or signalling.
    m.AddExtendPoint(kBrixelTestU, 1.0);
    m.AddExtendPoint(1.0, 2.0, 3.0, kBrixelTestU);
    EXPECT_EQ(m.GetNumberOfExtendPoints(), 0);
    EXPECT_EQ(modified.count(), 0);

    // Two-value points add only to the first two sums: 1.5 + 0.5 = 2 and −2 + 1 = −1. The third
    // and fourth sums come from the four-value point alone.
    m.AddExtendPoint(1.5, -2.0);
    m.AddExtendPoint(0.5, 1.0, 3.0, 4.0);
    double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
    m.GetExtendPoint(s1, s2, s3, s4);
    EXPECT_EQ(m.GetNumberOfExtendPoints(), 2);
    EXPECT_DOUBLE_EQ(s1, 2.0);
    EXPECT_DOUBLE_EQ(s2, -1.0);
    EXPECT_DOUBLE_EQ(s3, 3.0);
    EXPECT_DOUBLE_EQ(s4, 4.0);

    // After RemoveExtendPoint the count and the sums read back as 0.
    m.RemoveExtendPoint();
    m.GetExtendPoint(s1, s2);
    EXPECT_EQ(m.GetNumberOfExtendPoints(), 0);
    EXPECT_EQ(s1, 0.0);
    EXPECT_EQ(s2, 0.0);
}

TEST_F(BrixelMeasurementTest, CopiesAndRecordsHoldEveryField)
{
    CBBrixelMeasurement m;
    BrixelTestCoefficients(m);
    m.SetKRealPart(0.7);
    m.SetKImaginaryPart(-0.3);
    m.SetEllipseConstant(21.5);
    m.SetAuxiliaryConstant(2.5);
    m.SetDetectorOffset(7.0);
    m.SetNumberOfEllipsePoints(9);
    m.SetStandardDeviation(0.004);
    m.SetSpacerLength(120.0);
    m.AddExtendPoint(0.5, 1.0, 1.5, 2.0);
    for (double angle : { 5.0, 45.0, 95.0 })
        m.AddMeasuredPoint(angle);
    // The stored measured-point count of 11 is kept apart from the three rotation angles.
    m.SetNumberOfMeasuredPoints(11);
    m.SetDistanceFromSensorToLaser(280.0, "280");
    m.SetDistanceFromSensorToCoupling(100.0, "100");
    m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(2));
    BrixelTestEllipsePoints(m);

    // Checks each field set above on a copy, on an assigned measurement and on one read back from
    // a record.
    auto expectSame = [&](const CBBrixelMeasurement& r) {
        EXPECT_EQ(r.GetARealPart(), 1.0);
        EXPECT_EQ(r.GetAImaginaryPart(), 0.4);
        EXPECT_EQ(r.GetBRealPart(), 0.6);
        EXPECT_EQ(r.GetBImaginaryPart(), -0.2);
        EXPECT_EQ(r.GetKRealPart(), 0.7);
        EXPECT_EQ(r.GetKImaginaryPart(), -0.3);
        EXPECT_EQ(r.GetEllipseConstant(), 21.5);
        EXPECT_EQ(r.GetAuxiliaryConstant(), 2.5);
        EXPECT_EQ(r.GetDetectorOffset(), 7.0);
        EXPECT_EQ(r.GetNumberOfEllipsePoints(), 9);
        EXPECT_EQ(r.GetStandardDeviation(), 0.004);
        EXPECT_EQ(r.GetSpacerLength(), 120.0);
        EXPECT_EQ(r.GetNumberOfExtendPoints(), 1);
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0;
        r.GetExtendPoint(s1, s2, s3, s4);
        EXPECT_EQ(s4, 2.0);
        EXPECT_EQ(r.GetRotationAngles(), (Q3ValueList<double>() << 5.0 << 45.0 << 95.0));
        EXPECT_EQ(r.GetNumberOfMeasuredPoints(true), 11);
        EXPECT_EQ(r.GetDistanceFromSensorToLaser().GetValue(), 280.0);
        EXPECT_EQ(r.GetMeasurementMode(), 2);
        EXPECT_EQ(r.GetEllipse().GetNumberOfMeasuredPoints(true), 7);
        EXPECT_EQ(r.GetEllipse().GetSensorConstant(), 100.0);
    };
    CBBrixelMeasurement copy(&m, nullptr, nullptr);
    expectSame(copy);
    CBBrixelMeasurement assigned;
    assigned = m;
    expectSame(assigned);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(m.Serialize(archive)); }), 0);
    CBBrixelMeasurement read;
    // The reader starts with an angle of its own. Loading replaces the list, so only 5, 45 and 95
    // remain.
    read.AddMeasuredPoint(300.0);
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    expectSame(read);
}

TEST_F(BrixelMeasurementTest, ReadingRepairsConstantsAndRefusesImpossibleAngleCounts)
{
    CBBrixelMeasurement m;
    // 0 and −1 are constants that reading replaces with the defaults 20 and 1.98.
    m.SetEllipseConstant(0.0);
    m.SetAuxiliaryConstant(-1.0);
    m.AddMeasuredPoint(15.0);
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { m.Serialize(archive); }), 0);
    // The sensor distance offset is the record's last field.
    QByteArray bytes = file.Bytes();
    // Zeroing the record's last eight bytes sets that double to 0, which reading replaces with the
    // default 18.48.
    bytes.replace(bytes.size() - 8, 8, QByteArray(8, '\0'));
    ASSERT_TRUE(file.SetBytes(bytes));
    CBBrixelMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetEllipseConstant(), 20.0);
    EXPECT_EQ(read.GetAuxiliaryConstant(), 1.98);
    EXPECT_EQ(read.GetSensorDistanceOffset(), 18.48);
    EXPECT_EQ(read.GetRotationAngles(), Q3ValueList<double>() << 15.0);

    // The angle count follows the nested base record and 12 fields (ten
    // doubles and two ints: 88 bytes): a count beyond the record is refused
    // before any angle is read.
    const QByteArray good = file.Bytes();
    // The length word at 12 counts the nested base record from its own position; after it come the
    // 88 bytes of fields and then the count, which is 1 for the single angle.
    const int baseLength = int(qFromBigEndian<quint32>(good.constData() + 12));
    const int countAt = 12 + baseLength + 88;
    ASSERT_EQ(qFromBigEndian<qint32>(good.constData() + countAt), 1);
    // Both the largest qint32 and a negative count make Load return ERROR_BAD_LENGTH and Serialize
    // return false, with no angle read.
    for (qint32 count : { qint32(0x7fffffff), qint32(-3) }) {
        QByteArray bad = good;
        qToBigEndian<qint32>(count, bad.data() + countAt);
        ASSERT_TRUE(file.SetBytes(bad));
        CBBrixelMeasurement refused;
        bool ok = true;
        EXPECT_EQ(file.Load([&](CBArchive& archive) { ok = refused.Serialize(archive); }),
            CBArchive::ERROR_BAD_LENGTH);
        EXPECT_FALSE(ok);
        EXPECT_TRUE(refused.GetRotationAngles().isEmpty());
    }
}

TEST_F(BrixelMeasurementTest, ResultsComeBackFromTheRecordWithoutTheDistanceToThePosts)
{
    // The distance between the first plane and the posts goes with a copy
    // but not into the record: no result depends on it, so a saved and
    // loaded measurement shows the same results. Both kinds of result: from
    // the sensor's coefficients and from the measurement's own ellipse.
    for (bool ownEllipse : { false, true }) {
        SCOPED_TRACE(ownEllipse);
        CBBrixelMeasurement m;
        if (ownEllipse)
            BrixelTestEllipsePoints(m);
        else
            BrixelTestCoefficients(m);
        m.SetDistanceFromSensorToLaser(280.0, "280");
        m.SetDistanceFromSensorToCoupling(100.0, "100");
        m.SetSpacerLength(40.0);
        m.SetDistanceBetweenFirstPlaneAndPosts(45.0);
        SCouplingResult horizontal {};
        SCouplingResult vertical {};
        ASSERT_TRUE(m.GetResult(horizontal, vertical));

        SCouplingResult h {};
        SCouplingResult v {};
        // Moving the distance to the posts from 45 to 900 leaves every result bit-identical.
        m.SetDistanceBetweenFirstPlaneAndPosts(900.0);
        ASSERT_TRUE(m.GetResult(h, v));
        EXPECT_EQ(h.angle, horizontal.angle);
        EXPECT_EQ(h.offset, horizontal.offset);
        EXPECT_EQ(v.angle, vertical.angle);
        EXPECT_EQ(v.offset, vertical.offset);

        k4test::RecordFile file;
        ASSERT_EQ(file.Store([&](CBArchive& archive) { m.Serialize(archive); }), 0);
        CBBrixelMeasurement read;
        ASSERT_EQ(file.Load([&](CBArchive& archive) { read.Serialize(archive); }), 0);
        // Distances come from the coupling after loading.
        read.SetDistanceFromSensorToLaser(280.0, "280");
        read.SetDistanceFromSensorToCoupling(100.0, "100");
        // The distance to the posts comes back unset, yet the results below match the originals to
        // within a few units in the last place.
        EXPECT_EQ(read.GetDistanceBetweenFirstPlaneAndPosts(), kBrixelTestU);
        SCouplingResult hRead {};
        SCouplingResult vRead {};
        ASSERT_TRUE(read.GetResult(hRead, vRead));
        EXPECT_DOUBLE_EQ(hRead.angle, horizontal.angle);
        EXPECT_DOUBLE_EQ(hRead.offset, horizontal.offset);
        EXPECT_DOUBLE_EQ(vRead.angle, vertical.angle);
        EXPECT_DOUBLE_EQ(vRead.offset, vertical.offset);
    }
}
