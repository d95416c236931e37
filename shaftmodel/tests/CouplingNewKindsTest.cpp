#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "shaftmodel/measurements/CBDialGaugeMeasurement.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/measurements/CBMoveMeasurement.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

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
    void SetUp() override { UseMeasurementTexts(); }
    shafttest::ShaftSettings m_Settings;
};

TEST_F(CouplingNewKindsTest, CreatesAndCopiesEveryNewKind)
{
    CBCoupling coupling;
    const CBBaseMeasurement::EMeasurementType types[] = { CBBaseMeasurement::MEASUREMENT_TYPE_DIAL_GAUGE,
        CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, CBBaseMeasurement::MEASUREMENT_TYPE_MOVE };
    for (auto type : types) {
        CBBaseMeasurement* added = coupling.AddMeasurement(type, true);
        ASSERT_TRUE(added) << type;
        EXPECT_EQ(added->GetMeasurementType(), type);
        EXPECT_EQ(added->GetCoupling(), &coupling);
    }
    auto* gauge = static_cast<CBDialGaugeMeasurement*>(coupling.GetMeasurementAt(0));
    gauge->SetGaugeSetupType(CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4);
    gauge->SetReadingAxial(CBDialGaugeBase::READING_POSITION_1, 0.5, "0.5");

    // Copies appended as measurements of their own.
    CBBaseMeasurement* copy = coupling.AddMeasurement(*gauge, false);
    ASSERT_TRUE(copy);
    EXPECT_EQ(static_cast<CBDialGaugeMeasurement*>(copy)->GetGaugeSetupType(),
        CBDialGaugeSetup::DIAL_GAUGE_SETUP_RIM_FACE_4);
    EXPECT_EQ(copy->GetCoupling(), &coupling);
    CBBaseMeasurement* moveCopy = coupling.AddMeasurement(*coupling.GetMeasurementAt(2), true);
    ASSERT_TRUE(moveCopy);
    EXPECT_EQ(static_cast<CBMoveMeasurement*>(moveCopy)->GetMeasurementCoupling(), &coupling);

    CBCoupling other;
    ASSERT_TRUE(other.CopyListOfMeasurements(coupling));
    ASSERT_EQ(other.GetNumberOfMeasurements(), 5);
    EXPECT_EQ(static_cast<CBMoveMeasurement*>(other.GetMeasurementAt(2))->GetMeasurementCoupling(), &other);
    EXPECT_EQ(static_cast<CBDialGaugeMeasurement*>(other.GetMeasurementAt(0))
                  ->GetRAxial(CBDialGaugeBase::READING_POSITION_1),
        0.5);
    EXPECT_EQ(other.GetMeasurementAt(1)->GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL);
}

TEST_F(CouplingNewKindsTest, FixedMovePointResults)
{
    CBCoupling coupling;
    NewKindsSignals modified(coupling);
    coupling.RemoveFixedMovePointResults();
    EXPECT_EQ(modified.count, 0);
    coupling.SetFixedMovePointResults({ 0.1, k4test::kUndefined }, { 0.2, 0.004 }, 0.3, 0.4);
    EXPECT_EQ(modified.count, 1);
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_X), 0.1);
    EXPECT_EQ(coupling.GetFixedMovePointAngle(DIRECTION_X), 0.0); // undefined keeps it
    EXPECT_EQ(coupling.GetFixedMovePointAngle(DIRECTION_Y), 0.004);
    EXPECT_EQ(coupling.GetFixedMovePointSensorOffset(DIRECTION_Y), 0.4);
    coupling.SetFixedMovePointResults({ 0.1, k4test::kUndefined }, { 0.2, 0.004 }, 0.3, 0.4);
    EXPECT_EQ(modified.count, 1);

    coupling.SetInitShaftResultsForMoveMeasurement({ k4test::kUndefined, 0.5 }, { 0.6, 0.7 });
    EXPECT_EQ(modified.count, 1);
    EXPECT_EQ(coupling.GetInitShaftOffset(DIRECTION_X), k4test::kUndefined);
    EXPECT_EQ(coupling.GetInitShaftAngle(DIRECTION_Y), 0.7);
    coupling.RemoveInitShaftResultsForMoveMeasurement();
    EXPECT_EQ(coupling.GetInitShaftOffset(DIRECTION_X), 0.0);

    CBCoupling copy(&coupling, nullptr, "copy", true);
    EXPECT_EQ(copy.GetFixedMovePointSensorOffset(DIRECTION_X), 0.3);

    coupling.RemoveAllMeasurements();
    EXPECT_EQ(coupling.GetFixedMovePointOffset(DIRECTION_Y), 0.0);
    EXPECT_EQ(coupling.GetFixedMovePointSensorOffset(DIRECTION_X), 0.0);
}
