/*
 * Tests that a coupling creates, copies and stores the newer measurement kinds, and that it keeps
 * the results of a fixed move point. Each kind is created through AddMeasurement by type and tied
 * back to the coupling, then copied from an existing measurement into the same coupling or into
 * another one. The round-trip test writes a coupling to a RecordFile and reads it back into a new
 * one. The measurement list is checked by index, so the order in which each test adds its
 * measurements decides which cast is valid at each index.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "shaftmodel/measurements/CBBrixelMeasurement.h"
#include "shaftmodel/measurements/CBCardanDeg180Measurement.h"
#include "shaftmodel/measurements/CBCardanRotatingPlaneMeasurement.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/measurements/CBPipeStrainMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Counts how often one object emits signalModified, so a test can check that only real changes are
// reported.
struct NewKindsSignals {
    explicit NewKindsSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

} // namespace

class CouplingNewKindsTest : public testing::Test {
protected:
    // Loads the measurement texts before every test; m_Settings below is built and torn down with
    // each test.
    void SetUp() override { UseMeasurementTexts(); }
    shafttest::ShaftSettings m_Settings;
};

TEST_F(CouplingNewKindsTest, CreatesAndCopiesEveryNewKind)
{
    CBCoupling coupling;
    // Created in this order, so index 0 is the dial gauge, 1 the manual and 2 the move
    // measurement; later casts by index depend on that.
    const CBBaseMeasurement::EMeasurementType types[] = { CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE,
        CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, CBBaseMeasurement::MEASUREMENT_TYPE_MOVE };
    for (auto type : types) {
        // The second argument is true for every kind added by type here.
        CBBaseMeasurement* added = coupling.AddMeasurement(type, true);
        ASSERT_TRUE(added) << type;
        EXPECT_EQ(added->GetMeasurementType(), type);
        EXPECT_EQ(added->GetCoupling(), &coupling);
    }
    // Index 0 holds the dial gauge, so this static_cast matches the type added first.
    auto* gauge = static_cast<CBDialGaugeMeasurement*>(coupling.GetMeasurementAt(0));
    gauge->SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4);
    gauge->SetReadingAxial(CBDialGaugeBase::READING_POSITION_1, 0.5, "0.5");

    // Copies appended as measurements of their own.
    CBBaseMeasurement* copy = coupling.AddMeasurement(*gauge, false);
    // The copy comes from the gauge's rim-face setup, so the setup must survive the copy.
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<CBDialGaugeMeasurement*>(copy)->GetGaugeSetupType(),
        CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4);
    EXPECT_EQ(copy->GetCoupling(), &coupling);
    // Copies the move measurement at index 2. Its own coupling link, read by
    // GetMeasurementCoupling, must point at the coupling that holds the copy.
    CBBaseMeasurement* moveCopy = coupling.AddMeasurement(*coupling.GetMeasurementAt(2), true);
    ASSERT_TRUE(moveCopy);
    EXPECT_EQ(static_cast<CBMoveMeasurement*>(moveCopy)->GetMeasurementCoupling(), &coupling);

    CBCoupling other;
    // Three added by type plus two copies gives 5. The move measurement copied into other must
    // point at other, not at the source coupling.
    ASSERT_TRUE(other.CopyListOfMeasurements(coupling));
    ASSERT_EQ(other.GetNumberOfMeasurements(), 5);
    EXPECT_EQ(static_cast<CBMoveMeasurement*>(other.GetMeasurementAt(2))->GetMeasurementCoupling(), &other);
    // The axial reading set on the source gauge at position 1 (0.5) must come through the list
    // copy.
    EXPECT_EQ(static_cast<CBDialGaugeMeasurement*>(other.GetMeasurementAt(0))
                  ->GetRAxial(CBDialGaugeBase::READING_POSITION_1),
        0.5);
    EXPECT_EQ(other.GetMeasurementAt(1)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL);
}

TEST_F(CouplingNewKindsTest, CreatesBrixelAndCardanMeasurementsWithTheSensorSetUp)
{
    CBCoupling coupling;
    // Set before the measurements are added, so each sensor measurement created below must take
    // over the 220 distance.
    coupling.GetDistFromSensorToCoupling().SetValueAndString(220.0, "220");
    struct Kind {
        CBBaseMeasurement::EMeasurementType type;
        int classID;
        int mode;
    };
    // Each kind with the class ID and measurement mode the test expects for it. The numbers are
    // compared as given.
    const Kind kinds[] = { { CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, 358000, 0 },
        { CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180, 376000, 7 },
        { CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE, 377000, 8 } };
    for (const Kind& kind : kinds) {
        CBBaseMeasurement* added = coupling.AddMeasurement(kind.type, true);
        ASSERT_TRUE(added) << kind.type;
        EXPECT_EQ(added->GetClassID(), kind.classID);
        EXPECT_EQ(added->GetMeasurementMode(), kind.mode);
        EXPECT_EQ(added->GetCoupling(), &coupling);
        // The three kinds are read through CBSensorBaseMeasurement, so each must carry the
        // coupling's sensor-to-coupling distance.
        EXPECT_EQ(static_cast<CBSensorBaseMeasurement*>(added)->GetDistanceFromSensorToCoupling().GetValue(),
            220.0);
    }

    // Copies keep what the source measured.
    CBCardanDeg180Measurement halfTurn;
    // A stand-alone measurement outside any coupling. AddMeasurement with a reference copies it
    // into the coupling, keeping its sensor constant and both measured points.
    halfTurn.SetSensorConstant(90.0);
    ASSERT_TRUE(halfTurn.AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 0.0, 0.0));
    ASSERT_TRUE(halfTurn.AddMeasuredPoint(0.2, 0.1, 0.4, 0.3, 180.0, 0.0));
    auto* halfTurnCopy = static_cast<CBCardanDeg180Measurement*>(coupling.AddMeasurement(halfTurn, true));
    ASSERT_TRUE(halfTurnCopy);
    EXPECT_EQ(halfTurnCopy->GetSensorConstant(), 90.0);
    EXPECT_EQ(halfTurnCopy->GetNumberOfMeasuredPoints(true), 2);
    // Same check for a Brixel measurement: its real part and its single rotation angle must reach
    // the copy.
    CBBrixelMeasurement brixel;
    brixel.SetARealPart(0.25);
    brixel.AddMeasuredPoint(30.0);
    auto* brixelCopy = static_cast<CBBrixelMeasurement*>(coupling.AddMeasurement(brixel, true));
    ASSERT_TRUE(brixelCopy);
    EXPECT_EQ(brixelCopy->GetARealPart(), 0.25);
    EXPECT_EQ(brixelCopy->GetRotationAngles().count(), 1);
    // Three created by type plus the two copies.
    EXPECT_EQ(coupling.GetNumberOfMeasurements(), 5);
}

TEST_F(CouplingNewKindsTest, BrixelCardanAndPipeStrainRoundTripInsideTheCouplingRecord)
{
    CBCoupling source;
    auto* brixel = static_cast<CBBrixelMeasurement*>(
        source.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_BRIXEL, true));
    auto* halfTurn = static_cast<CBCardanDeg180Measurement*>(
        source.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_180, true));
    auto* plane = static_cast<CBCardanRotatingPlaneMeasurement*>(
        source.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_CARDAN_ROTATING_PLANE, true));
    // All three must exist before their setters are used below.
    ASSERT_TRUE(brixel && halfTurn && plane);
    brixel->SetBRealPart(0.3);
    // The two angles straddle 360; the check after reading expects 30, which equals 20 - 350 +
    // 360.
    brixel->AddMeasuredPoint(350.0);
    brixel->AddMeasuredPoint(20.0);
    halfTurn->SetSensorConstant(90.0);
    halfTurn->SetOppositePointAngleLimit(7.0);
    ASSERT_TRUE(halfTurn->AddMeasuredPoint(0.1, 0.2, 0.3, 0.4, 10.0, 0.0));
    plane->SetSensorConstant(110.0);
    // Four points whose second angles are 0, 45, 90 and 135 degrees; the check after reading
    // expects 135, which is 45 * 3.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(plane->AddMeasuredPoint(0.1 * i, 0.2, 0.0, 0.0, 90.0 * i, 45.0 * i));
    CBPipeStrainMeasurement strain;
    CBBrixelMeasurement first;
    first.SetAImaginaryPart(-0.4);
    // The pipe strain check pairs a new Brixel measurement with the coupling's own one. It is kept
    // apart from the measurement list, which is why three measurements are read back below.
    strain.SetMeasurements(first, *brixel);
    ASSERT_TRUE(source.AddPipeStrainMeasurement(strain));

    k4test::RecordFile file;
    // Store and Load return 0 on success; Serialize also reports success inside each call.
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    CBCoupling read;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    ASSERT_EQ(read.GetNumberOfMeasurements(), 3);
    // dynamic_cast, so a record read back as the wrong class yields null and fails the ASSERT
    // below.
    auto* readBrixel = dynamic_cast<CBBrixelMeasurement*>(read.GetMeasurementAt(0));
    auto* readHalfTurn = dynamic_cast<CBCardanDeg180Measurement*>(read.GetMeasurementAt(1));
    auto* readPlane = dynamic_cast<CBCardanRotatingPlaneMeasurement*>(read.GetMeasurementAt(2));
    ASSERT_TRUE(readBrixel && readHalfTurn && readPlane);
    EXPECT_EQ(readBrixel->GetBRealPart(), 0.3);
    EXPECT_DOUBLE_EQ(readBrixel->GetRotateAngle(0), 30.0);
    EXPECT_EQ(readHalfTurn->GetSensorConstant(), 90.0);
    EXPECT_EQ(readHalfTurn->GetOppositePointAngleLimit(), 7.0);
    EXPECT_EQ(readHalfTurn->GetNumberOfMeasuredPoints(true), 1);
    EXPECT_EQ(readPlane->GetSensorConstant(), 110.0);
    EXPECT_DOUBLE_EQ(readPlane->GetRotateLaserAngle(true), 135.0);
    EXPECT_EQ(readPlane->GetMeasurementMode(), 8);
    ASSERT_EQ(read.GetNumberOfPipeStrainMeasurements(), 1u);
    CBPipeStrainMeasurement* readStrain = read.GetPipeStrainMeasurementAt(0);
    ASSERT_TRUE(readStrain);
    EXPECT_EQ(readStrain->GetFirstMeasurement().GetAImaginaryPart(), -0.4);
    // The second Brixel measurement of the strain check still has the two angles added to it
    // above.
    EXPECT_EQ(readStrain->GetSecondMeasurement().GetRotationAngles().count(), 2);
}

TEST_F(CouplingNewKindsTest, FixedMovePointResults)
{
    CBCoupling coupling;
    NewKindsSignals modified(coupling);
    // Removing results that were never set must not emit signalModified.
    coupling.RemoveFixedMovePointResults();
    EXPECT_EQ(modified.count, 0);
    // Arguments are (offset, angle) for X, the same for Y, then the sensor offset for X and for Y.
    // The undefined X angle must leave the stored angle at 0.
    coupling.SetFixedMovePointResults({ 0.1, k4test::kUndefined }, { 0.2, 0.004 }, 0.3, 0.4);
    EXPECT_EQ(modified.count, 1);
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_X), 0.1);
    EXPECT_EQ(coupling.GetFixedMovePointAngle(DIRECTION_X), 0.0); // undefined keeps it
    EXPECT_EQ(coupling.GetFixedMovePointAngle(DIRECTION_Y), 0.004);
    EXPECT_EQ(coupling.GetFixedMovePointSensorOffset(DIRECTION_Y), 0.4);
    // The same values again change nothing, so the count stays at 1.
    coupling.SetFixedMovePointResults({ 0.1, k4test::kUndefined }, { 0.2, 0.004 }, 0.3, 0.4);
    EXPECT_EQ(modified.count, 1);

    // Setting the shaft results at the start of a move emits no signal. An undefined value is
    // stored as it is, not skipped.
    coupling.SetInitShaftResultsForMoveMeasurement({ k4test::kUndefined, 0.5 }, { 0.6, 0.7 });
    EXPECT_EQ(modified.count, 1);
    EXPECT_EQ(coupling.GetInitShaftOffset(DIRECTION_X), k4test::kUndefined);
    EXPECT_EQ(coupling.GetInitShaftAngle(DIRECTION_Y), 0.7);
    coupling.RemoveInitShaftResultsForMoveMeasurement();
    EXPECT_EQ(coupling.GetInitShaftOffset(DIRECTION_X), 0.0);

    // The copy constructor must carry the fixed move point results, here the X sensor offset 0.3.
    CBCoupling copy(&coupling, nullptr, "copy", true);
    EXPECT_EQ(copy.GetFixedMovePointSensorOffset(DIRECTION_X), 0.3);

    // Removing all measurements also resets the fixed move point results to 0.
    coupling.RemoveAllMeasurements();
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_Y), 0.0);
    EXPECT_EQ(coupling.GetFixedMovePointSensorOffset(DIRECTION_X), 0.0);
}
