/*
 * Tests a manual measurement. A fresh one reports zero angle and zero offset in both directions
 * and checks as complete. Values set through a coupling value set are converted by its coupling
 * format. A conversion the value set refuses reports an error and stores nothing. A stored record
 * reads back equal. Each test builds its own measurement and value set, and the settings member
 * supplies the units that one test switches to degrees.
 */
#include "MeasurementTexts.h"
#include "ShaftSettings.h"
#include "basemodel/CBArchive.h"
#include "shaftmodel/measurements/CBManualMeasurement.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

class ManualMeasurementTest : public testing::Test {
protected:
    // Runs before each test, so GetLastError reads only codes raised by the current test.
    void SetUp() override { UseMeasurementTexts(); }
    // Holds the unit settings that the current-unit conversions read. Because each test gets a new
    // fixture, a change such as anglesInDegrees does not reach other tests.
    shafttest::ShaftSettings m_Settings;
};

TEST_F(ManualMeasurementTest, StartsAtZerosAndIsAlwaysComplete)
{
    CBManualMeasurement m;
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double value = 1.0;
        // Both getters succeed even when nothing was set, and they overwrite the 1.0 sentinel with
        // 0.
        EXPECT_TRUE(m.GetAngle(value, direction));
        EXPECT_EQ(value, 0.0);
        value = 1.0;
        EXPECT_TRUE(m.GetOffset(value, direction));
        EXPECT_EQ(value, 0.0);
    }
    // Reliability 3 and mode 5 are the values a new manual measurement reports, pinned here as
    // numbers.
    EXPECT_EQ(m.GetReliability(), 3);
    EXPECT_TRUE(m.Check());
    EXPECT_EQ(m.GetMeasurementMode(), 5);
    EXPECT_EQ(m.GetMeasurementType(), CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL);
}

TEST_F(ManualMeasurementTest, ValuesGoThroughTheValueSetsConversion)
{
    CBManualMeasurement m;
    CBBaseCoupling values;
    values.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    // The angle-offset format accepts both values, so both are converted and stored in the Y
    // direction.
    ASSERT_TRUE(values.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET));
    // Milliradians and millimetres as shown.
    ASSERT_TRUE(m.SetValues(0.5, 0.2, DIRECTION_Y, values));
    double value = 0;
    m.GetAngle(value, DIRECTION_Y);
    // Trace: 0.5 mrad divided by 1000 gives 0.0005 rad, and the 0.2 mm offset is stored unchanged.
    EXPECT_NEAR(value, 0.0005, 1e-12);
    m.GetOffset(value, DIRECTION_Y);
    EXPECT_NEAR(value, 0.2, 1e-12);
    m.GetAngle(value, DIRECTION_X);
    EXPECT_EQ(value, 0.0); // the other direction stays

    // An angle-only format leaves the offset undefined: stored as 0.
    CBBaseCoupling angleOnly;
    angleOnly.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    ASSERT_TRUE(angleOnly.SetCouplingFormat(CBBaseCoupling::CF_ANGLE));
    // CF_ANGLE carries no offset, so the 0.7 is dropped. The 1.0 mrad angle gives 0.001 rad.
    ASSERT_TRUE(m.SetValues(1.0, 0.7, DIRECTION_X, angleOnly));
    m.GetAngle(value, DIRECTION_X);
    EXPECT_NEAR(value, 0.001, 1e-12);
    m.GetOffset(value, DIRECTION_X);
    EXPECT_EQ(value, 0.0);

    // In current units with angles shown in degrees.
    m_Settings->anglesInDegrees = true;
    // With degrees shown, 1.0 is read as one degree, so the stored angle is pi/180, about 0.01745
    // rad.
    ASSERT_TRUE(m.SetValuesInCurrentUnits(1.0, 0.1, DIRECTION_X, values));
    m.GetAngle(value, DIRECTION_X);
    EXPECT_NEAR(value, M_PI / 180.0, 1e-12);

    // Clearing resets both directions, so the Y angle set earlier to 0.0005 reads 0 again.
    m.ClearMeasurementData();
    m.GetAngle(value, DIRECTION_Y);
    EXPECT_EQ(value, 0.0);
}

TEST_F(ManualMeasurementTest, ARefusedConversionPassesTheValueSetsErrorOn)
{
    CBManualMeasurement m;
    CBBaseCoupling values;
    values.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    // The gap-offset format needs a defined diameter, so with none the value set refuses the
    // conversion.
    ASSERT_TRUE(values.SetCouplingFormat(CBBaseCoupling::CF_GAP_OFFSET));
    values.GetDiameter().SetUndefined();
    EXPECT_FALSE(m.SetValues(0.1, 0.1, DIRECTION_X, values));
    // The refusal is reported as the measurement's own error, not as an error propagated on the
    // value set.
    EXPECT_EQ(m.GetLastError(false), 301030);
    EXPECT_EQ(values.GetLastPropagatedError(false), 0);

    // A gap beyond the diameter.
    values.SetDiameter(10, "10");
    // A gap of 20 against a diameter of 10 is refused with a different code, and no angle is
    // stored.
    EXPECT_FALSE(m.SetValues(20, 0.1, DIRECTION_X, values));
    EXPECT_EQ(m.GetLastError(true), 301038);
    double value = 1;
    m.GetAngle(value, DIRECTION_X);
    EXPECT_EQ(value, 0.0);
}

TEST_F(ManualMeasurementTest, RecordRoundTripAndCoupling)
{
    CBCoupling coupling;
    CBBaseMeasurement* added = coupling.AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, false);
    ASSERT_TRUE(added);
    // The cast is valid because the manual type was asked for. The coupling keeps the added
    // measurement.
    auto* stored = static_cast<CBManualMeasurement*>(added);
    CBBaseCoupling values;
    values.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    ASSERT_TRUE(values.SetCouplingFormat(CBBaseCoupling::CF_ANGLE_OFFSET));
    ASSERT_TRUE(stored->SetValues(0.3, -0.04, DIRECTION_X, values));
    ASSERT_TRUE(stored->SetValues(-0.2, 0.06, DIRECTION_Y, values));

    k4test::RecordFile file;
    // Store returns 0 when writing succeeded. The four bytes after the first four hold the class
    // ID.
    ASSERT_EQ(file.Store([&](CBArchive& a) { EXPECT_TRUE(stored->Serialize(a)); }), 0);
    EXPECT_EQ(file.Bytes().mid(4, 4), QByteArray::fromHex("000518b0")); // 334000
    CBManualMeasurement read;
    ASSERT_EQ(file.Load([&](CBArchive& a) { EXPECT_TRUE(read.Serialize(a)); }), 0);
    // Copying from the read measurement and comparing the copy with the stored one checks both the
    // record round trip and the copy. Exact equality holds because the record keeps the doubles
    // unchanged.
    CBManualMeasurement copy(&read);
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double a = 0;
        double b = 0;
        stored->GetOffset(a, direction);
        copy.GetOffset(b, direction);
        EXPECT_EQ(a, b);
        stored->GetAngle(a, direction);
        copy.GetAngle(b, direction);
        EXPECT_EQ(a, b);
    }
}
