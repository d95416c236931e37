/*
 * Exercises CBPipeStrainMeasurement, which pairs two Brixel sweeps on one coupling and reports
 * each sweep's angle and offset and the change in offset between them, per direction. Each test
 * builds sweeps with PipeStrainTestSweep and hands them to the check through Prepare, together
 * with the fixture's coupling and two distances. It then reads results, watches signalModified,
 * copies the check, or stores and reloads it through an archive. Results follow the coupling's
 * displayed values, so rounding to its format happens before the strain is taken, and a failing
 * getter writes kPipeStrainTestU into its outputs.
 */
#include "MeasurementTexts.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Value that the getters write into their outputs when a result cannot be formed; the tests
// compare against it exactly.
const double kPipeStrainTestU = -999.666;

// A Brixel sweep whose results are angle 0 and the given offset in each
// direction: offsets -(Re A - Re B) and -(Im A + Im B).
void PipeStrainTestSweep(CBBrixelMeasurement& m, double offsetX, double offsetY)
{
    // Halving each offset over A and B gives back the requested numbers: for offsetX 0.12, Re A =
    // -0.06 and Re B = 0.06, so -(Re A - Re B) = 0.12. Y puts the same sign on both imaginary
    // parts, so their sum is -offsetY.
    m.SetARealPart(-offsetX / 2.0);
    m.SetBRealPart(offsetX / 2.0);
    m.SetAImaginaryPart(-offsetY / 2.0);
    m.SetBImaginaryPart(-offsetY / 2.0);
    // Three rotation angles are added; the copy test below counts them.
    for (double angle : { 0.0, 40.0, 80.0 })
        m.AddMeasuredPoint(angle);
}

} // namespace

class PipeStrainMeasurementTest : public testing::Test {
protected:
    void SetUp() override
    {
        UseMeasurementTexts();
        // The short flex type with the angle/offset format makes the coupling report angle and
        // offset, which the expected values assume. The format call must succeed or the test stops
        // here.
        m_Coupling.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
        ASSERT_TRUE(m_Coupling.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET));
    }

    // Both sweeps on the test coupling, with the distances set.
    void Prepare(CBPipeStrainMeasurement& check, double firstX, double secondX, double firstY = 0.0,
        double secondY = 0.0)
    {
        // Fresh sweeps are built on each call, so a second Prepare on the same check replaces both
        // sweeps, as the list test relies on.
        CBBrixelMeasurement first;
        CBBrixelMeasurement second;
        PipeStrainTestSweep(first, firstX, firstY);
        PipeStrainTestSweep(second, secondX, secondY);
        check.SetMeasurements(first, second);
        check.SetCoupling(&m_Coupling);
        // Set after SetMeasurements; the set-up test shows these setters reach the second member
        // measurement.
        check.SetDistanceFromSensorToLaser(280.0, "280");
        check.SetDistanceFromSensorToCoupling(100.0, "100");
    }

    shafttest::ShaftSettings m_Settings;
    CBCoupling m_Coupling;
};

TEST_F(PipeStrainMeasurementTest, ChangeBetweenTheTwoMeasurementsPerDirection)
{
    // Each case gives both sweeps' offsets per direction and the expected strain, which is the
    // size of the change: 0.20 to 0.12 gives 0.08 and -0.30 to 0.10 gives 0.40, so the sign is not
    // kept.
    struct Case {
        double firstX, secondX, firstY, secondY;
        double strainX, strainY;
    };
    const Case cases[] = {
        { 0.12, 0.20, 0.05, 0.05, 0.08, 0.0 },
        { 0.20, 0.12, -0.30, 0.10, 0.08, 0.40 },
        { -0.04, 0.04, 0.0, 0.0, 0.08, 0.0 },
    };
    for (const Case& c : cases) {
        CBPipeStrainMeasurement check;
        Prepare(check, c.firstX, c.secondX, c.firstY, c.secondY);
        double first = 0.0;
        double second = 0.0;
        // Angle comes first and offset second; the sweeps were built to give angle 0.
        ASSERT_TRUE(check.GetFirstMeasurementResults(first, second, DIRECTION_X));
        EXPECT_DOUBLE_EQ(first, 0.0);
        EXPECT_DOUBLE_EQ(second, c.firstX);
        ASSERT_TRUE(check.GetSecondMeasurementResults(first, second, DIRECTION_Y));
        EXPECT_DOUBLE_EQ(second, c.secondY);
        ASSERT_TRUE(check.GetPipeStrainResults(first, second, DIRECTION_X));
        EXPECT_DOUBLE_EQ(first, 0.0);
        // A tolerance is needed because the difference of two decimals such as 0.20 - 0.12 is not
        // exact in floating point.
        EXPECT_NEAR(second, c.strainX, 1e-12);
        ASSERT_TRUE(check.GetPipeStrainResults(first, second, DIRECTION_Y));
        EXPECT_NEAR(second, c.strainY, 1e-12);
    }
}

TEST_F(PipeStrainMeasurementTest, ValuesAreThoseTheCouplingShows)
{
    // Two decimals of millimetres: 0.123 shows as 0.12.
    CBPipeStrainMeasurement check;
    Prepare(check, 0.123, 0.2);
    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(check.GetFirstMeasurementResults(first, second, DIRECTION_X));
    EXPECT_DOUBLE_EQ(second, 0.12);
    ASSERT_TRUE(check.GetPipeStrainResults(first, second, DIRECTION_X));
    // 0.2 - 0.12 = 0.08, so the strain comes from the shown 0.12 rather than from 0.123, which
    // would give 0.077.
    EXPECT_NEAR(second, 0.08, 1e-12);
}

TEST_F(PipeStrainMeasurementTest, MissingPointsCouplingOrDistanceGiveUndefinedValues)
{
    CBPipeStrainMeasurement check;
    Prepare(check, 0.12, 0.20);
    double first = 0.0;
    double second = 0.0;

    // The second sweep has no points: no strain, though the first still has
    // its values.
    check.GetSecondMeasurement().RemoveMeasuredPoints();
    // The stored count is zeroed as well as the points removed.
    check.GetSecondMeasurement().SetNumberOfMeasuredPoints(0);
    EXPECT_FALSE(check.GetPipeStrainResults(first, second, DIRECTION_X));
    // On failure both outputs are overwritten with the undefined value rather than left at their
    // previous contents.
    EXPECT_EQ(first, kPipeStrainTestU);
    EXPECT_EQ(second, kPipeStrainTestU);
    EXPECT_FALSE(check.GetSecondMeasurementResults(first, second, DIRECTION_X));
    EXPECT_EQ(second, kPipeStrainTestU);
    // The first sweep is untouched, so its results still succeed.
    EXPECT_TRUE(check.GetFirstMeasurementResults(first, second, DIRECTION_X));

    // An unknown sensor-to-coupling distance fails the measurement's check.
    CBPipeStrainMeasurement undefinedDistance;
    Prepare(undefinedDistance, 0.12, 0.20);
    // Only the first member's distance is cleared, and that alone fails both the first results and
    // the strain.
    undefinedDistance.GetFirstMeasurement().GetDistanceFromSensorToCoupling().SetUndefined();
    EXPECT_FALSE(undefinedDistance.GetFirstMeasurementResults(first, second, DIRECTION_X));
    EXPECT_EQ(first, kPipeStrainTestU);
    EXPECT_FALSE(undefinedDistance.GetPipeStrainResults(first, second, DIRECTION_X));
    EXPECT_EQ(second, kPipeStrainTestU);

    // Without a coupling there are no values to show.
    CBPipeStrainMeasurement noCoupling;
    Prepare(noCoupling, 0.12, 0.20);
    // Clearing the coupling after Prepare keeps the sweeps and distances, so the failure comes
    // from the missing coupling alone.
    noCoupling.SetCoupling(nullptr);
    EXPECT_FALSE(noCoupling.GetFirstMeasurementResults(first, second, DIRECTION_Y));
    EXPECT_EQ(second, kPipeStrainTestU);
}

TEST_F(PipeStrainMeasurementTest, SetUpFollowsBothMeasurementsAndSignalsOnlyChanges)
{
    CBPipeStrainMeasurement check;
    QSignalSpy modified(&check, &CBObject::signalModified);
    check.SetSpacerLength(80.0);
    // A repeated call with an unchanged value emits nothing, so the count stays at 1.
    check.SetSpacerLength(80.0);
    EXPECT_EQ(modified.count(), 1);
    EXPECT_EQ(check.GetSecondMeasurement().GetSpacerLength(), 80.0);

    check.SetCoupling(&m_Coupling);
    check.SetCoupling(&m_Coupling);
    EXPECT_EQ(modified.count(), 2);
    // The member measurement holds the same coupling pointer that was given to the check.
    EXPECT_EQ(check.GetSecondMeasurement().GetCoupling(), &m_Coupling);

    check.SetDistanceFromSensorToCoupling(150.0, "150");
    check.SetDistanceFromSensorToCoupling(150.0, "150");
    check.SetDistanceFromSensorToLaser(300.0, "300");
    // The repeated sensor-to-coupling distance adds nothing and the laser distance adds one, which
    // takes the count from 2 to 4.
    EXPECT_EQ(modified.count(), 4);
    EXPECT_EQ(check.GetSecondMeasurement().GetDistanceFromSensorToCoupling().GetValue(), 150.0);
    EXPECT_EQ(check.GetSecondMeasurement().GetDistanceFromSensorToLaser().GetValue(), 300.0);

    // The members' own changes stay with them.
    check.GetFirstMeasurement().SetARealPart(0.5);
    // Editing a member directly does not raise the check's own signal.
    EXPECT_EQ(modified.count(), 4);

    CBBrixelMeasurement first;
    // Mode and time are set on a separate sweep so that SetFirstMeasurement has visible values to
    // take over.
    first.SetMeasurementMode(CBBaseMeasurement::EMeasurementMode(6));
    first.SetTime(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    check.SetFirstMeasurement(first);
    EXPECT_EQ(modified.count(), 5);
    EXPECT_EQ(check.GetFirstMeasurementMode(), 6);
    EXPECT_EQ(check.GetFirstMeasurementTime(), QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    check.ClearMeasurementsData();
    // Clearing counts as one change and resets the first mode to 0.
    EXPECT_EQ(modified.count(), 6);
    EXPECT_EQ(check.GetFirstMeasurementMode(), 0);
}

TEST_F(PipeStrainMeasurementTest, CopiesAreIndependentAndRecordsRoundTrip)
{
    CBPipeStrainMeasurement check;
    Prepare(check, 0.12, 0.20);
    check.GetFirstMeasurement().GetEllipse().AddMeasuredPoint(0, 0.1, 0, 0.3, 45.0);
    check.SetSpacerLength(60.0);

    // The later edits to check leave this copy's angles and ellipse points alone, so the copy
    // holds its own sweeps.
    CBPipeStrainMeasurement copy(&check, nullptr, nullptr);
    check.GetFirstMeasurement().AddMeasuredPoint(120.0);
    check.GetFirstMeasurement().GetEllipse().RemoveAllMeasuredPoints();
    EXPECT_EQ(copy.GetFirstMeasurement().GetRotationAngles().count(), 3);
    EXPECT_EQ(copy.GetFirstMeasurement().GetEllipse().GetNumberOfMeasuredPoints(true), 1);
    // -0.10 is -0.20 / 2, the A real part that PipeStrainTestSweep gave the second sweep.
    EXPECT_EQ(copy.GetSecondMeasurement().GetARealPart(), -0.10);
    EXPECT_EQ(copy.GetSecondMeasurement().GetSpacerLength(), 60.0);

    k4test::RecordFile file;
    // Store and Load must both return 0, and each Serialize call must return true.
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(copy.Serialize(archive)); }), 0);
    CBPipeStrainMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetFirstMeasurement().GetRotationAngles(), copy.GetFirstMeasurement().GetRotationAngles());
    EXPECT_EQ(read.GetFirstMeasurement().GetEllipse().GetNumberOfMeasuredPoints(true), 1);
    // -0.06 and 0.10 are the halves of the offsets 0.12 and 0.20, and 280 is the laser distance
    // that Prepare set.
    EXPECT_EQ(read.GetFirstMeasurement().GetARealPart(), -0.06);
    EXPECT_EQ(read.GetSecondMeasurement().GetBRealPart(), 0.10);
    EXPECT_EQ(read.GetSecondMeasurement().GetDistanceFromSensorToLaser().GetValue(), 280.0);
    EXPECT_EQ(read.GetSecondMeasurement().GetSpacerLength(), 60.0);
}

TEST_F(PipeStrainMeasurementTest, ListOwnsItsChecksAndRoundTrips)
{
    CBPipeStrainMeasurementList list(&m_Coupling);
    CBPipeStrainMeasurement check;
    Prepare(check, 0.12, 0.20);
    // Heap copies go into the list and are not deleted here.
    ASSERT_TRUE(list.Append(new CBPipeStrainMeasurement(&check, nullptr, nullptr)));
    // Preparing the same check again replaces both sweeps, so the second entry carries 0.30 and
    // 0.10, which gives the B real part of 0.05 below.
    Prepare(check, 0.30, 0.10);
    ASSERT_TRUE(list.Append(new CBPipeStrainMeasurement(&check, nullptr, nullptr)));

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(list.Serialize(archive)); }), 0);
    CBCoupling owner;
    // The reading list gets a different coupling as its owner, and that owner receives the
    // modification below.
    CBPipeStrainMeasurementList read(&owner);
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    ASSERT_EQ(read.GetCount(), 2u);
    EXPECT_EQ(read.GetAt(0u)->GetFirstMeasurement().GetARealPart(), -0.06);
    EXPECT_EQ(read.GetAt(1u)->GetSecondMeasurement().GetBRealPart(), 0.05);

    // A change of a listed check reaches the owner.
    owner.ClearState(false);
    read.GetAt(1u)->SetSpacerLength(10.0);
    EXPECT_TRUE(owner.IsModified());
}
