/*
 * Tests the coupling value set, which converts a stored angle and offset per direction into the
 * two values a coupling format shows and back again. It also checks which formats each coupling
 * type allows and what Check demands for each format. Further tests cover how errors reach the
 * error history and the owner, how copies, Init and assignment behave, and the record layout,
 * including an older layout. A probe class that uses the set as the second base of a model object
 * checks that virtual calls, qt_metacast and signals work through either base. The last test
 * checks the offset moved from the measuring plane to the coupling for each type.
 */
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBObject.h"
#include "basemodel/CBTranslator.h"
#include "shaftmodel/tests/CouplingTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBBaseCoupling.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/RecordFile.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>

namespace {

// The marker the set reports for an undefined value; tests compare it exactly, never with a
// tolerance.
const double BCU = -999.666;
using BC = CBBaseCoupling;

// A model object carrying the value set as its second base, as couplings,
// targets and tolerances do; it counts what reaches its overrides.
class BaseCouplingProbe : public CBObject, public CBBaseCoupling {
    Q_OBJECT
public:
    // Connecting here lets the set's property changes reach this object's signals.
    BaseCouplingProbe() { ConnectBaseCouplingProperties(this); }

    int GetClassID() const override { return 399000; }
    ECouplingFormat GetCouplingFormat() const override
    {
        // A non-negative m_iForcedFormat overrides the stored format, which lets tests feed an
        // unknown format such as 11 to the set.
        return m_iForcedFormat >= 0 ? ECouplingFormat(m_iForcedFormat) : CBBaseCoupling::GetCouplingFormat();
    }
    void PropagateError(long kind, long id, const QString& method, const QString& text) override
    {
        // Records the error id before passing it on, so a test can see what reached the override.
        m_lPropagated = id;
        CBBaseCoupling::PropagateError(kind, id, method, text);
    }
    void EmitChangedSignal() override
    {
        // Counts every change announcement, so a test can tell how many a single setter caused.
        ++m_iChanged;
        emit signalModified();
    }
    bool Serialize(CBArchive& archive) override
    {
        // Counts calls, so a test can tell whether Serialize through either base lands here.
        ++m_iSerialized;
        return CBBaseCoupling::Serialize(archive);
    }

    int m_iForcedFormat = -1;
    long m_lPropagated = 0;
    int m_iChanged = 0;
    int m_iSerialized = 0;
};

// A measurement with fixed results.
class BaseCouplingMeasurement : public CBBaseMeasurement {
public:
    bool m_bCheck = true;
    double m_aAngle[2] = { 0.001, -0.002 };
    double m_aOffset[2] = { 0.03, -0.04 };

    // A failing check sets error 301030 on the measurement itself before reporting failure.
    bool Check() override
    {
        if (!m_bCheck)
            SetLastError(301030);
        return m_bCheck;
    }
    bool GetAngle(double& angle, EDirection direction) override
    {
        // The arrays are indexed by direction, with X first, so X gives 0.001 and 0.03 and Y gives
        // -0.002 and -0.04.
        angle = m_aAngle[direction];
        return true;
    }
    bool GetOffset(double& offset, EDirection direction) override
    {
        offset = m_aOffset[direction];
        return true;
    }
};

// Dimensions of the conversion cases, in millimetres.
const double BC_D = 200.0;
const double BC_DL = 150.0;
const double BC_L = 400.0;
const double BC_A = 0.001;
const double BC_C = 0.05;

} // namespace

// One row of the format table: the coupling type, the format, the expected first and second
// values, and whether each of them is an angle.
struct BaseCouplingFormatCase {
    BC::ECouplingType type;
    BC::ECouplingFormat format;
    double first; // radians or millimetres
    double second;
    bool firstIsAngle;
    bool secondIsAngle;
};

// Lets gtest print a parameter by its format number.
std::ostream& operator<<(std::ostream& out, const BaseCouplingFormatCase& c)
{
    return out << "format " << c.format;
}

// The format table evaluated for BC_A, BC_C and the dimensions above.
const BaseCouplingFormatCase kBaseCouplingFormats[] = {
    { BC::CT_SINGLE_PLAIN, BC::CF_ANGLE, BC_A, BCU, true, false },
    { BC::CT_CARDAN, BC::CF_GAP, BC_D* std::sin(BC_A), BCU, false, false },
    { BC::CT_SHORT_FLEX, BC::CF_ANGLE_OFFSET, BC_A, BC_C, true, false },
    { BC::CT_SHORT_FLEX, BC::CF_GAP_OFFSET, BC_D* std::sin(BC_A), BC_C, false, false },
    { BC::CT_SPACER, BC::CF_OFFSET_LEFT_OFFSET_RIGHT, 0.25, -0.15, false, false },
    { BC::CT_SPACER, BC::CF_GAP_LEFT_GAP_RIGHT, 150.0 * (0.0005 - 0.000125), 200.0 * (0.0005 + 0.000125),
        false, false },
    { BC::CT_SPACER, BC::CF_ANGLE_LEFT_ANGLE_RIGHT, 0.0005 - 0.000125, 0.0005 + 0.000125, true, true },
    { BC::CT_SPACER, BC::CF_GAP_OFFSET_LEFT, BC_DL* std::sin(BC_A), 0.25, false, false },
    { BC::CT_SPACER, BC::CF_GAP_OFFSET_RIGHT, BC_D* std::sin(BC_A), -0.15, false, false },
    { BC::CT_SPACER, BC::CF_ANGLE_OFFSET_LEFT, BC_A, 0.25, true, false },
    { BC::CT_SPACER, BC::CF_ANGLE_OFFSET_RIGHT, BC_A, -0.15, true, false },
};

class BaseCouplingFormatTest
    : public testing::TestWithParam<std::tuple<BaseCouplingFormatCase, CJXUnit::ESystemDistanceUnit>> {
protected:
    void SetUp() override
    {
        shafttest::UseCouplingTexts();
        settings->distance = std::get<1>(GetParam());
    }

    // Millimetres in the unit the dimensions are entered in.
    double Entered(double mm) const
    {
        // In the inch system, dimensions are entered in inches, so 200 mm is entered as about
        // 7.874.
        return std::get<1>(GetParam()) == CJXUnit::SYSTEM_METRIC ? mm : mm / 25.4;
    }
    // A stored value in the unit SetValues takes.
    double Display(double value, bool angle) const
    {
        // An undefined value is passed on unchanged, without any unit conversion.
        if (value == BCU)
            return BCU;
        if (angle)
            return value * 1000.0;
        // Angles go to milliradians (0.001 becomes 1.0); lengths stay in millimetres or become
        // mils, so 0.2 mm becomes about 7.874.
        return std::get<1>(GetParam()) == CJXUnit::SYSTEM_METRIC ? value : value / 0.0254;
    }

    shafttest::ShaftSettings settings;
};

class BaseCouplingTest : public testing::Test {
protected:
    void SetUp() override { shafttest::UseCouplingTexts(); }

    const CJXError& Newest() { return g_Translator.GetHistoryEntry(0); }

    shafttest::ShaftSettings settings;
};

TEST_P(BaseCouplingFormatTest, ConvertsBothWays)
{
    const BaseCouplingFormatCase& c = std::get<0>(GetParam());
    CBBaseCoupling set;
    set.SetCouplingType(c.type);
    ASSERT_TRUE(set.SetCouplingFormat(c.format));
    set.SetDiameter(Entered(BC_D), "");
    set.SetLeftDiameter(Entered(BC_DL), "");
    set.SetCouplingLength(Entered(BC_L), "");
    // However the diameter was entered, it is held in millimetres.
    ASSERT_NEAR(set.GetCouplingDiameter(), BC_D, 1e-9);
    set.SetAngle(BC_A, DIRECTION_Y);
    set.SetOffset(BC_C, DIRECTION_Y);

    double first = 0.0;
    double second = 0.0;
    // Values are read from direction Y, then written back through SetValues into direction X, so
    // the two directions stay independent.
    ASSERT_TRUE(set.GetFirstValue(first, DIRECTION_Y, 0));
    ASSERT_TRUE(set.GetSecondValue(second, DIRECTION_Y, 0));
    EXPECT_NEAR(first, c.first, 1e-12);
    if (c.second == BCU)
        EXPECT_EQ(second, BCU);
    else
        EXPECT_NEAR(second, c.second, 1e-12);
    EXPECT_EQ(set.IsFirstValueUnitAngle(), c.firstIsAngle);
    EXPECT_EQ(set.IsSecondValueUniAngle(), c.secondIsAngle);

    // Back from the display form into direction 0.
    ASSERT_TRUE(
        set.SetValues(Display(c.first, c.firstIsAngle), Display(c.second, c.secondIsAngle), DIRECTION_X));
    double angle = 0.0;
    double offset = 0.0;
    set.GetAngle(angle, DIRECTION_X, 0);
    set.GetOffset(offset, DIRECTION_X, 0);
    EXPECT_NEAR(angle, BC_A, 1e-12);
    // The single-value formats carry no offset, so the offset written to X stays undefined.
    if (c.format == BC::CF_ANGLE || c.format == BC::CF_GAP)
        EXPECT_EQ(offset, BCU);
    else
        EXPECT_NEAR(offset, BC_C, 1e-9);
}

// Every format row is run in both unit systems.
INSTANTIATE_TEST_SUITE_P(AllFormats, BaseCouplingFormatTest,
    testing::Combine(testing::ValuesIn(kBaseCouplingFormats),
        testing::Values(CJXUnit::SYSTEM_METRIC, CJXUnit::SYSTEM_INCH_MILS)));

TEST_F(BaseCouplingTest, NewSetAndItsMissingDiameter)
{
    CBBaseCoupling set;
    EXPECT_EQ(set.GetClassID(), 301000);
    EXPECT_EQ(set.GetCouplingType(), BC::CT_SHORT_FLEX);
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_GAP_OFFSET);
    EXPECT_EQ(set.GetResolution(), BC::RES_STANDARD);
    // A new set has none of its three dimensions defined, while its angles and offsets start at 0.
    EXPECT_FALSE(set.GetDiameter().IsDefined());
    EXPECT_FALSE(set.GetLeftDiameter().IsDefined());
    EXPECT_FALSE(set.GetCouplingLength().IsDefined());
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        double angle = BCU;
        double offset = BCU;
        EXPECT_TRUE(set.GetAngle(angle, direction, 0));
        EXPECT_TRUE(set.GetOffset(offset, direction, 0));
        EXPECT_EQ(angle, 0.0);
        EXPECT_EQ(offset, 0.0);
    }

    // The default gap-and-offset format needs the diameter, so Check fails with 301030.
    EXPECT_FALSE(set.Check());
    EXPECT_EQ(set.GetLastPropagatedError(false), 301030);
    double first = 1.0;
    // A failed conversion still overwrites the output, here with the undefined marker.
    EXPECT_FALSE(set.GetFirstValue(first, DIRECTION_X, 0));
    EXPECT_EQ(first, BCU);
    // The history entry carries the general number 300006, with the specific cause as its
    // sub-number.
    EXPECT_EQ(Newest().GetNumber(), 300006);
    EXPECT_EQ(Newest().GetSubNumber(), 301030);
    EXPECT_EQ(Newest().GetClassName(), "CBBaseCoupling");
    EXPECT_EQ(Newest().GetMethodName(), "Check");
    // Reading with true returns the error and clears it, as the following read of 0 shows.
    EXPECT_EQ(set.GetLastPropagatedError(true), 301030);
    EXPECT_EQ(set.GetLastPropagatedError(false), 0);
}

TEST_F(BaseCouplingTest, TypesChooseTheirFormats)
{
    CBBaseCoupling set;
    set.SetCouplingType(BC::CT_SPACER);
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_OFFSET_LEFT_OFFSET_RIGHT);
    // A format outside the type's list is refused, and the current format is kept.
    EXPECT_FALSE(set.SetCouplingFormat(BC::CF_ANGLE_OFFSET));
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_OFFSET_LEFT_OFFSET_RIGHT);
    EXPECT_TRUE(set.SetCouplingFormat(BC::CF_ANGLE_OFFSET_RIGHT));

    // Type 7 is accepted as a number, keeps the previous format, and then accepts no format at
    // all.
    set.SetCouplingType(BC::ECouplingType(7));
    EXPECT_EQ(set.GetCouplingType(), 7);
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_ANGLE_OFFSET_RIGHT);
    EXPECT_FALSE(set.SetCouplingFormat(BC::CF_ANGLE));

    set.SetCouplingType(BC::CT_CARDAN);
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_GAP);
    // Single plain keeps the gap format left from cardan, since it is one of its formats.
    set.SetCouplingType(BC::CT_SINGLE_PLAIN);
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_GAP);
    set.SetCouplingType(BC::CT_SHORT_FLEX);
    EXPECT_EQ(set.GetCouplingFormat(), BC::CF_GAP_OFFSET);

    EXPECT_EQ(BC::GetAvailableTypes(),
        (QList<BC::ECouplingType> { BC::CT_SHORT_FLEX, BC::CT_SPACER, BC::CT_CARDAN, BC::CT_SINGLE_PLAIN }));
    EXPECT_EQ(BC::GetAvailableFormats(BC::CT_SPACER).size(), 7);
    EXPECT_EQ(BC::GetAvailableFormats(BC::CT_SPACER).first(), BC::CF_OFFSET_LEFT_OFFSET_RIGHT);
    EXPECT_EQ(BC::GetAvailableFormats(BC::CT_SHORT_FLEX),
        (QList<BC::ECouplingFormat> { BC::CF_ANGLE_OFFSET, BC::CF_GAP_OFFSET }));
    EXPECT_EQ(
        BC::GetAvailableFormats(BC::CT_CARDAN), (QList<BC::ECouplingFormat> { BC::CF_ANGLE, BC::CF_GAP }));
    // A type outside the list, here 4, has no formats at all.
    EXPECT_TRUE(BC::GetAvailableFormats(BC::ECouplingType(4)).isEmpty());

    EXPECT_EQ(BC::GetCouplingTypeName(BC::CT_SHORT_FLEX), "T26");
    EXPECT_EQ(BC::GetCouplingTypeName(BC::CT_SPACER), "T28");
    EXPECT_EQ(BC::GetCouplingTypeName(BC::ECouplingType(5)), "T332");
    EXPECT_EQ(BC::GetCouplingFormatName(BC::CF_ANGLE), "T15");
    EXPECT_EQ(BC::GetCouplingFormatName(BC::CF_ANGLE_OFFSET_RIGHT), "T18");
    set.SetCouplingType(BC::CT_SHORT_FLEX);
    EXPECT_EQ(set.GetCouplingFormatName(), "T21");
}

TEST_F(BaseCouplingTest, IssueExampleOfFormatFour)
{
    CBBaseCoupling set;
    set.SetCouplingType(BC::CT_SPACER);
    // This uses the spacer's default offset-left, offset-right format with length 400: the offsets
    // are 0.05 ± 200·0.001, that is 0.25 and -0.15.
    set.SetCouplingLength(400.0, "400");
    set.SetAngle(0.001, DIRECTION_X);
    set.SetOffset(0.05, DIRECTION_X);
    double first = 0.0;
    double second = 0.0;
    ASSERT_TRUE(set.GetFirstValue(first, DIRECTION_X, 0));
    ASSERT_TRUE(set.GetSecondValue(second, DIRECTION_X, 0));
    EXPECT_NEAR(first, 0.25, 1e-12);
    EXPECT_NEAR(second, -0.15, 1e-12);

    // Writing those offsets back into Y recovers angle 0.001 and offset 0.05.
    ASSERT_TRUE(set.SetValues(first, second, DIRECTION_Y));
    double angle = 0.0;
    double offset = 0.0;
    set.GetAngle(angle, DIRECTION_Y, 0);
    set.GetOffset(offset, DIRECTION_Y, 0);
    EXPECT_NEAR(angle, 0.001, 1e-12);
    EXPECT_NEAR(offset, 0.05, 1e-12);
}

TEST_F(BaseCouplingTest, StoringValues)
{
    CBBaseCoupling set;
    // Both undefined: stored as they are, without looking at the dimensions.
    EXPECT_TRUE(set.SetValues(BCU, BCU, DIRECTION_X));
    double angle = 0.0;
    double offset = 0.0;
    set.GetAngle(angle, DIRECTION_X, 0);
    set.GetOffset(offset, DIRECTION_X, 0);
    EXPECT_EQ(angle, BCU);
    EXPECT_EQ(offset, BCU);

    // Format 3 needs the diameter.
    EXPECT_FALSE(set.SetValues(0.1, 0.2, DIRECTION_X));
    // Reading with true also clears the error for the steps that follow.
    EXPECT_EQ(set.GetLastPropagatedError(true), 301030);

    set.SetDiameter(100.0, "");
    // An undefined value counts as 0.
    ASSERT_TRUE(set.SetValues(BCU, 0.2, DIRECTION_X));
    set.GetAngle(angle, DIRECTION_X, 0);
    set.GetOffset(offset, DIRECTION_X, 0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_DOUBLE_EQ(offset, 0.2);

    // Degrees only where the entry is in current units and the setting is on.
    set.SetCouplingFormat(BC::CF_ANGLE_OFFSET);
    settings->anglesInDegrees = true;
    // With degrees on, 0.5 is taken in degrees and becomes 0.5·π/180 ≈ 0.008727 rad.
    ASSERT_TRUE(set.SetValuesInCurrentUnits(0.5, 0.1, DIRECTION_Y));
    set.GetAngle(angle, DIRECTION_Y, 0);
    EXPECT_DOUBLE_EQ(angle, 0.5 * M_PI / 180.0);
    // SetValues ignores the degree setting and takes milliradians, so 0.5 becomes 0.0005.
    ASSERT_TRUE(set.SetValues(0.5, 0.1, DIRECTION_Y));
    set.GetAngle(angle, DIRECTION_Y, 0);
    EXPECT_DOUBLE_EQ(angle, 0.0005);
    settings->anglesInDegrees = false;
    // With degrees off, current units are milliradians, so 0.5 again becomes 0.0005.
    ASSERT_TRUE(set.SetValuesInCurrentUnits(0.5, 0.1, DIRECTION_Y));
    set.GetAngle(angle, DIRECTION_Y, 0);
    EXPECT_DOUBLE_EQ(angle, 0.0005);
}

TEST_F(BaseCouplingTest, GapLargerThanItsDiameterIsRefused)
{
    struct {
        BC::ECouplingType type;
        BC::ECouplingFormat format;
        double gap;
        bool accepted;
    } const cases[] = {
        { BC::CT_SINGLE_PLAIN, BC::CF_GAP, 100.5, false },
        { BC::CT_SINGLE_PLAIN, BC::CF_GAP, -100.5, false },
        { BC::CT_SINGLE_PLAIN, BC::CF_GAP, 100.0, true },
        { BC::CT_SHORT_FLEX, BC::CF_GAP_OFFSET, 100.5, false },
        { BC::CT_SPACER, BC::CF_GAP_OFFSET_LEFT, 60.0, false }, // left diameter 50
        { BC::CT_SPACER, BC::CF_GAP_OFFSET_RIGHT, 60.0, true },
    };
    // The gap is compared by its magnitude with the diameter that the format uses: -100.5 is
    // refused like 100.5, while exactly 100 passes. The left format is measured against the left
    // diameter of 50.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        CBBaseCoupling set;
        set.SetCouplingType(c.type);
        set.SetCouplingFormat(c.format);
        set.SetDiameter(100.0, "");
        set.SetLeftDiameter(50.0, "");
        set.SetCouplingLength(400.0, "");
        set.SetAngle(0.003, DIRECTION_X);
        set.SetOffset(0.04, DIRECTION_X);
        EXPECT_EQ(set.SetValues(c.gap, 0.0, DIRECTION_X), c.accepted);
        double angle = 0.0;
        set.GetAngle(angle, DIRECTION_X, 0);
        if (c.accepted) {
            // An accepted gap recomputes the angle from that gap.
            EXPECT_NE(angle, 0.003);
        } else {
            // A refused entry leaves both the angle and the offset untouched and logs 300003 from
            // SetValues.
            EXPECT_EQ(angle, 0.003);
            double offset = 0.0;
            set.GetOffset(offset, DIRECTION_X, 0);
            EXPECT_EQ(offset, 0.04);
            EXPECT_EQ(set.GetLastPropagatedError(true), 301038);
            EXPECT_EQ(Newest().GetNumber(), 300003);
            EXPECT_EQ(Newest().GetMethodName(), "SetValues");
        }
    }
}

TEST_F(BaseCouplingTest, CheckNamesWhatIsMissing)
{
    struct {
        BC::ECouplingType type;
        BC::ECouplingFormat format;
        double diameter;
        double left;
        double length;
        long error; // 0 for a passing check
        const char* text;
    } const cases[] = {
        { BC::CT_SHORT_FLEX, BC::CF_GAP_OFFSET, BCU, BCU, BCU, 301030, "T285" },
        { BC::CT_SHORT_FLEX, BC::CF_ANGLE_OFFSET, BCU, BCU, BCU, 0, "" },
        { BC::CT_CARDAN, BC::CF_GAP, 0.0, BCU, BCU, 301031, "T284" },
        { BC::CT_SPACER, BC::CF_GAP_OFFSET_LEFT, 100.0, BCU, 400.0, 301030, "T285" },
        { BC::CT_SPACER, BC::CF_GAP_LEFT_GAP_RIGHT, 100.0, -1.0, 400.0, 301031, "T284" },
        { BC::CT_SPACER, BC::CF_GAP_OFFSET_RIGHT, 100.0, BCU, 400.0, 0, "" },
        { BC::CT_SPACER, BC::CF_OFFSET_LEFT_OFFSET_RIGHT, BCU, BCU, BCU, 301033, "T288" },
        { BC::CT_SPACER, BC::CF_ANGLE_OFFSET_RIGHT, BCU, BCU, 0.0, 301034, "T287" },
        { BC::CT_SPACER, BC::CF_ANGLE_LEFT_ANGLE_RIGHT, BCU, BCU, 400.0, 0, "" },
        // Both failures are told; the length's is the one remembered.
        { BC::CT_SPACER, BC::CF_GAP_LEFT_GAP_RIGHT, BCU, 100.0, BCU, 301033, "T285T288" },
    };
    // Each case names a missing or non-positive dimension. 301030 and 301033 stand for an
    // undefined diameter and length, 301031 and 301034 for a zero or negative diameter and length.
    // Formats that need no dimension pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        shafttest::UseCouplingTexts();
        CBBaseCoupling set;
        set.SetCouplingType(c.type);
        set.SetCouplingFormat(c.format);
        set.SetDiameter(c.diameter, "");
        set.SetLeftDiameter(c.left, "");
        set.SetCouplingLength(c.length, "");
        EXPECT_EQ(set.Check(), c.error == 0);
        EXPECT_EQ(set.GetLastPropagatedError(false), c.error);
        if (c.error == 0) {
            EXPECT_EQ(Newest().GetSubNumber(), 0);
            continue;
        }
        EXPECT_EQ(Newest().GetNumber(), 300006);
        EXPECT_EQ(Newest().GetSubNumber(), c.error);
        // The info holds the text of every failed dimension, joined without a separator.
        EXPECT_EQ(Newest().GetInfo(), c.text);
    }
}

TEST_F(BaseCouplingTest, SingleValueFormatsHaveNoSecondValue)
{
    CBBaseCoupling set;
    set.SetCouplingType(BC::CT_SINGLE_PLAIN);
    set.SetDiameter(100.0, "");
    for (BC::ECouplingFormat format : { BC::CF_ANGLE, BC::CF_GAP }) {
        set.SetCouplingFormat(format);
        double second = 1.0;
        // The call succeeds, yet yields the undefined marker because these formats have one value.
        EXPECT_TRUE(set.GetSecondValue(second, DIRECTION_X, 0));
        EXPECT_EQ(second, BCU);
    }
}

// The static conversions take the format, the angle, a diameter, the offset and the length, and
// return the undefined marker when any input they need is missing.
TEST_F(BaseCouplingTest, StaticConversionGuards)
{
    double value = 0.0;
    // An undefined input or a zero length gives no value.
    BC::GetFirstValue(value, BC::CF_GAP, BCU, 100.0, BCU, BCU);
    EXPECT_EQ(value, BCU);
    // A zero length would be a divisor for these angles, so no value is given.
    BC::GetFirstValue(value, BC::CF_ANGLE_LEFT_ANGLE_RIGHT, 0.001, BCU, 0.1, 0.0);
    EXPECT_EQ(value, BCU);
    BC::GetSecondValue(value, BC::CF_GAP_LEFT_GAP_RIGHT, 0.001, BCU, 0.1, 400.0);
    EXPECT_EQ(value, BCU);
    BC::GetSecondValue(value, BC::CF_ANGLE_OFFSET_LEFT, 0.001, BCU, BCU, 400.0);
    EXPECT_EQ(value, BCU);
    // Format 11 is in no list, so it also yields the undefined marker.
    BC::GetFirstValue(value, BC::ECouplingFormat(11), 0.001, 100.0, 0.1, 400.0);
    EXPECT_EQ(value, BCU);
    // The gaps of format 5 take the angle itself, not its sine.
    BC::GetFirstValue(value, BC::CF_GAP_LEFT_GAP_RIGHT, 0.2, 100.0, 0.0, 400.0);
    // With diameter 100, angle 0.2 and offset 0, the left gap is 100·(0.2/2) = 10, whereas a sine
    // would give about 9.983.
    EXPECT_DOUBLE_EQ(value, 10.0);
    // The second value of angle-and-offset is the offset itself, whatever the other inputs are.
    BC::GetSecondValue(value, BC::CF_ANGLE_OFFSET, BCU, BCU, 0.3, BCU);
    EXPECT_EQ(value, 0.3);
}

TEST_F(BaseCouplingTest, UnknownFormatIsAnError)
{
    BaseCouplingProbe probe;
    probe.SetCouplingType(BC::CT_SPACER);
    probe.SetCouplingLength(400.0, "");
    // The forced unknown format makes each conversion fail; each failure is logged under the
    // method that failed.
    probe.m_iForcedFormat = 11;
    double value = 0.0;
    EXPECT_FALSE(probe.GetFirstValue(value, DIRECTION_X, 0));
    EXPECT_EQ(Newest().GetMethodName(), "GetFirstValue");
    EXPECT_FALSE(probe.GetSecondValue(value, DIRECTION_X, 0));
    EXPECT_EQ(Newest().GetMethodName(), "GetSecondValue");
    EXPECT_FALSE(probe.SetValues(1.0, 1.0, DIRECTION_X));
    EXPECT_EQ(Newest().GetMethodName(), "SetValues");
    EXPECT_EQ(Newest().GetNumber(), 300003);
    // The error id reached the override, which shows that errors pass through the virtual
    // function.
    EXPECT_EQ(probe.m_lPropagated, 301029);
}

TEST_F(BaseCouplingTest, CopiesLeaveTheErrorBehind)
{
    CBBaseCoupling source;
    source.SetCouplingType(BC::CT_SPACER);
    source.SetCouplingFormat(BC::CF_GAP_OFFSET_LEFT);
    source.SetDiameter(120.0, "120");
    source.SetLeftDiameter(80.0, "");
    source.SetCouplingLength(300.0, "");
    source.SetAngle(0.002, DIRECTION_Y);
    source.SetOffset(-0.1, DIRECTION_X);
    source.SetResolution(BC::RES_HIGH);
    source.SetLastPropagatedError(301038);

    // Copy construction takes every value, along with its entered string, except the pending
    // error.
    CBBaseCoupling copy(&source);
    EXPECT_EQ(copy.GetCouplingType(), BC::CT_SPACER);
    EXPECT_EQ(copy.GetCouplingFormat(), BC::CF_GAP_OFFSET_LEFT);
    EXPECT_EQ(copy.GetCouplingDiameter(), 120.0);
    EXPECT_EQ(copy.GetDiameter().GetEnteredString(), "120");
    EXPECT_EQ(copy.GetCouplingLeftDiameter(), 80.0);
    EXPECT_EQ(copy.GetCouplingLength().GetValue(), 300.0);
    EXPECT_EQ(copy.GetResolution(), BC::RES_HIGH);
    EXPECT_EQ(copy.GetLastPropagatedError(false), 0);
    double value = 0.0;
    copy.GetAngle(value, DIRECTION_Y, 0);
    EXPECT_EQ(value, 0.002);
    copy.GetOffset(value, DIRECTION_X, 0);
    EXPECT_EQ(value, -0.1);

    // The copy keeps its own validators.
    QString message;
    // The copy's diameter validator still rejects 0.5.
    EXPECT_FALSE(copy.GetDiameter().Validate(message, 0.5));

    BaseCouplingProbe probe;
    const int before = probe.m_iChanged;
    // Assignment through the base reference announces a change exactly once and leaves the error
    // behind.
    static_cast<CBBaseCoupling&>(probe) = source;
    EXPECT_EQ(probe.m_iChanged, before + 1);
    EXPECT_EQ(probe.GetCouplingFormat(), BC::CF_GAP_OFFSET_LEFT);
    EXPECT_EQ(probe.GetLastPropagatedError(false), 0);

    // Init brings the defaults back.
    copy.Init();
    EXPECT_EQ(copy.GetCouplingFormat(), BC::CF_GAP_OFFSET);
    EXPECT_FALSE(copy.GetDiameter().IsDefined());
    EXPECT_EQ(copy.GetResolution(), BC::RES_STANDARD);
    copy.GetAngle(value, DIRECTION_Y, 0);
    EXPECT_EQ(value, 0.0);
}

// Dimension setters raise signalModified and mark the owner modified; angles and offsets change
// silently.
TEST_F(BaseCouplingTest, ChangesReachTheOwner)
{
    BaseCouplingProbe probe;
    int modified = 0;
    QObject::connect(&probe, &CBObject::signalModified, [&modified] { ++modified; });

    probe.SetDiameter(100.0, "");
    EXPECT_GE(modified, 1);
    EXPECT_TRUE(probe.IsModified());
    modified = 0;
    probe.SetLeftDiameter(90.0, "");
    probe.SetCouplingLength(300.0, "");
    EXPECT_GE(modified, 2);
    modified = 0;
    probe.SetAngle(0.1, DIRECTION_X); // angles and offsets do not report
    EXPECT_EQ(modified, 0);

    // Announced after every type and format setting and a changed resolution.
    int changed = probe.m_iChanged;
    probe.SetCouplingFormat(BC::CF_GAP_OFFSET);
    EXPECT_EQ(probe.m_iChanged, ++changed);
    // Setting a type announces twice: once for the type and once for the format it chooses.
    probe.SetCouplingType(BC::CT_SPACER);
    EXPECT_EQ(probe.m_iChanged, changed += 2);
    probe.SetResolution(BC::RES_HIGH);
    EXPECT_EQ(probe.m_iChanged, ++changed);
    // Setting the same resolution again announces nothing.
    probe.SetResolution(BC::RES_HIGH);
    EXPECT_EQ(probe.m_iChanged, changed);
}

TEST_F(BaseCouplingTest, SecondBaseOfAModelObject)
{
    BaseCouplingProbe probe;
    CBBaseCoupling* set = &probe;
    QObject* object = &probe;
    // The value-set base sits at a different address than the QObject, so qt_metacast must adjust
    // the pointer.
    EXPECT_EQ(object->qt_metacast("CBBaseCoupling"), static_cast<void*>(set));
    EXPECT_NE(object->qt_metacast("CBBaseCoupling"), static_cast<void*>(object));
    EXPECT_EQ(object->qt_metacast("CBObject"), static_cast<void*>(static_cast<CBObject*>(&probe)));

    // Calls through either base reach the probe.
    EXPECT_EQ(set->GetClassID(), 399000);
    EXPECT_EQ(static_cast<CBObject*>(&probe)->GetClassID(), 399000);
    // Check through the base still reports its error through the probe's override.
    EXPECT_FALSE(set->Check()); // format 3 without a diameter
    EXPECT_EQ(probe.m_lPropagated, 301030);
    probe.m_iForcedFormat = BC::CF_ANGLE_OFFSET;
    EXPECT_TRUE(set->Check());

    k4test::RecordFile file;
    // Serialize reached through either base is counted by the same override.
    EXPECT_EQ(file.Store([&](CBArchive& archive) { static_cast<CBObject&>(probe).Serialize(archive); }), 0);
    EXPECT_EQ(file.Store([&](CBArchive& archive) { set->Serialize(archive); }), 0);
    EXPECT_EQ(probe.m_iSerialized, 2);

    // The validators receive the value set and ask it through its virtuals.
    probe.SetCouplingType(BC::CT_SPACER);
    probe.m_iForcedFormat = BC::CF_ANGLE_OFFSET_LEFT;
    double value = 1000.0;
    QString message;
    // In an angle format, 1000 is read as an angle and accepted.
    EXPECT_TRUE(BC::ValidateFirstValue(&value, set, message));
    probe.m_iForcedFormat = BC::CF_GAP_OFFSET_LEFT;
    probe.SetLeftDiameter(100.0, "");
    // Once the forced format reads it as a left gap, 1000 exceeds the left diameter of 100 and is
    // refused.
    EXPECT_FALSE(BC::ValidateFirstValue(&value, set, message));
}

TEST_F(BaseCouplingTest, CouplingCarriesTheValueSet)
{
    CBCoupling coupling;
    CBBaseCoupling& set = coupling;
    QObject* object = &coupling;
    EXPECT_EQ(object->qt_metacast("CBBaseCoupling"), static_cast<void*>(&set));
    // The coupling's own class ID answers through the value-set base.
    EXPECT_EQ(set.GetClassID(), 307000);
    int modified = 0;
    QObject::connect(&coupling, &CBObject::signalModified, [&modified] { ++modified; });

    set.SetCouplingType(BC::CT_SPACER);
    EXPECT_GE(modified, 1);
    modified = 0;
    set.SetDiameter(120.0, "120");
    EXPECT_GE(modified, 1);
    EXPECT_TRUE(coupling.IsModified());

    // Errors of the value set are the coupling's.
    set.SetCouplingLength(400.0, "");
    set.SetCouplingFormat(BC::CF_GAP_OFFSET_LEFT);
    // The diameter filled the left one of the spacer; format 7 needs it.
    EXPECT_EQ(set.GetCouplingLeftDiameter(), 120.0);
    set.SetLeftDiameter(BCU, "");
    EXPECT_FALSE(set.Check());
    // The error lands on the coupling's own last error, and the value set keeps none.
    EXPECT_EQ(coupling.GetLastError(false), 301030);
    EXPECT_EQ(set.GetLastPropagatedError(false), 0);

    CBCoupling copy(&coupling, nullptr, "copy", false);
    EXPECT_EQ(copy.GetCouplingType(), BC::CT_SPACER);
    EXPECT_EQ(copy.GetCouplingFormat(), BC::CF_GAP_OFFSET_LEFT);
    EXPECT_EQ(copy.GetCouplingDiameter(), 120.0);
}

TEST_F(BaseCouplingTest, MeasurementAsValues)
{
    CBBaseCoupling set;
    BaseCouplingMeasurement measurement;
    // The angles and offsets of both directions are taken from the measurement.
    set.SetAngleAndOffset(measurement);
    double value = 0.0;
    set.GetAngle(value, DIRECTION_X, 0);
    EXPECT_EQ(value, 0.001);
    set.GetAngle(value, DIRECTION_Y, 0);
    EXPECT_EQ(value, -0.002);
    set.GetOffset(value, DIRECTION_X, 0);
    EXPECT_EQ(value, 0.03);
    set.GetOffset(value, DIRECTION_Y, 0);
    EXPECT_EQ(value, -0.04);

    // A failing measurement check makes all four values undefined.
    measurement.m_bCheck = false;
    set.SetAngleAndOffset(measurement);
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y }) {
        set.GetAngle(value, direction, 0);
        EXPECT_EQ(value, BCU);
        set.GetOffset(value, direction, 0);
        EXPECT_EQ(value, BCU);
    }
    // The check's error ends up on the set, and the measurement's own error reads 0 afterwards.
    EXPECT_EQ(set.GetLastPropagatedError(false), 301030);
    EXPECT_EQ(measurement.GetLastError(false), 0);
}

TEST_F(BaseCouplingTest, RecordRoundTrip)
{
    CBBaseCoupling source;
    source.SetCouplingType(BC::CT_SPACER);
    source.SetCouplingFormat(BC::CF_GAP_OFFSET_LEFT);
    source.SetDiameter(120.0, "120");
    source.SetLeftDiameter(80.0, "80");
    source.SetCouplingLength(300.0, "");
    source.SetAngle(0.002, DIRECTION_Y);
    source.SetOffset(-0.1, DIRECTION_X);
    source.SetResolution(BC::RES_HIGH);
    source.SetLastPropagatedError(301038);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    const QByteArray bytes = file.Bytes();
    ASSERT_GE(bytes.size(), 24);
    // The record begins with big-endian 32-bit words: the record size, the class ID, a fixed word,
    // then the type (3), the format (7) and the pending error.
    const auto word = [&bytes](int at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    EXPECT_EQ(word(0), quint32(bytes.size()));
    EXPECT_EQ(word(4), 301000u);
    EXPECT_EQ(word(8), 476u);
    EXPECT_EQ(word(12), 3u);
    EXPECT_EQ(word(16), 7u);
    EXPECT_EQ(word(20), 301038u);

    CBBaseCoupling loaded;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(loaded.Serialize(archive)); }), 0);
    EXPECT_EQ(loaded.GetCouplingType(), BC::CT_SPACER);
    EXPECT_EQ(loaded.GetCouplingFormat(), BC::CF_GAP_OFFSET_LEFT);
    EXPECT_EQ(loaded.GetLastPropagatedError(false), 301038);
    EXPECT_EQ(loaded.GetCouplingDiameter(), 120.0);
    EXPECT_EQ(loaded.GetDiameter().GetEnteredString(), "120");
    EXPECT_EQ(loaded.GetCouplingLeftDiameter(), 80.0);
    EXPECT_EQ(loaded.GetCouplingLength().GetValue(), 300.0);
    // Resolution is not part of the record, so loading gives the default.
    EXPECT_EQ(loaded.GetResolution(), BC::RES_STANDARD); // never stored
    double value = 0.0;
    loaded.GetAngle(value, DIRECTION_Y, 0);
    EXPECT_EQ(value, 0.002);
    loaded.GetOffset(value, DIRECTION_X, 0);
    EXPECT_EQ(value, -0.1);
    loaded.GetOffset(value, DIRECTION_Y, 0);
    // A value never set reads back as 0.
    EXPECT_EQ(value, 0.0);
}

TEST_F(BaseCouplingTest, OldRecordTakesTheLeftDiameterFromTheDiameter)
{
    CBValue diameter;
    diameter.SetValueAndString(140.0, "140");
    CBValue length;
    length.SetValueAndString(350.0, "");
    CBValue angles[2];
    CBValue offsets[2];
    for (CBValue* value : { &angles[0], &angles[1], &offsets[0], &offsets[1] })
        value->SetValueAndString(0.0, "");
    angles[1].SetValueAndString(0.004, "");

    k4test::RecordFile file;
    // The older layout, written by hand, is type, format, error, diameter and length, then the
    // angle and offset tables, with no left diameter.
    ASSERT_EQ(file.Store([&](CBArchive& archive) {
        archive.WriteObjectID(301000);
        archive << 3 << 4 << long(0) << diameter << length;
        archive.WriteBValueTable(angles, 2);
        archive.WriteBValueTable(offsets, 2);
        archive.EndOfObject(301000);
    }),
        0);

    CBBaseCoupling loaded;
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(loaded.Serialize(archive)); }), 0);
    EXPECT_EQ(loaded.GetCouplingFormat(), BC::CF_OFFSET_LEFT_OFFSET_RIGHT);
    // The missing left diameter is taken from the diameter, together with its entered string.
    EXPECT_EQ(loaded.GetCouplingLeftDiameter(), 140.0);
    EXPECT_EQ(loaded.GetLeftDiameter().GetEnteredString(), "140");
    double value = 0.0;
    loaded.GetAngle(value, DIRECTION_Y, 0);
    EXPECT_EQ(value, 0.004);

    // An archive that failed already is not touched.
    CBBaseCoupling untouched;
    // A read of the wrong object ID fails the archive first; Serialize then refuses, and the set
    // keeps its default format.
    ASSERT_NE(file.Load([&](CBArchive& archive) {
        EXPECT_FALSE(archive.ReadObjectID(999000));
        EXPECT_FALSE(untouched.Serialize(archive));
    }),
        0);
    EXPECT_EQ(untouched.GetCouplingFormat(), BC::CF_GAP_OFFSET);
}

// This tests the offset moved from the measuring plane to the coupling. Short flex needs no
// length: offset·cos(angle) + distance·sin(angle). Cardan with offset 0.2 gives
// tan(asin(0.2/400))·200 ≈ 0.1; offset 500 would need asin(1.25), so no value results. For the
// spacer, x ≈ -0.1/0.001 - 50 = -150 and b ≈ asin(-0.000375), giving about (0.001375 +
// 0.000375)·200 = 0.35. A length of 0.01 needs asin(-15) and gives the undefined marker, as does
// type 4.
TEST_F(BaseCouplingTest, OffsetMovedToTheCoupling)
{
    const double a = 0.001;
    const double t = std::tan(a);
    const double x = -0.1 / t - 50.0;
    const double b = std::asin(x * std::sin(a) / 400.0);
    struct {
        double offset, angle, distance, length;
        BC::ECouplingType type;
        double expected;
    } const cases[] = {
        { BCU, 0.001, 50.0, 400.0, BC::CT_SHORT_FLEX, BCU },
        { 0.1, BCU, 50.0, 400.0, BC::CT_SPACER, BCU },
        { 0.1, 0.002, 50.0, BCU, BC::CT_SHORT_FLEX, 0.1 * std::cos(0.002) + 50.0 * std::sin(0.002) },
        { 0.1, 0.002, BCU, BCU, BC::CT_SINGLE_PLAIN, BCU },
        { 0.0, 0.0, 50.0, 400.0, BC::CT_CARDAN, 0.0 },
        { 0.0, 0.0, 50.0, 0.0, BC::CT_CARDAN, BCU },
        { 0.0, 0.0, 50.0, BCU, BC::CT_SPACER, BCU },
        { 0.2, 0.0, 50.0, 400.0, BC::CT_CARDAN, std::tan(std::asin(0.0005)) * 200.0 },
        { 500.0, 0.0, 50.0, 400.0, BC::CT_CARDAN, BCU },
        { 0.1, a, 50.0, 400.0, BC::CT_SPACER, (std::tan(a - b) - std::tan(b)) * 200.0 },
        { 0.1, a, 50.0, 0.01, BC::CT_SPACER, BCU }, // no arcsine
        { 0.1, a, 50.0, 400.0, BC::ECouplingType(4), BCU },
    };
    for (const auto& c : cases) {
        const double result
            = BC::CalculateMeasuredOffsetToCoupling(c.offset, c.angle, c.distance, c.length, c.type);
        if (c.expected == BCU)
            EXPECT_EQ(result, BCU);
        else
            EXPECT_NEAR(result, c.expected, 1e-12);
    }
}

#include "BaseCouplingTest.moc"
