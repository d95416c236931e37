/*
 * Google Test cases for CBEllipse, which fits points to the curve k + a·e^(it) + b·e^(−it),
 * reading each point as z = (Y2 − Y1) + i·Y1 at its angle. Points built from fixed coefficients
 * check that the fit gives those coefficients back. They also check that angles and offsets follow
 * from a − b and a + b, with the angles divided by the sensor constant. Further cases cover the
 * three-point minimum, residuals and their deviation, degenerate input, the sensor constant,
 * assignment and the record format.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBEllipse.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

using EllipseComplex = std::complex<double>;

// With these values a − b = 0.2 − 0.25i and a + b = 0.4 − 0.15i, from which the expected angles
// and offsets follow.
const EllipseComplex kEllipseTestA(0.3, -0.2);
const EllipseComplex kEllipseTestB(0.1, 0.05);
const EllipseComplex kEllipseTestK(1.5, -0.7);

// The point of the ellipse k + a·e^(i·t) + b·e^(−i·t) at an angle in
// degrees, as the sensor reports it: z = (Y2 − Y1) + i·Y1.
EllipseComplex EllipseTestCurve(double degrees, EllipseComplex a = kEllipseTestA,
    EllipseComplex b = kEllipseTestB, EllipseComplex k = kEllipseTestK)
{
    const double t = degrees * M_PI / 180.0;
    return k + a * std::exp(EllipseComplex(0, t)) + b * std::exp(EllipseComplex(0, -t));
}

// Y1 = Im z and Y2 = Re z + Im z, so Y2 − Y1 gives back Re z.
CBMeasuredPoint* EllipseTestAdd(CBEllipse& ellipse, EllipseComplex z, double degrees)
{
    // The X values take no part in the fit.
    return ellipse.AddMeasuredPoint(degrees / 10.0, z.imag(), -degrees, z.real() + z.imag(), degrees);
}

void EllipseTestAddCurve(CBEllipse& ellipse, std::initializer_list<double> angles)
{
    for (double angle : angles)
        ASSERT_NE(EllipseTestAdd(ellipse, EllipseTestCurve(angle), angle), nullptr);
}

} // namespace

class EllipseTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }
};

TEST_F(EllipseTest, ExactPointsGiveTheirCoefficientsBack)
{
    CBEllipse ellipse;
    // A new ellipse has class number 332000 and sensor constant 1.
    EXPECT_EQ(ellipse.GetClassID(), 332000);
    EXPECT_EQ(ellipse.GetSensorConstant(), 1.0);
    EllipseTestAddCurve(ellipse, { 10, 40, 80, 130, 170, 200 });
    EXPECT_TRUE(ellipse.CalculateEllipse());
    EXPECT_TRUE(ellipse.IsCalculated());
    EllipseComplex a, b, k;
    ellipse.GetABK(a, b, k);
    // Six exact points recover a, b and k to 1e-12, with no deviation and a zero residual at each
    // point.
    EXPECT_NEAR(std::abs(a - kEllipseTestA), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(b - kEllipseTestB), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(k - kEllipseTestK), 0.0, 1e-12);
    EXPECT_NEAR(ellipse.GetStandardDeviation(), 0.0, 1e-12);
    for (long i = 0; i < 6; ++i)
        EXPECT_NEAR(ellipse.GetPointDeltaFromEllipse(i), 0.0, 1e-12) << i;
}

TEST_F(EllipseTest, AnglesAndOffsetsAtTheClockPositions)
{
    CBEllipse ellipse;
    EllipseTestAddCurve(ellipse, { 10, 40, 80, 130, 170, 200 });
    ASSERT_TRUE(ellipse.CalculateEllipse());
    // 3 o'clock: a·i − b·i; 12 o'clock: a + b.
    const EllipseComplex difference = kEllipseTestA - kEllipseTestB;
    const EllipseComplex sum = kEllipseTestA + kEllipseTestB;
    // For every constant the angles are parts of a − b and a + b divided by it, while the offsets
    // do not change.
    for (double constant : { 1.0, 2.0 }) {
        EXPECT_TRUE(ellipse.SetSensorConstant(constant));
        EXPECT_NEAR(ellipse.GetAngle(DIRECTION_X), difference.imag() / constant, 1e-11) << constant;
        EXPECT_NEAR(ellipse.GetAngle(DIRECTION_Y), -sum.real() / constant, 1e-11) << constant;
        EXPECT_NEAR(ellipse.GetOffset(DIRECTION_X), difference.real(), 1e-11) << constant;
        EXPECT_NEAR(ellipse.GetOffset(DIRECTION_Y), sum.imag(), 1e-11) << constant;
    }
    // The loop leaves constant 2: −0.25 / 2 = −0.125 and −0.4 / 2 = −0.2. The offsets stay 0.2 and
    // −0.15.
    EXPECT_NEAR(ellipse.GetAngle(DIRECTION_X), -0.125, 1e-11);
    EXPECT_NEAR(ellipse.GetAngle(DIRECTION_Y), -0.2, 1e-11);
    EXPECT_NEAR(ellipse.GetOffset(DIRECTION_X), 0.2, 1e-11);
    EXPECT_NEAR(ellipse.GetOffset(DIRECTION_Y), -0.15, 1e-11);

    // An undefined sensor constant leaves the offsets alone.
    ellipse.SetSensorConstant(k4test::kUndefined);
    // An undefined constant makes the angle undefined, while the offset uses no constant.
    EXPECT_EQ(ellipse.GetAngle(DIRECTION_X), k4test::kUndefined);
    EXPECT_NEAR(ellipse.GetOffset(DIRECTION_X), 0.2, 1e-11);
}

TEST_F(EllipseTest, AFitNeedsThreeEnabledPoints)
{
    CBEllipse three;
    // Three points at 0, 120 and 240 degrees are enough for a fit.
    EllipseTestAddCurve(three, { 0, 120, 240 });
    EXPECT_TRUE(three.CalculateEllipse());
    EXPECT_TRUE(three.IsCalculated());

    CBEllipse two;
    EllipseTestAddCurve(two, { 0, 45, 90, 180, 270 });
    two.ToggleMeasuredPoint(1);
    two.ToggleMeasuredPoint(2);
    two.ToggleMeasuredPoint(3);
    // Toggling indices 1 to 3 leaves two enabled points, too few, so every result reads undefined.
    ASSERT_FALSE(two.CalculateEllipse());
    EXPECT_FALSE(two.IsCalculated());
    EXPECT_EQ(two.GetStandardDeviation(), k4test::kUndefined);
    EXPECT_EQ(two.GetAngle(DIRECTION_X), k4test::kUndefined);
    EXPECT_EQ(two.GetOffset(DIRECTION_Y), k4test::kUndefined);
    EXPECT_EQ(two.GetPointDeltaFromEllipse(0), k4test::kUndefined);
    EXPECT_EQ(two.GetPointDistanceFromEllipse(*two.GetMeasuredPointAt(0)), k4test::kUndefined);
    CBEllipse::tagCalcElli sums;
    // SumUpMeasuredValues refuses as well and leaves its count at 0.
    EXPECT_FALSE(two.SumUpMeasuredValues(sums));
    EXPECT_EQ(sums.count, 0.0);

    // A fit that fails after a good one drops its coefficients.
    EXPECT_TRUE(three.DeleteMeasuredPoint(0L));
    EXPECT_FALSE(three.CalculateEllipse());
    // After the failed refit the coefficients are zero, so the curve gives 0 at any angle.
    EXPECT_EQ(three.GetEllipsePoint(0.3), EllipseComplex(0.0));
}

TEST_F(EllipseTest, ResidualsAndTheirDeviation)
{
    // At 0, 90, 180 and 270 degrees a disturbance of the pattern +e, −e, +e,
    // −e lies outside the ellipse's terms: the fit keeps the curve and every
    // point is |e| away from it.
    const EllipseComplex e(0.03, -0.04);
    CBEllipse ellipse;
    const double angles[] = { 0, 90, 180, 270 };
    for (int i = 0; i < 4; ++i)
        EllipseTestAdd(ellipse, EllipseTestCurve(angles[i]) + (i % 2 == 0 ? e : -e), angles[i]);
    // A wild point that is switched off changes nothing.
    EllipseTestAdd(ellipse, EllipseComplex(40, 40), 45);
    // Points stay in angle order. The 45 degree point lands at index 1, between 0 and 90, so this
    // toggle switches it off and indices 0, 2, 3 and 4 hold the curve points.
    ellipse.ToggleMeasuredPoint(1);
    ASSERT_TRUE(ellipse.CalculateEllipse());

    EllipseComplex a, b, k;
    ellipse.GetABK(a, b, k);
    EXPECT_NEAR(std::abs(a - kEllipseTestA), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(k - kEllipseTestK), 0.0, 1e-12);
    // Four enabled points: the divisor is 3.
    EXPECT_NEAR(ellipse.GetStandardDeviation(), std::sqrt(4 * std::norm(e) / 3.0), 1e-12);
    for (long i : { 0L, 2L, 3L, 4L }) {
        const CBMeasuredPoint* point = ellipse.GetMeasuredPointAt(i);
        const EllipseComplex measured(
            point->GetYAtSecondPlane() - point->GetYAtFirstPlane(), point->GetYAtFirstPlane());
        const EllipseComplex fitted = EllipseTestCurve(point->GetAngle());
        // Each delta has size |e| = 0.05 and is negative when the measured point is nearer the
        // origin than the curve.
        const double expected = std::abs(fitted) > std::abs(measured) ? -0.05 : 0.05;
        EXPECT_NEAR(ellipse.GetPointDeltaFromEllipse(i), expected, 1e-12) << i;
    }
    // Index 5 does not exist and gives undefined.
    EXPECT_EQ(ellipse.GetPointDeltaFromEllipse(5), k4test::kUndefined);
}

TEST_F(EllipseTest, DegeneratePointsCountAsAZeroFit)
{
    CBEllipse ellipse;
    const EllipseComplex z[] = { { 1, 2 }, { -2, 0.5 }, { 0.3, 0.4 } };
    for (const EllipseComplex& point : z)
        EllipseTestAdd(ellipse, point, 60);
    // With one angle for all points the fit settles on zero coefficients yet still counts as
    // calculated.
    EXPECT_TRUE(ellipse.CalculateEllipse());
    EXPECT_TRUE(ellipse.IsCalculated());
    // −0.0 compares equal to 0.0, so this only checks for zero.
    EXPECT_EQ(ellipse.GetAngle(DIRECTION_X), -0.0);
    EXPECT_EQ(ellipse.GetOffset(DIRECTION_Y), 0.0);
    double squares = 0.0;
    for (long i = 0; i < 3; ++i) {
        const CBMeasuredPoint* point = ellipse.GetMeasuredPointAt(i);
        const EllipseComplex measured(
            point->GetYAtSecondPlane() - point->GetYAtFirstPlane(), point->GetYAtFirstPlane());
        EXPECT_NEAR(ellipse.GetPointDeltaFromEllipse(i), std::abs(measured), 1e-12) << i;
        squares += std::norm(measured);
    }
    // Each residual is |z| itself: 5 + 4.25 + 0.25 = 9.5, divided by 3 − 1 gives 4.75, whose root
    // is about 2.18.
    EXPECT_NEAR(ellipse.GetStandardDeviation(), std::sqrt(squares / 2.0), 1e-12);
}

TEST_F(EllipseTest, SensorConstant)
{
    CBEllipse ellipse;
    EllipseTestAddCurve(ellipse, { 0, 120, 240 });
    ellipse.CalculateEllipse();
    int modified = 0;
    QObject::connect(&ellipse, &CBObject::signalModified, [&] { ++modified; });

    // A zero constant is refused and the old 1 kept, yet the call still signals once.
    EXPECT_FALSE(ellipse.SetSensorConstant(0.0));
    EXPECT_EQ(ellipse.GetSensorConstant(), 1.0);
    EXPECT_EQ(modified, 1);
    // Setting the value it already has is accepted and signals again.
    EXPECT_TRUE(ellipse.SetSensorConstant(1.0));
    EXPECT_EQ(modified, 2);
    EXPECT_TRUE(ellipse.SetSensorConstant(-0.5));
    EXPECT_EQ(ellipse.GetSensorConstant(), -0.5);
    // A negative constant is taken, and changing the constant keeps the fit.
    EXPECT_TRUE(ellipse.IsCalculated()); // the fit stays

    // Restart drops points and fit and sets the constant back to 1.
    ellipse.Restart();
    EXPECT_EQ(ellipse.GetSensorConstant(), 1.0);
    EXPECT_EQ(ellipse.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_FALSE(ellipse.IsCalculated());
}

TEST_F(EllipseTest, AssignmentCopiesPointsFitAndConstant)
{
    CBEllipse source;
    EllipseTestAddCurve(source, { 10, 40, 80, 130 });
    source.ToggleMeasuredPoint(0);
    source.SetSensorConstant(3.0);
    source.CalculateEllipse();

    CBEllipse copy;
    EllipseTestAddCurve(copy, { 5 });
    int modified = 0;
    QObject::connect(&copy, &CBObject::signalModified, [&] { ++modified; });
    copy = source;
    EXPECT_GE(modified, 1);
    // The target's own point is replaced by the source's four, three of them enabled since point 0
    // was toggled off. Passing true counts every point, false only the enabled ones.
    EXPECT_EQ(copy.GetNumberOfMeasuredPoints(true), 4);
    EXPECT_EQ(copy.GetNumberOfMeasuredPoints(false), 3);
    EXPECT_TRUE(copy.IsCalculated());
    EXPECT_EQ(copy.GetSensorConstant(), 3.0);
    EXPECT_EQ(copy.GetStandardDeviation(), source.GetStandardDeviation());
    EXPECT_EQ(copy.GetAngle(DIRECTION_Y), source.GetAngle(DIRECTION_Y));
}

TEST_F(EllipseTest, RecordNestsTheBaseRecord)
{
    CBEllipse stored;
    EllipseTestAddCurve(stored, { 10, 40, 80, 130, 170, 200 });
    stored.ToggleMeasuredPoint(2);
    stored.SetSensorConstant(2.5);
    ASSERT_TRUE(stored.CalculateEllipse());

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00054b78"));
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("00054b78"));
    // The four bytes at offset 12 hold the record size less 20: a 200-byte record would store 180.
    EXPECT_EQ(bytes.mid(12, 4).toHex().toUInt(nullptr, 16), uint(bytes.size() - 12 - 8));
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("4004000000000000"))); // 2.5

    CBEllipse read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_TRUE(read.IsCalculated());
    EXPECT_EQ(read.GetSensorConstant(), 2.5);
    EXPECT_EQ(read.GetStandardDeviation(), stored.GetStandardDeviation());
    EXPECT_EQ(read.GetNumberOfMeasuredPoints(true), 6);
    EXPECT_EQ(read.GetNumberOfMeasuredPoints(false), 5);
    EXPECT_EQ(read.GetAngle(DIRECTION_X), stored.GetAngle(DIRECTION_X));
    EXPECT_EQ(read.GetOffset(DIRECTION_Y), stored.GetOffset(DIRECTION_Y));

    // A record whose constant reads as 0 keeps a usable divisor.
    QByteArray zero = bytes;
    zero.replace(zero.size() - 8, 8, QByteArray(8, '\0'));
    ASSERT_TRUE(file.SetBytes(zero));
    CBEllipse zeroed;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(zeroed.Serialize(a)); }), 0);
    // Loading a constant of 0 leaves 1 in its place.
    EXPECT_EQ(zeroed.GetSensorConstant(), 1.0);

    // A record of another class is refused.
    QByteArray other = bytes;
    other.replace(4, 4, QByteArray::fromHex("000510e0"));
    ASSERT_TRUE(file.SetBytes(other));
    CBEllipse refused;
    // Another class number at offset 4 makes Serialize refuse the record and Load return non-zero.
    EXPECT_NE(file.Load([&](CBArchive& a) { EXPECT_FALSE(refused.Serialize(a)); }), 0);
}
