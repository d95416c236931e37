/*
 * Tests for CBValue, a number kept in an internal unit and shown, entered, rounded, compared and
 * signalled in the unit the current UnitSettings pick for its representation. Each test sets
 * fields of the fixture's settings, builds values, and checks what the getters report in the
 * display unit against what GetValue keeps internally. The tables pair a representation and a unit
 * choice with an internal number and the expected display number, fixed string and free string.
 * Settings must be set before a value is built or assigned, because assignment and entry take the
 * entry unit from the settings at that moment.
 */
#include "basemodel/CBValue.h"
#include "tests/support/UnitSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"
#include <cmath>
#include <string>

namespace {

using k4test::kUndefined;

using R = CBBaseValue::ERepresentation;

// Gives each test its own UnitSettings; tests change its distance, temperature and angle fields
// through operator-> and every CBValue built afterwards reads them.
class ValueTest : public testing::Test {
protected:
    k4test::UnitSettings settings;
};

// Counts signalModified() of a value.
struct ValueModifiedCounter {
    // The lambda captures this, so the counter must stay where it was built; the destructor
    // disconnects so the lambda cannot run after the count is gone.
    explicit ValueModifiedCounter(CBBaseValue& value)
        : connection(QObject::connect(&value, &CBBaseValue::signalModified, [this] { ++count; }))
    {
    }
    ~ValueModifiedCounter() { QObject::disconnect(connection); }
    QMetaObject::Connection connection;
    int count = 0;
};

// Sets the representation before assigning, because assignment derives the entry unit from the
// representation. The caller owns the returned value and wraps it in a unique_ptr.
CBValue* MakeValue(R representation, double internal)
{
    auto* value = new CBValue;
    value->SetRepresenting(representation);
    *value = internal;
    return value;
}

} // namespace

// A default value is a distance with the undefined number; both string forms show the "---" marker
// while the entered string stays empty and the automatic precision is 0.
TEST_F(ValueTest, NewValueIsUndefined)
{
    CBValue value;
    EXPECT_EQ(value.GetValue(), kUndefined);
    EXPECT_FALSE(value.IsDefined());
    EXPECT_EQ(value.GetString(true), QString("---"));
    EXPECT_EQ(value.GetString(false), QString("---"));
    EXPECT_EQ(value.GetEnteredString(), QString(""));
    EXPECT_EQ(value.GetPrecision(), 0);
    EXPECT_EQ(value.GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);
    EXPECT_EQ(value.GetUnit(), 13);
    EXPECT_EQ(value.GetClassID(), 329000);
    EXPECT_EQ(CBBaseValue::EMPTY_STRING, QString("---"));
    EXPECT_EQ(CBBaseValue::EMPTY_CHAR, QString("-"));
}

// Each case sets all three unit choices, then checks the converted number, the fixed-precision
// string and the free string. Example: 25.4 internal as a distance in inch settings gives 1.0,
// fixed "1.000", free "1". As an angle, 1.0 in mm-per-metre settings gives tan(1 degree) * 1000,
// about 17.4551, fixed to one decimal "17.5".
TEST_F(ValueTest, DisplaysInTheUnitOfTheSettings)
{
    struct Case {
        const char* name;
        R representation;
        CJXUnit::ESystemDistanceUnit distance;
        CJXUnit::ETemperatureUnit temperature;
        CJXUnit::EAngleUnit angle;
        double internal;
        double unitValue;
        const char* fixed;
        const char* free;
    } cases[] = {
        { "inch", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 25.4, 1.0, "1.000", "1" },
        { "mm", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 25.4, 25.4, "25", "25.4" },
        { "thou inch", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_INCH_THOU, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 50.8, 2.0, "2.000", "2" },
        { "mils", R::REPRESENTATION_MILI_DISTANCE, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 0.0254, 1.0, "1.0", "1" },
        { "small mm", R::REPRESENTATION_MILI_DISTANCE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 0.0254, 0.0254, "0.03", "0.0254" },
        { "hundredths", R::REPRESENTATION_HUNDREDTH_MM, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 0.0254, 2.54, "3", "2.54" },
        { "hundredths in thou", R::REPRESENTATION_HUNDREDTH_MM, CJXUnit::SYSTEM_INCH_THOU,
            CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE, 0.0508, 2.0, "2", "2" },
        { "fahrenheit", R::REPRESENTATION_TEMPERATURE, CJXUnit::SYSTEM_METRIC,
            CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_DEGREE, 20.0, 68.0, "68.0", "68" },
        { "celsius", R::REPRESENTATION_TEMPERATURE, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 20.0, 20.0, "20.0", "20" },
        { "delta fahrenheit", R::REPRESENTATION_TEMPERATURE_DIFFERENCE, CJXUnit::SYSTEM_METRIC,
            CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_DEGREE, 10.0, 18.0, "18.0", "18" },
        { "radians", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_RAD, 90.0, M_PI / 2, "1.57", "1.5708" },
        { "seconds", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_SECOND, 0.5, 1800.0, "1800.0", "1800" },
        { "milliradians", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_MRAD, 180.0, 1000.0 * M_PI, "3141.6", "3141.59" },
        { "mm per m", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_MM_PER_M, 1.0, std::tan(M_PI / 180) * 1000, "17.5", "17.4551" },
        { "plain number", R::REPRESENTATION_NONE, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_FAHRENHEIT,
            CJXUnit::ANGLE_RAD, 1234.5, 1234.5, "1234", "1234.5" },
        { "tiny negative", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, -0.0000004, -0.0000004, "0", "0" },
        { "negative rounding to zero", R::REPRESENTATION_MILI_DISTANCE, CJXUnit::SYSTEM_METRIC,
            CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE, -0.004, -0.004, "0.00", "-0.004" },
        { "undefined in inch", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_INCH_MILS,
            CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE, kUndefined, kUndefined, "---", "---" },
    };
    // Settings change before MakeValue, so each value is built under its own case's units.
    for (const Case& c : cases) {
        settings->distance = c.distance;
        settings->temperature = c.temperature;
        settings->angle = c.angle;
        std::unique_ptr<CBValue> value(MakeValue(c.representation, c.internal));
        EXPECT_NEAR(value->GetUnitValue(), c.unitValue, 1e-9) << c.name;
        EXPECT_EQ(value->GetString(true), QString(c.fixed)) << c.name;
        EXPECT_EQ(value->GetString(false), QString(c.free)) << c.name;
        EXPECT_EQ(value->GetValue(), c.internal) << c.name; // display never touches the number
    }
}

// In inch settings the small-distance representations round the displayed mils. HALF rounds to the
// nearest half mil: 0.2 -> 0, 0.3 -> 0.5, 0.74 -> 0.5, 0.76 -> 1.0. ROUNDED rounds to one decimal:
// 1.24 -> 1.2 and -1.26 -> -1.3. MILI_DISTANCE shows 1.24 as is.
TEST_F(ValueTest, SmallDistancesRoundInThousandths)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    struct Case {
        R representation;
        double mils;
        double shown;
    } cases[] = {
        { R::REPRESENTATION_MILI_DISTANCE_HALF, 0.2, 0.0 },
        { R::REPRESENTATION_MILI_DISTANCE_HALF, 0.3, 0.5 },
        { R::REPRESENTATION_MILI_DISTANCE_HALF, 0.76, 1.0 },
        { R::REPRESENTATION_MILI_DISTANCE_HALF, 0.74, 0.5 },
        { R::REPRESENTATION_MILI_DISTANCE_HALF, -0.3, -0.5 },
        { R::REPRESENTATION_MILI_DISTANCE_HALF, 12.9, 13.0 },
        { R::REPRESENTATION_MILI_DISTANCE_ROUNDED, 1.24, 1.2 },
        { R::REPRESENTATION_MILI_DISTANCE_ROUNDED, -1.26, -1.3 },
        { R::REPRESENTATION_MILI_DISTANCE, 1.24, 1.24 },
    };
    for (const Case& c : cases) {
        // The table is written in mils, so Mils2Mm turns each entry into the internal number
        // first.
        std::unique_ptr<CBValue> value(MakeValue(c.representation, CJXUnit::Mils2Mm(c.mils)));
        EXPECT_NEAR(value->GetUnitValue(), c.shown, 1e-9) << c.representation << " " << c.mils;
    }

    // Rounding to the shown decimals follows a fixed precision too.
    std::unique_ptr<CBValue> rounded(
        MakeValue(R::REPRESENTATION_MILI_DISTANCE_ROUNDED, CJXUnit::Mils2Mm(1.2345)));
    rounded->SetPrecision(3); // two decimals in mils
    // With the fixed precision, 1.2345 mils rounds to 1.23 and not to the one-decimal 1.2 the
    // automatic rounding would give.
    EXPECT_NEAR(rounded->GetUnitValue(), 1.23, 1e-9);
    EXPECT_EQ(rounded->GetString(true), QString("1.23"));

    // In metric settings none of them rounds.
    settings->distance = CJXUnit::SYSTEM_METRIC;
    // In metric settings HALF leaves 0.013 as it is, with no half-step rounding.
    std::unique_ptr<CBValue> half(MakeValue(R::REPRESENTATION_MILI_DISTANCE_HALF, 0.013));
    EXPECT_DOUBLE_EQ(half->GetUnitValue(), 0.013);
}

// An entry is a number in the unit the settings show, stored converted to the internal unit, along
// with the matching entry-unit code and the typed text. Examples: 2 inches becomes 50.8, 212 F
// becomes 100, a 9 F difference becomes 5, 3600 seconds becomes 1, and 1000 in
// ANGLE_PER_THOUSAND_THOU becomes 45.
TEST_F(ValueTest, EntriesAreStoredInTheInternalUnit)
{
    struct Case {
        const char* name;
        R representation;
        CJXUnit::ESystemDistanceUnit distance;
        CJXUnit::ETemperatureUnit temperature;
        CJXUnit::EAngleUnit angle;
        double entry;
        double internal;
        int unit;
    } cases[] = {
        { "inch", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 2.0, 50.8, 16 },
        { "mm", R::REPRESENTATION_DISTANCE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 2.0, 2.0, 13 },
        { "thou", R::REPRESENTATION_MILI_DISTANCE_HALF, CJXUnit::SYSTEM_INCH_THOU,
            CJXUnit::TEMPERATURE_CELSIUS, CJXUnit::ANGLE_DEGREE, 1.0, 0.0254, 15 },
        { "hundredths", R::REPRESENTATION_HUNDREDTH_MM, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_DEGREE, 254.0, 2.54, 17 },
        { "fahrenheit", R::REPRESENTATION_TEMPERATURE, CJXUnit::SYSTEM_METRIC,
            CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_DEGREE, 212.0, 100.0, 5 },
        { "delta fahrenheit", R::REPRESENTATION_TEMPERATURE_DIFFERENCE, CJXUnit::SYSTEM_METRIC,
            CJXUnit::TEMPERATURE_FAHRENHEIT, CJXUnit::ANGLE_DEGREE, 9.0, 5.0, 5 },
        { "seconds", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_SECOND, 3600.0, 1.0, 7 },
        { "milliradians", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_MRAD, 1000.0 * M_PI, 180.0, 8 },
        { "per thousand", R::REPRESENTATION_ANGLE, CJXUnit::SYSTEM_METRIC, CJXUnit::TEMPERATURE_CELSIUS,
            CJXUnit::ANGLE_PER_THOUSAND_THOU, 1000.0, 45.0, 11 },
        { "plain", R::REPRESENTATION_NONE, CJXUnit::SYSTEM_INCH_MILS, CJXUnit::TEMPERATURE_FAHRENHEIT,
            CJXUnit::ANGLE_RAD, 7.0, 7.0, 0 },
    };
    for (const Case& c : cases) {
        settings->distance = c.distance;
        settings->temperature = c.temperature;
        settings->angle = c.angle;
        CBValue value;
        value.SetRepresenting(c.representation);
        // The number is given in the display unit and the text is kept as typed; GetUnitValue at
        // the end converts back to the entry.
        value.SetValueAndString(c.entry, "typed");
        EXPECT_NEAR(value.GetValue(), c.internal, 1e-9) << c.name;
        EXPECT_EQ(value.GetUnit(), c.unit) << c.name;
        EXPECT_EQ(value.GetEnteredString(), QString("typed")) << c.name;
        EXPECT_NEAR(value.GetUnitValue(), c.entry, 1e-9) << c.name;
    }
}

// Entering the undefined number drops the typed text and leaves an empty entered string.
// SetUndefined instead makes the text the "---" marker, as IsEqual shows.
TEST_F(ValueTest, UndefinedEntriesAndTexts)
{
    CBValue value;
    value.SetValueAndString(5.0, "5");
    value.SetValueAndString(kUndefined, "12");
    EXPECT_FALSE(value.IsDefined());
    EXPECT_EQ(value.GetEnteredString(), QString(""));
    EXPECT_TRUE(value.IsEqual(kUndefined, "")); // the typed text is dropped

    value.SetValueAndString(5.0, "5");
    value.SetUndefined();
    EXPECT_FALSE(value.IsDefined());
    EXPECT_TRUE(value.IsEqual(kUndefined, "---"));
    EXPECT_EQ(value.GetUndefinedString(), QString("---"));
}

// "1/2" entered in inch settings is stored as 12.7 and shown as typed only while the settings
// still give the same entry unit. After the switch to metric the entered string becomes the number
// itself.
TEST_F(ValueTest, TypedTextShowsUntilTheUnitsChange)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBValue value;
    value.SetValueAndString(0.5, "1/2");
    EXPECT_EQ(value.GetEnteredString(), QString("1/2"));
    EXPECT_DOUBLE_EQ(value.GetValue(), 12.7);

    settings->distance = CJXUnit::SYSTEM_METRIC;
    EXPECT_EQ(value.GetEnteredString(), QString("12.7"));

    // Without a typed text the number is shown; a plain number keeps its text.
    value = 3.25;
    // Plain assignment clears the typed text, so the entered string is the number.
    EXPECT_EQ(value.GetEnteredString(), QString("3.25"));
    CBValue plain;
    plain.SetRepresenting(CBBaseValue::REPRESENTATION_NONE);
    plain.SetValueAndString(4.0, "four");
    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    // A REPRESENTATION_NONE value keeps "four" after a distance change, since no unit is involved.
    EXPECT_EQ(plain.GetEnteredString(), QString("four"));
}

// Counts signalModified emissions for assignments, entries, NaN input and destruction. The
// emission counts assume the entry unit from earlier in this test: the default one, then inch.
TEST_F(ValueTest, ChangeSignals)
{
    CBValue value;
    value = 10.0;
    {
        ValueModifiedCounter counter(value);
        value = 10.0;
        // Same number and same entry unit give no emission; a new number gives at least two, so
        // only a lower bound is checked.
        EXPECT_EQ(counter.count, 0) << "same number and unit";
        value = 11.0;
        EXPECT_GE(counter.count, 2);
    }
    {
        // The entry unit changes (mm -> inch) and then the number.
        settings->distance = CJXUnit::SYSTEM_INCH_MILS;
        ValueModifiedCounter counter(value);
        // Entering under inch settings changes the entry unit and then the number, giving one
        // emission for each.
        value.SetValueAndString(1.0, "1");
        EXPECT_EQ(counter.count, 2);
        value.SetValueAndString(1.0, "1");
        EXPECT_EQ(counter.count, 2) << "an unchanged entry emits nothing";
        value.SetValueAndString(1.0, "1.0");
        // Only the text differs from the stored entry, so only one emission follows.
        EXPECT_EQ(counter.count, 3) << "a new text alone emits once";
    }
    {
        // A NaN never equals the stored number.
        ValueModifiedCounter counter(value);
        // NaN compares unequal to everything, so the IfNeeded check never finds a match and both
        // calls emit, one each.
        value.SetValueAndStringIfNeeded(std::nan(""), "1.0");
        value.SetValueAndStringIfNeeded(std::nan(""), "1.0");
        EXPECT_EQ(counter.count, 2);
    }
    {
        int destroyed = 0;
        auto* doomed = new CBValue;
        QObject::connect(doomed, &CBBaseValue::signalModified, [&] { ++destroyed; });
        // Deleting the value emits signalModified once, so listeners hear of it before the object
        // is gone.
        delete doomed;
        EXPECT_EQ(destroyed, 1);
    }
    // Connections name the number signal with the system's alias.
    CBValue source;
    // The string-based signature lookup uses the DOUBLE type name, so SIGNAL connections must
    // spell it that way and not as double.
    EXPECT_GE(source.metaObject()->indexOfSignal("signalValueChanged(DOUBLE)"), 0);
    EXPECT_GE(source.metaObject()->indexOfSignal("signalValueChanged(QString)"), 0);
    EXPECT_TRUE(
        QObject::connect(&source, SIGNAL(signalValueChanged(DOUBLE)), &value, SIGNAL(signalModified())));
}

// Shows which setters change the entry unit: SetValue leaves it, plain assignment resets it to the
// code for the internal unit, and the display still follows the settings.
TEST_F(ValueTest, SetValueAndAssignment)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBValue value;
    value.SetValueAndString(1.0, "1");
    ASSERT_EQ(value.GetUnit(), 16);

    // The entry unit stays 16, so the entered string shows 50.8 mm back as 2 inches.
    value.SetValue(50.8); // internal unit, entry unit untouched
    EXPECT_EQ(value.GetValue(), 50.8);
    EXPECT_EQ(value.GetUnit(), 16);
    EXPECT_EQ(value.GetEnteredString(), QString("2"));

    value = 25.4; // internal unit; the entry unit becomes the internal one
    EXPECT_EQ(value.GetUnit(), 13);
    // The entry unit is now 13, yet the fixed string is still in inches, because display follows
    // the settings and not the entry unit.
    EXPECT_EQ(value.GetString(true), QString("1.000"));

    CBValue angle;
    angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    angle = 30.0;
    // The code assignment gives depends on the representation: 6 for an angle, 4 for a temperature
    // difference.
    EXPECT_EQ(angle.GetUnit(), 6);
    CBValue temperature;
    temperature.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE_DIFFERENCE);
    temperature = 3.0;
    EXPECT_EQ(temperature.GetUnit(), 4);
}

// IsEqual matches the number, the exact text and the entry unit the current settings would give.
// Switching to inch settings makes the same pair unequal.
TEST_F(ValueTest, IsEqualNeedsTheCurrentEntryUnit)
{
    CBValue value;
    value.SetValueAndString(1.0, "1");
    EXPECT_TRUE(value.IsEqual(1.0, "1"));
    EXPECT_FALSE(value.IsEqual(1.0, "1.0"));
    EXPECT_FALSE(value.IsEqual(1.5, "1"));
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    EXPECT_FALSE(value.IsEqual(1.0, "1"));

    // The value's own angle unit is not what an entry is checked against.
    settings->angle = CJXUnit::ANGLE_MRAD;
    CBValue angle;
    angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    angle.SetValueAndString(2.0, "2");
    // The angle's own unit is not part of the check, so the same entry still matches after
    // UseAngleUnit changes it.
    EXPECT_TRUE(angle.IsEqual(angle.GetValue(), "2"));
    angle.UseAngleUnit(CJXUnit::ANGLE_DEGREE);
    EXPECT_TRUE(angle.IsEqual(angle.GetValue(), "2"));
}

// Precision is stored once and read back adjusted to the display unit: one less in mils and one
// more for inch distances. So SetPrecision(0) reads -1 in mils, which gives full "1.500000" output
// and a zero bound.
TEST_F(ValueTest, Precision)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBValue small;
    small.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    small = CJXUnit::Mils2Mm(1.5);
    EXPECT_EQ(small.GetPrecision(), 1);
    small.SetPrecision(0);
    EXPECT_EQ(small.GetPrecision(), -1);
    EXPECT_EQ(small.GetString(true), QString("1.500000"));
    EXPECT_EQ(small.GetBoundForCurrentPrecision(), 0.0);

    CBValue distance;
    distance = 25.4;
    // Stored precision 2 reads 3 in inch, so "1.000", and the bound is half the last decimal:
    // 0.001 / 2 = 0.0005. In metric it reads 2 again, giving "25.40".
    distance.SetPrecision(2);
    EXPECT_EQ(distance.GetPrecision(), 3);
    EXPECT_EQ(distance.GetString(true), QString("1.000"));
    EXPECT_DOUBLE_EQ(distance.GetBoundForCurrentPrecision(), 0.0005);
    settings->distance = CJXUnit::SYSTEM_METRIC;
    EXPECT_EQ(distance.GetPrecision(), 2);
    EXPECT_EQ(distance.GetString(true), QString("25.40"));

    struct Case {
        R representation;
        CJXUnit::EAngleUnit angle;
        int automatic;
    } cases[] = {
        { R::REPRESENTATION_ANGLE, CJXUnit::ANGLE_RAD, 2 },
        { R::REPRESENTATION_ANGLE, CJXUnit::ANGLE_MM_PER_M, 1 },
        { R::REPRESENTATION_TEMPERATURE, CJXUnit::ANGLE_DEGREE, 1 },
        { R::REPRESENTATION_MILI_DISTANCE_ROUNDED, CJXUnit::ANGLE_DEGREE, 2 },
        { R::REPRESENTATION_HUNDREDTH_MM, CJXUnit::ANGLE_DEGREE, 0 },
        { R::REPRESENTATION_NONE, CJXUnit::ANGLE_DEGREE, 0 },
    };
    // Each case checks the automatic precision for a fresh value and then whether SetPrecision(4)
    // is kept; NONE and HUNDREDTH_MM stay at 0.
    for (const Case& c : cases) {
        settings->angle = c.angle;
        CBValue value;
        value.SetRepresenting(c.representation);
        EXPECT_EQ(value.GetPrecision(), c.automatic) << c.representation;
        value.SetPrecision(4);
        const bool shown = c.representation != R::REPRESENTATION_NONE
            && c.representation != R::REPRESENTATION_HUNDREDTH_MM;
        EXPECT_EQ(value.GetPrecision(), shown ? 4 : 0) << c.representation;
    }
}

// UseAngleUnit makes this value ignore the settings' angle unit until UseSystemAngleUnit restores
// it. SelectUnit reports the code for whichever unit is in force: 6, then 9.
TEST_F(ValueTest, OwnAngleUnitOverridesTheSettings)
{
    settings->angle = CJXUnit::ANGLE_MM_PER_M;
    CBValue angle;
    angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    angle = 1.0;
    EXPECT_DOUBLE_EQ(angle.GetUnitValue(), std::tan(M_PI / 180) * 1000);
    angle.UseAngleUnit(CJXUnit::ANGLE_DEGREE);
    EXPECT_DOUBLE_EQ(angle.GetUnitValue(), 1.0);
    EXPECT_EQ(angle.SelectUnit(), 6);
    angle.UseSystemAngleUnit();
    EXPECT_EQ(angle.SelectUnit(), 9);
}

// += and -= take the operand in the display unit. In inch settings, 25.4 + 1 inch = 50.8, then
// minus half an inch = 38.1, and the entry unit becomes the inch code 16.
TEST_F(ValueTest, ArithmeticInTheDisplayUnit)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBValue distance;
    distance = 25.4;
    distance += 1.0;
    EXPECT_DOUBLE_EQ(distance.GetValue(), 50.8);
    distance -= 0.5;
    EXPECT_DOUBLE_EQ(distance.GetValue(), 38.1);
    EXPECT_EQ(distance.GetUnit(), 16);

    settings->temperature = CJXUnit::TEMPERATURE_FAHRENHEIT;
    CBValue temperature;
    temperature.SetRepresenting(CBBaseValue::REPRESENTATION_TEMPERATURE);
    temperature = 20.0;
    temperature += 1.0;
    // One Fahrenheit degree added is 5/9 of a Celsius degree internally, so 20 becomes 20.5556.
    EXPECT_NEAR(temperature.GetValue(), 20.0 + 5.0 / 9.0, 1e-12);

    // The rounded small distances add to the unrounded number.
    CBValue half;
    half.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_HALF);
    half = CJXUnit::Mils2Mm(0.2);
    // HALF shows 0.2 mils as 0, but the sum starts from the stored 0.2, so the result is 1.2 mils
    // and not 1.0.
    half += 1.0;
    EXPECT_NEAR(CJXUnit::Mm2Mils(half.GetValue()), 1.2, 1e-9);

    CBValue undefinedOperand;
    undefinedOperand = 3.0;
    // An undefined operand, or an undefined value, gives an undefined result and not a number near
    // the undefined marker.
    undefinedOperand -= kUndefined;
    EXPECT_FALSE(undefinedOperand.IsDefined());
    CBValue undefined;
    undefined += 1.0;
    EXPECT_FALSE(undefined.IsDefined());
}

// Assignment copies the number, text, entry unit, representation, own angle unit and precision,
// but not the validator. The copy constructor and CopyValidator do take it. == counts precision
// too.
TEST_F(ValueTest, ComparisonAndCopy)
{
    int context = 0;
    auto validator = [](void*, void*, QString&) { return false; };
    CBValue source;
    source.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    source.UseAngleUnit(CJXUnit::ANGLE_RAD);
    source.SetValueAndString(1.0, "1");
    source.SetPrecision(3);
    source.SetValidateMethod(validator, &context);

    CBValue target;
    // The fresh target differs from source in representation, value and unit.
    EXPECT_TRUE(target != source);
    target = source;
    EXPECT_TRUE(target == source);
    EXPECT_FALSE(target != source);
    EXPECT_EQ(target.GetValue(), source.GetValue());
    EXPECT_EQ(target.GetEnteredString(), QString("1"));
    EXPECT_EQ(target.GetUnit(), 12);
    EXPECT_EQ(target.GetRepresenting(), CBBaseValue::REPRESENTATION_ANGLE);
    EXPECT_EQ(target.SelectUnit(), 12); // own angle unit copied
    EXPECT_EQ(target.GetPrecision(), 3);
    QString message;
    // The validator refuses everything, so true here means target has no validator.
    EXPECT_TRUE(target.Validate(message, 1.0)) << "assignment leaves the validator";

    // A difference in precision alone counts, and assignment copies it.
    target.SetPrecision(5);
    EXPECT_FALSE(target == source);
    EXPECT_TRUE(target != source);
    target = source;
    EXPECT_EQ(target.GetPrecision(), 3);

    // The copy constructor takes the validator along.
    CBValue copy(source);
    EXPECT_FALSE(copy.Validate(message, 1.0));
    EXPECT_TRUE(copy == source);
    target.CopyValidator(source);
    EXPECT_FALSE(target.Validate(message, 1.0));

    // Equal values assign nothing and emit nothing.
    ValueModifiedCounter counter(target);
    // Assigning an equal value writes nothing, so no signalModified reaches the counter.
    target = source;
    EXPECT_EQ(counter.count, 0);
}

// Validate returns true when no method is set. Otherwise it hands the method a pointer to a copy
// of the number plus the registered context. The method's writes through that pointer do not reach
// the value, and the message it appends is kept by the caller.
TEST_F(ValueTest, ValidationGetsACopyInTheDisplayUnit)
{
    struct Seen {
        double number = 0.0;
        void* context = nullptr;
    } seen;
    auto method = [](void* value, void* context, QString& message) {
        auto* self = static_cast<Seen*>(context);
        self->number = *static_cast<double*>(value);
        self->context = context;
        *static_cast<double*>(value) = 0.0;
        message += "refused";
        return false;
    };
    CBValue value;
    QString message = "x: ";
    EXPECT_TRUE(value.Validate(message, 3.0)) << "no method accepts";
    value.SetValidateMethod(method, &seen);
    EXPECT_FALSE(value.Validate(message, 3.5));
    EXPECT_EQ(seen.number, 3.5);
    EXPECT_EQ(seen.context, &seen);
    EXPECT_EQ(message, QString("x: refused"));
    EXPECT_FALSE(value.IsDefined()) << "validation never stores";
}

// SetUnit keeps the typed text only when the unit stays the same; another unit clears it and the
// number shows. SetUnit() with no argument takes the code the settings give, here 16.
TEST_F(ValueTest, BaseTextUnitAndRepresentation)
{
    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    CBValue value;
    value.SetValueAndString(2.0, "2");

    value.SetUnit(16);
    EXPECT_EQ(value.GetEnteredString(), QString("2")) << "same unit keeps the text";
    value.SetUnit(13);
    EXPECT_EQ(value.GetUnit(), 13);
    EXPECT_EQ(value.GetEnteredString(), QString("2")); // text cleared, number shown
    value.SetUnit();
    EXPECT_EQ(value.GetUnit(), 16);

    // Assigning a QString through the base class sets only the typed text; the unit stays.
    static_cast<CBBaseValue&>(value) = QString("two");
    EXPECT_EQ(value.GetEnteredString(), QString("two"));
    EXPECT_EQ(value.GetUnit(), 16);

    // Mili mode switches DISTANCE to MILI_DISTANCE and switches ROUNDED back to DISTANCE. An angle
    // keeps its representation either way.
    value.SetMiliUnitMode(true);
    EXPECT_EQ(value.GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    EXPECT_TRUE(value.GetMiliUnitMode());
    EXPECT_EQ(value.SelectDistanceUnit(), 15);
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE_ROUNDED);
    value.SetMiliUnitMode(false);
    EXPECT_EQ(value.GetRepresenting(), CBBaseValue::REPRESENTATION_DISTANCE);

    CBValue angle;
    angle.SetRepresenting(CBBaseValue::REPRESENTATION_ANGLE);
    angle.SetMiliUnitMode(true);
    EXPECT_EQ(angle.GetRepresenting(), CBBaseValue::REPRESENTATION_ANGLE);

    // Hundredths of a millimetre are entered in unit 0 by the unit setters.
    CBValue hundredths;
    hundredths.SetRepresenting(CBBaseValue::REPRESENTATION_HUNDREDTH_MM);
    hundredths.SetUnit();
    // Hundredths of a millimetre get code 0 from SetUnit(), not a code from the distance settings.
    EXPECT_EQ(hundredths.GetUnit(), 0);

    const QString text = "t";
    value.SetString(&text);
    EXPECT_EQ(value.GetEnteredString(), QString("t"));
    // A null pointer clears the typed text, so the entered string falls back to the free display
    // string.
    value.SetString(static_cast<const QString*>(nullptr));
    EXPECT_EQ(value.GetEnteredString(), value.GetString(false));
}

// GetStringAsEntered returns the typed text when it is a plain number typed in the current entry
// unit; otherwise it returns the fixed string. UsePrecisionAsEntered fixes the precision to the
// decimals typed, so "0.05" shows with two decimals whatever the automatic precision is. Each
// entry is checked in metric and in inch settings.
TEST_F(ValueTest, EnteredTolerancesShowWithTheDecimalsTyped)
{
    struct Case {
        CJXUnit::ESystemDistanceUnit unit;
        double number;
        const char* typed;
    } cases[] = {
        { CJXUnit::SYSTEM_METRIC, 0.5, "0.5" },
        { CJXUnit::SYSTEM_METRIC, 0.05, "0.05" },
        { CJXUnit::SYSTEM_METRIC, 1.25, "1.25" },
        { CJXUnit::SYSTEM_METRIC, 12.5, "12.5" },
        { CJXUnit::SYSTEM_INCH_MILS, 0.5, "0.5" },
        { CJXUnit::SYSTEM_INCH_MILS, 0.05, "0.05" },
        { CJXUnit::SYSTEM_INCH_MILS, 1.25, "1.25" },
        { CJXUnit::SYSTEM_INCH_MILS, 12.5, "12.5" },
    };
    for (const Case& c : cases) {
        // Names the case in every failure inside the loop, because the inner loop's messages only
        // carry the representation.
        SCOPED_TRACE(std::string(c.typed) + " in unit " + std::to_string(int(c.unit)));
        settings->distance = c.unit;
        // As a tolerance is kept: a small distance.
        CBValue value;
        value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        value.SetValueAndString(c.number, c.typed);
        EXPECT_EQ(value.GetStringAsEntered(), QString(c.typed));
        // A precision fixed to what was typed shows it as well.
        CBValue fixed(value);
        fixed.UsePrecisionAsEntered();
        EXPECT_EQ(fixed.GetString(true), QString(c.typed));
        for (CBBaseValue::ERepresentation representation :
            { CBBaseValue::REPRESENTATION_MILI_DISTANCE_ROUNDED, CBBaseValue::REPRESENTATION_DISTANCE }) {
            CBValue other;
            other.SetRepresenting(representation);
            other.SetValueAndString(c.number, c.typed);
            other.UsePrecisionAsEntered();
            EXPECT_EQ(other.GetString(true), QString(c.typed)) << int(representation);
            EXPECT_NEAR(other.GetUnitValue(), c.number, 1e-9) << int(representation);
        }
        // A copy, as the tolerance takes it, shows the same.
        CBValue copy;
        copy.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
        // Assignment carries the typed text, so the copy still shows it as entered.
        copy = value;
        EXPECT_EQ(copy.GetStringAsEntered(), QString(c.typed));
    }

    // Typed in another unit, or no plain number: the fixed form.
    settings->distance = CJXUnit::SYSTEM_METRIC;
    CBValue value;
    value.SetRepresenting(CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    value.SetValueAndString(0.5, "0.5");
    // The entry unit for the current settings now differs from the one used when typing, so the
    // typed text is not used.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    EXPECT_EQ(value.GetStringAsEntered(), value.GetString(true));
    // "1/2" is not a plain number, so the fixed form is shown here too.
    value.SetValueAndString(0.5, "1/2");
    EXPECT_EQ(value.GetStringAsEntered(), value.GetString(true));
    CBValue undefined;
    // With no text at all, the fixed form is used, which for an undefined value is the "---"
    // marker.
    EXPECT_EQ(undefined.GetStringAsEntered(), undefined.GetString(true));
}
