/*
 * Google tests for CBSFFoot, the measured foot of a CBSFFeetState. They cover the angle and SF
 * taken from two readings, undefined results, recomputation when the state's feet distance
 * changes, statistics over the four gaps, the soft and ok limits, V-support rotation, Reset and
 * Clear, copying and assignment, value validation, and the archive record, including records that
 * hold other gap counts. The fixture sets a feet distance of 400 and a minimum SF of 0.1. Most
 * expected numbers below come from these two values.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBMeasuredPoint.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/RecordFile.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The value these tests treat as undefined. Getters return it for results not computed, and a gap
// set to it counts as not measured.
const double kFootTestU = -999.666;

class FootTest : public testing::Test {
protected:
    // Every test starts with feet distance 400 and minimum SF 0.1; the SF, soft and ok
    // expectations below are derived from these two numbers.
    void SetUp() override
    {
        // Texts 389 and 181 get English wording, so message checks can compare plain strings, such
        // as the "no value" of ValidateSoftFoot below.
        k4test::UseEnglishTexts({ { 389, "no value" }, { 181, "from %1 to %2" } });
        m_State.SetFeetDistance(400.0, "400");
        m_State.SetMinSF(0.1);
    }

    // Sets the four gaps in millimetres; the undefined value leaves a gap out.
    static void SetGaps(CBSFFoot& foot, double g0, double g1, double g2, double g3)
    {
        const double gaps[] = { g0, g1, g2, g3 };
        // Index i is the gap position, so g0..g3 land on GAP_POSITION_0..3; the display text is
        // just the number printed.
        for (int i = 0; i < CBSFFoot::NUMBER_OF_GAPS; ++i)
            foot.SetGap(CBSFFoot::EGapPosition(i), gaps[i], QString::number(gaps[i]));
    }

    shafttest::ShaftSettings m_Settings;
    CBSFFeetState m_State;
    // Scratch record file for the archive tests: Store and Load run a callback on an archive and
    // return 0 on success, and Bytes gives the raw content written.
    k4test::RecordFile m_File;
};

// SF follows the angle as feet distance × tan(angle): with the fixture's 400 and tan = 0.002 that
// is 0.8.
TEST_F(FootTest, TwoReadingsGiveAngleAndTheFeetDistanceTheValue)
{
    CBSFFoot foot(&m_State, "");
    EXPECT_EQ(foot.parent(), &m_State);
    EXPECT_EQ(foot.GetFeetState(), &m_State);
    const CBMeasuredPoint tight(0.0, 0.0, 0.0, 0.0, 0.0);
    const CBMeasuredPoint loose(0.0, 0.0, 0.0, 0.05, 0.0);
    // Set first, so the check after Calculate shows that a computed result clears the manual mark.
    foot.SetManualInput(true);

    EXPECT_TRUE(foot.Calculate(tight, loose, 50.0, kFootTestU));
    EXPECT_DOUBLE_EQ(foot.GetAngle(), std::atan(0.002));
    EXPECT_NEAR(foot.GetSF(), 0.8, 1e-12);
    EXPECT_FALSE(foot.GetManualInput());
    // The live calculators pass no offset distance.
    EXPECT_EQ(foot.GetOffset(), kFootTestU);

    // With an offset distance: the first-plane shift less the tilt over it.
    const CBMeasuredPoint shifted(0.0, 0.03, 0.0, 0.08, 0.0);
    // The second reading also moves the first plane by 0.03, which is the shift the offset starts
    // from; the tilt term is taken over the offset distance of 100.
    foot.Calculate(tight, shifted, 50.0, 100.0);
    EXPECT_NEAR(foot.GetOffset(), 0.03 - std::tan(foot.GetAngle()) * 100.0, 1e-12);

    // At 90 degrees the horizontal planes count instead.
    const CBMeasuredPoint side(0.0, 0.0, 0.0, 0.0, 90.0);
    const CBMeasuredPoint sideLoose(0.0, 0.0, 0.05, 0.0, 90.0);
    // The angle 90 in the fifth argument makes the third value carry the tilt instead of the
    // fourth; the same 0.05 gives the same angle as the vertical case above.
    foot.CalculateAngle(side, sideLoose, 50.0);
    EXPECT_NEAR(foot.GetAngle(), std::atan(0.002), 1e-12);
}

TEST_F(FootTest, MissingInputsGiveUndefinedResults)
{
    CBSFFoot foot(&m_State, "");
    const CBMeasuredPoint tight(0.0, 0.0, 0.0, 0.0, 0.0);
    CBMeasuredPoint loose(0.0, 0.0, 0.0, 0.05, 0.0);
    // Zero, negative and undefined sensor distances all fail, and every result stays undefined
    // even though an offset distance of 100 is given.
    const double distances[] = { 0.0, -5.0, kFootTestU };
    for (double distance : distances) {
        EXPECT_FALSE(foot.Calculate(tight, loose, distance, 100.0)) << distance;
        EXPECT_EQ(foot.GetAngle(), kFootTestU) << distance;
        EXPECT_EQ(foot.GetOffset(), kFootTestU) << distance;
        EXPECT_EQ(foot.GetSF(), kFootTestU) << distance;
    }
    // An undefined angle in a reading makes CalculateAngle return the undefined value, and so does
    // an undefined first-plane value.
    loose.SetAnagle(kFootTestU);
    EXPECT_EQ(foot.CalculateAngle(tight, loose, 50.0), kFootTestU);
    loose.SetAnagle(0.0);
    loose.SetXAtFirstPlane(kFootTestU);
    EXPECT_EQ(foot.CalculateAngle(tight, loose, 50.0), kFootTestU);

    // A foot built without a feet state gets an undefined angle from the same readings, and with
    // no feet distance CalculateSF stays undefined even with an angle set.
    CBSFFoot alone;
    EXPECT_EQ(alone.CalculateAngle(tight, CBMeasuredPoint(0.0, 0.0, 0.0, 0.05, 0.0), 50.0), kFootTestU);
    alone.SetAngle(0.1);
    EXPECT_EQ(alone.CalculateSF(), kFootTestU);
}

TEST_F(FootTest, FeetDistanceChangesRecomputeComputedValuesOnly)
{
    // Three feet are set up: one with a computed SF, one typed by hand, and one with an SF but no
    // angle. Only the first must follow a new feet distance.
    CBSFFoot computed(&m_State, "");
    computed.SetAngle(std::atan(0.002));
    computed.CalculateSF();
    CBSFFoot typed(&m_State, "");
    typed.SetAngle(std::atan(0.002));
    typed.SetSF(0.33);
    typed.SetManualInput(true);
    CBSFFoot withoutAngle(&m_State, "");
    withoutAngle.SetSF(0.44);

    m_State.SetFeetDistance(500.0, "500");
    // 500 × 0.002 = 1.0. The manual value and the angle-less value are left as set.
    EXPECT_NEAR(computed.GetSF(), 1.0, 1e-12);
    EXPECT_EQ(typed.GetSF(), 0.33);
    EXPECT_EQ(withoutAngle.GetSF(), 0.44);

    // A feet distance of zero yields an SF of 0; a negative distance yields the undefined value.
    m_State.SetFeetDistance(0.0, "0");
    EXPECT_EQ(computed.GetSF(), 0.0);
    m_State.SetFeetDistance(-10.0, "-10");
    EXPECT_EQ(computed.GetSF(), kFootTestU);

    // A new angle drops the value until it is computed again.
    m_State.SetFeetDistance(400.0, "400");
    computed.SetAngle(0.001);
    EXPECT_EQ(computed.GetSF(), kFootTestU);

    // Unlinked feet no longer follow.
    computed.SetFeetState(nullptr);
    m_State.SetFeetDistance(800.0, "800");
    EXPECT_EQ(computed.GetSF(), kFootTestU);
}

TEST_F(FootTest, GapStatisticsCountOnlyMeasuredGaps)
{
    // Each case gives four gaps, the expected count, minimum, maximum and average over the defined
    // gaps, and whether all four are defined.
    const struct {
        double gaps[4];
        int count;
        double minimum;
        double maximum;
        double average;
        bool allDefined;
    } cases[] = {
        { { kFootTestU, 0.2, 0.1, 0.4 }, 3, 0.1, 0.4, (0.2 + 0.1 + 0.4) / 3, false },
        { { 0.1, 0.2, 0.3, 0.4 }, 4, 0.1, 0.4, 0.25, true },
        { { 0.0, 0.0, 0.0, 0.0 }, 4, 0.0, 0.0, 0.0, true },
        { { kFootTestU, kFootTestU, kFootTestU, kFootTestU }, 0, kFootTestU, kFootTestU, kFootTestU, false },
    };
    // First case: the defined gaps 0.2, 0.1 and 0.4 give min 0.1, max 0.4 and average 0.7 / 3,
    // with the undefined gap left out of all three. With no defined gap, the statistics are
    // themselves undefined.
    for (const auto& c : cases) {
        CBSFFoot foot(&m_State, "");
        SetGaps(foot, c.gaps[0], c.gaps[1], c.gaps[2], c.gaps[3]);
        EXPECT_EQ(foot.CountOfMeasuredGaps(), c.count) << c.gaps[0];
        EXPECT_DOUBLE_EQ(foot.GetMinGap(), c.minimum) << c.gaps[0];
        EXPECT_DOUBLE_EQ(foot.GetMaxGap(), c.maximum) << c.gaps[0];
        EXPECT_DOUBLE_EQ(foot.CalculateAvgGap(), c.average) << c.gaps[0];
        // CalculateSFFromGaps succeeds only when all four gaps are defined, and then sets the SF
        // to their average. It clears the manual mark whether it succeeds or not.
        foot.SetManualInput(true);
        EXPECT_EQ(foot.CalculateSFFromGaps(), c.allDefined) << c.gaps[0];
        EXPECT_DOUBLE_EQ(foot.GetSF(), c.allDefined ? c.average : kFootTestU) << c.gaps[0];
        EXPECT_FALSE(foot.GetManualInput());
    }
}

TEST_F(FootTest, SoftFromTheMinimumOnOkBelowIt)
{
    // Measured against the fixture's minimum of 0.1: values at or above it are soft, and values
    // from 0 up to just below it are ok. Negative or undefined values count as not calculated and
    // are neither soft nor ok.
    const struct {
        double value;
        bool calculated;
        bool soft;
        bool ok;
    } cases[] = {
        { 0.1, true, true, false },
        { 0.0999, true, false, true },
        { 0.0, true, false, true },
        { 2.0, true, true, false },
        { kFootTestU, false, false, false },
        { -0.01, false, false, false },
    };
    CBSFFoot foot(&m_State, "");
    for (const auto& c : cases) {
        foot.SetSF(c.value);
        EXPECT_EQ(foot.IsSFCalculated(), c.calculated) << c.value;
        EXPECT_EQ(foot.IsSoft(), c.soft) << c.value;
        EXPECT_EQ(foot.IsOk(), c.ok) << c.value;
    }
    // Without a measurement the minimum is 0: every value is soft.
    CBSFFoot alone;
    EXPECT_EQ(alone.GetMinSF(), 0.0);
    alone.SetSF(0.0);
    EXPECT_TRUE(alone.IsSoft());
    EXPECT_FALSE(alone.IsOk());
}

TEST_F(FootTest, VSupportTurnsTheReadingsBySideOfTheMachine)
{
    // Two foot fixations give the state a closer and a farther foot at position 0, which it
    // creates from the machine.
    CBMachine machine;
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    CBSFFeetState state(&machine, nullptr, nullptr);
    CBSFFoot* front = state.GetFootAt(CBFoot::LOCATION_CLOSER, 0);
    CBSFFoot* back = state.GetFootAt(CBFoot::LOCATION_FARTHER, 0);
    ASSERT_TRUE(front && back);
    machine.SetVSupportAngleFront(30.0, "30");
    machine.SetVSupportAngleBack(-45.0, "-45");
    // With V-support off, the foot reports no rotation whatever angles are set.
    EXPECT_EQ(front->GetVSupportAngle(), 0.0);

    // Once V-support is on, the closer foot takes the front angle and the farther foot the back
    // angle, each with its sign reversed: 30 gives -30 and -45 gives 45.
    machine.SetVSupport(true);
    EXPECT_DOUBLE_EQ(front->GetVSupportAngle(), -30.0);
    EXPECT_DOUBLE_EQ(back->GetVSupportAngle(), 45.0);
    // Turned by -90 degrees the sensor's horizontal planes show the tilt.
    machine.SetVSupportAngleFront(90.0, "90");
    const CBMeasuredPoint tight(0.0, 0.0, 0.0, 0.0, 0.0);
    // Only the third value moves. 0.05 over 50 gives the same atan(0.002) as the vertical reading
    // in the first test, but only while the reading is rotated.
    const CBMeasuredPoint loose(0.0, 0.0, 0.05, 0.0, 0.0);
    EXPECT_NEAR(front->CalculateAngle(tight, loose, 50.0), std::atan(0.002), 1e-12);
    machine.SetVSupport(false);
    // Unrotated, the horizontal shift is ignored and the angle is 0.
    EXPECT_NEAR(front->CalculateAngle(tight, loose, 50.0), 0.0, 1e-12);
}

TEST_F(FootTest, ClearKeepsFlagsAndResetKeepsGaps)
{
    CBSFFoot foot(&m_State, "");
    SetGaps(foot, 0.1, 0.2, 0.3, 0.4);
    foot.SetAngle(0.01);
    foot.SetOffset(0.02);
    foot.SetSF(0.5);
    foot.SetManualInput(true);
    // 0x10000 is a bit outside the named flags; it survives both Reset and Clear.
    foot.SwitchFlags(CBSFFoot::FLAG_CONCERNED | CBSFFoot::FLAG_MEASURE_GAPS | 0x10000, true);
    EXPECT_TRUE(foot.CheckFlag(CBSFFoot::FLAG_MEASURE_GAPS));
    EXPECT_FALSE(foot.CheckFlag(CBSFFoot::FLAG_MEASURE_SF));

    // Reset drops the angle, offset, SF and the named flags, but keeps the gaps, the manual mark
    // and unnamed bits.
    foot.Reset();
    EXPECT_EQ(foot.GetFlags(), 0x10000);
    EXPECT_EQ(foot.GetAngle(), kFootTestU);
    EXPECT_EQ(foot.GetOffset(), kFootTestU);
    EXPECT_EQ(foot.GetSF(), kFootTestU);
    EXPECT_EQ(foot.CountOfMeasuredGaps(), 4);
    EXPECT_TRUE(foot.GetManualInput());

    foot.SetSF(0.5);
    foot.SwitchFlags(CBSFFoot::FLAG_CONCERNED, true);
    QSignalSpy modified(&foot, &CBObject::signalModified);
    // Clear keeps every flag but empties the gaps, the SF and the manual mark, and reports the
    // change.
    foot.Clear();
    EXPECT_GE(modified.count(), 1);
    EXPECT_EQ(foot.GetFlags(), 0x10000 | CBSFFoot::FLAG_CONCERNED);
    EXPECT_EQ(foot.CountOfMeasuredGaps(), 0);
    EXPECT_FALSE(foot.GetGap(CBSFFoot::GAP_POSITION_2).IsDefined());
    EXPECT_EQ(foot.GetSF(), kFootTestU);
    EXPECT_FALSE(foot.GetManualInput());

    // Nothing left to clear: no change is reported.
    modified.clear();
    foot.ClearAllGaps();
    EXPECT_EQ(modified.count(), 0);
}

TEST_F(FootTest, CopyTakesEverythingButTheConnection)
{
    CBSFFoot source(&m_State, "");
    source.SetLocationPosition(CBFoot::LOCATION_FARTHER, 1);
    SetGaps(source, 0.1, 0.2, kFootTestU, 0.4);
    source.SetAngle(std::atan(0.002));
    source.CalculateSF();
    source.SetOffset(0.03);
    source.SwitchFlags(CBSFFoot::FLAG_MEASURE_SF, true);

    // The copy takes the feet state pointer and every value, but gets no Qt parent and no update
    // connection.
    CBSFFoot copy(source);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.GetFeetState(), &m_State);
    EXPECT_EQ(copy.GetLocation(), CBFoot::LOCATION_FARTHER);
    EXPECT_EQ(copy.GetPosition(), 1);
    EXPECT_EQ(copy.GetSF(), source.GetSF());
    EXPECT_EQ(copy.GetAngle(), source.GetAngle());
    EXPECT_EQ(copy.GetOffset(), 0.03);
    EXPECT_EQ(copy.GetFlags(), CBSFFoot::FLAG_MEASURE_SF);
    EXPECT_EQ(copy.GetGap(CBSFFoot::GAP_POSITION_1).GetValue(), 0.2);
    EXPECT_FALSE(copy.GetGap(CBSFFoot::GAP_POSITION_2).IsDefined());
    // Gaps keep their millimetre representation and its validation, which refuses a negative gap.
    EXPECT_EQ(
        copy.GetGap(CBSFFoot::GAP_POSITION_3).GetRepresenting(), CBBaseValue::REPRESENTATION_MILI_DISTANCE);
    QString message;
    double negative = -1.0;
    EXPECT_FALSE(copy.GetGap(CBSFFoot::GAP_POSITION_3).Validate(message, negative));

    // The copy follows the feet distance only once it is linked.
    m_State.SetFeetDistance(200.0, "200");
    // Only the linked source follows: 200 × 0.002 = 0.4. The copy keeps 400 × 0.002 = 0.8 until
    // SetFeetState links it, and then gets 100 × 0.002 = 0.2.
    EXPECT_NEAR(source.GetSF(), 0.4, 1e-12);
    EXPECT_NEAR(copy.GetSF(), 0.8, 1e-12);
    copy.SetFeetState(&m_State);
    m_State.SetFeetDistance(100.0, "100");
    EXPECT_NEAR(copy.GetSF(), 0.2, 1e-12);

    CBSFFoot assigned;
    QSignalSpy modified(&assigned, &CBObject::signalModified);
    // Assignment into an existing foot emits signalModified at least twice.
    assigned = source;
    EXPECT_EQ(assigned.GetPosition(), 1);
    EXPECT_GE(modified.count(), 2);
}

TEST_F(FootTest, LinkToAGoneMeasurementIsForgotten)
{
    auto* state = new CBSFFeetState;
    CBSFFoot source(state, "");
    // Detached from its Qt parent, so deleting the state does not also delete this stack object.
    // Deleting the state must then clear the pointer held by both source and copy.
    source.setParent(nullptr);
    CBSFFoot copy(source);
    delete state;
    EXPECT_EQ(source.GetFeetState(), nullptr);
    EXPECT_EQ(copy.GetFeetState(), nullptr);
    // With no feet state, the minimum SF falls back to 0.
    EXPECT_EQ(copy.GetMinSF(), 0.0);
}

TEST_F(FootTest, SoftFootValuesAreCheckedAgainstTheirRange)
{
    QString message;
    // A null value is refused with text 389 from the fixture.
    EXPECT_FALSE(CBSFFoot::ValidateSoftFoot(nullptr, nullptr, message));
    EXPECT_EQ(message, "no value");
    const struct {
        double value;
        bool accepted;
    } cases[] = { { 0.0, true }, { 1000.0, true }, { 0.5, true }, { -0.001, false }, { 1000.01, false } };
    for (const auto& c : cases) {
        double value = c.value;
        message.clear();
        EXPECT_EQ(CBSFFoot::ValidateSoftFoot(&value, nullptr, message), c.accepted) << c.value;
        EXPECT_EQ(message.isEmpty(), c.accepted) << c.value;
    }
}

TEST_F(FootTest, RecordRoundTripsWithoutFlagsAndLink)
{
    CBSFFoot source(&m_State, "");
    source.SetLocationPosition(CBFoot::LOCATION_FARTHER, 3);
    source.SetAngle(0.0125);
    source.SetSF(0.25);
    source.SetOffset(-0.5);
    source.SetManualInput(true);
    SetGaps(source, 0.1, kFootTestU, 0.3, 0.4);
    source.SwitchFlags(CBSFFoot::FLAG_CONCERNED, true);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);

    // Head, location, position, value record, angle, offset, manual mark,
    // count: the fixed part of the record.
    const QByteArray bytes = m_File.Bytes();
    // Bytes at offsets 4..7 and 12..19 of the fixed part are pinned, so any change to how these
    // fields are written breaks these checks.
    ASSERT_GT(bytes.size(), 24);
    EXPECT_EQ(bytes.mid(4, 4), QByteArray::fromHex("00055730"));
    EXPECT_EQ(bytes.mid(12, 8), QByteArray::fromHex("0000000100000003"));

    CBSFFoot read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetLocation(), CBFoot::LOCATION_FARTHER);
    EXPECT_EQ(read.GetPosition(), 3);
    EXPECT_EQ(read.GetSF(), 0.25);
    EXPECT_EQ(read.GetAngle(), 0.0125);
    EXPECT_EQ(read.GetOffset(), -0.5);
    EXPECT_TRUE(read.GetManualInput());
    EXPECT_EQ(read.GetGap(CBSFFoot::GAP_POSITION_0).GetValue(), 0.1);
    EXPECT_FALSE(read.GetGap(CBSFFoot::GAP_POSITION_1).IsDefined());
    EXPECT_EQ(read.GetGap(CBSFFoot::GAP_POSITION_3).GetValue(), 0.4);
    // Flags and the feet state link are not stored, so the read foot has no flags and no link.
    EXPECT_EQ(read.GetFlags(), 0);
    EXPECT_EQ(read.GetFeetState(), nullptr);
}

// A foot record as an older or newer writer may have left it: any number of
// gaps.
void WriteFootTestRecord(CBArchive& archive, int gapCount, int gapsWritten)
{
    // Fields are written in the order Serialize reads them: location 1 (read back as
    // LOCATION_FARTHER), position 0, SF 0.5, angle 0.01, offset 0, manual false, the stated gap
    // count, then gapsWritten gaps valued 0.1, 0.2 and so on. The stated and written counts may
    // differ.
    archive.WriteObjectID(CBSFFoot::CLASS_ID);
    CBValue value;
    value = 0.5;
    archive << int(1) << int(0) << value << 0.01 << 0.0 << false << gapCount;
    for (int i = 0; i < gapsWritten; ++i) {
        CBValue gap;
        gap = 0.1 * (i + 1);
        archive << gap;
    }
    archive.EndOfObject(CBSFFoot::CLASS_ID);
}

TEST_F(FootTest, StoredGapCountsOtherThanFourAreReadSafely)
{
    const struct {
        int count;
        int written;
        double expected[4];
    } cases[] = {
        { 6, 6, { 0.1, 0.2, 0.1 * 3, 0.4 } },
        { 2, 2, { 0.1, 0.2, 0.0, 0.0 } },
        // A count the record cannot hold reads no gap at all.
        { 1000000, 2, { 0.0, 0.0, 0.0, 0.0 } },
        { -3, 0, { 0.0, 0.0, 0.0, 0.0 } },
    };
    // With six gaps, the first four are kept and the rest are read past. With two gaps, the others
    // become 0.0, wiping the 0.9 preset at position 2. 0.1 * 3 matches the writer's arithmetic
    // rather than the literal 0.3.
    for (const auto& c : cases) {
        ASSERT_EQ(
            m_File.Store([&](CBArchive& archive) { WriteFootTestRecord(archive, c.count, c.written); }), 0);
        CBSFFoot read;
        // Preset so the check shows that reading replaces all four gaps, not only those stored.
        read.SetGap(CBSFFoot::GAP_POSITION_2, 0.9, "0.9");
        m_File.Load([&](CBArchive& archive) {
            read.Serialize(archive);
            // No case may leave an archive error, and the SF and location stored before the gaps
            // are read back in every case.
            EXPECT_EQ(archive.GetLastError(false), 0) << c.count;
        });
        EXPECT_EQ(read.GetSF(), 0.5) << c.count;
        EXPECT_EQ(read.GetLocation(), CBFoot::LOCATION_FARTHER) << c.count;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(read.GetGap(CBSFFoot::EGapPosition(i)).GetValue(), c.expected[i])
                << c.count << " " << i;
    }
}

} // namespace
