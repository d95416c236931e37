/*
 * Tests CBValidator's range checks, the messages it builds when a value falls outside, its unit
 * conversions and its standard validation callbacks. Bounds are kept in internal units
 * (millimetres, Celsius, degrees) and converted to the unit the installed settings report, so each
 * case sets its units first. The fixture's texts 178 to 181 print their number and both converted
 * bounds, showing which ends the check included and where the limits went.
 */
#include "basemodel/CBValidator.h"
#include "basemodel/CBValue.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

namespace {

using V = CBValidator;

// Each range text shows which text it is and where the bounds went.
class ValidatorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The text number follows the included ends: 181 for both, 180 for the minimum only, 179
        // for the maximum only, 178 for neither; 389 marks a missing number and 3216 the undefined
        // marker.
        k4test::UseEnglishTexts({ { 178, "178[%1;%2]" }, { 179, "179[%1;%2]" }, { 180, "180[%1;%2]" },
            { 181, "181[%1;%2]" }, { 389, "no value" }, { 3216, "undefined" } });
    }

    k4test::UnitSettings settings;
};

} // namespace

TEST_F(ValidatorTest, PlainRangeTest)
{
    // The flags decide whether min and max count as inside: 0 fails with an open minimum, 1 passes
    // with a closed maximum.
    EXPECT_FALSE(V::IsInRange(0.0, 0.0, 1.0, false, true));
    EXPECT_TRUE(V::IsInRange(0.0, 0.0, 1.0, true, true));
    EXPECT_FALSE(V::IsInRange(1.0, 0.0, 1.0, true, false));
    EXPECT_TRUE(V::IsInRange(1.0, 0.0, 1.0, false, true));
    EXPECT_TRUE(V::IsInRange(0.5, 0.0, 1.0, false, false));
    EXPECT_FALSE(V::IsInRange(-0.1, 0.0, 1.0, true, true));
}

TEST_F(ValidatorTest, NamedRangeMessages)
{
    // -999.666 is accepted unchecked as the undefined marker; the unknown range ERange(10) rejects
    // 1.0 but accepts 0.0 and writes no message either way.
    struct Case {
        const char* name;
        CJXUnit::ESystemDistanceUnit distance;
        CJXUnit::EAngleUnit angle;
        double value;
        V::ERange range;
        bool minIncluded;
        bool maxIncluded;
        bool accepted;
        const char* message;
    } cases[] = {
        { "coordinate", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 2000000.0, V::RANGE_BDOUBLE, true,
            true, false, "181[-1000000;1000000]" },
        { "diameter", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 0.5, V::RANGE_DIMENSION_POSITIVE, true,
            true, false, "181[1;100000]" },
        { "diameter inch", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::ANGLE_DEGREE, 0.02,
            V::RANGE_DIMENSION_POSITIVE, true, true, false, "181[0.040;4000.000]" },
        { "diameter inch ok", CJXUnit::SYSTEM_INCH_THOU, CJXUnit::ANGLE_DEGREE, 0.04,
            V::RANGE_DIMENSION_POSITIVE, true, true, true, "" },
        { "not negative", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::ANGLE_DEGREE, -1.0,
            V::RANGE_BDOUBLE_NOT_NEGATIVE, true, false, false, "180[0.000;40000.000]" },
        { "sag", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 1000.5, V::RANGE_DIMENSION_PRECISE, true,
            true, false, "181[-1000.00;1000.00]" },
        { "reading", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 0.0,
            V::RANGE_DIMENSION_PRECISE_NOT_NEGATIVE, false, true, false, "179[0.00;1000.00]" },
        { "precise positive inch", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::ANGLE_DEGREE, 10.0,
            V::RANGE_DIMENSION_PRECISE_POSITIVE, false, false, false, "178[40.0;40000.0]" },
        { "full turn", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 360.0, V::RANGE_ANGLE_0_360, true,
            false, false, "180[0.0;360.0]" },
        { "full turn rad", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_RAD, 6.3, V::RANGE_ANGLE_0_360, true, false,
            false, "180[0.00;6.28]" },
        { "half turn", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 180.0, V::RANGE_ANGLE_0_180, true, true,
            true, "" },
        { "lower half", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_MRAD, 1000.0, V::RANGE_ANGLE_90_270, true,
            true, false, "181[1570.8;4712.4]" },
        { "upper half", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_SECOND, 100.0, V::RANGE_ANGLE_180_360, true,
            true, false, "181[648000.0;1296000.0]" },
        { "undefined passes", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::ANGLE_DEGREE, -999.666,
            V::RANGE_DIMENSION_PRECISE, true, true, true, "" },
        { "no such range", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 1.0, V::ERange(10), true, true,
            false, "" },
        { "no such range at zero", CJXUnit::SYSTEM_METRIC, CJXUnit::ANGLE_DEGREE, 0.0, V::ERange(10), true,
            true, true, "" },
    };
    // Bounds and their precision follow the unit: the diameter range 1 to 100000 prints as 0.040
    // to 4000.000 in inches, and the precise range gets two decimals in millimetres.
    for (const Case& c : cases) {
        settings->distance = c.distance;
        settings->angle = c.angle;
        QString message = "Entry: ";
        // The message is appended to what the caller put there, so the "Entry: " prefix must
        // survive; the overload without a message must give the same verdict.
        EXPECT_EQ(V::IsInRange(c.value, c.range, message, c.minIncluded, c.maxIncluded), c.accepted)
            << c.name;
        EXPECT_EQ(message, QString("Entry: ") + c.message) << c.name;
        EXPECT_EQ(V::IsInRange(c.value, c.range, c.minIncluded, c.maxIncluded), c.accepted) << c.name;
    }
}

TEST_F(ValidatorTest, BoundsGivenInTheInternalUnit)
{
    // The caller passes bounds in internal units plus a representation; they are converted for
    // both the check and the message, while the value is taken as already in the display unit: 0
    // to 25.4 mm becomes 0 to 1.000 in, and 90° becomes 1.57 rad.
    struct Case {
        const char* name;
        CJXUnit::ESystemDistanceUnit distance;
        CJXUnit::ETemperatureUnit temperature;
        CJXUnit::EAngleUnit angle;
        CBBaseValue::ERepresentation representation;
        double value;
        double min;
        double max;
        bool accepted;
        const char* message;
    } cases[] = {
        // The number is compared unconverted: 50 °F lies in 32..212.
        { "fahrenheit inside", CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_DEGREE,
            CBBaseValue::REPRESENTATION_TEMPERATURE, 50.0, 0.0, 100.0, true, "" },
        { "fahrenheit below", CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_DEGREE,
            CBBaseValue::REPRESENTATION_TEMPERATURE, 20.0, 0.0, 100.0, false, "181[32.0;212.0]" },
        { "fahrenheit difference", CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_FAHRENHEIT,
            CJXUnit::ANGLE_DEGREE, CBBaseValue::REPRESENTATION_TEMPERATURE_DIFFERENCE, 20.0, 0.0, 10.0, false,
            "181[0.0;18.0]" },
        { "inch distance", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CBBaseValue::REPRESENTATION_DISTANCE, 5.0, 0.0, 25.4, false, "181[0.000;1.000]" },
        { "mils", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF, 30.0, 0.0, 0.254, false, "181[0.0;10.0]" },
        { "small mm", CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE,
            CBBaseValue::REPRESENTATION_MILI_DISTANCE, 0.3, 0.0, 0.254, false, "181[0.00;0.25]" },
        { "angle", CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_RAD,
            CBBaseValue::REPRESENTATION_ANGLE, 1.6, 0.0, 90.0, false, "181[0.00;1.57]" },
        { "plain", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_RAD,
            CBBaseValue::REPRESENTATION_NONE, 100000.0, 0.0, 100000.0, false, "181[0;100000]" },
        { "hundredths unconverted", CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, CBBaseValue::REPRESENTATION_HUNDREDTH_MM, 0.5, 1.0, 2.0, false,
            "181[1;2]" },
    };
    for (const Case& c : cases) {
        settings->distance = c.distance;
        settings->temperature = c.temperature;
        settings->angle = c.angle;
        QString message;
        // Only the REPRESENTATION_NONE case uses an open maximum, so 100000 at the limit is
        // rejected and the expected text changes from 181 to 180.
        const bool maxIncluded = c.representation != CBBaseValue::REPRESENTATION_NONE;
        EXPECT_EQ(
            V::IsInRange(c.value, c.min, c.max, message, true, maxIncluded, c.representation), c.accepted)
            << c.name;
        QString expected = c.message;
        if (!maxIncluded)
            expected.replace("181", "180");
        EXPECT_EQ(message, expected) << c.name;
    }
}

TEST_F(ValidatorTest, LimitsAndConversions)
{
    EXPECT_EQ(V::DIMENSION_MAX, 100000.0);
    EXPECT_EQ(V::DIMENSION_MIN, -100000.0);
    EXPECT_EQ(V::BDOUBLE_MIN, -1000000.0);
    EXPECT_EQ(V::DIMENSION_PRECISE_MIN_POSITIVE, 1.0);
    EXPECT_EQ(V::ANGLE_270, 270.0);
    EXPECT_EQ(V::DISPLAY_FORMAT, 'f');

    double min = 7.0, max = 8.0;
    // An unknown range leaves min and max exactly as passed in.
    V::GetMinMaxValues(V::ERange(10), min, max);
    EXPECT_EQ(min, 7.0);
    EXPECT_EQ(max, 8.0);

    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    V::GetMinMaxValues(V::RANGE_DIMENSION_PRECISE, min, max);
    EXPECT_EQ(min, -40000.0);
    EXPECT_EQ(max, 40000.0);
    // Plain distances convert mm to inches (25.4 → 1), precise ones to thousandths (0.0254 → 1);
    // metric leaves both unchanged.
    EXPECT_DOUBLE_EQ(V::DistanceInCurrentUnit(25.4), 1.0);
    EXPECT_DOUBLE_EQ(V::DistancePreciseInCurrentUnit(0.0254), 1.0);
    settings->distance = CJXUnit::SYSTEM_METRIC;
    EXPECT_EQ(V::DistanceInCurrentUnit(25.4), 25.4);
    EXPECT_EQ(V::DistancePreciseInCurrentUnit(0.0254), 0.0254);

    settings->temperature = CJXUnit::TEMPERATURE_FAHRENHEIT;
    // Temperatures get the offset, 100 °C → 212 °F, while differences get only the factor, 100 →
    // 180.
    EXPECT_DOUBLE_EQ(V::TemperatureInCurrentUnit(100.0), 212.0);
    EXPECT_DOUBLE_EQ(V::TemperatureDifferenceInCurrentUnit(100.0), 180.0);
    settings->angle = CJXUnit::ANGLE_PER_THOUSAND_MILS;
    EXPECT_DOUBLE_EQ(V::AngleInCurrentUnit(45.0), 1000.0);
    settings->angle = CJXUnit::ANGLE_DEGREE;
    EXPECT_EQ(V::AngleInCurrentUnit(45.0), 45.0);
}

TEST_F(ValidatorTest, StandardCallbacks)
{
    QString message = "old";
    // Unlike IsInRange, the callbacks replace the message, so "old" is gone; a null number fails
    // with the missing-value text.
    EXPECT_FALSE(V::ValidateDistance(nullptr, nullptr, message));
    EXPECT_EQ(message, QString("no value"));

    double number = 150000.0;
    message.clear();
    EXPECT_FALSE(V::ValidateDistance(&number, nullptr, message));
    EXPECT_EQ(message, QString("181[-100000;100000]"));
    number = -100000.0;
    // The range is closed, so exactly -100000 passes.
    EXPECT_TRUE(V::ValidateDistance(&number, nullptr, message));

    number = -999.666;
    message = "old";
    // The defined variant rejects the -999.666 marker and checks the wider ±1000000 range.
    EXPECT_FALSE(V::ValidateDistanceDefined(&number, nullptr, message));
    EXPECT_EQ(message, QString("undefined"));
    number = 2000000.0;
    message.clear();
    EXPECT_FALSE(V::ValidateDistanceDefined(&number, nullptr, message));
    EXPECT_EQ(message, QString("181[-1000000;1000000]"));

    // Installed on a value, the callback sees the entry in inches.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBValue value;
    value.SetValidateMethod(&V::ValidateDistance, nullptr);
    message.clear();
    // The value hands the callback millimetres: 3000 in is 76200 mm and passes, 4000 in is 101600
    // mm and fails, and the bounds print as 100000 / 25.4 = 3937.008 in.
    EXPECT_TRUE(value.Validate(message, 3000.0));
    EXPECT_FALSE(value.Validate(message, 4000.0));
    EXPECT_EQ(message, QString("181[-3937.008;3937.008]"));
}
