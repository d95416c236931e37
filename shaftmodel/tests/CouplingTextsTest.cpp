/*
 * Tests how CBBaseCoupling shows a coupling's two result values, how it names them and their
 * units, and what range its validators accept, across units, resolutions, coupling types and
 * formats. The texts are replaced by "T<n>" strings from UseCouplingTexts, so names and messages
 * can be compared with plain literals, and the bounds inside the messages stay visible. Each test
 * changes the shared settings member to pick the distance unit and the degree flag, then builds a
 * fresh set with Prepare. The unit must be chosen before Prepare, because Prepare converts its
 * millimetre sizes into whatever unit is current at that moment.
 */
#include "shaftmodel/tests/CouplingTexts.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBBaseCoupling.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Used in place of a value. The tests expect FormatResultUnitValues to hand it back unchanged, the
// text forms to show it as "---", and read-outs of it to fail.
const double CTU = -999.666;
using CT = CBBaseCoupling;

// A value set whose owner refuses long couplings.
class CouplingTextsShortSet : public CBBaseCoupling {
public:
    // Reads the double behind the pointer and accepts values up to and including 500.
    // DimensionValidators expects GetCouplingLength().Validate to pass its own message on at 600
    // and to accept 400, while the diameter check ignores this override.
    bool ValidateLength(void* value, QString& message) override
    {
        if (*static_cast<double*>(value) <= 500.0)
            return true;
        message = "too long";
        return false;
    }
};

} // namespace

// The fixture's settings member carries the distance unit and the degree flag that the coupling
// reads while formatting and validating.
class CouplingTextsTest : public testing::Test {
protected:
    // Installs the "T<n>" texts before each test, so every name and message the coupling builds
    // compares as a literal.
    void SetUp() override { shafttest::UseCouplingTexts(); }
    // The two CJXUnit setters change static state that outlives a single test; ValueNamesAndUnits
    // changes the unit, and this puts it back before the next test runs.
    void TearDown() override
    {
        CJXUnit::SetCouplingDegreesThanMRad(false);
        CJXUnit::SetCouplingFormatMRadUnit(CJXUnit::ANGLE_MRAD);
    }

    // A set of the type and format with D 100, Dl 80 and L 400 mm.
    static void Prepare(CBBaseCoupling& set, CT::ECouplingType type, CT::ECouplingFormat format)
    {
        // The type is set before the format. The ASSERT expects every type and format pair used
        // here to be accepted. Because Prepare returns void, a failure only ends the helper, not
        // the calling test.
        set.SetCouplingType(type);
        ASSERT_TRUE(set.SetCouplingFormat(format));
        // The sizes are given in millimetres and converted into the current unit. For example, at
        // inch mils the 100 mm diameter becomes 3937 mils, and the halved gap limit of 1968.5 in
        // FirstValueLimits comes from that.
        set.SetDiameter(CBValidator::DistanceInCurrentUnit(100.0), "");
        set.SetLeftDiameter(CBValidator::DistanceInCurrentUnit(80.0), "");
        set.SetCouplingLength(CBValidator::DistanceInCurrentUnit(400.0), "");
    }

    shafttest::ShaftSettings settings;
};

// Traced rows: 0.00123 rad is 1.23 mrad, so it shows as "1.2" at standard resolution and "1.23" at
// high. In degrees the same angle shows as "0.07" or "0.070". At inch mils both resolutions print
// "3.9" and "1.0", so resolution changes only the metric and degree texts here. The left offset is
// 0.296 mm, which shows as "0.30" in millimetres or, divided by 0.0254, as "11.7" mils.
TEST_F(CouplingTextsTest, ResultTextsByUnitsAndResolution)
{
    struct {
        CJXUnit::ESystemDistanceUnit unit;
        CT::EResolution resolution;
        bool degrees;
        CT::ECouplingType type;
        CT::ECouplingFormat format;
        double angle, offset;
        const char* first;
        const char* second;
    } const cases[] = {
        { CJXUnit::SYSTEM_METRIC, CT::RES_STANDARD, false, CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, 0.00123, 0.0,
            "1.2", "---" },
        { CJXUnit::SYSTEM_METRIC, CT::RES_HIGH, false, CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, 0.00123, 0.0,
            "1.23", "---" },
        // 0.00123 rad is 0.0704738 degrees.
        { CJXUnit::SYSTEM_METRIC, CT::RES_STANDARD, true, CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, 0.00123, 0.0,
            "0.07", "---" },
        { CJXUnit::SYSTEM_METRIC, CT::RES_HIGH, true, CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, 0.00123, 0.0,
            "0.070", "---" },
        // Gap 100 sin(0.001) mm = 3.937 mils; offset 0.0254 mm = 1 mil.
        { CJXUnit::SYSTEM_METRIC, CT::RES_STANDARD, false, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 0.001,
            0.0254, "0.10", "0.03" },
        { CJXUnit::SYSTEM_METRIC, CT::RES_HIGH, false, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 0.001, 0.0254,
            "0.100", "0.025" },
        { CJXUnit::SYSTEM_INCH_MILS, CT::RES_STANDARD, false, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 0.001,
            0.0254, "3.9", "1.0" },
        { CJXUnit::SYSTEM_INCH_MILS, CT::RES_HIGH, false, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 0.001, 0.0254,
            "3.9", "1.0" },
        { CJXUnit::SYSTEM_INCH_THOU, CT::RES_HIGH, false, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 0.001,
            -0.0254, "3.9", "-1.0" },
        // Angle and offset at the left coupling: 0.05 + 0.00123 * 200.
        { CJXUnit::SYSTEM_METRIC, CT::RES_STANDARD, false, CT::CT_SPACER, CT::CF_ANGLE_OFFSET_LEFT, 0.00123,
            0.05, "1.2", "0.30" },
        { CJXUnit::SYSTEM_INCH_MILS, CT::RES_STANDARD, false, CT::CT_SPACER, CT::CF_ANGLE_OFFSET_LEFT,
            0.00123, 0.05, "1.2", "11.7" },
        // Both angles: 0.000615 -+ 0.000125 rad.
        { CJXUnit::SYSTEM_METRIC, CT::RES_HIGH, false, CT::CT_SPACER, CT::CF_ANGLE_LEFT_ANGLE_RIGHT, 0.00123,
            0.05, "0.49", "0.74" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
            << c.format << " unit " << c.unit << " res " << c.resolution << " degrees " << c.degrees);
        // Must come before Prepare, whose size conversion reads the current unit.
        settings->distance = c.unit;
        settings->anglesInDegrees = c.degrees;
        CBBaseCoupling set;
        Prepare(set, c.type, c.format);
        set.SetResolution(c.resolution);
        // Angles are passed in radians and offsets in millimetres, both in direction Y only.
        set.SetAngle(c.angle, DIRECTION_Y);
        set.SetOffset(c.offset, DIRECTION_Y);

        // The outputs are pre-filled with "x", and the sign flags start opposite to each other, so
        // the test can tell that the call writes every output.
        QString first = "x";
        QString second = "x";
        bool firstNotNegative = false;
        bool secondNotNegative = true;
        ASSERT_TRUE(set.GetResultInCurrentUnits(
            DIRECTION_Y, first, second, firstNotNegative, secondNotNegative, RESULT_MEASURED));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_TRUE(firstNotNegative);
        // The expected flag is true only when a second value is shown and the offset is not
        // negative. The inch thou row with -0.0254 mm shows "-1.0" and expects false. The
        // single-angle rows show "---" and also expect false, even though their offset is 0.
        EXPECT_EQ(secondNotNegative, QString(c.second) != "---" && c.offset >= 0.0);

        double firstValue = 0.0;
        double secondValue = 0.0;
        // Clearing first shows that the double overload writes the text again, besides filling the
        // two numbers.
        first.clear();
        ASSERT_TRUE(set.GetResultInCurrentUnits(
            DIRECTION_Y, first, second, firstValue, secondValue, RESULT_MEASURED));
        EXPECT_EQ(first, c.first);
        double expectedFirst = 0.0;
        set.GetFirstValue(expectedFirst, DIRECTION_Y, 0);
        // The number equals the stored value, not the shown one. In the degree rows, 0.00123
        // prints as "0.07", yet firstValue stays equal to GetFirstValue.
        EXPECT_EQ(firstValue, expectedFirst); // stored form, not display
    }
}

TEST_F(CouplingTextsTest, ResultsThatPrintAsZeroShowNoMinus)
{
    // Every result screen and the feet screen's header read these texts.
    struct {
        CJXUnit::ESystemDistanceUnit unit;
        CT::ECouplingType type;
        CT::ECouplingFormat format;
        double angle, offset;
        const char* first;
        const char* second;
    } const cases[] = {
        // Gap 100 x -0.00004 = -0.004 mm, offset -0.004 mm.
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, -0.00004, -0.004, "0.00", "0.00" },
        // Just over half a hundredth keeps its sign.
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, -0.00006, -0.006, "-0.01", "-0.01" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, -0.00004, 0.0, "0.0", "---" },
        // -0.001 mm is -0.04 mils.
        { CJXUnit::SYSTEM_INCH_MILS, CT::CT_SHORT_FLEX, CT::CF_ANGLE_OFFSET, -0.00004, -0.001, "0.0", "0.0" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " unit " << c.unit << " " << c.angle << " " << c.offset);
        settings->distance = c.unit;
        settings->anglesInDegrees = false;
        CBBaseCoupling set;
        Prepare(set, c.type, c.format);
        set.SetResolution(CT::RES_STANDARD);
        set.SetAngle(c.angle, DIRECTION_Y);
        set.SetOffset(c.offset, DIRECTION_Y);
        QString first;
        QString second;
        // This overload returns only the two texts, without sign flags or numbers.
        ASSERT_TRUE(set.GetResultInCurrentUnits(DIRECTION_Y, first, second, RESULT_MEASURED));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
    }
}

TEST_F(CouplingTextsTest, DisplayNumbers)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBBaseCoupling set;
    Prepare(set, CT::CT_SPACER, CT::CF_ANGLE_OFFSET_RIGHT);
    double first = 0.0;
    double second = 0.0;
    set.FormatResultUnitValues(0.002, 0.254, first, second);
    EXPECT_DOUBLE_EQ(first, 2.0);
    EXPECT_NEAR(second, 10.0, 1e-12);
    // The CTU value passes through untouched instead of being scaled.
    set.FormatResultUnitValues(CTU, 0.254, first, second);
    EXPECT_EQ(first, CTU);
    // The flag is changed on a set that already exists; the expected degree result shows the
    // conversion reads the setting at call time.
    settings->anglesInDegrees = true;
    set.FormatResultUnitValues(0.002, CTU, first, second);
    EXPECT_DOUBLE_EQ(first, 0.002 * 180.0 / M_PI);
    EXPECT_EQ(second, CTU);

    // Format 6: both angles; outside the formats nothing.
    settings->anglesInDegrees = false;
    set.SetCouplingFormat(CT::CF_ANGLE_LEFT_ANGLE_RIGHT);
    // With both values as angles, the second is converted like the first: 0.003 rad becomes 3.0
    // mrad.
    set.FormatResultUnitValues(0.002, 0.003, first, second);
    EXPECT_DOUBLE_EQ(second, 3.0);
    QString firstText;
    QString secondText;
    // The resolution was never set, and 2 mrad prints with one decimal as in the
    // standard-resolution rows. The CTU value in second place prints as "---".
    set.FormatResultStrings(0.002, CTU, firstText, secondText);
    EXPECT_EQ(firstText, "2.0");
    EXPECT_EQ(secondText, "---");
}

// A read-out that cannot produce its values returns false, shows "---" for both texts, and leaves
// no error behind for the caller.
TEST_F(CouplingTextsTest, FailedReadOutsLeaveNoError)
{
    CBBaseCoupling set;
    set.SetCouplingType(CT::CT_SINGLE_PLAIN);
    set.SetCouplingFormat(CT::CF_ANGLE);
    // Prepare is not called, so this set has no diameters and only the CTU angle in direction X.
    set.SetAngle(CTU, DIRECTION_X);
    QString first = "x";
    QString second = "x";
    bool firstNotNegative = true;
    bool secondNotNegative = true;
    // The sign flags both start true; this test checks only the return value and the texts.
    EXPECT_FALSE(set.GetResultInCurrentUnits(
        DIRECTION_X, first, second, firstNotNegative, secondNotNegative, RESULT_MEASURED));
    EXPECT_EQ(first, "---");
    EXPECT_EQ(second, "---");
    double a = 0.0;
    double b = 0.0;
    EXPECT_FALSE(set.GetResultValues(DIRECTION_X, a, b, RESULT_MEASURED));

    // No diameter for the gap: Check records its message, the read-out
    // takes it back.
    set.SetCouplingFormat(CT::CF_GAP);
    // A gap needs the diameter, which this set lacks, so the read-out fails although the angle is
    // valid.
    set.SetAngle(0.001, DIRECTION_X);
    EXPECT_FALSE(set.GetResultValues(DIRECTION_X, a, b, RESULT_MEASURED));
    // After the failed read-out the test expects no propagated error, and the newest translator
    // history entry to have sub number 0.
    EXPECT_EQ(set.GetLastPropagatedError(false), 0);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetSubNumber(), 0);
    // The text overload must clean up in the same way.
    EXPECT_FALSE(set.GetResultInCurrentUnits(DIRECTION_X, first, second, RESULT_MEASURED));
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetSubNumber(), 0);

    // A spacer format needs its second value.
    CBBaseCoupling spacer;
    // For this spacer format the offset in X decides the result: CTU makes the read-out fail and
    // 0.1 lets it succeed.
    Prepare(spacer, CT::CT_SPACER, CT::CF_OFFSET_LEFT_OFFSET_RIGHT);
    spacer.SetOffset(CTU, DIRECTION_X);
    EXPECT_FALSE(spacer.GetResultValues(DIRECTION_X, a, b, RESULT_MEASURED));
    spacer.SetOffset(0.1, DIRECTION_X);
    EXPECT_TRUE(spacer.GetResultValues(DIRECTION_X, a, b, RESULT_MEASURED));
}

// Each format names its first and second value and their units. Formats with a single value give
// empty strings for the second name and unit.
TEST_F(CouplingTextsTest, ValueNamesAndUnits)
{
    struct {
        CT::ECouplingType type;
        CT::ECouplingFormat format;
        const char* first;
        const char* second;
        const char* firstUnit;
        const char* secondUnit;
    } const cases[] = {
        { CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, "T5", "", "T262", "" },
        { CT::CT_SINGLE_PLAIN, CT::CF_GAP, "T8", "", "T261", "" },
        { CT::CT_SHORT_FLEX, CT::CF_ANGLE_OFFSET, "T5", "T11", "T262", "T261" },
        { CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, "T8", "T11", "T261", "T261" },
        { CT::CT_SPACER, CT::CF_OFFSET_LEFT_OFFSET_RIGHT, "T13", "T12", "T261", "T261" },
        { CT::CT_SPACER, CT::CF_GAP_LEFT_GAP_RIGHT, "T9", "T10", "T261", "T261" },
        { CT::CT_SPACER, CT::CF_ANGLE_LEFT_ANGLE_RIGHT, "T3486", "T3485", "T262", "T262" },
        { CT::CT_SPACER, CT::CF_GAP_OFFSET_LEFT, "T8", "T11", "T261", "T261" },
        { CT::CT_SPACER, CT::CF_GAP_OFFSET_RIGHT, "T8", "T11", "T261", "T261" },
        { CT::CT_SPACER, CT::CF_ANGLE_OFFSET_LEFT, "T5", "T11", "T262", "T261" },
        { CT::CT_SPACER, CT::CF_ANGLE_OFFSET_RIGHT, "T5", "T11", "T262", "T261" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        CBBaseCoupling set;
        set.SetCouplingType(c.type);
        set.SetCouplingFormat(c.format);
        EXPECT_EQ(set.GetFirstValueName(), c.first);
        EXPECT_EQ(set.GetSecondValueName(), c.second);
        EXPECT_EQ(set.GetFirstValueUnitName(), c.firstUnit);
        EXPECT_EQ(set.GetSecondValueUnitName(), c.secondUnit);
    }

    CBBaseCoupling set;
    set.SetCouplingType(CT::CT_SHORT_FLEX);
    set.SetCouplingFormat(CT::CF_ANGLE_OFFSET);
    // Unit names follow the current settings: mils and the CJXUnit angle unit change both names,
    // and thou changes the offset unit again. TearDown resets the CJXUnit part.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CJXUnit::SetCouplingFormatMRadUnit(CJXUnit::SYSTEM_INCH_MILS);
    EXPECT_EQ(set.GetFirstValueUnitName(), "T3487");
    EXPECT_EQ(set.GetSecondValueUnitName(), "T260");
    settings->distance = CJXUnit::SYSTEM_INCH_THOU;
    EXPECT_EQ(set.GetSecondValueUnitName(), "T264");
    settings->anglesInDegrees = true;
    // The static check reads the same degree flag, and the angle unit name follows it.
    EXPECT_TRUE(CT::IsDegreesUnitsForAngleFormatInUse());
    EXPECT_EQ(set.GetFirstValueUnitName(), "T257");
}

// Angle limits lie at plus or minus half a right angle, about 785.398 mrad, for a short flex, and
// at a right angle, shown as 1570.8, for the spacer rows. The bound itself is refused: a gap of
// 50.0 against the halved 100 mm diameter fails while 49.9 passes. With Dl 80, the left gap fails
// at 80.0.
TEST_F(CouplingTextsTest, FirstValueLimits)
{
    struct {
        CJXUnit::ESystemDistanceUnit unit;
        CT::ECouplingType type;
        CT::ECouplingFormat format;
        double value;
        bool accepted;
        const char* message; // empty: not looked at
    } const cases[] = {
        // Half a right angle in milliradians on each side of a short flex.
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_ANGLE_OFFSET, 785.4, false,
            "T282 -785.398 785.398" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_ANGLE_OFFSET, -785.4, false, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_ANGLE_OFFSET, 785.3, true, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_ANGLE_OFFSET_LEFT, 1570.7, true, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_ANGLE_LEFT_ANGLE_RIGHT, 1570.8, false,
            "T282 -1570.8 1570.8" },
        // Gaps within the (halved) diameter, the left one for formats 5 and 7.
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 50.0, false, "T286 -50 50" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 49.9, true, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_CARDAN, CT::CF_GAP, 99.9, true, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_GAP_OFFSET_LEFT, 80.0, false, "T286 -80 80" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_GAP_LEFT_GAP_RIGHT, 79.9, true, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_GAP_OFFSET_RIGHT, 99.9, true, "" },
        // 100 mm are 3937 mils, halved 1968.5.
        { CJXUnit::SYSTEM_INCH_MILS, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 1968.0, true, "" },
        { CJXUnit::SYSTEM_INCH_MILS, CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, 1969.0, false,
            "T286 -1968.5 1968.5" },
        // Offsets have no limit of their own, only the number range.
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_OFFSET_LEFT_OFFSET_RIGHT, 1000000.0, true, "" },
        { CJXUnit::SYSTEM_METRIC, CT::CT_SPACER, CT::CF_OFFSET_LEFT_OFFSET_RIGHT, 1000001.0, false,
            "T181 -1000000 1000000" },
        { CJXUnit::SYSTEM_INCH_MILS, CT::CT_SPACER, CT::CF_OFFSET_LEFT_OFFSET_RIGHT, 40001.0, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.value);
        settings->distance = c.unit;
        CBBaseCoupling set;
        Prepare(set, c.type, c.format);
        double value = c.value;
        QString message;
        EXPECT_EQ(CT::ValidateFirstValue(&value, &set, message), c.accepted);
        // Rows with an empty message check only acceptance. Accepted rows must also leave the
        // message empty.
        if (*c.message) {
            EXPECT_EQ(message, c.message);
        }
        if (c.accepted) {
            EXPECT_TRUE(message.isEmpty());
        }
    }

    settings->distance = CJXUnit::SYSTEM_METRIC;
    double value = 1000000.5;
    QString message;
    // Without an owner only the number range applies. 1000000.5 is refused and exactly 1e6 is
    // accepted, so the bound is inclusive.
    EXPECT_FALSE(CT::ValidateFirstValue(&value, nullptr, message));
    value = 1.0e6;
    EXPECT_TRUE(CT::ValidateFirstValue(&value, nullptr, message));
    message.clear();
    // A null value is refused with the T389 text.
    EXPECT_FALSE(CT::ValidateFirstValue(nullptr, nullptr, message));
    EXPECT_EQ(message, "T389");
}

// The distance unit is left as the fixture's settings give it. Single-value formats accept any
// second value, even plus or minus 1e9. The right gap is checked against the full 100 mm diameter:
// 100.0 fails with bounds -100 and 100, and 99.9 passes.
TEST_F(CouplingTextsTest, SecondValueLimits)
{
    struct {
        CT::ECouplingType type;
        CT::ECouplingFormat format;
        double value;
        bool accepted;
        const char* message;
    } const cases[] = {
        { CT::CT_SINGLE_PLAIN, CT::CF_ANGLE, 1.0e9, true, "" },
        { CT::CT_CARDAN, CT::CF_GAP, -1.0e9, true, "" },
        { CT::CT_SPACER, CT::CF_ANGLE_LEFT_ANGLE_RIGHT, 1570.7, true, "" },
        { CT::CT_SPACER, CT::CF_ANGLE_LEFT_ANGLE_RIGHT, -1570.8, false, "T282 -1570.8 1570.8" },
        { CT::CT_SPACER, CT::CF_GAP_LEFT_GAP_RIGHT, 99.9, true, "" },
        { CT::CT_SPACER, CT::CF_GAP_LEFT_GAP_RIGHT, 100.0, false, "T286 -100 100" },
        // The offset of a short flex within its diameter, not halved.
        { CT::CT_SHORT_FLEX, CT::CF_ANGLE_OFFSET, 99.9, true, "" },
        { CT::CT_SHORT_FLEX, CT::CF_GAP_OFFSET, -100.0, false, "T291 -100 100" },
        // Other types: the number range only.
        { CT::CT_SPACER, CT::CF_ANGLE_OFFSET_RIGHT, 1000000.0, true, "" },
        { CT::CT_SPACER, CT::CF_ANGLE_OFFSET_RIGHT, 1000001.0, false, "T181 -1000000 1000000" },
        { CT::CT_SPACER, CT::CF_OFFSET_LEFT_OFFSET_RIGHT, -1000001.0, false, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.format << " " << c.value);
        CBBaseCoupling set;
        Prepare(set, c.type, c.format);
        double value = c.value;
        QString message;
        EXPECT_EQ(CT::ValidateSecondValue(&value, &set, message), c.accepted);
        if (*c.message) {
            EXPECT_EQ(message, c.message);
        }
    }
    QString message;
    // As with the first value, a null pointer gives T389.
    EXPECT_FALSE(CT::ValidateSecondValue(nullptr, nullptr, message));
    EXPECT_EQ(message, "T389");
}

// Diameter, left diameter and length share one range per unit. In metric, 1 and 100000 are
// accepted while 0.5 and 100000.5 are refused. At mils 0.04 passes, and at thou 4000 passes but
// 4000.1 fails. The message is shared by the three calls, so it is empty only when all three
// accept.
TEST_F(CouplingTextsTest, DimensionValidators)
{
    struct {
        CJXUnit::ESystemDistanceUnit unit;
        double value;
        bool accepted;
    } const cases[] = {
        { CJXUnit::SYSTEM_METRIC, 0.5, false },
        { CJXUnit::SYSTEM_METRIC, 1.0, true },
        { CJXUnit::SYSTEM_METRIC, 100000.0, true },
        { CJXUnit::SYSTEM_METRIC, 100000.5, false },
        { CJXUnit::SYSTEM_INCH_MILS, 0.03, false },
        { CJXUnit::SYSTEM_INCH_MILS, 0.04, true },
        { CJXUnit::SYSTEM_INCH_THOU, 4000.0, true },
        { CJXUnit::SYSTEM_INCH_THOU, 4000.1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.value);
        settings->distance = c.unit;
        CBBaseCoupling set;
        QString message;
        EXPECT_EQ(set.GetDiameter().Validate(message, c.value), c.accepted);
        EXPECT_EQ(set.GetLeftDiameter().Validate(message, c.value), c.accepted);
        EXPECT_EQ(set.GetCouplingLength().Validate(message, c.value), c.accepted);
        EXPECT_EQ(message.isEmpty(), c.accepted);
    }

    // The owner's own length check comes first.
    settings->distance = CJXUnit::SYSTEM_METRIC;
    // The owner's override refuses 600, so its message wins over the range check.
    CouplingTextsShortSet set;
    QString message;
    EXPECT_FALSE(set.GetCouplingLength().Validate(message, 600.0));
    EXPECT_EQ(message, "too long");
    message.clear();
    EXPECT_TRUE(set.GetCouplingLength().Validate(message, 400.0));
    // 600 is within the range, and the override is consulted only for the length, so the diameter
    // accepts it.
    EXPECT_TRUE(set.GetDiameter().Validate(message, 600.0));
    double value = 0.5;
    // The static check with no owner still applies the range, so 0.5 mm is refused. A null value
    // gives T389 even when an owner is passed.
    EXPECT_FALSE(CT::ValidateLength(&value, nullptr, message));
    EXPECT_FALSE(CT::ValidateLength(nullptr, &set, message));
    EXPECT_EQ(message, "T389");
    EXPECT_FALSE(CT::ValidateDiameter(nullptr, &set, message));
}
