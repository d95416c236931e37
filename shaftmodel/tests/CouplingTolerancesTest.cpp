/*
 * Checks how a coupling grades a measured or target alignment result against its tolerances: level
 * 0 within the tighter limits, 1 within the wider, 2 outside, and a separate poor flag. A stub
 * measurement hands back fixed angle and offset values per direction. A coupling subclass builds a
 * one-row tolerance table, creates that stub through its factory override and writes results into
 * it. Each test sets the coupling type, limits and results before asking for levels, and changing
 * any of them changes the next grade. The tests cover single-plane couplings judged by angle
 * alone, ellipse-shaped vector tolerances, spacer results turned into two end offsets, and the
 * max-value tolerance as an alternative to the table.
 */
#include "basemodel/SCouplingResult.h"
#include "shaftmodel/measurements/CBToleranceMaxValue.h"
#include "shaftmodel/measurements/CBToleranceTable.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBCoupling.h"
#include "tests/support/EnglishTexts.h"

#include <gtest/gtest.h>

namespace {

// The coupling writes this value into an offset limit the table does not give, as the single-plane
// test checks. The tests also write it into limits and targets to leave them out.
const double kTolTestU = -999.666;

// A measurement giving the same angle and offset in both directions.
class TolTestMeasurement : public CBBaseMeasurement {
public:
    // The type defaults to manual. Values start at zero in both directions until SetResult writes
    // them.
    explicit TolTestMeasurement(EMeasurementType type = MEASUREMENT_TYPE_MANUAL)
        : m_eType(type)
    {
    }
    // The coupling's factory uses this copy form when it copies a measurement; the type is taken
    // from the source.
    explicit TolTestMeasurement(const TolTestMeasurement* source)
        : CBBaseMeasurement(source)
        , m_eType(source->m_eType)
    {
    }
    EMeasurementType GetMeasurementType() const override { return m_eType; }
    // This always passes, so no validity check stands between a set result and the grading.
    bool Check() override { return true; }
    // The tests rely on DIRECTION_X reading entry 0 (horizontal) and DIRECTION_Y entry 1
    // (vertical), the order SetResult writes them in.
    bool GetAngle(double& angle, EDirection direction) override
    {
        angle = m_Values[direction].angle;
        return true;
    }
    bool GetOffset(double& offset, EDirection direction) override
    {
        offset = m_Values[direction].offset;
        return true;
    }

    EMeasurementType m_eType;
    // Each entry is {offset, angle}, the brace order the tests use when they pass results.
    SCouplingResult m_Values[2] = { { 0.0, 0.0 }, { 0.0, 0.0 } };
};

// A coupling at 1500 rpm whose table gives the tighter limits angle 0.05
// and offset 0.04 and the wider ones 0.09 and 0.08, with one measurement.
class TolTestCoupling : public CBCoupling {
public:
    TolTestCoupling()
    {
        SetRPM(1500, "1500");
        // After the first field the row holds the wider angle, wider offset, tighter angle and
        // tighter offset, as GetTolerancesAt reads them back in the single-plane test.
        SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });
        // The cast holds only because CreateMeasurement below builds a TolTestMeasurement for
        // every request, and AddMeasurement goes through that override.
        m_pMeasurement = static_cast<TolTestMeasurement*>(
            AddMeasurement(CBBaseMeasurement::MEASUREMENT_TYPE_MANUAL, false));
    }
    // This replaces the whole table with this single row, so each call drops the previous limits.
    void SetLimits(const CBToleranceTable::STableRow& row)
    {
        Q3ValueList<CBToleranceTable::STableRow> rows;
        rows.append(row);
        GetToleranceTable().SetTableRows(rows);
    }
    // Offset and angle of the result in each direction.
    void SetResult(SCouplingResult horizontal, SCouplingResult vertical)
    {
        m_pMeasurement->m_Values[0] = horizontal;
        m_pMeasurement->m_Values[1] = vertical;
    }

    TolTestMeasurement* m_pMeasurement = nullptr;

protected:
    // The coupling calls this hook when it adds or copies a measurement. With a source it makes a
    // copy; otherwise it makes a fresh stub of the requested type.
    CBBaseMeasurement* CreateMeasurement(
        CBBaseMeasurement::EMeasurementType type, const CBBaseMeasurement* source) override
    {
        if (source)
            return new TolTestMeasurement(static_cast<const TolTestMeasurement*>(source));
        return new TolTestMeasurement(type);
    }
};

} // namespace

class CouplingTolerancesTest : public testing::Test {
protected:
    // No text overrides are needed; only the English text set is switched on.
    void SetUp() override { k4test::UseEnglishTexts({}); }

    shafttest::ShaftSettings m_Settings;
};

TEST_F(CouplingTolerancesTest, LevelsOfAShortFlexResult)
{
    TolTestCoupling coupling;
    ASSERT_NE(coupling.m_pMeasurement, nullptr);
    // Each case gives the expected overall level, the angle level (first value), the offset level
    // (second value) and the poor flag for one vertical result.
    struct Case {
        double offset;
        double angle;
        int level;
        int firstLevel;
        int secondLevel;
        bool poor;
    };
    // The limits are angle 0.05/0.09 and offset 0.04/0.08, and the overall level is the worse of
    // the two value levels: offset 0.085 (2) with angle 0.02 (0) gives 2. A value exactly at a
    // limit is level 0, while one 1.1e-6 above it is already 1. Negative values are judged by
    // magnitude. Poor holds only while no value passes its poor bound, so at angle 0.14 the result
    // is not poor even though the offset 0.085 alone would be.
    const Case cases[] = {
        { 0.04, 0.05, 0, 0, 0, false }, // the widening makes the limits inclusive
        { 0.04, 0.0500011, 1, 1, 0, false },
        { 0.01, -0.07, 1, 1, 0, false },
        { 0.01, 0.1, 2, 2, 0, true }, // 0.09 < 0.1 < 0.13
        { 0.01, 0.13, 2, 2, 0, false }, // the poor limit is strict
        { 0.085, 0.02, 2, 0, 2, true },
        { 0.085, 0.14, 2, 2, 2, false },
        { -0.085, -0.02, 2, 0, 2, true },
    };
    for (const Case& c : cases) {
        // Only the vertical entry varies, so DIRECTION_X stays at zero and must grade 0 every
        // time.
        coupling.SetResult({ 0.0, 0.0 }, { c.offset, c.angle });
        EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), c.level)
            << c.offset << " " << c.angle;
        EXPECT_EQ(coupling.IsFirstValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), c.firstLevel)
            << c.angle;
        EXPECT_EQ(coupling.IsSecondValueInTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), c.secondLevel)
            << c.offset;
        EXPECT_EQ(coupling.IsInPoorTolerances(DIRECTION_Y, RESULT_MEASURED_TO_TARGET), c.poor)
            << c.offset << " " << c.angle;
        EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED_TO_TARGET), 0);
    }

    // No result of the type: 2 and not poor.
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, EResultType(0)), 2);
    EXPECT_FALSE(coupling.IsInPoorTolerances(DIRECTION_Y, EResultType(9)));

    // Without the tighter limit even a zero result is outside.
    coupling.SetResult({ 0.0, 0.0 }, { 0.0, 0.0 });
    // A zero result that fits the wider 0.09/0.08 still grades 2, not 1.
    coupling.SetLimits({ 3000, 0.09, 0.08, kTolTestU, kTolTestU });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 2);
    // Equal limits at both levels: 0 or 2, never poor.
    coupling.SetLimits({ 3000, 0.05, 0.04, 0.05, 0.04 });
    // The vertical angle 0.06 passes 0.05 and the horizontal offset 0.045 passes 0.04. Both give
    // 2, since with equal limits there is no band between the levels.
    coupling.SetResult({ 0.045, 0.02 }, { 0.01, 0.06 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, RESULT_MEASURED), 2);
    EXPECT_FALSE(coupling.IsInPoorTolerances(DIRECTION_Y, RESULT_MEASURED));
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 2);
    // Now 0.03 ≤ 0.04 and 0.02 ≤ 0.05, so the grade is back to 0.
    coupling.SetResult({ 0.03, 0.02 }, { 0.01, 0.04 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 0);
}

TEST_F(CouplingTolerancesTest, SinglePlaneJudgesTheAngleAlone)
{
    TolTestCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });
    // Horizontally, the angle 0.07 lies between 0.05 and 0.09, giving level 1, and the offset 0.3
    // is ignored. The vertical offset level reads 2 although that offset is zero, yet the overall
    // vertical level is 0 from the angle 0.02.
    coupling.SetResult({ 0.3, 0.07 }, { 0.0, 0.02 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 1);
    EXPECT_EQ(coupling.IsFirstValueInTolerances(DIRECTION_X, RESULT_MEASURED), 1);
    EXPECT_EQ(coupling.IsSecondValueInTolerances(DIRECTION_Y, RESULT_MEASURED), 2);
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, RESULT_MEASURED), 0);
    // |−0.11| is past 0.09 but under the 0.13 poor bound seen in the first test.
    coupling.SetResult({ 0.0, -0.11 }, { 0.0, 0.02 });
    EXPECT_TRUE(coupling.IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED));

    // A target without offset: the angle alone is judged.
    ASSERT_TRUE(coupling.SetCouplingFormat(CBBaseCoupling::CF_ANGLE));
    // Targets are switched on after the format, so the target result carries the angle −0.04 and
    // the kTolTestU offset set below.
    coupling.SetTargetsEnabled(true);
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        coupling.GetTarget().SetAngle(-0.04, d);
        coupling.GetTarget().SetOffset(kTolTestU, d);
    }
    SCouplingResult h;
    SCouplingResult v;
    ASSERT_TRUE(coupling.GetResult(RESULT_TARGET, h, v));
    ASSERT_EQ(h.offset, kTolTestU);
    // |−0.04| ≤ 0.05 gives level 0, with the offset left out.
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_TARGET), 0);
    coupling.SetTargetsEnabled(false);
    // The type and row are set again before the limit lookup, so it starts from a single-plane
    // coupling with the known row.
    coupling.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });

    // The table gives no offset limit for a single-plane coupling.
    SCouplingResult limits { 0, 0 };
    // Level 2 returns the tighter limits and level 1 the wider ones, as the short-flex lookup
    // below confirms.
    EXPECT_TRUE(coupling.GetTolerancesAt(limits, DIRECTION_X, CBTolerance::TOLERANCE_LEVEL_2, false));
    EXPECT_DOUBLE_EQ(limits.angle, 0.05);
    EXPECT_EQ(limits.offset, kTolTestU);
    coupling.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });
    EXPECT_TRUE(coupling.GetTolerancesAt(limits, DIRECTION_Y, CBTolerance::TOLERANCE_LEVEL_1, false));
    EXPECT_DOUBLE_EQ(limits.angle, 0.09);
    EXPECT_DOUBLE_EQ(limits.offset, 0.08);
}

TEST_F(CouplingTolerancesTest, VectorToleranceJudgesBothDirectionsAsAnEllipse)
{
    TolTestCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });
    // Vector mode sums (value/limit)² over both directions and compares the sum with 1.
    coupling.GetToleranceTable().SetVector(true);
    // (0.03/0.05)² + (0.03/0.05)² = 0.72: within the tighter ellipse.
    coupling.SetResult({ 0.0, 0.03 }, { 0.0, 0.03 });
    EXPECT_EQ(coupling.IsInVectorTolerances(DIRECTION_X, RESULT_MEASURED), 0);
    // 0.36 + 0.6561 lies beyond the tighter ellipse, within the wider.
    coupling.SetResult({ 0.0, 0.03 }, { 0.0, 0.0405 });
    for (const EDirection d : { DIRECTION_X, DIRECTION_Y }) {
        EXPECT_EQ(coupling.IsInTolerances(d, RESULT_MEASURED), 1);
        EXPECT_EQ(coupling.IsFirstValueInTolerances(d, RESULT_MEASURED), 1);
        EXPECT_FALSE(coupling.IsInPoorTolerances(d, RESULT_MEASURED));
    }
    // (0.07/0.05)² alone is 1.96. Against the wider limits, (0.07/0.09)² + (0.06/0.09)² ≈ 0.605 +
    // 0.444 = 1.05 > 1, so the grade is 2.
    coupling.SetResult({ 0.0, 0.07 }, { 0.0, 0.06 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 2);

    // A zero limit cannot be divided by.
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.0, 0.04 });
    coupling.SetResult({ 0.0, 0.0 }, { 0.0, 0.0 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 2);

    // Short flex: angles and offsets each as an ellipse.
    coupling.SetCouplingType(CBBaseCoupling::CT_SHORT_FLEX);
    coupling.GetToleranceTable().SetVector(true);
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });
    // The angles give 2·(0.03/0.05)² = 0.72 and the offsets 2·(0.02/0.04)² = 0.5, both below 1, so
    // the level is 0.
    coupling.SetResult({ 0.02, 0.03 }, { 0.02, 0.03 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, RESULT_MEASURED), 0);
    // The offsets now give 2·(0.03/0.04)² = 1.125 > 1, but only 2·(0.03/0.08)² ≈ 0.28 against the
    // wider limits, so the level is 1.
    coupling.SetResult({ 0.03, 0.03 }, { 0.03, 0.03 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, RESULT_MEASURED), 1);
}

TEST_F(CouplingTolerancesTest, TolerancesTakeTheDimensionsTheyLack)
{
    TolTestCoupling coupling;
    coupling.SetDiameter(150, "150");
    coupling.SetCouplingLength(500, "500");
    CBToleranceTable& table = coupling.GetToleranceTable();
    // The qualified calls reach the base-coupling dimensions that the table holds.
    table.CBBaseCoupling::GetDiameter().SetUndefined();
    table.CBBaseCoupling::GetCouplingLength().SetValue(300.0);
    // Only undefined dimensions are filled from the coupling. The diameter becomes 150, the set
    // length 300 is kept over the coupling's 500, and the left diameter ends up defined too.
    coupling.UpdateToleranceDimensions();
    EXPECT_DOUBLE_EQ(table.CBBaseCoupling::GetDiameter().GetValue(), 150.0);
    EXPECT_DOUBLE_EQ(table.CBBaseCoupling::GetCouplingLength().GetValue(), 300.0);
    EXPECT_TRUE(table.CBBaseCoupling::GetLeftDiameter().IsDefined());
}

TEST_F(CouplingTolerancesTest, SpacerResultsAsTheTwoOffsetsOfTheFormat)
{
    TolTestCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SPACER);
    // Switching to a spacer selects the two-offset format by itself.
    ASSERT_EQ(coupling.GetCouplingFormat(), CBBaseCoupling::CF_OFFSET_LEFT_OFFSET_RIGHT);
    coupling.SetCouplingLength(400, "400");
    CBToleranceTable& table = coupling.GetToleranceTable();
    // The coupling length reaches the table without an explicit update, and 200 is half of it.
    ASSERT_DOUBLE_EQ(table.CBBaseCoupling::GetCouplingLength().GetValue(), 400.0);
    // Offsets at both ends of the spacer: offset ± angle · 200. The limits
    // likewise: tighter 0.06 and 0.02, wider 0.12 and 0.04.
    coupling.SetLimits({ 3000, 0.0002, 0.08, 0.0001, 0.04 });
    struct Case {
        double offset;
        double angle;
        int level;
        int firstLevel;
        int secondLevel;
        bool poor;
    };
    // The first value is offset + angle·200 and the second offset − angle·200. For example, (0.03,
    // 0.0002) gives 0.07 (over 0.06, within 0.12: level 1) and −0.01 (magnitude within 0.02: level
    // 0). The poor band of the second end ends at 0.06, so 0.05 is poor and 0.07 is not.
    const Case cases[] = {
        { 0.03, 0.0001, 0, 0, 0, false }, // 0.05 and 0.01
        { 0.03, 0.0002, 1, 1, 0, false }, // 0.07 and -0.01
        { 0.05, 0.0, 2, 0, 2, true }, // 0.05 and 0.05: the second is poor
        { -0.05, 0.0, 2, 0, 2, true }, // by magnitude
        { 0.07, 0.0, 2, 1, 2, false }, // 0.07 and 0.07: beyond the poor limit 0.06
    };
    for (const Case& c : cases) {
        // Only the horizontal entry is set, so every check reads DIRECTION_X.
        coupling.SetResult({ c.offset, c.angle }, { 0.0, 0.0 });
        EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), c.level)
            << c.offset << " " << c.angle;
        EXPECT_EQ(coupling.IsFirstValueInTolerances(DIRECTION_X, RESULT_MEASURED), c.firstLevel) << c.offset;
        EXPECT_EQ(coupling.IsSecondValueInTolerances(DIRECTION_X, RESULT_MEASURED), c.secondLevel)
            << c.offset;
        EXPECT_EQ(coupling.IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED), c.poor) << c.offset;
    }
}

TEST_F(CouplingTolerancesTest, ActiveToleranceByTypeWithLimitsPerDirection)
{
    TolTestCoupling coupling;
    coupling.SetCouplingType(CBBaseCoupling::CT_SINGLE_PLAIN);
    // From here grading uses the coupling's max-value tolerance instead of the table.
    coupling.SetToleranceType(CBTolerance::TOLERANCE_MAX_VALUE);
    CBToleranceMaxValue& maximum = coupling.GetToleranceMaxValue();
    // Separate limits let the angle limit differ by direction: 0.05 horizontal and 0.1 vertical.
    maximum.SetSeparateVHTolerances(true);
    maximum.SetVector(true);
    maximum.CBBaseCoupling::SetAngle(0.05, DIRECTION_X);
    maximum.CBBaseCoupling::SetAngle(0.1, DIRECTION_Y);
    // (0.03/0.05)² + (0.07/0.1)² = 0.85: within; 0.64 + 0.49 = 1.13: not.
    coupling.SetResult({ 0.0, 0.03 }, { 0.0, 0.07 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 0);
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_Y, RESULT_MEASURED), 0);
    coupling.SetResult({ 0.0, 0.04 }, { 0.0, 0.07 });
    // (0.04/0.05)² + (0.07/0.1)² = 1.13 > 1. With one set of limits serving both levels, the
    // result goes straight to 2 and is never poor.
    EXPECT_EQ(coupling.IsInVectorTolerances(DIRECTION_X, RESULT_MEASURED), 2);
    EXPECT_FALSE(coupling.IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED));

    // The same limits at both levels: within or outside, never poor.
    maximum.SetVector(false);
    // Judged value by value again, 0.04 ≤ 0.05, so the level is 0.
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 0);
    coupling.SetResult({ 0.0, 0.06 }, { 0.0, 0.07 });
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 2);
    EXPECT_FALSE(coupling.IsInPoorTolerances(DIRECTION_X, RESULT_MEASURED));

    // A type without a tolerance of its own judges with the table.
    coupling.SetToleranceType(CBTolerance::EToleranceType(7));
    coupling.SetLimits({ 3000, 0.09, 0.08, 0.05, 0.04 });
    // From the table row, the horizontal angle 0.06 lies between 0.05 and 0.09, so the level is 1.
    EXPECT_EQ(coupling.IsInTolerances(DIRECTION_X, RESULT_MEASURED), 1);
}
