/*
 * Google Test cases for CBEllipseMeasurement, a sensor measurement that owns an ellipse fit
 * reached through GetEllipse. Points added to the measurement are shifted by its extend vector and
 * turned by its train angle. Recalculate fits them. Check, the standard deviation, the quality
 * ratings and the record all read that fit back. Most cases count signalModified through a small
 * helper to show which calls mark the measurement changed, and every case runs after SetUp has
 * called UseMeasurementTexts.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/measurements/CBEllipseMeasurement.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Counts the signalModified emissions of one object from construction on. The lambda captures
// this, so the counter has to stay alive as long as the object can still emit.
struct EllipseMeasurementSignals {
    explicit EllipseMeasurementSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

// Flattens a point to X1, Y1, X2, Y2 and angle, so a whole point compares in one EXPECT_EQ. A null
// point gives an empty vector, which fails against any five-value expectation.
std::vector<double> EllipseMeasurementPoint(const CBMeasuredPoint* point)
{
    if (!point)
        return {};
    return { point->GetXAtFirstPlane(), point->GetYAtFirstPlane(), point->GetXAtSecondPlane(),
        point->GetYAtSecondPlane(), point->GetAngle() };
}

// Points on a circle: both planes see the same Y, so the fit is a circle
// of the given radius on the first plane.
void EllipseMeasurementAddAt(
    CBEllipseMeasurement& m, std::initializer_list<double> angles, double radius = 0.5)
{
    for (double angle : angles) {
        // With the default radius 0.5, angle 0 gives 0.5, 180 gives −0.5 and 90 gives a value
        // within rounding of 0. The second plane then gets 1.1 times that value.
        const double y = radius * std::cos(angle * M_PI / 180.0);
        // An ASSERT failing here leaves only this helper, not the calling test, which then goes on
        // with fewer points.
        ASSERT_NE(m.AddMeasuredPoint(0, y, 0, y + 0.1 * y, angle), nullptr) << angle;
    }
}

} // namespace

class EllipseMeasurementTest : public testing::Test {
protected:
    void SetUp() override { UseMeasurementTexts(); }
};

TEST_F(EllipseMeasurementTest, NewMeasurement)
{
    CBEllipseMeasurement m;
    EXPECT_EQ(m.GetClassID(), 342000);
    EXPECT_TRUE(m.IsEllipseMeasurement());
    EXPECT_TRUE(m.IsSensorBasedMeasurement());
    EXPECT_EQ(m.GetReliability(), 0);
    EXPECT_EQ(m.GetSensorDistanceOffset(), 0.0);
    // A fresh measurement has no points, no extension and no train angle, and its reliability is
    // 0.
    EXPECT_EQ(m.GetTrainAngle(), 0.0);
    EXPECT_FALSE(m.IsTrainAngled());
    EXPECT_FALSE(m.IsExtended());
    EXPECT_EQ(EllipseMeasurementPoint(&m.GetExtendVector()), (std::vector<double> { 0, 0, 0, 0, 0 }));
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_EQ(m.GetMinimumRotationAngle(), 60.0);
    EXPECT_TRUE(m.IsNew());

    // Every change of the points marks the measurement modified.
    EllipseMeasurementSignals modified(m);
    EllipseMeasurementAddAt(m, { 10 });
    // EXPECT_GE rather than EQ, since adding a point may signal more than once; only that it
    // signals is fixed.
    EXPECT_GE(modified.count, 1);
    EXPECT_TRUE(m.IsModified());
    const int before = modified.count;
    EXPECT_TRUE(m.DeleteMeasuredPoint(0L));
    EXPECT_GT(modified.count, before);
    // The only point is gone, so a second delete of index 0 has nothing to remove and returns
    // false.
    EXPECT_FALSE(m.DeleteMeasuredPoint(0L));
}

TEST_F(EllipseMeasurementTest, ExtendedRangeShiftsNewPoints)
{
    CBEllipseMeasurement m;
    const CBMeasuredPoint shift(1, 2, 3, 4, 99);
    EllipseMeasurementSignals modified(m);
    m.AddExtendVector(shift);
    m.AddExtendVector(shift);
    EXPECT_EQ(modified.count, 2);
    EXPECT_TRUE(m.IsExtended());
    // Each AddExtendVector signals once and sums into the vector: two shifts of 1, 2, 3, 4 give 2,
    // 4, 6, 8. The shift's angle 99 is not taken over, which leaves the angle at 0.
    EXPECT_EQ(EllipseMeasurementPoint(&m.GetExtendVector()), (std::vector<double> { 2, 4, 6, 8, 0 }));
    // A new point gets the vector added to its four values but keeps its own angle: 0, 0, 0, 0 at
    // 10 becomes 2, 4, 6, 8 at 10.
    EXPECT_EQ(EllipseMeasurementPoint(m.AddMeasuredPoint(0, 0, 0, 0, 10)),
        (std::vector<double> { 2, 4, 6, 8, 10 }));

    const int before = modified.count;
    m.RemoveExtendVector();
    // RemoveExtendVector emits no signalModified, so the count stays where it was.
    EXPECT_EQ(modified.count, before);
    EXPECT_FALSE(m.IsExtended());
    EXPECT_EQ(EllipseMeasurementPoint(m.AddMeasuredPoint(0.5, 0, 0, 0, 20)),
        (std::vector<double> { 0.5, 0, 0, 0, 20 }));

    // Clearing ends the extension but keeps its shift for the next one.
    m.AddExtendVector(shift);
    m.ClearMeasurementData();
    EXPECT_FALSE(m.IsExtended());
    EXPECT_EQ(m.GetNumberOfMeasuredPoints(true), 0);
    EXPECT_EQ(EllipseMeasurementPoint(m.AddMeasuredPoint(0, 0, 0, 0, 30)),
        (std::vector<double> { 0, 0, 0, 0, 30 }));
    // Adding one shift now gives 2, 4, 6, 8, so the vector held through ClearMeasurementData
    // amounted to one shift.
    m.AddExtendVector(shift);
    EXPECT_EQ(EllipseMeasurementPoint(&m.GetExtendVector()), (std::vector<double> { 2, 4, 6, 8, 0 }));
}

TEST_F(EllipseMeasurementTest, TrainAngleTurnsNewPoints)
{
    CBEllipseMeasurement m;
    EllipseMeasurementSignals modified(m);
    m.SetTrainAngle(15);
    m.SetTrainAngle(15);
    // Setting the angle it already has emits nothing, so two calls with 15 give one signal.
    EXPECT_EQ(modified.count, 1);
    EXPECT_TRUE(m.IsTrainAngled());
    // New angles are turned by the train angle and brought into 0 to 360: 350 + 15 = 365 becomes
    // 5, and −20 + 15 = −5 becomes 355.
    EXPECT_EQ(m.AddMeasuredPoint(0, 0, 0, 0, 350)->GetAngle(), 5.0);
    EXPECT_EQ(m.AddMeasuredPoint(0, 0, 0, 0, -20)->GetAngle(), 355.0);
}

TEST_F(EllipseMeasurementTest, RefusedPointsLeaveTheirErrorWithTheMeasurement)
{
    CBEllipseMeasurement m;
    EllipseMeasurementSignals modified(m);
    // A point with an undefined angle is refused with null. The call still signals a change and
    // records error 332002 on the measurement, while the ellipse's own error stays 0.
    EXPECT_EQ(m.AddMeasuredPoint(1, 2, 3, 4, k4test::kUndefined), nullptr);
    EXPECT_GE(modified.count, 1);
    EXPECT_EQ(m.GetEllipse().GetLastError(false), 0);
    EXPECT_EQ(m.GetRecursiveError(false), 332002);
    EXPECT_EQ(m.GetLastError(true), 332002);

    // Without an error of its own the measurement answers the ellipse's.
    EXPECT_EQ(m.GetEllipse().AddMeasuredPoint(0, 0, 0, 0, k4test::kUndefined), nullptr);
    EXPECT_EQ(m.GetRecursiveError(false), 332002);
    m.ClearError(false);
    // ClearError(false) clears only the measurement's own error, so the recursive answer is now
    // the ellipse's. ClearError(true) reaches the ellipse too and leaves 0 at both levels.
    EXPECT_EQ(m.GetRecursiveError(false), 332002);
    m.ClearError(true);
    EXPECT_EQ(m.GetRecursiveError(false), 0);
    EXPECT_EQ(m.GetEllipse().GetLastError(false), 0);
}

TEST_F(EllipseMeasurementTest, RecalculateOnlyWhenNeededOrForced)
{
    CBEllipseMeasurement m;
    EllipseMeasurementAddAt(m, { 0, 90, 180, 270 });
    // Adding points does not fit them; the ellipse is calculated only after Recalculate.
    EXPECT_FALSE(m.GetEllipse().IsCalculated());
    EXPECT_TRUE(m.Recalculate(false));
    EXPECT_TRUE(m.GetEllipse().IsCalculated());

    EllipseMeasurementSignals modified(m);
    EXPECT_TRUE(m.Recalculate(false));
    // With the fit already in place, Recalculate(false) signals nothing. Passing true forces a new
    // fit and a signal.
    EXPECT_EQ(modified.count, 0);
    EXPECT_TRUE(m.Recalculate(true));
    EXPECT_GE(modified.count, 1);

    CBEllipseMeasurement two;
    EllipseMeasurementAddAt(two, { 0, 90 });
    // Two points are too few to fit, yet Recalculate still returns true. Its result does not tell
    // whether a fit exists; IsCalculated does.
    EXPECT_TRUE(two.Recalculate(true));
    EXPECT_FALSE(two.GetEllipse().IsCalculated());
}

TEST_F(EllipseMeasurementTest, CheckWantsAFitAndTheDistance)
{
    CBEllipseMeasurement m;
    EllipseMeasurementAddAt(m, { 0, 90, 180 });
    // Without Recalculate, Check fails and reports the measurement's class number 342000 as its
    // error.
    EXPECT_FALSE(m.Check());
    EXPECT_EQ(m.GetLastError(true), 342000);
    // Entry 0 of the translator's history holds the report of that failed Check: number 300006,
    // the class number as sub-number, the method and class names and the reason text.
    const CJXError& entry = g_Translator.GetHistoryEntry(0);
    EXPECT_EQ(entry.GetNumber(), 300006);
    EXPECT_EQ(entry.GetSubNumber(), 342000);
    EXPECT_EQ(entry.GetMethodName(), "Check");
    EXPECT_EQ(entry.GetClassName(), "CBEllipseMeasurement");
    EXPECT_EQ(entry.GetInfo(), "ellipse not calculated");

    m.Recalculate(false);
    EXPECT_FALSE(m.Check());
    // With a fit but no sensor-to-coupling distance, Check fails with 316000, the same number the
    // record test finds in the nested base record.
    EXPECT_EQ(m.GetLastError(true), 316000);
    m.SetDistanceFromSensorToCoupling(100, "100");
    EXPECT_TRUE(m.Check());
    EXPECT_EQ(m.GetLastError(false), 0);
}

TEST_F(EllipseMeasurementTest, StandardDeviationInTheUserUnit)
{
    k4test::UnitSettings settings;
    CBEllipseMeasurement m;
    // Without a fit the deviation is undefined and its text is three dashes.
    EXPECT_EQ(m.GetStandardDeviation(), k4test::kUndefined);
    EXPECT_EQ(m.GetStandardDeviationString(), "---");

    // Four points, one of them 0.1 mm off the circle.
    m.AddMeasuredPoint(0, 0.5, 0, 0.5, 0);
    m.AddMeasuredPoint(0, 0, 0, 0, 90);
    m.AddMeasuredPoint(0, -0.5, 0, -0.5, 180);
    // At 270 degrees a point on the circle would have Y 0, so this point is the 0.1 mm outlier
    // that makes the deviation positive.
    m.AddMeasuredPoint(0, 0.1, 0, 0.1, 270);
    m.Recalculate(false);
    const double millimetres = m.GetEllipse().GetStandardDeviation();
    ASSERT_GT(millimetres, 0.0);
    // In millimetres the measurement passes the ellipse's deviation through unchanged and prints
    // it with three decimals.
    EXPECT_EQ(m.GetStandardDeviation(), millimetres);
    EXPECT_EQ(m.GetStandardDeviationString(), QString::number(millimetres, 'f', 3));

    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    // In inch mils the value is divided by 0.0254 mm per mil and printed with two decimals.
    EXPECT_NEAR(m.GetStandardDeviation(), millimetres / 0.0254, 1e-9);
    EXPECT_EQ(m.GetStandardDeviationString(), QString::number(millimetres / 0.0254, 'f', 2));
}

TEST_F(EllipseMeasurementTest, CombinedQualityStaysBelowAMissedLevel)
{
    CBEllipseMeasurement m;
    struct Case {
        double points;
        double angle;
        double quality;
    };
    // Points weigh 0.4 and angle 0.6, and an undefined aspect counts 0. So 0.8 and 0.9 give 0.32 +
    // 0.54 = 0.86, and 1.0 with no angle gives 0.4. Where one aspect is low the sum is cut: 0.9
    // and 0.4 would give 0.60 but yield 0.49, 0.9 and 0.7 would give 0.78 but yield 0.74, and no
    // points with angle 1.0 would give 0.6 but yield 0.49.
    const Case cases[] = {
        { 0.9, 0.4, 0.49 },
        { 0.9, 0.7, 0.74 },
        { 0.8, 0.9, 0.86 },
        { 0.3, 0.3, 0.3 },
        { 1.0, k4test::kUndefined, 0.4 },
        { k4test::kUndefined, 1.0, 0.49 },
        { k4test::kUndefined, k4test::kUndefined, 0.0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(m.CalculateQuality(c.points, c.angle), c.quality, 1e-12) << c.points << " " << c.angle;
    // The same weights per aspect; the deviation counts nothing.
    EXPECT_EQ(m.GetQualityAspectImportance(CBQuality::QUALITY_ASPECT_ROTATION_ANGLE), 0.6);
    EXPECT_EQ(m.GetQualityAspectImportance(CBQuality::QUALITY_ASPECT_MEASURED_POINTS), 0.4);
    EXPECT_EQ(m.GetQualityAspectImportance(CBQuality::QUALITY_ASPECT_DEVIATION), 0.0);
}

TEST_F(EllipseMeasurementTest, QualityOfPointsAndRotation)
{
    struct Case {
        int mode;
        std::vector<double> angles;
        CBBaseMeasurement::EQuality points;
        CBBaseMeasurement::EQuality rotation;
    };
    // The points rating depends on the mode: four points rate good in modes 2 and 6 but only
    // sufficient in mode 1, where five rate good. The rotation rating goes by span: 40 and 59.5
    // are insufficient, 60 and 70 sufficient, 75 good.
    const Case cases[] = {
        { 2, { 0, 20, 40, 60 }, CBBaseMeasurement::QUALITY_GOOD, CBBaseMeasurement::QUALITY_SUFFICIENT },
        { 6, { 0, 20, 40, 75 }, CBBaseMeasurement::QUALITY_GOOD, CBBaseMeasurement::QUALITY_GOOD },
        { 1, { 0, 20, 40, 70 }, CBBaseMeasurement::QUALITY_SUFFICIENT,
            CBBaseMeasurement::QUALITY_SUFFICIENT },
        { 1, { 0, 10, 20, 30, 40 }, CBBaseMeasurement::QUALITY_GOOD,
            CBBaseMeasurement::QUALITY_INSUFFICIENT },
        { 1, { 0, 59.5 }, CBBaseMeasurement::QUALITY_INSUFFICIENT, CBBaseMeasurement::QUALITY_INSUFFICIENT },
    };
    for (const Case& c : cases) {
        CBEllipseMeasurement m;
        m.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(c.mode));
        for (double angle : c.angles)
            m.AddMeasuredPoint(0, 0, 0, 0, angle);
        EXPECT_EQ(m.GetNumberOfMeasuredPointsQuality(), c.points) << c.mode << " " << c.angles.size();
        // The span of the measured angles is rated; since every row starts at 0, that span is its
        // last angle.
        EXPECT_EQ(m.GetRotateAngleQuality(false), c.rotation) << c.mode << " " << c.angles.back();
    }

    CBEllipseMeasurement m;
    // Given a number, the rating is of that angle alone: 70 is sufficient and 75 good, as in the
    // table.
    EXPECT_EQ(m.GetRotateAngleQuality(70.0), CBBaseMeasurement::QUALITY_SUFFICIENT);
    EXPECT_EQ(m.GetRotateAngleQuality(75.0), CBBaseMeasurement::QUALITY_GOOD);
    // Disabled points do not count.
    for (double angle : { 0, 30, 60, 90, 120 })
        m.AddMeasuredPoint(0, 0, 0, 0, angle);
    m.GetEllipse().ToggleMeasuredPoint(4);
    // Toggling index 4 switches off the 120 degree point, leaving four enabled, which rates
    // sufficient in the default mode.
    EXPECT_EQ(m.GetNumberOfMeasuredPointsQuality(), CBBaseMeasurement::QUALITY_SUFFICIENT);
    EXPECT_EQ(m.GetRotateAngleQuality(true), CBBaseMeasurement::QUALITY_GOOD);
    // Both spans, 0 to 90 for the enabled points and 0 to 120 for all, reach at least 75, so true
    // and false both rate good here.
    EXPECT_EQ(m.GetRotateAngleQuality(false), CBBaseMeasurement::QUALITY_GOOD);
}

TEST_F(EllipseMeasurementTest, QualityValuesPerAspect)
{
    CBEllipseMeasurement m;
    EXPECT_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_MEASURED_POINTS), k4test::kUndefined);
    // With no points the points value is undefined while the rotation value is 0.
    EXPECT_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_ROTATION_ANGLE), 0.0);

    for (double angle : { 0, 30, 60, 90 })
        m.AddMeasuredPoint(0, 0, 0, 0, angle);
    // Shaft measurements have no minimums of their own: points count
    // n / 20000 and the rotation is not rated.
    EXPECT_DOUBLE_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_MEASURED_POINTS), 4.0 / 20000.0);
    EXPECT_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_ROTATION_ANGLE), k4test::kUndefined);
    // The points give 0.4 × 4 / 20000 and the undefined rotation gives nothing, far too low, hence
    // insufficient below.
    EXPECT_DOUBLE_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_ALL), 0.4 * 4.0 / 20000.0);
    EXPECT_EQ(m.GetQualityValue(CBQuality::QUALITY_ASPECT_DEVIATION), 0.0);
    EXPECT_EQ(m.GetQuality(CBQuality::QUALITY_ASPECT_ALL), CBQuality::QUALITY_INSUFFICIENT);
}

TEST_F(EllipseMeasurementTest, CopiesTakePointsFitAndSetup)
{
    CBEllipseMeasurement source;
    source.SetDistanceFromSensorToCoupling(120, "120");
    source.SetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR, QString("S1"));
    source.SetTrainAngle(12);
    // The extend vector is set before the points, so all four are added shifted.
    source.AddExtendVector(CBMeasuredPoint(1, 1, 1, 1, 0));
    EllipseMeasurementAddAt(source, { 0, 90, 180, 270 });
    source.GetEllipse().SetSensorConstant(4);
    source.Recalculate(false);

    // Construction from a pointer and assignment must carry the same state, and assignment signals
    // the change on its target.
    CBEllipseMeasurement copy(&source);
    CBEllipseMeasurement assigned;
    EllipseMeasurementSignals modified(assigned);
    assigned = source;
    EXPECT_GE(modified.count, 1);
    for (const CBEllipseMeasurement* m : { &copy, &assigned }) {
        EXPECT_EQ(m->GetTrainAngle(), 12.0);
        EXPECT_TRUE(m->IsExtended());
        EXPECT_EQ(m->GetNumberOfMeasuredPoints(true), 4);
        EXPECT_TRUE(m->GetEllipse().IsCalculated());
        EXPECT_EQ(m->GetEllipse().GetSensorConstant(), 4.0);
        EXPECT_EQ(m->GetEllipse().GetAngle(DIRECTION_Y), source.GetEllipse().GetAngle(DIRECTION_Y));
        EXPECT_EQ(m->GetDistanceFromSensorToCoupling().GetValue(), 120.0);
        EXPECT_EQ(m->GetSensorSerialNumber(CBSensorBaseMeasurement::SENSOR_POSITION_SENSOR), "S1");
    }
    // The extend vector itself is copied, not just the extended flag.
    EXPECT_EQ(EllipseMeasurementPoint(&assigned.GetExtendVector()), (std::vector<double> { 1, 1, 1, 1, 0 }));

    // A copy keeps its own points.
    source.DeleteMeasuredPoint(0L);
    EXPECT_EQ(copy.GetNumberOfMeasuredPoints(true), 4);
}

TEST_F(EllipseMeasurementTest, StateReachesTheEllipseOnlyWhenAsked)
{
    CBEllipseMeasurement m;
    EllipseMeasurementAddAt(m, { 0, 90, 180 });
    ASSERT_TRUE(m.GetEllipse().IsModified());
    // ClearState(false) resets only the measurement; true passes the reset down to the ellipse.
    m.ClearState(false);
    EXPECT_TRUE(m.IsNew());
    EXPECT_TRUE(m.GetEllipse().IsModified());
    m.ClearState(true);
    EXPECT_TRUE(m.GetEllipse().IsNew());
    // SetState with true sets the ellipse's state as well. With false, as for MODIFIED next, the
    // ellipse is left alone and stays unmodified.
    m.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(m.IsLoaded());
    EXPECT_TRUE(m.GetEllipse().IsLoaded());
    m.SetState(CBObject::STATE_MODIFIED, false);
    EXPECT_FALSE(m.GetEllipse().IsModified());
}

TEST_F(EllipseMeasurementTest, RecordRoundTrip)
{
    CBEllipseMeasurement stored;
    stored.SetDistanceFromSensorToCoupling(120, "120");
    stored.SetSensorType(CJXKorvathenSensor::SENSOR_TYPE_VESK);
    stored.AddExtendVector(CBMeasuredPoint(0.25, -0.5, 1, 2, 0));
    EllipseMeasurementAddAt(stored, { 0, 90, 180, 270 });
    stored.SetTrainAngle(7.5);
    stored.GetEllipse().SetSensorConstant(2);
    stored.Recalculate(false);

    k4test::RecordFile file;
    // Store must return 0 and Serialize must report true inside it.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored.Serialize(a)); }), 0);
    const QByteArray bytes = file.Bytes();
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("000537f0")); // 342000
    EXPECT_EQ(bytes.mid(16, 4), QByteArray::fromHex("0004d260")); // 316000 nested
    // Train angle and extended flag, then the extend vector's record.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("401e000000000000"
                                                   "01")
        + QByteArray::fromHex("00000035"
                              "000514c8000001dc"
                              "3fd0000000000000")));
    // The ellipse's record is found by its header bytes. Twelve bytes on, its nested record
    // repeats the same class bytes, as the ellipse test checks at offsets 4 and 16.
    const int ellipse = bytes.indexOf(QByteArray::fromHex("00054b78000001dc"));
    ASSERT_GT(ellipse, 0);
    EXPECT_EQ(bytes.mid(ellipse + 12, 4), QByteArray::fromHex("00054b78"));

    CBEllipseMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    EXPECT_EQ(read.GetTrainAngle(), 7.5);
    EXPECT_TRUE(read.IsExtended());
    EXPECT_EQ(
        EllipseMeasurementPoint(&read.GetExtendVector()), (std::vector<double> { 0.25, -0.5, 1, 2, 0 }));
    EXPECT_EQ(read.GetNumberOfMeasuredPoints(true), 4);
    EXPECT_TRUE(read.GetEllipse().IsCalculated());
    EXPECT_EQ(read.GetEllipse().GetSensorConstant(), 2.0);
    EXPECT_EQ(read.GetEllipse().GetAngle(DIRECTION_X), stored.GetEllipse().GetAngle(DIRECTION_X));
    EXPECT_EQ(read.GetDistanceFromSensorToCoupling().GetValue(), 120.0);
    EXPECT_EQ(read.GetSensorType(), CJXKorvathenSensor::SENSOR_TYPE_VESK);
    // The read measurement has its fit, distance and sensor setup again, so Check passes without
    // Recalculate.
    EXPECT_TRUE(read.Check());
}
