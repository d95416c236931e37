#include "shaftmodel/tests/ShaftSettings.h"
#include "shaftmodel/train/CBFixation.h"
#include "shaftmodel/train/CBMachine.h"
#include "softfoot/CBSFFeetState.h"
#include "tests/support/EnglishTexts.h"
#include "tests/support/RecordFile.h"

#include <QDateTime>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <memory>

namespace {

class FeetStateTest : public testing::Test {
protected:
    void SetUp() override { k4test::UseEnglishTexts({ { 389, "no value" }, { 181, "from %1 to %2" } }); }

    // A machine on two feet whose second foot stands at the distance.
    std::unique_ptr<CBMachine> TwoFootMachine(double distance)
    {
        auto machine = std::make_unique<CBMachine>();
        machine->AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
        machine->AddFixation(1, CBFixation::FIXATION_TYPE_FOOT);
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
    const CBSFFeetState state(machine.get(), machine.get(), nullptr);
    EXPECT_EQ(state.GetMachine(), machine.get());
    EXPECT_EQ(state.GetMeasuredMachine(), machine.get());
    EXPECT_EQ(state.parent(), machine.get());
    EXPECT_TRUE(state.IsSensorOnPreviousMachine());
    EXPECT_EQ(const_cast<CBSFFeetState&>(state).GetFeetDistance().GetValue(), 400.0);
    EXPECT_EQ(const_cast<CBSFFeetState&>(state).GetFeetDistance().GetEnteredString(), "400");
    EXPECT_EQ(state.GetMinSF(), CJXUnit::UNDEFINED_VALUE);
    EXPECT_GE(state.GetTime(), before);
    EXPECT_LE(state.GetTime(), QDateTime::currentDateTime());

    // One fixation gives no feet distance; the measurement keeps its own.
    CBMachine single;
    single.AddFixation(0, CBFixation::FIXATION_TYPE_FOOT);
    CBSFFeetState kept(&single, nullptr, nullptr);
    EXPECT_FALSE(kept.GetFeetDistance().IsDefined());
    kept.SetFeetDistance(250.0, "250");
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

    QSignalSpy modified(&state, &CBObject::signalModified);
    machine.reset();
    EXPECT_EQ(state.GetMachine(), nullptr);
    EXPECT_EQ(state.GetFeetDistance().GetValue(), 400.0);
    EXPECT_FALSE(state.GetFeetDistance().Validate(message, value));
    EXPECT_EQ(modified.count(), 0);

    // A new machine links again, and a null one is a change too.
    auto other = TwoFootMachine(500.0);
    state.SetMachine(other.get());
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
    assigned = source;
    const CBSFFeetState copy(&source);
    for (const CBSFFeetState* state : { static_cast<const CBSFFeetState*>(&assigned), &copy }) {
        EXPECT_EQ(state->GetMinSF(), 0.05);
        EXPECT_EQ(const_cast<CBSFFeetState*>(state)->GetFeetDistance().GetValue(), 400.0);
        EXPECT_FALSE(state->IsSensorOnPreviousMachine());
        EXPECT_EQ(state->GetTime(), source.GetTime());
        EXPECT_EQ(state->GetMachine(), nullptr);
    }
    EXPECT_EQ(copy.parent(), nullptr);
}

TEST_F(FeetStateTest, SettersSignalOnlyChanges)
{
    CBSFFeetState state;
    QSignalSpy modified(&state, &CBObject::signalModified);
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
    ASSERT_EQ(m_File.Store([&](CBArchive& archive) { EXPECT_TRUE(source.Serialize(archive)); }), 0);

    CBSFFeetState read;
    ASSERT_EQ(m_File.Load([&](CBArchive& archive) { EXPECT_TRUE(read.Serialize(archive)); }), 0);
    EXPECT_EQ(read.GetMinSF().GetValue(), 0.08);
    EXPECT_EQ(read.GetMinSF().GetEnteredString(), "0.08");
    EXPECT_EQ(read.GetTime(), source.GetTime());
    EXPECT_EQ(read.GetMachine(), nullptr);
    EXPECT_FALSE(read.GetFeetDistance().IsDefined());
}

} // namespace
