/*
 * Checks CBTarget, the target values of a coupling, which is a model object and a CBBaseCoupling
 * value set at once. On a short flex coupling the target keeps separate angle and offset entries
 * per side and derives the value set's stored pair from them; other coupling types take any side
 * as the whole. A target built on a CBCoupling takes over its type, format and dimensions as they
 * change, until a value is entered for the target alone. Tests also cover conversion into the
 * display unit of the installed ShaftSettings, flipping, taking results from a measurement, and
 * the archive record.
 */
#include "basemodel/CBBaseMeasurement.h"
#include "basemodel/CBTranslator.h"
#include "basemodel/CBValidator.h"
#include "shaftmodel/tests/CouplingTexts.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "shaftmodel/train/CBTarget.h"
#include "tests/support/RecordFile.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cmath>
#include <memory>

namespace {

// Passed wherever a value is to be missing; getters hand it back for values that are missing.
const double TU = -999.666;
using TB = CBBaseCoupling;

// A measurement with fixed results.
class TargetMeasurement : public CBBaseMeasurement {
public:
    // Decides Check's answer; with false, SetAngleAndOffset takes nothing from this measurement.
    bool m_bCheck = true;
    // Indexed directly by the direction: DIRECTION_X reads the first entry and DIRECTION_Y the
    // second, as MeasurementAsTarget expects.
    double m_aAngle[2] = { 0.001, -0.002 };
    double m_aOffset[2] = { 0.03, -0.04 };

    bool Check() override { return m_bCheck; }
    bool GetAngle(double& angle, EDirection direction) override
    {
        angle = m_aAngle[direction];
        return true;
    }
    bool GetOffset(double& offset, EDirection direction) override
    {
        offset = m_aOffset[direction];
        return true;
    }
};

// Counts signalModified of one object; the lambda keeps this address, so the counter must not be
// copied.
struct TargetSignals {
    explicit TargetSignals(CBObject& object)
    {
        QObject::connect(&object, &CBObject::signalModified, [this] { ++count; });
    }
    int count = 0;
};

// Starts from 12345 and ignores the getter's result, so a getter that leaves its output alone
// shows up as 12345.
double TargetAngle(CBTarget& target, EDirection direction, int side)
{
    double value = 12345.0;
    target.GetAngle(value, direction, side);
    return value;
}

double TargetOffset(CBTarget& target, EDirection direction, int side)
{
    double value = 12345.0;
    target.GetOffset(value, direction, side);
    return value;
}

// The value set's own stored pair, whatever the target makes of it.
double StoredAngle(CBTarget& target, EDirection direction)
{
    double value = 12345.0;
    // The qualified call skips CBTarget's override and reads the pair the value set itself holds.
    target.CBBaseCoupling::GetAngle(value, direction, 0);
    return value;
}

double StoredOffset(CBTarget& target, EDirection direction)
{
    double value = 12345.0;
    target.CBBaseCoupling::GetOffset(value, direction, 0);
    return value;
}

// A short flex target in angle/offset form: values in mrad and mm.
void TargetShortFlex(CBTarget& target)
{
    // In this form SetValues takes mrad and mm: 1.0 and 0.2 become an angle of 0.001 rad and an
    // offset of 0.2 mm.
    target.SetCouplingType(TB::CT_SHORT_FLEX);
    target.SetCouplingFormat(TB::CF_ANGLE_OFFSET);
}

} // namespace

class TargetTest : public testing::Test {
protected:
    void SetUp() override { shafttest::UseCouplingTexts(); }

    // A fresh settings model for each test; tests set settings->distance to choose the display
    // unit.
    shafttest::ShaftSettings settings;
};

// The default diameter and length are 100 in metric and 10 in both inch systems, that is 254 mm;
// an unset unit (0) behaves as metric. A new target also has no coupling, side 0, no manual flags
// and zero values.
TEST_F(TargetTest, NewTargetHasDefaultDimensions)
{
    struct {
        CJXUnit::ESystemDistanceUnit unit;
        double mm;
        double shown;
    } const cases[] = {
        { CJXUnit::SYSTEM_METRIC, 100.0, 100.0 },
        { CJXUnit::SYSTEM_INCH_MILS, 254.0, 10.0 },
        { CJXUnit::SYSTEM_INCH_THOU, 254.0, 10.0 },
        { CJXUnit::ESystemDistanceUnit(0), 100.0, 100.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        settings->distance = c.unit;
        CBTarget target;
        EXPECT_EQ(target.GetDefaultDiameterInCurrentUnits(), c.shown);
        EXPECT_EQ(target.GetDefaultLengthInCurrentUnits(), c.shown);
        EXPECT_NEAR(target.GetCouplingDiameter(), c.mm, 1e-9);
        EXPECT_NEAR(target.GetCouplingLeftDiameter(), c.mm, 1e-9);
        EXPECT_NEAR(target.GetCouplingLength().GetValue(), c.mm, 1e-9);
        EXPECT_TRUE(target.IsNew());
        EXPECT_EQ(target.GetClassID(), 320000);
        EXPECT_EQ(target.GetCoupling(), nullptr);
        EXPECT_EQ(target.GetSide(), CBTarget::SIDE_0);
        EXPECT_FALSE(target.IsAnyManualFlagSet());
        EXPECT_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_WHOLE), 0.0);
        EXPECT_EQ(TargetOffset(target, DIRECTION_Y, CBTarget::SIDE_1), 0.0);
    }
}

// Only sides 0 and 1 are available. Any other value gets the whole's name, SetSide signals only on
// a change, and switching to a coupling type other than short flex puts the side back to 0.
TEST_F(TargetTest, Sides)
{
    EXPECT_EQ(CBTarget::GetAvailableSides(),
        (QList<CBTarget::ECouplingSide> { CBTarget::SIDE_0, CBTarget::SIDE_1 }));
    EXPECT_EQ(CBTarget::GetAvailableSides().size(), 2);

    CBTarget target;
    EXPECT_EQ(target.GetSideName(CBTarget::SIDE_0), "T154");
    EXPECT_EQ(target.GetSideName(CBTarget::SIDE_1), "T155");
    EXPECT_EQ(target.GetSideName(CBTarget::SIDE_WHOLE), "T156");
    EXPECT_EQ(target.GetSideName(CBTarget::ECouplingSide(9)), "T156");

    TargetSignals changes(target);
    target.SetSide(CBTarget::SIDE_1);
    EXPECT_EQ(changes.count, 1);
    target.SetSide(CBTarget::SIDE_1);
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(target.GetSide(), CBTarget::SIDE_1);
    for (TB::ECouplingType type : { TB::CT_SINGLE_PLAIN, TB::CT_CARDAN, TB::CT_SPACER }) {
        target.SetCouplingType(type);
        EXPECT_EQ(target.GetSide(), CBTarget::SIDE_0);
    }
}

// How entries on the two sides of a short flex make up the stored pair.
TEST_F(TargetTest, SidesCombine)
{
    const double a = 0.001;
    const double o = 0.2;

    CBTarget onlySide0;
    TargetShortFlex(onlySide0);
    TargetSignals changes(onlySide0);
    // 1.0 mrad and 0.2 mm on side 0 alone give the whole and the stored pair 0.001 rad and 0.2 mm.
    ASSERT_TRUE(onlySide0.SetValues(1.0, 0.2, DIRECTION_X, CBTarget::SIDE_0));
    EXPECT_GE(changes.count, 1);
    EXPECT_NEAR(TargetAngle(onlySide0, DIRECTION_X, CBTarget::SIDE_WHOLE), a, 1e-15);
    EXPECT_NEAR(TargetOffset(onlySide0, DIRECTION_X, CBTarget::SIDE_WHOLE), o, 1e-15);
    EXPECT_NEAR(StoredAngle(onlySide0, DIRECTION_X), a, 1e-15);
    EXPECT_NEAR(StoredOffset(onlySide0, DIRECTION_X), o, 1e-15);
    EXPECT_EQ(TargetAngle(onlySide0, DIRECTION_Y, CBTarget::SIDE_WHOLE), 0.0);

    CBTarget onlySide1;
    TargetShortFlex(onlySide1);
    ASSERT_TRUE(onlySide1.SetValues(1.0, 0.2, DIRECTION_Y, CBTarget::SIDE_1));
    EXPECT_NEAR(TargetAngle(onlySide1, DIRECTION_Y, CBTarget::SIDE_1), a, 1e-15);
    EXPECT_NEAR(TargetAngle(onlySide1, DIRECTION_Y, CBTarget::SIDE_WHOLE), a, 1e-15);
    // A side-1 offset alone counts negatively and divided by the cosine of its angle: -0.2 /
    // cos(0.001).
    EXPECT_NEAR(TargetOffset(onlySide1, DIRECTION_Y, CBTarget::SIDE_WHOLE), -o / std::cos(a), 1e-15);
    EXPECT_NEAR(StoredOffset(onlySide1, DIRECTION_Y), -o / std::cos(a), 1e-15);

    // Both sides: angles add, the side-1 offset counts against side 0.
    ASSERT_TRUE(onlySide1.SetValues(2.0, 0.5, DIRECTION_Y, CBTarget::SIDE_0));
    // Angles add, 0.002 + 0.001 = 0.003, and the offset becomes 0.5 - 0.2 / cos(0.001).
    EXPECT_NEAR(StoredAngle(onlySide1, DIRECTION_Y), 0.003, 1e-15);
    EXPECT_NEAR(StoredOffset(onlySide1, DIRECTION_Y), 0.5 - o / std::cos(a), 1e-15);
    double first = 0.0;
    double second = 0.0;
    // Per-side getters return the side's own entry in rad and mm, 0.002 and 0.2, without the
    // cosine; the whole returns the sum 0.003.
    ASSERT_TRUE(onlySide1.GetFirstValue(first, DIRECTION_Y, CBTarget::SIDE_0));
    ASSERT_TRUE(onlySide1.GetSecondValue(second, DIRECTION_Y, CBTarget::SIDE_1));
    EXPECT_NEAR(first, 0.002, 1e-15);
    EXPECT_NEAR(second, 0.2, 1e-15);
    ASSERT_TRUE(onlySide1.GetFirstValue(first, DIRECTION_Y, CBTarget::SIDE_WHOLE));
    EXPECT_NEAR(first, 0.003, 1e-15);
    // Side 3 is refused by the getter and by SetValues alike.
    EXPECT_FALSE(onlySide1.GetFirstValue(first, DIRECTION_Y, 3));
    EXPECT_FALSE(onlySide1.SetValues(1.0, 1.0, DIRECTION_Y, CBTarget::ECouplingSide(3)));

    // Without a side-1 angle there is no combined offset.
    ASSERT_TRUE(onlySide1.SetValues(TU, TU, DIRECTION_Y, CBTarget::SIDE_1));
    EXPECT_EQ(TargetAngle(onlySide1, DIRECTION_Y, CBTarget::SIDE_1), TU);
    EXPECT_EQ(TargetOffset(onlySide1, DIRECTION_Y, CBTarget::SIDE_WHOLE), TU);
    EXPECT_EQ(TargetAngle(onlySide1, DIRECTION_Y, CBTarget::SIDE_WHOLE), TU);
    // Side 0's offset keeps its 0.5.
    EXPECT_NEAR(TargetOffset(onlySide1, DIRECTION_Y, CBTarget::SIDE_0), 0.5, 1e-15);

    // Reading another side: the angle refuses, the offset keeps its output.
    double value = 7.0;
    EXPECT_FALSE(onlySide1.GetAngle(value, DIRECTION_Y, 5));
    EXPECT_TRUE(onlySide1.GetOffset(value, DIRECTION_Y, 5));
    EXPECT_EQ(value, 7.0);
}

// Values entered per side on a short flex, then a switch to a spacer.
TEST_F(TargetTest, WholeCouplingValues)
{
    CBTarget target;
    TargetShortFlex(target);
    ASSERT_TRUE(target.SetValues(1.0, 0.2, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(target.SetValues(3.0, 0.4, DIRECTION_X, CBTarget::SIDE_1));

    // Other coupling types take every side as the whole: the side values of
    // the direction become 0.
    target.SetCouplingType(TB::CT_SPACER);
    ASSERT_TRUE(target.SetValues(0.3, 0.1, DIRECTION_X, CBTarget::SIDE_1));
    // Format 4 over the default length of 100 mm.
    EXPECT_NEAR(StoredAngle(target, DIRECTION_X), 0.002, 1e-15);
    // On a spacer, reading side 1 gives the whole; the expected 0.002 equals (0.3 - 0.1) / 100.
    EXPECT_NEAR(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_1), 0.002, 1e-15);
    double first = 0.0;
    // The first value read for side 0 returns the 0.3 entered.
    ASSERT_TRUE(target.GetFirstValue(first, DIRECTION_X, CBTarget::SIDE_0));
    EXPECT_NEAR(first, 0.3, 1e-12);
    target.SetCouplingType(TB::CT_SHORT_FLEX);
    // Back on short flex, the earlier side entries 1.0/0.2 and 3.0/0.4 now read 0.
    for (int side : { CBTarget::SIDE_0, CBTarget::SIDE_1 }) {
        EXPECT_EQ(TargetAngle(target, DIRECTION_X, side), 0.0);
        EXPECT_EQ(TargetOffset(target, DIRECTION_X, side), 0.0);
    }
}

// A whole entry on a short flex replaces earlier side entries, reads back as the stored pair, and
// converts back to the entered pair.
TEST_F(TargetTest, WholeTargetOfAShortFlexReadsAsEntered)
{
    // Pairs of the angle/offset format (mrad, mm) and of format 3 (gap and
    // offset over the default diameter of 100 mm).
    const struct {
        TB::ECouplingFormat format;
        double first;
        double second;
        EDirection direction;
    } rows[] = {
        { TB::CF_ANGLE_OFFSET, 1.5, 0.25, DIRECTION_X },
        { TB::CF_ANGLE_OFFSET, -2.0, -0.1, DIRECTION_Y },
        { TB::CF_GAP_OFFSET, 0.1, 0.2, DIRECTION_X },
    };
    for (const auto& row : rows) {
        CBTarget target;
        target.SetCouplingType(TB::CT_SHORT_FLEX);
        target.SetCouplingFormat(row.format);
        // Sides entered before are replaced by the whole.
        ASSERT_TRUE(target.SetValues(1.0, 0.2, row.direction, CBTarget::SIDE_0));
        ASSERT_TRUE(target.SetValues(3.0, 0.4, row.direction, CBTarget::SIDE_1));
        // The whole entry comes last, after both sides were set.
        ASSERT_TRUE(target.SetValues(row.first, row.second, row.direction, CBTarget::SIDE_WHOLE));
        const double angle = StoredAngle(target, row.direction);
        const double offset = StoredOffset(target, row.direction);
        EXPECT_NE(angle, 0.0);
        EXPECT_NE(offset, 0.0);
        EXPECT_DOUBLE_EQ(TargetAngle(target, row.direction, CBTarget::SIDE_WHOLE), angle);
        EXPECT_DOUBLE_EQ(TargetOffset(target, row.direction, CBTarget::SIDE_WHOLE), offset);
        // The texts shown for the whole give the entry back.
        double first = TU;
        double second = TU;
        ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(row.direction, first, second, CBTarget::SIDE_WHOLE));
        EXPECT_NEAR(first, row.first, 1e-9);
        EXPECT_NEAR(second, row.second, 1e-9);
        // A side entered afterwards combines with what the whole left.
        ASSERT_TRUE(target.SetValues(0.0, 0.0, row.direction, CBTarget::SIDE_1));
        // A side-1 entry of zero adds nothing, so the whole and the stored offset stay as the
        // whole entry left them.
        EXPECT_DOUBLE_EQ(TargetAngle(target, row.direction, CBTarget::SIDE_WHOLE), angle);
        EXPECT_DOUBLE_EQ(StoredOffset(target, row.direction), offset);
    }
}

// A refused entry changes nothing and sets the target's own error.
TEST_F(TargetTest, RefusedEntryLeavesTheSideAlone)
{
    CBTarget target;
    target.SetCouplingType(TB::CT_SHORT_FLEX); // format 3: gap and offset, diameter 100
    ASSERT_TRUE(target.SetValues(0.1, 0.2, DIRECTION_X, CBTarget::SIDE_0));
    const double angle = StoredAngle(target, DIRECTION_X);
    // Format 3 turns a gap of 0.1 on the 100 mm diameter into asin(0.1 / 100) = asin(0.001).
    EXPECT_NEAR(angle, std::asin(0.001), 1e-15);

    TargetSignals changes(target);
    // A gap of 150 on the same diameter is refused: no signal, side 1 stays 0 and the stored angle
    // is unchanged.
    EXPECT_FALSE(target.SetValues(150.0, 0.2, DIRECTION_X, CBTarget::SIDE_1));
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_1), 0.0);
    EXPECT_EQ(TargetOffset(target, DIRECTION_X, CBTarget::SIDE_1), 0.0);
    EXPECT_EQ(StoredAngle(target, DIRECTION_X), angle);
    // The error is the target's own.
    EXPECT_EQ(target.GetLastError(false), 301038);
    // The error is set on the target but not passed on, and the newest history entry names
    // CBTarget.
    EXPECT_EQ(target.GetLastPropagatedError(false), 0);
    EXPECT_EQ(g_Translator.GetHistoryEntry(0).GetClassName(), "CBTarget");
}

// Texts carry two decimals and each is flagged by whether it is not negative; values are kept in
// mm and converted only when read.
TEST_F(TargetTest, TextsInCurrentUnits)
{
    CBTarget target;
    target.SetCouplingType(TB::CT_SHORT_FLEX);
    ASSERT_TRUE(target.SetValues(0.1, -0.2, DIRECTION_Y, CBTarget::SIDE_0));
    QString first;
    QString second;
    bool firstNotNegative = false;
    bool secondNotNegative = true;
    ASSERT_TRUE(target.GetTargetInCurrentUnits(
        DIRECTION_Y, first, second, firstNotNegative, secondNotNegative, CBTarget::SIDE_WHOLE));
    EXPECT_EQ(first, "0.10");
    EXPECT_EQ(second, "-0.20");
    EXPECT_TRUE(firstNotNegative);
    EXPECT_FALSE(secondNotNegative);

    // Switched after entry: the side-0 values come back in the inch unit, 0.1 / 0.0254 ≈ 3.94 and
    // -0.2 / 0.0254.
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    double a = 0.0;
    double b = 0.0;
    ASSERT_TRUE(target.GetTargetInCurrentUnitsValues(DIRECTION_Y, a, b, CBTarget::SIDE_0));
    EXPECT_NEAR(a, 0.1 / 0.0254, 1e-9);
    EXPECT_NEAR(b, -0.2 / 0.0254, 1e-9);

    // A single value: the second stays "---" and counts as negative.
    settings->distance = CJXUnit::SYSTEM_METRIC;
    CBTarget single;
    single.SetCouplingType(TB::CT_CARDAN);
    // A cardan with TU as the second value keeps a single value.
    ASSERT_TRUE(single.SetValues(0.5, TU, DIRECTION_X, CBTarget::SIDE_WHOLE));
    secondNotNegative = true;
    ASSERT_TRUE(single.GetTargetInCurrentUnits(
        DIRECTION_X, first, second, firstNotNegative, secondNotNegative, CBTarget::SIDE_WHOLE));
    EXPECT_EQ(first, "0.50");
    EXPECT_EQ(second, "---");
    EXPECT_FALSE(secondNotNegative);
    // The angle format shows a single value as well.
    single.SetCouplingFormat(TB::CF_ANGLE);
    ASSERT_TRUE(single.GetTargetInCurrentUnits(
        DIRECTION_X, first, second, firstNotNegative, secondNotNegative, CBTarget::SIDE_WHOLE));
    EXPECT_EQ(second, "---");

    // Nothing to show: both texts "---".
    ASSERT_TRUE(single.SetValues(TU, TU, DIRECTION_X, CBTarget::SIDE_WHOLE));
    first = "x";
    // With both values missing the call returns false and overwrites both texts with "---",
    // including the "x" put in before.
    EXPECT_FALSE(single.GetTargetInCurrentUnits(
        DIRECTION_X, first, second, firstNotNegative, secondNotNegative, CBTarget::SIDE_WHOLE));
    EXPECT_EQ(first, "---");
    EXPECT_EQ(second, "---");

    // A spacer without length cannot convert; nothing stays behind.
    CBTarget spacer;
    spacer.SetCouplingType(TB::CT_SPACER);
    spacer.SetCouplingLength(TU, "");
    // The failed conversion writes TU into the output, replacing the 0.1 / 0.0254 left from above,
    // and leaves no propagated error.
    EXPECT_FALSE(spacer.GetTargetInCurrentUnitsValues(DIRECTION_X, a, b, CBTarget::SIDE_WHOLE));
    EXPECT_EQ(a, TU);
    EXPECT_EQ(spacer.GetLastPropagatedError(false), 0);
}

// A target built on a coupling follows it until values are entered for the target alone.
TEST_F(TargetTest, FollowsItsCoupling)
{
    CBCoupling coupling;
    coupling.SetCouplingType(TB::CT_SPACER);
    coupling.SetCouplingFormat(TB::CF_GAP_OFFSET_LEFT);
    CBTarget target(&coupling, nullptr, "target");
    EXPECT_EQ(target.GetCoupling(), &coupling);
    EXPECT_EQ(target.GetCouplingType(), TB::CT_SPACER);
    EXPECT_EQ(target.GetCouplingFormat(), TB::CF_GAP_OFFSET_LEFT);
    // Dimensions follow changes only.
    EXPECT_EQ(target.GetCouplingDiameter(), 100.0);

    // Changes on the coupling reach the target at once: 200, 180 and 500.
    coupling.SetDiameter(200.0, "200");
    coupling.SetLeftDiameter(180.0, "");
    coupling.SetCouplingLength(500.0, "");
    EXPECT_EQ(target.GetCouplingDiameter(), 200.0);
    EXPECT_EQ(target.GetCouplingLeftDiameter(), 180.0);
    EXPECT_EQ(target.GetCouplingLength().GetValue(), 500.0);
    EXPECT_TRUE(target.CheckIfDiameterAndLengthValuesAreDefault());

    coupling.SetDiameter(0.0, "");
    coupling.SetCouplingLength(TU, "");
    // A diameter of 0 and a missing length are not taken over; the target falls back to its 100
    // default.
    EXPECT_EQ(target.GetCouplingDiameter(), 100.0);
    EXPECT_EQ(target.GetCouplingLength().GetValue(), 100.0);

    coupling.SetCouplingFormat(TB::CF_ANGLE_OFFSET_RIGHT);
    EXPECT_EQ(target.GetCouplingFormat(), TB::CF_ANGLE_OFFSET_RIGHT);

    // Entered for the target alone: no more following.
    TargetSignals changes(target);
    target.SetManualLeftDiameter(90.0, "90");
    EXPECT_GE(changes.count, 1);
    coupling.SetDiameter(300.0, "");
    coupling.SetLeftDiameter(250.0, "");
    // The manual left diameter stops the full diameter from following too: it stays at 100 while
    // the coupling's went to 300.
    EXPECT_EQ(target.GetCouplingDiameter(), 100.0);
    EXPECT_EQ(target.GetCouplingLeftDiameter(), 90.0);
    coupling.SetCouplingLength(600.0, "");
    // The length still follows until SetManualLength.
    EXPECT_EQ(target.GetCouplingLength().GetValue(), 600.0);
    target.SetManualLength(450.0, "");
    target.SetManualFormat(TB::CF_GAP_OFFSET_RIGHT);
    EXPECT_TRUE(target.IsAnyManualFlagSet());
    coupling.SetCouplingLength(700.0, "");
    coupling.SetCouplingFormat(TB::CF_ANGLE_OFFSET_LEFT);
    EXPECT_EQ(target.GetCouplingLength().GetValue(), 450.0);
    EXPECT_EQ(target.GetCouplingFormat(), TB::CF_GAP_OFFSET_RIGHT);

    // After ClearManualFlags the next change on the coupling reaches the target again.
    target.ClearManualFlags();
    EXPECT_FALSE(target.IsAnyManualFlagSet());
    coupling.SetDiameter(320.0, "");
    EXPECT_EQ(target.GetCouplingDiameter(), 320.0);

    // Detached: nothing follows.
    changes.count = 0;
    target.SetCoupling(nullptr);
    // Detaching sends no signal.
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(target.GetCoupling(), nullptr);
    coupling.SetDiameter(330.0, "");
    EXPECT_EQ(target.GetCouplingDiameter(), 320.0);
    // Without a coupling the check reports false.
    EXPECT_FALSE(target.CheckIfDiameterAndLengthValuesAreDefault());
}

// Coupling values are read in the display unit: 5 inches become 127 mm, and a missing diameter
// falls back to the default of 10 inches, 254 mm.
TEST_F(TargetTest, FollowsThroughTheDisplayUnit)
{
    settings->distance = CJXUnit::SYSTEM_INCH_MILS;
    CBCoupling coupling;
    CBTarget target(&coupling, nullptr, "target");
    coupling.SetDiameter(5.0, "5");
    EXPECT_NEAR(target.GetCouplingDiameter(), 127.0, 1e-9);
    coupling.SetDiameter(TU, "");
    EXPECT_NEAR(target.GetCouplingDiameter(), 254.0, 1e-9);
}

// Copy construction keeps the coupling pointer, side, manual flags, format, length and side
// values.
TEST_F(TargetTest, CopiesAndTheCouplingsEnd)
{
    auto coupling = std::make_unique<CBCoupling>();
    CBTarget target(coupling.get(), nullptr, "target");
    TargetShortFlex(target);
    ASSERT_TRUE(target.SetValues(1.0, 0.2, DIRECTION_X, CBTarget::SIDE_1));
    target.SetSide(CBTarget::SIDE_1);
    target.SetManualLength(300.0, "");

    CBTarget copy(&target, nullptr, "copy");
    EXPECT_TRUE(copy.IsNew());
    EXPECT_EQ(copy.GetCoupling(), coupling.get());
    EXPECT_EQ(copy.GetSide(), CBTarget::SIDE_1);
    EXPECT_TRUE(copy.IsAnyManualFlagSet());
    EXPECT_EQ(copy.GetCouplingFormat(), TB::CF_ANGLE_OFFSET);
    EXPECT_EQ(copy.GetCouplingLength().GetValue(), 300.0);
    EXPECT_NEAR(TargetAngle(copy, DIRECTION_X, CBTarget::SIDE_1), 0.001, 1e-15);
    // The stored offset is the side-1-only value, -0.2 / cos(0.001), as in SidesCombine.
    EXPECT_NEAR(StoredOffset(copy, DIRECTION_X), -0.2 / std::cos(0.001), 1e-15);
    // The copy does not follow until attached.
    coupling->SetDiameter(222.0, "");
    EXPECT_EQ(target.GetCouplingDiameter(), 222.0);
    // The copy holds the pointer yet does not follow: 100, not 222.
    EXPECT_EQ(copy.GetCouplingDiameter(), 100.0);

    CBTarget assigned;
    TargetSignals changes(assigned);
    assigned = target;
    EXPECT_GE(changes.count, 1);
    // Assignment leaves the coupling unset but takes the side, the current diameter 222 and the
    // side values.
    EXPECT_EQ(assigned.GetCoupling(), nullptr);
    EXPECT_EQ(assigned.GetSide(), CBTarget::SIDE_1);
    EXPECT_EQ(assigned.GetCouplingDiameter(), 222.0);
    EXPECT_NEAR(TargetOffset(assigned, DIRECTION_X, CBTarget::SIDE_1), 0.2, 1e-15);

    // A target outliving its coupling lets go of it.
    coupling.reset();
    // Destroying the coupling clears the pointer in the copy as well as in the target built on it.
    EXPECT_EQ(target.GetCoupling(), nullptr);
    EXPECT_EQ(copy.GetCoupling(), nullptr);
}

// CheckIfDiameterAndLengthValuesAreDefault compares the target's dimensions and format with the
// coupling's; by these cases the tolerance lies between 0.00005 and 0.00011.
TEST_F(TargetTest, DimensionsComparedWithTheCoupling)
{
    CBCoupling coupling;
    coupling.SetDiameter(100.0, "");
    coupling.SetLeftDiameter(100.0, "");
    coupling.SetCouplingLength(100.0, "");
    CBTarget target(&coupling, nullptr, "target");
    EXPECT_TRUE(target.CheckIfDiameterAndLengthValuesAreDefault());

    // Short flex compares neither the left diameter nor the length, cardan the length only, spacer
    // both.
    struct {
        TB::ECouplingType type;
        double leftDiameter;
        double length;
        bool same;
    } const cases[] = {
        { TB::CT_SHORT_FLEX, 150.0, 150.0, true },
        { TB::CT_CARDAN, 150.0, 100.00005, true },
        { TB::CT_CARDAN, 100.0, 100.00011, false },
        { TB::CT_SPACER, 100.00005, 100.0, true },
        { TB::CT_SPACER, 100.00011, 100.0, false },
        { TB::CT_SPACER, 100.0, 100.0002, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.leftDiameter << " " << c.length);
        coupling.SetCouplingType(c.type);
        target.SetCouplingType(c.type);
        target.SetManualLeftDiameter(c.leftDiameter, "");
        target.SetManualLength(c.length, "");
        EXPECT_EQ(target.CheckIfDiameterAndLengthValuesAreDefault(), c.same);
    }
    target.SetManualLeftDiameter(100.0, "");
    target.SetManualLength(100.0, "");
    // The full diameter counts as well, here on the spacer left by the loop.
    target.SetManualDiameter(100.00011, "");
    EXPECT_FALSE(target.CheckIfDiameterAndLengthValuesAreDefault());
    target.SetManualDiameter(100.0, "");
    EXPECT_TRUE(target.CheckIfDiameterAndLengthValuesAreDefault());
    // A manual format differing from the coupling's fails the check too.
    target.SetManualFormat(TB::CF_ANGLE_OFFSET_LEFT);
    EXPECT_FALSE(target.CheckIfDiameterAndLengthValuesAreDefault());
}

// Flipping a short flex swaps the two sides and moves the current side from 0 to 1.
TEST_F(TargetTest, FlipShortFlex)
{
    CBTarget target;
    TargetShortFlex(target);
    ASSERT_TRUE(target.SetValues(1.0, 0.1, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(target.SetValues(2.0, 0.2, DIRECTION_Y, CBTarget::SIDE_0));
    ASSERT_TRUE(target.SetValues(3.0, 0.3, DIRECTION_X, CBTarget::SIDE_1));
    ASSERT_TRUE(target.SetValues(4.0, 0.4, DIRECTION_Y, CBTarget::SIDE_1));
    const double combinedAngleX = StoredAngle(target, DIRECTION_X);
    const double combinedAngleY = StoredAngle(target, DIRECTION_Y);
    const double combinedOffsetX = StoredOffset(target, DIRECTION_X);
    const double combinedOffsetY = StoredOffset(target, DIRECTION_Y);

    TargetSignals changes(target);
    // Side entries swap; horizontal angles and offsets also change sign, vertical ones do not. The
    // stored pair negates only the horizontal angle and the vertical offset, and the format stays
    // as it was.
    target.FlipTarget(TB::CF_GAP_OFFSET, false);
    EXPECT_GE(changes.count, 1);
    EXPECT_EQ(target.GetSide(), CBTarget::SIDE_1);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_0), -0.003);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_1), -0.001);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_Y, CBTarget::SIDE_0), 0.004);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_Y, CBTarget::SIDE_1), 0.002);
    EXPECT_DOUBLE_EQ(TargetOffset(target, DIRECTION_X, CBTarget::SIDE_0), -0.3);
    EXPECT_DOUBLE_EQ(TargetOffset(target, DIRECTION_X, CBTarget::SIDE_1), -0.1);
    EXPECT_DOUBLE_EQ(TargetOffset(target, DIRECTION_Y, CBTarget::SIDE_0), 0.4);
    EXPECT_DOUBLE_EQ(TargetOffset(target, DIRECTION_Y, CBTarget::SIDE_1), 0.2);
    EXPECT_EQ(StoredAngle(target, DIRECTION_X), -combinedAngleX);
    EXPECT_EQ(StoredAngle(target, DIRECTION_Y), combinedAngleY);
    EXPECT_EQ(StoredOffset(target, DIRECTION_X), combinedOffsetX);
    EXPECT_EQ(StoredOffset(target, DIRECTION_Y), -combinedOffsetY);
    EXPECT_EQ(target.GetCouplingFormat(), TB::CF_ANGLE_OFFSET); // not used for short flex

    // Flipped back with force: everything as before.
    target.FlipTarget(TB::CF_GAP_OFFSET, true);
    EXPECT_EQ(target.GetSide(), CBTarget::SIDE_0);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_0), 0.001);
    EXPECT_DOUBLE_EQ(TargetOffset(target, DIRECTION_X, CBTarget::SIDE_1), 0.3);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_Y, CBTarget::SIDE_1), 0.004);
    EXPECT_DOUBLE_EQ(TargetOffset(target, DIRECTION_Y, CBTarget::SIDE_0), 0.2);
    EXPECT_EQ(StoredAngle(target, DIRECTION_X), combinedAngleX);
    EXPECT_EQ(StoredOffset(target, DIRECTION_Y), combinedOffsetY);
}

// Without force, whether to flip is decided by the current side's entries alone.
TEST_F(TargetTest, FlipShortFlexLooksAtTheCurrentSideOnly)
{
    CBTarget target;
    TargetShortFlex(target);
    ASSERT_TRUE(target.SetValues(3.0, 0.3, DIRECTION_X, CBTarget::SIDE_1));
    ASSERT_TRUE(target.SetValues(TU, TU, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(target.SetValues(0.0005, 0.0, DIRECTION_Y, CBTarget::SIDE_0)); // 5e-7 rad counts as zero
    TargetSignals changes(target);
    target.FlipTarget(TB::CF_GAP_OFFSET, false);
    // Side 0 holds only a missing horizontal pair and a vertical angle counted as zero, so nothing
    // flips and no signal is sent although side 1 has values.
    EXPECT_EQ(changes.count, 0);
    EXPECT_EQ(target.GetSide(), CBTarget::SIDE_0);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_1), 0.003);

    // Forced: flipped all the same; a missing value stays missing.
    target.FlipTarget(TB::CF_GAP_OFFSET, true);
    EXPECT_EQ(target.GetSide(), CBTarget::SIDE_1);
    EXPECT_DOUBLE_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_0), -0.003);
    // TU moves onto side 1 as it is, without a sign change.
    EXPECT_EQ(TargetAngle(target, DIRECTION_X, CBTarget::SIDE_1), TU);
    EXPECT_EQ(TargetOffset(target, DIRECTION_X, CBTarget::SIDE_1), TU);
}

// Flipping a spacer swaps the left and right formats while gap-left-gap-right stays, and the
// stored values come out the same in both unit systems.
TEST_F(TargetTest, FlipSpacer)
{
    struct {
        TB::ECouplingFormat requested;
        TB::ECouplingFormat result;
    } const cases[] = {
        { TB::CF_GAP_OFFSET_LEFT, TB::CF_GAP_OFFSET_RIGHT },
        { TB::CF_GAP_OFFSET_RIGHT, TB::CF_GAP_OFFSET_LEFT },
        { TB::CF_ANGLE_OFFSET_LEFT, TB::CF_ANGLE_OFFSET_RIGHT },
        { TB::CF_ANGLE_OFFSET_RIGHT, TB::CF_ANGLE_OFFSET_LEFT },
        { TB::CF_GAP_LEFT_GAP_RIGHT, TB::CF_GAP_LEFT_GAP_RIGHT },
    };
    for (CJXUnit::ESystemDistanceUnit unit : { CJXUnit::SYSTEM_METRIC, CJXUnit::SYSTEM_INCH_MILS }) {
        settings->distance = unit;
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << unit << " " << c.requested);
            CBTarget target;
            target.SetCouplingType(TB::CT_SPACER);
            target.SetCouplingLength(CBValidator::DistanceInCurrentUnit(400.0), "");
            target.SetCouplingFormat(c.requested);
            target.SetAngle(0.001, DIRECTION_X);
            target.SetOffset(0.05, DIRECTION_X);
            target.SetAngle(-0.002, DIRECTION_Y);
            target.SetOffset(0.1, DIRECTION_Y);
            target.FlipTarget(c.requested, false);
            EXPECT_EQ(target.GetCouplingFormat(), c.result);
            // Format 4 values (left, right) change places, the vertical ones
            // also their sign: the horizontal angle and the vertical offset
            // turn round.
            EXPECT_NEAR(StoredAngle(target, DIRECTION_X), -0.001, 1e-12);
            EXPECT_NEAR(StoredOffset(target, DIRECTION_X), 0.05, 1e-9);
            EXPECT_NEAR(StoredAngle(target, DIRECTION_Y), -0.002, 1e-12);
            EXPECT_NEAR(StoredOffset(target, DIRECTION_Y), -0.1, 1e-9);
        }
    }
}

// Spacer flips swap a manual diameter and left diameter together with their entered texts; with
// nothing entered the diameter stays at the default 100.
TEST_F(TargetTest, FlipSpacerSwapsEnteredDiameters)
{
    CBTarget target;
    target.SetCouplingType(TB::CT_SPACER);
    target.SetAngle(0.001, DIRECTION_X);
    target.FlipTarget(TB::CF_GAP_OFFSET_LEFT, false);
    EXPECT_EQ(target.GetCouplingDiameter(), 100.0);

    target.SetManualDiameter(120.0, "120");
    target.SetManualLeftDiameter(80.0, "80");
    target.FlipTarget(TB::CF_GAP_OFFSET_LEFT, false);
    EXPECT_EQ(target.GetCouplingDiameter(), 80.0);
    EXPECT_EQ(target.GetDiameter().GetEnteredString(), "80");
    EXPECT_EQ(target.GetCouplingLeftDiameter(), 120.0);
}

// Single plane and cardan keep their angle format, negate the horizontal angle, keep the vertical
// one, and lose the second value.
TEST_F(TargetTest, FlipSinglePlaneAndCardan)
{
    for (TB::ECouplingType type : { TB::CT_SINGLE_PLAIN, TB::CT_CARDAN }) {
        SCOPED_TRACE(type);
        CBTarget target;
        target.SetCouplingType(type);
        target.SetCouplingFormat(TB::CF_ANGLE);
        target.SetAngle(0.002, DIRECTION_X);
        target.SetAngle(0.003, DIRECTION_Y);
        target.SetOffset(0.5, DIRECTION_Y);
        target.FlipTarget(TB::CF_ANGLE, false);
        EXPECT_EQ(target.GetCouplingFormat(), TB::CF_ANGLE);
        EXPECT_NEAR(StoredAngle(target, DIRECTION_X), -0.002, 1e-12);
        EXPECT_NEAR(StoredAngle(target, DIRECTION_Y), 0.003, 1e-12);
        EXPECT_EQ(StoredOffset(target, DIRECTION_Y), TU); // no second value passed
    }

    // All zero without force: nothing stored, left in the type's own format.
    CBTarget zero;
    zero.SetCouplingType(TB::CT_CARDAN);
    zero.SetCouplingFormat(TB::CF_ANGLE);
    TargetSignals changes(zero);
    zero.FlipTarget(TB::CF_ANGLE, false);
    // Without force and with nothing entered, only the format changes, to CF_GAP, and the stored
    // offset stays 0.
    EXPECT_EQ(zero.GetCouplingFormat(), TB::CF_GAP);
    EXPECT_EQ(StoredOffset(zero, DIRECTION_Y), 0.0);
    // Counted after the unforced flip, so the rise below belongs to the forced one.
    const int afterFormat = changes.count;
    zero.FlipTarget(TB::CF_ANGLE, true);
    EXPECT_GT(changes.count, afterFormat);
    EXPECT_EQ(zero.GetCouplingFormat(), TB::CF_ANGLE);
    // The forced flip sets CF_ANGLE and leaves the vertical offset missing.
    EXPECT_EQ(StoredOffset(zero, DIRECTION_Y), TU);
}

// SetAngleAndOffset puts a measurement's results where the current side says.
TEST_F(TargetTest, MeasurementAsTarget)
{
    TargetMeasurement measurement; // angles 0.001 / -0.002, offsets 0.03 / -0.04

    CBTarget spacer;
    spacer.SetCouplingType(TB::CT_SPACER);
    // A spacer takes the measurement's pair directly.
    spacer.SetAngleAndOffset(measurement);
    EXPECT_EQ(StoredAngle(spacer, DIRECTION_Y), -0.002);
    EXPECT_EQ(StoredOffset(spacer, DIRECTION_X), 0.03);

    CBTarget side0;
    TargetShortFlex(side0);
    ASSERT_TRUE(side0.SetValues(5.0, 0.5, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(side0.SetValues(2.0, 0.2, DIRECTION_X, CBTarget::SIDE_1));
    const double angleBefore = StoredAngle(side0, DIRECTION_X);
    const double offsetBefore = StoredOffset(side0, DIRECTION_X);
    // On side 0 the measurement replaces that side's entry while side 1 keeps its 0.002; the
    // stored pair moves by the difference, the angle down by 0.005 - 0.001 = 0.004 and the offset
    // by 0.5 - 0.03 = 0.47.
    side0.SetAngleAndOffset(measurement);
    EXPECT_EQ(TargetAngle(side0, DIRECTION_X, CBTarget::SIDE_0), 0.001);
    EXPECT_EQ(TargetOffset(side0, DIRECTION_X, CBTarget::SIDE_0), 0.03);
    EXPECT_NEAR(TargetAngle(side0, DIRECTION_X, CBTarget::SIDE_1), 0.002, 1e-15);
    EXPECT_NEAR(StoredAngle(side0, DIRECTION_X), angleBefore - (0.005 - 0.001), 1e-15);
    EXPECT_NEAR(StoredOffset(side0, DIRECTION_X), offsetBefore - (0.5 - 0.03), 1e-15);
    // The vertical direction, with nothing entered before, takes -0.04 as it stands.
    EXPECT_NEAR(StoredOffset(side0, DIRECTION_Y), -0.04, 1e-15);

    CBTarget side1;
    TargetShortFlex(side1);
    side1.SetSide(CBTarget::SIDE_1);
    ASSERT_TRUE(side1.SetValues(2.0, 0.2, DIRECTION_Y, CBTarget::SIDE_1));
    const double yAngleBefore = StoredAngle(side1, DIRECTION_Y);
    const double yOffsetBefore = StoredOffset(side1, DIRECTION_Y);
    side1.SetAngleAndOffset(measurement);
    EXPECT_EQ(TargetAngle(side1, DIRECTION_Y, CBTarget::SIDE_1), -0.002);
    EXPECT_EQ(TargetOffset(side1, DIRECTION_Y, CBTarget::SIDE_1), 0.04); // negated
    // On side 1 the angle goes in as is and the offset negated; the stored angle drops by 0.004,
    // and the stored offset rises by 0.2 - 0.04 = 0.16 since side-1 offsets count against side 0.
    EXPECT_NEAR(StoredAngle(side1, DIRECTION_Y), yAngleBefore + (-0.002 - 0.002), 1e-15);
    EXPECT_NEAR(StoredOffset(side1, DIRECTION_Y), yOffsetBefore + (0.2 - 0.04), 1e-15);

    CBTarget whole;
    TargetShortFlex(whole);
    ASSERT_TRUE(whole.SetValues(2.0, 0.2, DIRECTION_Y, CBTarget::SIDE_1));
    whole.SetSide(CBTarget::SIDE_WHOLE);
    // Set to the whole, the measurement lands on side 0, side 1 goes to zero, and the stored pair
    // equals the measurement.
    whole.SetAngleAndOffset(measurement);
    EXPECT_EQ(TargetAngle(whole, DIRECTION_Y, CBTarget::SIDE_0), -0.002);
    EXPECT_EQ(TargetAngle(whole, DIRECTION_Y, CBTarget::SIDE_1), 0.0);
    EXPECT_EQ(StoredAngle(whole, DIRECTION_Y), -0.002);
    EXPECT_EQ(StoredOffset(whole, DIRECTION_Y), -0.04);

    // A measurement without results changes nothing.
    measurement.m_bCheck = false;
    whole.SetAngleAndOffset(measurement);
    spacer.SetAngleAndOffset(measurement);
    EXPECT_EQ(StoredAngle(whole, DIRECTION_Y), -0.002);
    EXPECT_EQ(StoredAngle(spacer, DIRECTION_Y), -0.002);
}

// CBTarget answers Qt's cast for its own name and for CBBaseCoupling, the latter with the address
// of the value-set part.
TEST_F(TargetTest, ModelObjectWithAValueSetBase)
{
    CBTarget target;
    QObject* object = &target;
    CBBaseCoupling* set = &target;
    EXPECT_EQ(object->qt_metacast("CBTarget"), static_cast<void*>(&target));
    EXPECT_EQ(object->qt_metacast("CBBaseCoupling"), static_cast<void*>(set));
    EXPECT_EQ(set->GetClassID(), 320000);

    TargetShortFlex(target);
    ASSERT_TRUE(target.SetValues(1.0, 0.2, DIRECTION_X, CBTarget::SIDE_1));
    double value = 0.0;
    // The virtual GetAngle reached through the value-set pointer is the target's per-side version:
    // side 1 answers, side 4 is refused.
    ASSERT_TRUE(set->GetAngle(value, DIRECTION_X, CBTarget::SIDE_1));
    EXPECT_NEAR(value, 0.001, 1e-15);
    EXPECT_FALSE(set->GetAngle(value, DIRECTION_X, 4));
    // An error raised through the value set becomes the target's last error, reading the second
    // number, 301029.
    set->PropagateError(300003, 301029, "GetFirstValue", "");
    EXPECT_EQ(target.GetLastError(false), 301029);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(set->Serialize(archive)); }), 0);
    const QByteArray bytes = file.Bytes();
    ASSERT_GE(bytes.size(), 24);
    // Big-endian fields: total length first, the class ID 320000 at offset 4, and 301000 at offset
    // 16.
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData()), quint32(bytes.size()));
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 4), 320000u);
    EXPECT_EQ(qFromBigEndian<quint32>(bytes.constData() + 16), 301000u);
}

// A fully set short flex target written and read back.
TEST_F(TargetTest, RecordRoundTrip)
{
    CBTarget source;
    TargetShortFlex(source);
    ASSERT_TRUE(source.SetValues(1.0, 0.2, DIRECTION_X, CBTarget::SIDE_0));
    ASSERT_TRUE(source.SetValues(3.0, 0.4, DIRECTION_Y, CBTarget::SIDE_1));
    source.SetSide(CBTarget::SIDE_1);
    source.SetManualLength(250.0, "250");
    source.SetManualFormat(TB::CF_GAP_OFFSET);

    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    const QByteArray bytes = file.Bytes();
    // Side, four tables, then the three flags.
    ASSERT_GE(bytes.size(), 3);
    // The last three bytes are the manual flags: no diameter, then length and format set, as on
    // the source.
    EXPECT_EQ(bytes.right(3), QByteArray("\x00\x01\x01", 3));

    CBTarget loaded;
    // Set beforehand so the load must clear it: afterwards the diameter reads 100, not 50.
    loaded.SetManualDiameter(50.0, "");
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(loaded.Serialize(archive)); }), 0);
    EXPECT_EQ(loaded.GetSide(), CBTarget::SIDE_1);
    EXPECT_EQ(loaded.GetCouplingFormat(), TB::CF_GAP_OFFSET);
    EXPECT_EQ(loaded.GetCouplingLength().GetValue(), 250.0);
    EXPECT_EQ(loaded.GetCouplingDiameter(), 100.0);
    // Every per-side reading matches for both directions and sides 0, 1 and 2.
    for (EDirection direction : { DIRECTION_X, DIRECTION_Y })
        for (int side : { 0, 1, 2 }) {
            EXPECT_EQ(TargetAngle(loaded, direction, side), TargetAngle(source, direction, side));
            EXPECT_EQ(TargetOffset(loaded, direction, side), TargetOffset(source, direction, side));
        }
    EXPECT_EQ(StoredOffset(loaded, DIRECTION_Y), StoredOffset(source, DIRECTION_Y));

    // Manual diameter cleared, length and format read back: the diameter
    // follows a coupling again, the length does not.
    CBCoupling coupling;
    loaded.SetCoupling(&coupling);
    coupling.SetDiameter(140.0, "");
    coupling.SetCouplingLength(600.0, "");
    EXPECT_EQ(loaded.GetCouplingDiameter(), 140.0);
    EXPECT_EQ(loaded.GetCouplingLength().GetValue(), 250.0);
}

// A record with the target's class ID that holds only the value-set part.
TEST_F(TargetTest, RecordEndingEarly)
{
    CBBaseCoupling values;
    values.SetCouplingType(TB::CT_SHORT_FLEX);
    values.SetAngle(0.004, DIRECTION_X);
    k4test::RecordFile file;
    ASSERT_EQ(file.Store([&](CBArchive& archive) {
        // Header and end are written by hand around the value set's Serialize, so no side or flags
        // follow it.
        archive.WriteObjectID(320000);
        values.Serialize(archive);
        archive.EndOfObject(320000);
    }),
        0);

    CBTarget loaded;
    loaded.SetSide(CBTarget::SIDE_1);
    loaded.SetManualDiameter(50.0, "");
    loaded.SetManualLength(50.0, "");
    ASSERT_EQ(file.Load([&](CBArchive& archive) { EXPECT_TRUE(loaded.Serialize(archive)); }), 0);
    // Loading such a record resets the side to 0 and clears the manual flags instead of keeping
    // what the object held.
    EXPECT_EQ(loaded.GetSide(), CBTarget::SIDE_0);
    EXPECT_FALSE(loaded.IsAnyManualFlagSet());
    EXPECT_EQ(StoredAngle(loaded, DIRECTION_X), 0.004);
    // The stored angle is read, but no per-side entries, so side 0 reads 0.
    EXPECT_EQ(TargetAngle(loaded, DIRECTION_X, CBTarget::SIDE_0), 0.0);

    // A record of another class: nothing of the target is read.
    ASSERT_EQ(file.Store([&](CBArchive& archive) { values.Serialize(archive); }), 0);
    CBTarget other;
    other.SetSide(CBTarget::SIDE_1);
    // Without the target's header the load fails and Serialize returns false.
    EXPECT_NE(file.Load([&](CBArchive& archive) { EXPECT_FALSE(other.Serialize(archive)); }), 0);
    // The side set before stays as it was.
    EXPECT_EQ(other.GetSide(), CBTarget::SIDE_1);
}
