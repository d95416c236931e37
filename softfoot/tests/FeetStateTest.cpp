/*
 * Tests CBSFFeetState, the soft-foot measurement that owns a list of CBSFFoot objects. The tests
 * cover its link to a machine, which supplies the feet distance from the second fixation, and the
 * validation of that distance. They also cover copying, change signals, ranking and averaging of
 * feet, flipping the feet to the other side, and writing and reading records. One fixture covers
 * the state and its machine link; the second builds four-foot states with ResetFeetState(2L) and
 * sets gaps. Records go through RecordFile's Store and Load, and two tests build or rewrite the
 * stored bytes to check how reading copes.
 */
#include "basemodel/CBArchive.h"
#include "basemodel/CBValue.h"
#include "shaftmodel/measurements/CBSFFeetState.h"
#include "shaftmodel/measurements/CBSFFoot.h"
#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/RecordFile.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class FeetStateTest : public testing::Test {
protected:
    // Only the texts these tests can meet are filled in. Text 389 comes back as the message for a
    // missing value.
    void SetUp() override { k4test::UseEnglishTexts({ { 389, "no value" }, { 181, "from %1 to %2" } }); }

    // A machine on two feet whose second foot stands at the distance.
    std::unique_ptr<CBMachine> TwoFootMachine(double distance)
    {
        auto machine = std::make_unique<CBMachine>();
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
        // The second fixation's reference distance is what a measurement of this machine takes as
        // its feet distance.
        machine->GetFixationAt(1)->SetReferenceDistance(distance, QString::number(distance));
        return machine;
    }

    shafttest::ShaftSettings m_Settings;
    k4test::RecordFile m_File;
};

TEST_F(FeetStateTest, MeasurementOfAMachineTakesItsFeetDistanceAndTheTime)
{
    auto machine = TwoFootMachine(400.0);
    const QDateTime before = QDateTime::currentDateTime();
    // The arguments are the machine, the measured machine and a third one left null. The machine
    // also becomes the Qt parent.
    const CBSFFeetState state(machine.get(), machine.get(), nullptr);
    EXPECT_EQ(state.GetMachine(), machine.get());
    EXPECT_EQ(state.GetMeasuredMachine(), machine.get());
    EXPECT_EQ(state.parent(), machine.get());
    EXPECT_TRUE(state.IsSensorOnPreviousMachine());
    // The distance keeps both the value and the string it was entered with.
    EXPECT_EQ(const_cast<CBSFFeetState&>(state).GetFeetDistance().GetValue(), 400.0);
    EXPECT_EQ(const_cast<CBSFFeetState&>(state).GetFeetDistance().GetEnteredString(), "400");
    EXPECT_EQ(state.GetMinSF(), CJXUnit::UNDEFINED_VALUE);
    // The time is taken at construction, so it falls between the two clock readings.
    EXPECT_GE(state.GetTime(), before);
    EXPECT_LE(state.GetTime(), QDateTime::currentDateTime());

    // One fixation gives no feet distance; the measurement keeps its own.
    CBMachine single;
    single.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    CBSFFeetState kept(&single, nullptr, nullptr);
    EXPECT_FALSE(kept.GetFeetDistance().IsDefined());
    kept.SetFeetDistance(250.0, "250");
    // A machine without a second fixation leaves the entered 250 in place, while null clears both
    // the distance and the machine link.
    kept.CopyMachineInformation(&single);
    EXPECT_EQ(kept.GetFeetDistance().GetValue(), 250.0);
    kept.CopyMachineInformation(nullptr);
    EXPECT_FALSE(kept.GetFeetDistance().IsDefined());
    EXPECT_EQ(kept.GetMachine(), nullptr);
}

TEST_F(FeetStateTest, FeetDistanceIsCheckedAsTheLastFixationsDistance)
{
    auto machine = TwoFootMachine(400.0);
    CBSFFeetState state(machine.get(), nullptr, nullptr);
    QString message;
    // A null value is rejected and the message says so.
    EXPECT_FALSE(CBSFFeetState::ValidateFeetDistance(nullptr, machine.get(), message));
    EXPECT_EQ(message, "no value");

    const struct {
        double value;
        bool accepted;
    } cases[] = { { 300.0, true }, { 1.0, true }, { 0.5, false }, { 100000.0, true }, { 100001.0, false } };
    for (const auto& c : cases) {
        double value = c.value;
        message.clear();
        EXPECT_EQ(CBSFFeetState::ValidateFeetDistance(&value, machine.get(), message), c.accepted) << c.value;
        EXPECT_EQ(message.isEmpty(), c.accepted) << c.value;
    }

    // Without two fixations there is no distance to compare with.
    double value = 300.0;
    CBMachine bare;
    message.clear();
    // Both calls reject the value without writing a message, because there is no distance to
    // compare with.
    EXPECT_FALSE(CBSFFeetState::ValidateFeetDistance(&value, &bare, message));
    EXPECT_FALSE(CBSFFeetState::ValidateFeetDistance(&value, nullptr, message));
    EXPECT_TRUE(message.isEmpty());
}

TEST_F(FeetStateTest, DestroyedMachineIsForgottenAndNoDistanceIsAcceptedAfterwards)
{
    auto machine = TwoFootMachine(400.0);
    CBSFFeetState state(machine.get(), nullptr, nullptr);
    double value = 300.0;
    QString message;
    EXPECT_TRUE(state.GetFeetDistance().Validate(message, value));

    // The spy counts change signals from here on. Losing the machine through destruction must not
    // count as a change.
    QSignalSpy modified(&state, &CBObject::signalModified);
    machine.reset();
    EXPECT_EQ(state.GetMachine(), nullptr);
    EXPECT_EQ(state.GetFeetDistance().GetValue(), 400.0);
    // The value 400 stays, but without a machine any value is rejected.
    EXPECT_FALSE(state.GetFeetDistance().Validate(message, value));
    EXPECT_EQ(modified.count(), 0);

    // A new machine links again, and a null one is a change too.
    auto other = TwoFootMachine(500.0);
    state.SetMachine(other.get());
    // Setting the same machine twice signals once.
    state.SetMachine(other.get());
    EXPECT_EQ(modified.count(), 1);
    EXPECT_TRUE(state.GetFeetDistance().Validate(message, value));
    state.SetMachine(nullptr);
    EXPECT_EQ(modified.count(), 2);
}

TEST_F(FeetStateTest, AssignmentAndCopyLeaveTheMachineLinkBehind)
{
    auto machine = TwoFootMachine(400.0);
    CBSFFeetState source(machine.get(), nullptr, nullptr);
    source.SetMinSFValueAndString(0.05, "0.05");
    source.SetSensorOnPreviousMachine(false);

    CBSFFeetState assigned;
    // Both assignment and the pointer-taking copy constructor carry over the minimum, the
    // distance, the sensor flag and the time, but not the machine link.
    assigned = source;
    const CBSFFeetState copy(&source);
    for (const CBSFFeetState* state : { static_cast<const CBSFFeetState*>(&assigned), &copy }) {
        EXPECT_EQ(state->GetMinSF(), 0.05);
        EXPECT_EQ(const_cast<CBSFFeetState*>(state)->GetFeetDistance().GetValue(), 400.0);
        EXPECT_FALSE(state->IsSensorOnPreviousMachine());
        EXPECT_EQ(state->GetTime(), source.GetTime());
        EXPECT_EQ(state->GetMachine(), nullptr);
    }
    // The copy gets no Qt parent either.
    EXPECT_EQ(copy.parent(), nullptr);
}

TEST_F(FeetStateTest, SettersSignalOnlyChanges)
{
    CBSFFeetState state;
    QSignalSpy modified(&state, &CBObject::signalModified);
    // Only "at least one" signal is checked after the first set, so the exact number it emits
    // stays open. The repeated set must add none, which the later counts rely on.
    state.SetMinSF(0.1);
    state.SetMinSF(0.1);
    EXPECT_EQ(state.GetMinSF().GetValue(), 0.1);
    const int afterMin = modified.count();
    EXPECT_GE(afterMin, 1);
    state.SetMinSFValueAndString(0.2, "0.2");
    const int afterText = modified.count();
    EXPECT_GT(afterText, afterMin);
    state.SetMinSFValueAndString(0.2, "0.2");
    EXPECT_EQ(modified.count(), afterText);
    state.SetSensorOnPreviousMachine(true);
    state.SetSensorOnPreviousMachine(true);
    EXPECT_EQ(modified.count(), afterText + 1);
}

TEST_F(FeetStateTest, RecordKeepsMinimumAndTimeButNotTheMachine)
{
    auto machine = TwoFootMachine(400.0);
    CBSFFeetState source(machine.get(), nullptr, nullptr);
    source.SetMinSFValueAndString(0.08, "0.08");
    // Store and Load return 0 on success; the record is written without the machine.
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);

    CBSFFeetState read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetMinSF().GetValue(), 0.08);
    EXPECT_EQ(read.GetMinSF().GetEnteredString(), "0.08");
    EXPECT_EQ(read.GetTime(), source.GetTime());
    EXPECT_EQ(read.GetMachine(), nullptr);
    // Distance comes from a machine, so a read record without one has none.
    EXPECT_FALSE(read.GetFeetDistance().IsDefined());
}

} // namespace

namespace {

// An undefined value reads back as this number, as the maximum, average and gap checks below show.
const double kFeetStateTestU = -999.666;

class FeetStateFeetTest : public testing::Test {
protected:
    void SetUp() override { k4test::UseEnglishTexts({}); }

    // Four feet (0, 0), (1, 0), (0, 1), (1, 1) with the given values.
    void SetValues(CBSFFeetState& state, double v0, double v1, double v2, double v3)
    {
        // Each call rebuilds the state as four feet before setting their values.
        ASSERT_TRUE(state.ResetFeetState(2L));
        const double values[] = { v0, v1, v2, v3 };
        for (int i = 0; i < 4; ++i)
            state.GetFootAt(i)->SetSF(values[i]);
    }
    static void SetGaps(CBSFFoot& foot, double g0, double g1, double g2, double g3)
    {
        const double gaps[] = { g0, g1, g2, g3 };
        for (int i = 0; i < CBSFFoot::NUMBER_OF_GAPS; ++i)
            foot.SetGap(CBSFFoot::EGapPosition(i), gaps[i], QString::number(gaps[i]));
    }

    shafttest::ShaftSettings m_Settings;
    k4test::RecordFile m_File;
};

TEST_F(FeetStateFeetTest, RankingPutsLaterOfEqualFeetFirstAndUndefinedLast)
{
    CBSFFeetState state;
    // Feet 2 and 3 tie at 0.5, and the later one in the list ranks first. Foot 1 is undefined and
    // ranks last. The ranked order is 3, 2, 0, 1.
    SetValues(state, 0.3, kFeetStateTestU, 0.5, 0.5);
    EXPECT_EQ(state.GetSortedFootAt(0), state.GetFootAt(3));
    EXPECT_EQ(state.GetSortedFootAt(1), state.GetFootAt(2));
    EXPECT_EQ(state.GetSortedFootAt(2), state.GetFootAt(0));
    EXPECT_EQ(state.GetSortedFootAt(3), state.GetFootAt(1));
    // Indices outside the list give null rather than failing.
    EXPECT_EQ(state.GetSortedFootAt(-1), nullptr);
    EXPECT_EQ(state.GetSortedFootAt(4), nullptr);
    // Asking for a ranked foot leaves the state marked as sorted.
    EXPECT_TRUE(state.IsSorted());
    CBSFFeetState empty;
    EXPECT_EQ(empty.GetSortedFootAt(0), nullptr);
}

TEST_F(FeetStateFeetTest, DerivedValuesOfTheFeet)
{
    CBSFFeetState state;
    state.SetMinSF(0.1);
    SetValues(state, 0.3, kFeetStateTestU, 0.05, 0.5);
    // The undefined foot is skipped, so the average is (0.3 + 0.05 + 0.5) / 3 ≈ 0.2833 over three
    // measured feet.
    EXPECT_EQ(state.GetMaxSF(), 0.5);
    EXPECT_DOUBLE_EQ(state.CalculateAvgSF(), (0.3 + 0.05 + 0.5) / 3);
    EXPECT_EQ(state.GetMeasuredFeetCount(), 3);
    EXPECT_FALSE(state.IsEveryFootMeasured());
    // Feet 0 (0.3) and 3 (0.5) exceed the 0.1 minimum, so not every foot is ok.
    EXPECT_FALSE(state.IsEveryFootOk());
    // Both ends are included: 0.05 and 0.3 are counted, while 0.5 is outside.
    EXPECT_EQ(state.GetFeetCount(0.05, 0.3), 2);
    EXPECT_EQ(state.GetFeetCount(0.31, 0.49), 0);

    // The averages of the gaps of the two highest feet.
    EXPECT_EQ(state.CalculateAvgGap(), kFeetStateTestU);
    SetGaps(*state.GetFootAt(3), 0.1, 0.2, 0.3, 0.4);
    SetGaps(*state.GetFootAt(0), 0.4, 0.4, 0.4, kFeetStateTestU);
    // The two highest feet are 3 (0.5) and 0 (0.3). Foot 3 averages (0.1 + 0.2 + 0.3 + 0.4) / 4 =
    // 0.25. Foot 0 averages its three defined gaps to 0.4. The two averages together give 0.325.
    EXPECT_DOUBLE_EQ(state.CalculateAvgGap(), (0.25 + 0.4) * 0.5);
    // Only foot 3 counts; foot 0, with one gap undefined, does not.
    EXPECT_EQ(state.GetGapsMeasuredFeetCount(), 1);

    EXPECT_FALSE(state.IsGapsMeasurementNeeded());
    state.GetFootAt(2)->SwitchFlags(CBSFFoot::FLAG_MEASURE_GAPS, true);
    EXPECT_TRUE(state.IsGapsMeasurementNeeded());
    // The state-level switch reaches every foot, so clearing all bits removes the gap request set
    // on foot 2.
    state.SwitchFlags(0xFFFF, false);
    EXPECT_FALSE(state.IsGapsMeasurementNeeded());

    SetValues(state, 0.0, kFeetStateTestU, kFeetStateTestU, kFeetStateTestU);
    // A value of 0.0 counts as measured and becomes the maximum.
    EXPECT_EQ(state.GetMaxSF(), 0.0);
    SetValues(state, kFeetStateTestU, kFeetStateTestU, kFeetStateTestU, kFeetStateTestU);
    EXPECT_EQ(state.GetMaxSF(), kFeetStateTestU);
    EXPECT_EQ(state.CalculateAvgSF(), kFeetStateTestU);

    // One foot has no second to average with.
    ASSERT_TRUE(state.ResetFeetState(1L));
    ASSERT_EQ(state.GetFeetCount(), 2);
    // With no feet at all, "every foot" checks hold and the maximum is undefined.
    state.ResetFeetState(0L);
    EXPECT_TRUE(state.IsEveryFootOk());
    EXPECT_TRUE(state.IsEveryFootMeasured());
    EXPECT_EQ(state.GetMaxSF(), kFeetStateTestU);
}

TEST_F(FeetStateFeetTest, AverageGapNeedsTwoFeet)
{
    // Only a stored record gives a measurement a single foot.
    CBSFFoot single;
    single.SetSF(0.3);
    SetGaps(single, 0.1, 0.1, 0.1, 0.1);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) {
        archive.WriteObjectID(CBSFFeetState::CLASS_ID);
        archive << CBValue() << int(1);
        single.Serialize(archive);
        archive << QDateTime::currentDateTime();
        archive.EndOfObject(CBSFFeetState::CLASS_ID);
    }),
        0);
    CBSFFeetState read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    ASSERT_EQ(read.GetFeetCount(), 1);
    EXPECT_EQ(read.GetSortedFootAt(0), read.GetFootAt(0));
    EXPECT_EQ(read.GetSortedFootAt(1), nullptr);
    EXPECT_DOUBLE_EQ(read.GetFootAt(0)->CalculateAvgGap(), 0.1);
    // The foot alone has an average gap of 0.1, but the state's average needs two feet and stays
    // undefined.
    EXPECT_EQ(read.CalculateAvgGap(), kFeetStateTestU);
}

TEST_F(FeetStateFeetTest, FeetOfAMachineDependOnItsFixations)
{
    CBMachine machine;
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    machine.GetFixationAt(1)->SetReferenceDistance(400.0, "400");
    CBSFFeetState state(&machine, nullptr, nullptr);
    ASSERT_EQ(state.GetFeetCount(), 4);
    // Keys are (location, position) in list order: both locations at position 0, then both at
    // position 1.
    const int keys[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    for (int i = 0; i < 4; ++i) {
        const CBSFFoot* foot = state.GetFootAt(i);
        EXPECT_EQ(int(foot->GetLocation()), keys[i][0]) << i;
        EXPECT_EQ(foot->GetPosition(), keys[i][1]) << i;
        EXPECT_EQ(foot->GetFeetState(), &state);
        // Each foot links back to the state and is its Qt child.
        EXPECT_EQ(foot->parent(), &state);
        EXPECT_FALSE(foot->IsSFCalculated());
        EXPECT_EQ(state.GetFootAt(CBFoot::ELocation(keys[i][0]), keys[i][1]), foot);
    }
    EXPECT_EQ(state.GetFootAt(CBFoot::LOCATION_BOTH, 0), nullptr);
    EXPECT_EQ(state.GetFootAt(4), nullptr);
    EXPECT_EQ(state.GetFootAt(-1), nullptr);
    EXPECT_TRUE(state.SetSF(CBFoot::LOCATION_FARTHER, 1, 0.2));
    EXPECT_EQ(state.GetFootAt(3)->GetSF(), 0.2);
    // SetSF by key fails when no foot has that key.
    EXPECT_FALSE(state.SetSF(CBFoot::LOCATION_FARTHER, 2, 0.2));

    // Any other number of fixations gives no feet.
    machine.AddFixation(2, CBFixation::FIXATION_TYPE_FOOT);
    // A third fixation makes the machine unusable: the reset fails and leaves no feet, and the
    // constructor behaves the same.
    EXPECT_FALSE(state.ResetFeetState(&machine));
    EXPECT_EQ(state.GetFeetCount(), 0);
    EXPECT_FALSE(CBSFFeetState(&machine, nullptr, nullptr).GetFeetCount() > 0);
    // A null machine is accepted and clears the link.
    EXPECT_TRUE(state.ResetFeetState(static_cast<CBMachine*>(nullptr)));
    EXPECT_EQ(state.GetMachine(), nullptr);

    const struct {
        long pairs;
        int feet;
    } counts[] = { { 7, 10 }, { -1, 0 }, { 3, 6 }, { 5, 10 }, { 0, 0 } };
    for (const auto& c : counts) {
        ASSERT_TRUE(state.ResetFeetState(c.pairs));
        EXPECT_EQ(state.GetFeetCount(), c.feet) << c.pairs;
        if (c.feet == 6) {
            // With three pairs, feet 4 and 5 form the third position, 2.
            EXPECT_EQ(state.GetFootAt(5)->GetPosition(), 2);
            EXPECT_EQ(state.GetFootAt(4)->GetLocation(), CBFoot::LOCATION_CLOSER);
        }
    }
}

TEST_F(FeetStateFeetTest, FlippedFeetChangeSidesAndEndsWithTheirGapsReversed)
{
    CBSFFeetState source;
    ASSERT_TRUE(source.ResetFeetState(3L));
    // Feet 4 and 5 are moved to LOCATION_BOTH, so the positions in use run from 0 to 1.
    source.GetFootAt(4)->SetLocationPosition(CBFoot::LOCATION_BOTH, 0);
    source.GetFootAt(5)->SetLocationPosition(CBFoot::LOCATION_BOTH, 1);
    SetGaps(*source.GetFootAt(2), 0.1, 0.2, kFeetStateTestU, 0.4);
    source.GetFootAt(2)->SetAngle(0.01);
    source.GetFootAt(2)->SetSF(0.7);
    source.GetFootAt(2)->SwitchFlags(CBSFFoot::FLAG_MEASURE_SF, true);
    source.GetFootAt(2)->SetManualInput(true);
    source.GetFootAt(1)->SetGap(CBSFFoot::GAP_POSITION_0, kFeetStateTestU, "");

    CBSFFeetState flipped;
    ASSERT_TRUE(flipped.CopyAndFlipListOfFeet(source));
    ASSERT_EQ(flipped.GetFeetCount(), 6);
    // (location, position) before and after, in list order.
    const int keys[6][2] = { { 1, 1 }, { 0, 1 }, { 1, 0 }, { 0, 0 }, { 2, 1 }, { 2, 0 } };
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(int(flipped.GetFootAt(i)->GetLocation()), keys[i][0]) << i;
        EXPECT_EQ(flipped.GetFootAt(i)->GetPosition(), keys[i][1]) << i;
        EXPECT_EQ(flipped.GetFootAt(i)->GetFeetState(), &flipped) << i;
        // The flipped feet point to their new state but get no Qt parent.
        EXPECT_EQ(flipped.GetFootAt(i)->parent(), nullptr) << i;
    }
    const CBSFFoot* moved = flipped.GetFootAt(2);
    // Foot 2's gaps come in reversed order: 0.1, 0.2, undefined, 0.4 become 0.4, undefined, 0.2,
    // 0.1.
    EXPECT_EQ(moved->GetGap(CBSFFoot::GAP_POSITION_0).GetValue(), 0.4);
    EXPECT_FALSE(moved->GetGap(CBSFFoot::GAP_POSITION_1).IsDefined());
    EXPECT_EQ(moved->GetGap(CBSFFoot::GAP_POSITION_2).GetValue(), 0.2);
    EXPECT_EQ(moved->GetGap(CBSFFoot::GAP_POSITION_3).GetValue(), 0.1);
    // Value, angle, manual input and flags carry over unchanged.
    EXPECT_EQ(moved->GetSF(), 0.7);
    EXPECT_EQ(moved->GetAngle(), 0.01);
    EXPECT_TRUE(moved->GetManualInput());
    EXPECT_EQ(moved->GetFlags(), CBSFFoot::FLAG_MEASURE_SF);
    // A foot without a measured gap keeps its gaps where they are.
    EXPECT_FALSE(flipped.GetFootAt(1)->GetGap(CBSFFoot::GAP_POSITION_0).IsDefined());
    EXPECT_EQ(flipped.GetFootAt(1)->GetGap(CBSFFoot::GAP_POSITION_3).GetValue(), kFeetStateTestU);

    // The copy leaves feet where they are.
    CBSFFeetState copy;
    ASSERT_TRUE(copy.CopyListOfFeet(source));
    EXPECT_EQ(copy.GetFootAt(2)->GetGap(CBSFFoot::GAP_POSITION_0).GetValue(), 0.1);
    EXPECT_EQ(copy.GetFootAt(2)->GetPosition(), 1);
}

TEST_F(FeetStateFeetTest, StateAndErrorsReachTheFeet)
{
    CBSFFeetState state;
    SetValues(state, 0.1, 0.2, 0.3, 0.4);
    // Clearing recursively also resets each foot's modified mark.
    state.ClearState(true);
    state.GetFootAt(2)->SetSF(0.5);
    EXPECT_TRUE(state.GetFootAt(2)->IsModified());
    state.ClearState(true);
    EXPECT_FALSE(state.GetFootAt(2)->IsModified());
    // Setting a state flag recursively reaches every foot too.
    state.SetState(CBObject::STATE_LOADED, true);
    EXPECT_TRUE(state.GetFootAt(3)->IsLoaded());

    EXPECT_EQ(state.GetRecursiveError(false), 0);
    state.GetFootAt(1)->SetLastError(350001);
    state.GetFootAt(3)->SetLastError(350002);
    // Of the two foot errors, the one on the earlier foot (foot 1) is returned.
    EXPECT_EQ(state.GetRecursiveError(false), 350001);
    state.SetLastError(351001);
    EXPECT_EQ(state.GetRecursiveError(true), 351001);
    // Only with true does the state's own error come first; with false the answer stays the foot's
    // error.
    EXPECT_EQ(state.GetRecursiveError(false), 350001);
    // Clearing recursively empties the errors of the feet as well.
    state.ClearError(true);
    EXPECT_EQ(state.GetRecursiveError(false), 0);
}

TEST_F(FeetStateFeetTest, ClearingFeetKeepsThemButEmptiesTheirValues)
{
    CBSFFeetState state;
    SetValues(state, 0.1, 0.2, 0.3, 0.4);
    SetGaps(*state.GetFootAt(0), 0.1, 0.1, 0.1, 0.1);
    // The feet stay in the list, but their values and gaps become unmeasured.
    state.ClearAllFeet();
    EXPECT_EQ(state.GetFeetCount(), 4);
    EXPECT_EQ(state.GetMeasuredFeetCount(), 0);
    EXPECT_EQ(state.GetFootAt(0)->CountOfMeasuredGaps(), 0);
}

TEST_F(FeetStateFeetTest, RecordKeepsTheFeetInOrder)
{
    CBSFFeetState source;
    source.SetMinSF(0.05);
    SetValues(source, 0.1, kFeetStateTestU, 0.3, 0.4);
    // Foot 2 gets a key no reset would give, so the record must keep each key as stored.
    source.GetFootAt(2)->SetLocationPosition(CBFoot::LOCATION_FARTHER, 7);
    SetGaps(*source.GetFootAt(3), 0.01, 0.02, 0.03, 0.04);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);
    // The record's head: length, class, version; then the minimum's record.
    const QByteArray bytes = m_File.Bytes();
    // Only these eight bytes of the head are compared.
    EXPECT_EQ(bytes.mid(4, 8), QByteArray::fromHex("00055b18000001dc"));

    CBSFFeetState read;
    // The target starts with ten feet, and loading replaces them with the four stored ones.
    ASSERT_TRUE(read.ResetFeetState(5L));
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetMinSF().GetValue(), 0.05);
    ASSERT_EQ(read.GetFeetCount(), 4);
    EXPECT_EQ(read.GetFootAt(0)->GetSF(), 0.1);
    // An undefined value is read back as undefined.
    EXPECT_FALSE(read.GetFootAt(1)->IsSFCalculated());
    EXPECT_EQ(read.GetFootAt(2)->GetPosition(), 7);
    EXPECT_EQ(read.GetFootAt(2)->GetLocation(), CBFoot::LOCATION_FARTHER);
    EXPECT_EQ(read.GetFootAt(3)->GetGap(CBSFFoot::GAP_POSITION_3).GetValue(), 0.04);
    EXPECT_EQ(read.GetFootAt(3)->GetFeetState(), &read);
    EXPECT_EQ(read.GetTime(), source.GetTime());

    // Read feet follow the feet distance like built ones.
    read.GetFootAt(0)->SetAngle(std::atan(0.001));
    read.SetFeetDistance(100.0, "100");
    // 100 × tan(atan(0.001)) is 0.1, the value the foot already holds; the check allows 1e-12 for
    // rounding.
    EXPECT_NEAR(read.GetFootAt(0)->GetSF(), 0.1, 1e-12);
}

TEST_F(FeetStateFeetTest, RecordWithImpossibleFootCountReadsNoFeet)
{
    CBSFFeetState source;
    SetValues(source, 0.1, 0.2, 0.3, 0.4);
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { source.Serialize(archive); }), 0);
    QByteArray bytes = m_File.Bytes();
    // The feet count follows the head (12) and the minimum's record.
    const int minimumLength
        = int(qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(bytes.constData() + 12)));
    const int countAt = 12 + minimumLength;
    ASSERT_EQ(bytes.mid(countAt, 4), QByteArray::fromHex("00000004"));
    // The count of four feet is replaced by an impossible count.
    bytes.replace(countAt, 4, QByteArray::fromHex("7fffffff"));
    ASSERT_TRUE(m_File.SetBytes(bytes));

    CBSFFeetState read;
    read.SetMinSF(0.2);
    m_File.Load([&](CBArchive& archive) {
        read.Serialize(archive);
        EXPECT_EQ(archive.GetLastError(false), 0);
    });
    EXPECT_EQ(read.GetFeetCount(), 0);
    // The minimum stored before the count is still read, overwriting the 0.2 set above. The
    // impossible count then leaves no feet, and the archive records no error.
    EXPECT_EQ(read.GetMinSF().GetValue(), source.GetMinSF().GetValue());
}

TEST_F(FeetStateFeetTest, MachineKeepsCopiesOfItsMeasurementsWithTheirFeet)
{
    CBMachine machine;
    machine.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    machine.AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
    machine.GetFixationAt(1)->SetReferenceDistance(300.0, "300");
    CBSFFeetState taken(&machine, nullptr, nullptr);
    taken.GetFootAt(1)->SetSF(0.3);
    // The machine keeps its own copy of the measurement. The copy's feet and machine link point to
    // the copy and to this machine, not to the local state.
    ASSERT_TRUE(machine.AddSoftFoot(taken));
    CBSFFeetState* kept = machine.GetLastSoftFoot();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->GetFeetCount(), 4);
    EXPECT_EQ(kept->GetFootAt(1)->GetSF(), 0.3);
    EXPECT_EQ(kept->GetFootAt(1)->GetFeetState(), kept);
    EXPECT_EQ(kept->GetMachine(), &machine);
    EXPECT_EQ(kept->GetFeetDistance().GetValue(), 300.0);

    // Copying the machine copies its measurements too, and each copied foot links to the copied
    // measurement.
    CBMachine copy(&machine, nullptr, nullptr);
    ASSERT_EQ(copy.GetNumberOfSoftFeet(), 1);
    EXPECT_EQ(copy.GetLastSoftFoot()->GetFootAt(1)->GetSF(), 0.3);
    EXPECT_EQ(copy.GetLastSoftFoot()->GetFootAt(1)->GetFeetState(), copy.GetLastSoftFoot());
}

} // namespace
